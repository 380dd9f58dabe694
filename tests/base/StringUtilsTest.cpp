/*
 * Pins down the text helpers: the number parser, the token copiers, the line continuation test and
 * the path functions. Most tests walk a table of cases and print the source text when one fails.
 * The copiers share a convention: they fill the caller's buffer and return a pointer into the
 * source where they stopped, so the tests compare addresses as well as text. The path functions
 * that take a writable source may change it, and the tables record that effect too.
 */
#include "base/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NumberCase {
    const char* text;
    int result;
    uint32_t value;
};

TEST(ParseNumberToken, ReadsHexWithSignPrefixAndEnds)
{
    // A blank, a tab or a colon ends the number with success, and an empty text or a bare prefix
    // counts as 0. A minus sign wraps modulo 2^32: -0x10 becomes 0xFFFFFFF0. Of nine digits the
    // last eight remain, so 123456789 gives 0x23456789.
    const NumberCase cases[] = {
        {"-0x10", 0, 0xFFFFFFF0u},
        {"12:34", 0, 0x12},
        {"12 G", 0, 0x12},
        {"", 0, 0},
        {"0x", 0, 0},
        {"0", 0, 0},
        {"0X1F", 0, 0x1F},
        {"01F", 0, 0x1F},
        {"1f", 0, 0x1F},
        {"123456789", 0, 0x23456789},
        {"dead\tbeef", 0, 0xDEAD},
    };
    for (const NumberCase& c : cases) {
        // A value that no case expects, so a parser that succeeds without storing a result is
        // caught.
        uint32_t value = 0xA5A5A5A5u;
        EXPECT_EQ(ParseNumberToken(c.text, &value, 16), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ParseNumberToken, BadDigitLeavesResultUntouched)
{
    // A wrong character directly after a digit is an error, whereas the "12 G" above succeeds
    // because the blank ends the number first.
    for (const char* text : {"1G", "0x1.5", "$10", "-g"}) {
        uint32_t value = 77;
        EXPECT_EQ(ParseNumberToken(text, &value, 16), -1) << text;
        EXPECT_EQ(value, 77u) << text;
    }
}

TEST(Tokens, SkipBlanksPassesHighBytesButCopiersStopAtThem)
{
    // The literal is split because a hex escape takes in as many hex digits as follow: "\xFFabc"
    // would be read as one escape.
    const char text[] = " \t\x80\xFF"
                        "abc\x90"
                        "def";
    const char* p = SkipBlanks(text);
    // Blank, tab and the two high bytes make 4 skipped characters.
    EXPECT_EQ(p, text + 4);
    EXPECT_EQ(SkipBlanks(static_cast<const char*>(nullptr)), nullptr);

    char buffer[64];
    EXPECT_EQ(CopyTokenN(buffer, p, 64), p + 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(CopyUntilColon(buffer, p), p + 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(CopyArgument(buffer, p), p + 3);
    EXPECT_STREQ(buffer, "abc");
}

TEST(Tokens, CopyIdentifierNBoundsTheCopy)
{
    std::string longName(300, 'a');
    longName += " rest";
    // 128 characters plus the terminator, which the limit passed below does not count.
    std::vector<char> buffer(129, '#');
    const char* rest = CopyIdentifierN(buffer.data(), longName.c_str(), 128);
    EXPECT_EQ(std::string(buffer.data()), std::string(128, 'a'));
    // The copy stops in the middle of the name; the other 172 letters stay unread in the source.
    EXPECT_EQ(rest, longName.c_str() + 128);

    char id[32];
    EXPECT_EQ(std::string(CopyIdentifier(id, "Loop_1+4")), "+4");
    EXPECT_STREQ(id, "Loop_1");
    EXPECT_EQ(CopyIdentifier(id, nullptr), nullptr);
    // A null source still empties the buffer, so the previous name cannot be taken for a result.
    EXPECT_STREQ(id, "");
}

TEST(Tokens, CopyTokenNStopsAtLimitAndColonCopyStopsAtColon)
{
    char buffer[8];
    const char* src = "abcdefghij";
    EXPECT_EQ(CopyTokenN(buffer, src, 4), src + 4);
    EXPECT_STREQ(buffer, "abcd");
    const char* label = "start: move";
    // The result points at the colon itself, which is neither copied nor skipped.
    EXPECT_EQ(CopyUntilColon(buffer, label), label + 5);
    EXPECT_STREQ(buffer, "start");
    EXPECT_EQ(CopyTokenN(buffer, nullptr, 4), nullptr);
    EXPECT_STREQ(buffer, "");
}

struct QuoteCase {
    const char* source;
    const char* copied;
    int restOffset;  // -1: null
};

TEST(Tokens, QuotedStringsAndArguments)
{
    char buffer[64];
    const QuoteCase quoted[] = {
        {"\"a b\" x", "a b", 5}, {"\"open", "open", 5},  // never closed: stops at the terminator
        {"plain", "", 0},  // not quoted: source returned
    };
    for (const QuoteCase& c : quoted) {
        // A closed string leaves the rest just behind its closing quote: quote, three characters
        // and quote make 5.
        const char* rest = CopyQuotedString(buffer, c.source);
        EXPECT_STREQ(buffer, c.copied) << c.source;
        EXPECT_EQ(rest, c.source + c.restOffset) << c.source;
    }

    // Null tells the caller that the source is used up, while an argument ended by a blank or a
    // closing quote returns the place where it ended. In the third case 11 characters and two
    // quotes give 13.
    const QuoteCase arguments[] = {
        {"file.s68", "file.s68", -1},  // ended at the terminator
        {"-L rest", "-L", 2},  // ended at the blank
        {"\"my file.s68\" -w", "my file.s68", 13},
        {"", "", -1},
    };
    for (const QuoteCase& c : arguments) {
        const char* rest = CopyArgument(buffer, c.source);
        EXPECT_STREQ(buffer, c.copied) << c.source;
        if (c.restOffset < 0)
            EXPECT_EQ(rest, nullptr) << c.source;
        else
            EXPECT_EQ(rest, c.source + c.restOffset) << c.source;
    }

    // A quote counts only at the start, so a"b is an ordinary token. After a closing quote the
    // copy ends even if a letter follows directly. An empty source returns its terminator here,
    // not null as CopyArgument does.
    const QuoteCase quotedOrToken[] = {
        {"a\"b c", "a\"b", 3},
        {"\"x y\"z", "x y", 5},
        {"", "", 0},
    };
    for (const QuoteCase& c : quotedOrToken) {
        const char* rest = CopyQuotedOrToken(buffer, c.source);
        EXPECT_STREQ(buffer, c.copied) << c.source;
        EXPECT_EQ(rest, c.source + c.restOffset) << c.source;
    }

    const char* line = "\tuse \"inc/defs.s68\" ; x";
    // The opening quote is at offset 5 and the name has 12 characters, so the closing quote is at
    // 18 and the rest begins at 19.
    EXPECT_EQ(FindQuotedString(buffer, line), line + 19);
    EXPECT_STREQ(buffer, "inc/defs.s68");
    EXPECT_EQ(FindQuotedString(buffer, "none here"), nullptr);
    EXPECT_STREQ(buffer, "");
}

TEST(Tokens, LineContinuation)
{
    EXPECT_EQ(EndsWithLineContinuation("abc\\\n"), 1);
    EXPECT_EQ(EndsWithLineContinuation("\\\n"), 1);
    // A line of one character has nothing before its newline to look at.
    EXPECT_EQ(EndsWithLineContinuation("\n"), 0);
    EXPECT_EQ(EndsWithLineContinuation("abc\\"), 0);
    EXPECT_EQ(EndsWithLineContinuation("abc\n"), 0);
}

struct PathCase {
    const char* path;
    const char* fileName;
    const char* directory;
};

TEST(Paths, FileNameAndDirectoryParts)
{
    // The last separator of either kind splits the path. It is dropped from the directory unless
    // it is the first character, where it is the whole directory; without a separator the
    // directory is empty.
    const PathCase cases[] = {
        {"D:\\dir\\file.s68", "file.s68", "D:\\dir"},
        {"D:\\", "", "D:"},
        {"\\file", "file", "\\"},
        {"/home/u/a.s68", "a.s68", "/home/u"},
        {"/a.s68", "a.s68", "/"},
        {"mixed\\dir/x.s68", "x.s68", "mixed\\dir"},
        {"bare.s68", "bare.s68", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_STREQ(GetFileNamePart(c.path), c.fileName) << c.path;
        char dir[64];
        GetDirectoryPart(dir, c.path);
        EXPECT_STREQ(dir, c.directory) << c.path;
    }
    EXPECT_EQ(FindLastPathSeparator("bare.s68"), nullptr);
    EXPECT_EQ(FindLastPathSeparator(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(GetFileNamePart(static_cast<const char*>(nullptr)), nullptr);
}

struct NormalizeCase {
    const char* source;
    const char* normalized;
    // Both functions write into their source, turning its backslashes into forward slashes.
    const char* sourceAfter;
    const char* backslashed;
};

TEST(Paths, NormalizeCollapsesAndCanonicalizes)
{
    // A pair of separators becomes one, in a single pass: three slashes leave two. NormalizePath
    // also drops "." and takes ".." together with the segment before it, but keeps a leading ".."
    // that has nothing to cancel. ToBackslashPath leaves the dots alone.
    const NormalizeCase cases[] = {
        {"D:\\a\\\\b\\..\\x.s68", "D:/a/x.s68", "D:/a//b/../x.s68", "D:\\a\\b\\..\\x.s68"},
        {"a///b", "a//b", "a///b", "a\\\\b"},
        {"/home/./u/src/../a.s68", "/home/u/a.s68", "/home/./u/src/../a.s68",
            "\\home\\.\\u\\src\\..\\a.s68"},
        {"../lib/x.s68", "../lib/x.s68", "../lib/x.s68", "..\\lib\\x.s68"},
        {"a/b/..", "a", "a/b/..", "a\\b\\.."},
        {"/../x", "/x", "/../x", "\\..\\x"},
        {"dir/", "dir/", "dir/", "dir\\"},
        {"", "", "", ""},
    };
    for (const NormalizeCase& c : cases) {
        std::string source = c.source;
        // Room for the source's length is enough, as none of the expected results is longer.
        std::vector<char> out(source.size() + 1);
        NormalizePath(out.data(), source.data());
        EXPECT_STREQ(out.data(), c.normalized) << c.source;
        EXPECT_EQ(source, c.sourceAfter) << c.source;

        // Restored because the call above has rewritten it.
        source = c.source;
        ToBackslashPath(out.data(), source.data());
        EXPECT_STREQ(out.data(), c.backslashed) << c.source;
        EXPECT_EQ(source, c.sourceAfter) << c.source;
    }
}

TEST(Paths, NormalizeHandlesPathsLongerThanTheOldLimit)
{
    std::string source;
    for (int i = 0; i < 1000; ++i)
        source += "seg/";
    source += "x/../file.s68";
    std::vector<char> out(source.size() + 1);
    NormalizePath(out.data(), source.data());
    // The 1000 segments of 4 characters stay, and "x/../" disappears: 4013 characters become 4008.
    std::string expected = source.substr(0, 4000) + "file.s68";
    EXPECT_EQ(std::string(out.data()), expected);
}

TEST(Paths, ShortenForDisplay)
{
    char out[64];
    // The 38 characters are cut to the limit of 30: the first 4, an 8-character elision, and the
    // last 18, "programs/blink.s19". The return value is the length of the result, here equal to
    // the limit.
    EXPECT_EQ(ShortenPathForDisplay("D:\\Work\\Board\\Tests\\Programs\\blink.s19", out, 30), 30);
    EXPECT_STREQ(out, "d:/w./..../.programs/blink.s19");
    EXPECT_EQ(ShortenPathForDisplay("C:\\Short\\A.S19", out, 30), 14);
    EXPECT_STREQ(out, "c:/short/a.s19");
    EXPECT_EQ(
        ShortenPathForDisplay("C:\\Short\\A.S19", out, 5), 5);  // below the elision's own length
    EXPECT_STREQ(out, "c:/sh");
}

TEST(Paths, ForwardSlashesAndWorkingDirectory)
{
    char path[] = "a\\b/c\\d";
    ToForwardSlashes(path);
    EXPECT_STREQ(path, "a/b/c/d");
    char cwd[MaxPathLength];
    ASSERT_EQ(GetWorkingDirectory(cwd), 1);
    // On this platform an absolute path begins with a slash.
    EXPECT_EQ(cwd[0], '/');
}

}  // namespace
