/*
 * Cuts pieces out of C strings (identifiers, tokens, quoted strings, hexadecimal numbers) and
 * rewrites file paths. The copying functions run through one loop, CopyWhile, and differ in the
 * test that decides which characters are kept; most return where reading stopped, so a caller can
 * go on along the line from there. Path clean-up goes in two steps, first unifying and collapsing
 * separators, then resolving dot segments. The caller owns the buffers: a copy without a limit can
 * need as many bytes as its source, terminator included.
 */
#include "base/StringUtils.h"

#include <cstring>
#include <unistd.h>

namespace {

// The signed cast makes bytes of 0x80 and above negative, so they count as blank and end a token,
// as does the terminating zero. Loops that skip blanks must therefore test for the zero
// themselves.
bool IsBlank(char c) { return static_cast<signed char>(c) <= 32; }
bool IsTokenChar(char c) { return !IsBlank(c); }
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

// Copies characters while keep() holds, at most limit of them (limit < 0: no bound).
template <typename Keep>
const char* CopyWhile(char* destination, const char* source, int limit, Keep keep)
{
    // The terminator is written beyond the limit, so a destination needs limit + 1 bytes. When the
    // limit stops the copy, the returned pointer stands inside the word, at its first uncopied
    // character.
    int n = 0;
    while (*source && keep(*source) && (limit < 0 || n < limit))
        destination[n++] = *source++;
    destination[n] = '\0';
    return source;
}

// Steps shared by ToBackslashPath and NormalizePath: copy with the source's
// backslashes turned into "/", then collapse doubled separators. The result
// is never longer than the source.
void CopyCollapsed(char* destination, char* source)
{
    // Each byte is written at the index it was read from, so destination may be source itself. A
    // separate source is altered too: its backslashes stay turned into "/".
    size_t n = 0;
    for (char* s = source; *s; ++s) {
        if (*s == '\\')
            *s = '/';
        destination[n++] = *s;
    }
    destination[n] = '\0';
    // A "/" followed by a "/" is dropped and the scan resumes after the kept one.
    size_t out = 0;
    for (size_t in = 0; destination[in];) {
        if (destination[in] == '/' && destination[in + 1] == '/') {
            destination[out++] = '/';
            in += 2;
        } else {
            destination[out++] = destination[in++];
        }
    }
    destination[out] = '\0';
}

// Removes "." segments and ".." together with the segment before it, in place.
// A ".." with nothing before it stays on a relative path and goes on a rooted one.
void Canonicalize(char* path)
{
    // The root is the part no ".." may remove: 3 characters for "C:/x", 2 for "C:x", 1 for "/x"
    // and 0 for "x".
    size_t root = 0;
    if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
        path[1] == ':')
        root = 2;
    bool rooted = root > 0;
    if (path[root] == '/') {
        ++root;
        rooted = true;
    }
    size_t total = std::strlen(path);
    // Read before the loop, which overwrites the path as it goes. A bare root such as "/" does not
    // count as having a trailing slash.
    bool trailingSlash = total > root && path[total - 1] == '/';
    size_t out = root;  // write position; path[root..out) holds the kept segments
    size_t in = root;
    while (path[in]) {
        size_t end = in;
        while (path[end] && path[end] != '/')
            ++end;
        size_t len = end - in;
        bool slash = path[end] == '/';
        bool dot = len == 1 && path[in] == '.';
        bool dotdot = len == 2 && path[in] == '.' && path[in + 1] == '.';
        if (dot) {
            // dropped
        } else if (dotdot) {
            // find the previous kept segment
            size_t prevEnd = out;
            // With "a/b/../c", out is 4 when ".." is met. Stepping over the slash gives prevEnd 3,
            // the search back gives prevStart 2, and out returns there, so "c" lands after "a/".
            if (prevEnd > root && path[prevEnd - 1] == '/')
                --prevEnd;
            size_t prevStart = prevEnd;
            while (prevStart > root && path[prevStart - 1] != '/')
                --prevStart;
            bool havePrev = out > root;
            // A kept ".." must not be cancelled by the next one: "../../x" stays as it is, since
            // each step climbs one directory further.
            bool prevIsDotDot =
                prevEnd - prevStart == 2 && path[prevStart] == '.' && path[prevStart + 1] == '.';
            if (havePrev && !prevIsDotDot) {
                out = prevStart;
            } else if (!rooted) {
                path[out++] = '.';
                path[out++] = '.';
                if (slash)
                    path[out++] = '/';
            }
        } else {
            // Source and target may overlap, but out never passes in, so no unread segment is
            // overwritten.
            std::memmove(path + out, path + in, len);
            out += len;
            if (slash)
                path[out++] = '/';
        }
        in = slash ? end + 1 : end;
    }
    // "a/b/.." leaves "a/"; drop that slash unless it is the root or the path had one at the end
    if (!trailingSlash && out > root && path[out - 1] == '/')
        --out;
    path[out] = '\0';
}

}  // namespace

const char* SkipBlanks(const char* text)
{
    if (!text)
        return nullptr;
    while (*text && IsBlank(*text))
        ++text;
    return text;
}

int EndsWithLineContinuation(const char* line)
{
    if (!line)
        return 0;
    size_t n = std::strlen(line);
    // The newline must be present: a last line that ends in a bare backslash gives 0.
    return n >= 2 && line[n - 1] == '\n' && line[n - 2] == '\\';
}

const char* CopyIdentifier(char* destination, const char* source)
{
    return CopyIdentifierN(destination, source, -1);
}

const char* CopyIdentifierN(char* destination, const char* source, int limit)
{
    // Cleared before source is looked at, so a null source still leaves a valid empty string. For
    // the same reason destination must not be the source buffer.
    destination[0] = '\0';
    if (!source)
        return nullptr;
    return CopyWhile(destination, source, limit, IsIdentifierChar);
}

const char* CopyTokenN(char* destination, const char* source, int limit)
{
    destination[0] = '\0';
    if (!source)
        return nullptr;
    return CopyWhile(destination, source, limit, IsTokenChar);
}

const char* CopyUntilColon(char* destination, const char* source)
{
    destination[0] = '\0';
    if (!source)
        return nullptr;
    return CopyWhile(destination, source, -1, [](char c) { return IsTokenChar(c) && c != ':'; });
}

const char* CopyQuotedString(char* destination, const char* source)
{
    destination[0] = '\0';
    if (!source || *source != '"')
        return source;
    // A backslash does not escape a quote here. Without a closing quote the rest of the text is
    // taken, and the result points at its terminating zero.
    const char* rest = CopyWhile(destination, source + 1, -1, [](char c) { return c != '"'; });
    return *rest == '"' ? rest + 1 : rest;
}

const char* FindQuotedString(char* destination, const char* line)
{
    destination[0] = '\0';
    const char* quote = line ? std::strchr(line, '"') : nullptr;
    return quote ? CopyQuotedString(destination, quote) : nullptr;
}

const char* CopyQuotedOrToken(char* destination, const char* source)
{
    destination[0] = '\0';
    if (!source)
        return nullptr;
    if (*source == '"')
        return CopyQuotedString(destination, source);
    return CopyWhile(destination, source, -1, IsTokenChar);
}

const char* CopyArgument(char* destination, const char* source)
{
    destination[0] = '\0';
    if (!source)
        return nullptr;
    if (*source == '"')
        return CopyQuotedString(destination, source);
    const char* rest = CopyWhile(destination, source, -1, IsTokenChar);
    // Null here means that nothing follows, not that nothing was found: "ab" fills destination and
    // gives null, while "ab cd" gives the text from the blank on.
    return (rest == source || *rest == '\0') ? nullptr : rest;
}

int ParseNumberToken(const char* text, uint32_t* result, int /*radix*/)
{
    if (!text || !result)
        return -1;
    bool negative = false;
    if (*text == '-') {
        negative = true;
        ++text;
    }
    if (*text == '0') {
        ++text;
        if (*text == 'x' || *text == 'X')
            ++text;
    }
    uint32_t value = 0;
    while (!IsBlank(*text) && *text != ':') {
        int digit = HexDigitValue(*text);
        if (digit < 0)
            return -1;
        // Digits are hexadecimal with or without "0x", so "10" gives 16. Past eight digits the
        // highest are shifted out: "123456789" leaves 0x23456789.
        value = (value << 4) | static_cast<uint32_t>(digit);
        ++text;
    }
    *result = negative ? 0u - value : value;
    return 0;
}

int GetWorkingDirectory(char* buffer)
{
    // A directory too long for the buffer gives an empty path rather than a cut one.
    if (!getcwd(buffer, MaxPathLength)) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

const char* FindLastPathSeparator(const char* path)
{
    if (!path)
        return nullptr;
    const char* last = nullptr;
    for (; *path; ++path)
        if (IsSeparator(*path))
            last = path;
    return last;
}

const char* GetFileNamePart(const char* path)
{
    const char* sep = FindLastPathSeparator(path);
    return sep ? sep + 1 : path;
}

void GetDirectoryPart(char* destination, const char* path)
{
    const char* sep = FindLastPathSeparator(path);
    size_t n = 0;
    // The separator is left out except when it is the whole directory: "/a" gives "/", "b/a" gives
    // "b", and a plain "a" gives an empty string.
    if (sep)
        n = sep == path ? 1 : static_cast<size_t>(sep - path);
    if (n)
        std::memmove(destination, path, n);
    destination[n] = '\0';
}

void ToForwardSlashes(char* path)
{
    for (; path && *path; ++path)
        if (*path == '\\')
            *path = '/';
}

void ToBackslashPath(char* destination, char* source)
{
    CopyCollapsed(destination, source);
    for (char* d = destination; *d; ++d)
        if (*d == '/')
            *d = '\\';
}

void NormalizePath(char* destination, char* source)
{
    // Works in the destination itself: the result only ever shrinks, so a path
    // of any length is canonicalised whole instead of being cut at 259 characters.
    CopyCollapsed(destination, source);
    Canonicalize(destination);
}

int ShortenPathForDisplay(const char* source, char* destination, int limit)
{
    int length = static_cast<int>(std::strlen(source));
    if (limit < 0)
        limit = 0;
    if (length <= limit) {
        std::memcpy(destination, source, static_cast<size_t>(length) + 1);
    } else if (limit < 12) {
        // Too short for the elision: the first characters alone.
        std::memcpy(destination, source, static_cast<size_t>(limit));
        destination[limit] = '\0';
        length = limit;
    } else {
        static const char middle[] = ".\\....\\.";
        // Four leading characters and the eight of middle take 12 places, the tail the rest. With
        // limit 20 and a source of 30, the last 8 are copied from offset 22. As length exceeds
        // limit, head and tail never overlap.
        int tail = limit - 12;
        std::memcpy(destination, source, 4);
        std::memcpy(destination + 4, middle, 8);
        std::memcpy(destination + 12, source + length - tail, static_cast<size_t>(tail));
        destination[limit] = '\0';
        length = limit;
    }
    // Runs after the elision so that the backslashes of middle are turned as well. It swaps
    // characters one for one, so length still holds.
    for (char* d = destination; *d; ++d) {
        if (*d >= 'A' && *d <= 'Z')
            *d = static_cast<char>(*d - 'A' + 'a');
        else if (*d == '\\')
            *d = '/';
    }
    return length;
}
