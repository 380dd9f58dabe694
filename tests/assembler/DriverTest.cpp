/*
 * Drives whole assembler runs from the command line to the files they leave. A test writes small
 * sources into the scratch directory, calls Assemble or AssembleSource, and compares the return
 * value (1 without errors, 0 with them), the Output text, the listing and the decoded S-records.
 * Runs within one test share the directory and the process, so files and state of an earlier run
 * can reach a later one, and several tests depend on that. Output is cleared at the start of each
 * run, so a test that compares two runs copies the first result before it starts the second.
 */
#include "AssemblerFixture.h"

#include <sys/stat.h>

namespace asmtest {
namespace {

class Driver : public AssemblerTest { };

// A second -L turns the listing off again. In these rows the summary loses its leading dashes only
// when -w is in effect, which makes the text show whether the w was taken: in -Lw it is not, in
// -w-L it is.
TEST_F(Driver, CommandLineOptions)
{
    Write("my file.s68", "\tdc.b 1\n");
    const struct {
        const char* commandLine;
        bool listing;
        const char* output;
    } cases[] = {
        {"  -L -w \"my file.s68\"", true, "No Errors."},
        {"-L -L \"my file.s68\"", false, "-- No Errors."},
        {"-x -Lw \"my file.s68\" ignored words", true,
            "-- No Errors."},  // the rest of an L word is skipped
        {"-w-L \"my file.s68\"", true, "No Errors."},  // w goes on right behind the letter
        {"\x80\x01-w\t\"my file.s68\"", false, "No Errors."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // A listing left by the previous row would make the check for a missing one fail.
        std::filesystem::remove("my file.lst");
        EXPECT_EQ(Assemble(c.commandLine), 1);
        EXPECT_EQ(services.output, c.output);
        EXPECT_EQ(Exists("my file.lst"), c.listing);
        // With neither org nor a start label, the expected S9 address is the one behind the last
        // byte, here 1.
        EXPECT_EQ(
            Records(Read("my file.s19")), (std::vector<std::string> {"S1 0000 01", "S9 0001"}));
    }
}

// The value 300 does not fit a byte and gives a warning, zap gives an error. Without -w both the
// warning's text and its count disappear, and a warning alone does not make the run fail.
TEST_F(Driver, SummaryFollowsCountsAndWarnings)
{
    const std::string source = "\tdc.b 300\n\tzap\n";
    EXPECT_EQ(AssembleSource(source, " -w "), 0);
    EXPECT_EQ(services.output,
        Warning(1, "Byte sized operand/data truncated") + Error(2, "Illegal mnemonic") +
            "-- 1 error(s).1 warning(s).");
    EXPECT_EQ(AssembleSource(source, " "), 0);
    EXPECT_EQ(services.output, Error(2, "Illegal mnemonic") + "-- 1 error(s).");
    EXPECT_EQ(AssembleSource("\tdc.b 300\n", " "), 1);
    EXPECT_EQ(services.output, "-- No Errors.");
}

TEST_F(Driver, ErrorCountDoesNotWrap)
{
    std::string source;
    // 65536 is one more than 16 bits can hold, so a counter of that width would be back at 0 and
    // the run would pass as free of errors.
    for (int i = 0; i < 65536; ++i)
        source += "\tzap\n";
    EXPECT_EQ(AssembleSource(source, " "), 0);
    EXPECT_NE(services.output.find("-- 65536 error(s)."), std::string::npos);
}

// The same unknown word is an illegal label in column 1 and an illegal mnemonic when indented. A
// .stabs line continues over each line that ends in a backslash, so the indented words below it
// are not read as mnemonics; if the input ends there, the error names the last line read.
TEST_F(Driver, LabelsAndLineForms)
{
    const struct {
        const char* name;
        const char* source;
        std::string output;
    } cases[] = {
        {"label alone, label with colon and no blank",
            "\torg $10\nalone\nlab:dc.w alone,lab\n\tdc.w lab\n; comment\n* comment\n\t; indented "
            "comment\n",
            "No Errors."},
        {"unknown keyword in column 1", "#include \"x.s68\"\n",
            Error(1, "Illegal label") + "-- 1 error(s)."},
        {"unknown keyword indented", " #include \"x.s68\"\n",
            Error(1, "Illegal mnemonic") + "-- 1 error(s)."},
        {"illegal label", "1abc\tdc.b 1\n", Error(1, "Illegal label") + "-- 1 error(s)."},
        {"unknown mnemonic", "\tzap d0\n", Error(1, "Illegal mnemonic") + "-- 1 error(s)."},
        {"debug lines", ".stabs \"x\",1\\\n  more\\\n  last\n\tdc.b 1\n", "No Errors."},
        {"input ends inside a debug line", "\tdc.b 1\n.stabs \"x\"\\\n",
            Diagnostic(2, "error", "Read Error: Possibly last line continuation") +
                "-- 1 error(s)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssembleSource(c.source);
        EXPECT_EQ(services.output, c.output);
    }
    // No code lies between the two labels, so both are $10 and each word is 0010. The start
    // address is the origin here, not the end of the data.
    AssembleSource("\torg $10\nalone\nlab:dc.w alone,lab\n");
    EXPECT_EQ(Records(SRecords()), (std::vector<std::string> {"S1 0010 00100010", "S9 0010"}));
}

TEST_F(Driver, CrLfSourcesAssembleLikeLfSources)
{
    // The unknown mnemonic on the last line brings a line number into the Output, so a CR counted
    // as a line of its own would show. Both versions go through t.s68, which keeps the file name
    // in the messages equal.
    const std::string source = "\torg $20\nx\tequ 3\n\tdc.w x\n\tdc \"a\"\n\tzap\n";
    std::string crlf;
    for (char c : source)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    AssembleSource(source, " -L -w -S ");
    std::string output = services.output;
    std::string listing = Listing();
    AssembleSource(crlf, " -L -w -S ");
    EXPECT_EQ(services.output, output);
    EXPECT_EQ(Listing(), listing);
}

// Lines of every length across the reader's steps of words, and a CR alone
// inside a line, read alike from LF and from CR LF sources.
TEST_F(Driver, LinesOfEveryLengthReadAlikeWithLfAndCrLf)
{
    std::string source;
    // The comment lines grow from 1 to 41 characters and the code lines from 9 to 49, which puts
    // the line end at every offset within a word of the reader.
    for (int n = 0; n <= 40; ++n)
        source += "*" + std::string(n, 'x') + "\n\tdc.b 1 ;" + std::string(n, 'y') + "\n";
    source += "\tdc.b 2 ;a\rb\n";
    std::string crlf;
    for (char c : source)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    AssembleSource(source, " -L -w ");
    const std::string output = services.output;
    const std::string listing = Listing();
    EXPECT_EQ(output, "No Errors.");
    // The first CR belongs to the source line and must survive; the CR LF behind the b is the
    // listing's own line end.
    EXPECT_NE(listing.find(";a\rb\r\n"), std::string::npos);
    AssembleSource(crlf, " -L -w ");
    EXPECT_EQ(services.output, output);
    EXPECT_EQ(Listing(), listing);
}

// Neither the 2 behind end in the include nor the 9 in the including file may be coded.
TEST_F(Driver, EndInAnIncludeEndsThePass)
{
    Write("inc.s68", "\tdc.b 1\n\tend\n\tdc.b 2\n");
    EXPECT_EQ(AssembleSource("\tuse inc.s68\n\tdc.b 9\n"), 1);
    EXPECT_EQ(Records(SRecords()), (std::vector<std::string> {"S1 0000 01", "S9 0001"}));
    // Without end the pass ends with the file.
    EXPECT_EQ(AssembleSource("\tdc.b 3\n\tdc.b 4"), 1);
    // The last line has no line feed and must still be assembled, which gives the 04.
    EXPECT_EQ(Records(SRecords()), (std::vector<std::string> {"S1 0000 0304", "S9 0002"}));
}

// Each defs.s68 codes a different byte, so the record tells which one was read. The first run must
// come before the second defs.s68 is written, or the fallback to the includer's directory would
// not be tried. The output goes to the current directory, not to src.
TEST_F(Driver, IncludeSearchOrder)
{
    Write("src/defs.s68", "\tdc.b 2\n");
    Write("src/main.s68", "\tuse \"defs.s68\"\n");
    EXPECT_EQ(Assemble(" -w src/main.s68"), 1);  // not in the current directory: the includer's
    EXPECT_EQ(Records(Read("main.s19")), (std::vector<std::string> {"S1 0000 02", "S9 0001"}));
    Write("defs.s68", "\tdc.b 1\n");
    EXPECT_EQ(Assemble(" -w src\\main.s68"), 1);  // the current directory first; "\" separates too
    EXPECT_EQ(Records(Read("main.s19")), (std::vector<std::string> {"S1 0000 01", "S9 0001"}));
}

TEST_F(Driver, IncludeRecursionIsFoundUnderAnyName)
{
    Write("a.s68", "\tuse b.s68\n\tdc.b 1\n");
    Write("b.s68", "\tuse ./sub/../a.s68\n\tuse b.s68\n\tdc.b 2\n");
    // The path through sub leads back to a.s68 in the file system only if sub exists.
    std::filesystem::create_directory("sub");
    EXPECT_EQ(Assemble(" -w a.s68"), 1);
    EXPECT_EQ(services.output,
        Diagnostic(1, "warning", "Recursion in file stack, file ignored", "b.s68") +
            Diagnostic(2, "warning", "Recursion in file stack, file ignored", "b.s68") +
            "-- No Errors.2 warning(s).");
    // The ignored includes do not stop the files around them: b.s68 codes its 2 first, then a.s68
    // its 1.
    EXPECT_EQ(Records(Read("a.s19")), (std::vector<std::string> {"S1 0000 0201", "S9 0002"}));
}

// The source itself counts as the first level. With a limit of 4, f0 to f3 would be open and the
// use line in f3 would be refused, hence the index MaxIncludeDepth - 1. All files of the chain
// exist, so the error cannot come from a missing one.
TEST_F(Driver, IncludeDepthIsBounded)
{
    const int files = assembler::MaxIncludeDepth + 2;
    for (int i = 0; i < files; ++i)
        Write("f" + std::to_string(i) + ".s68", "\tuse f" + std::to_string(i + 1) + ".s68\n");
    Write("f" + std::to_string(files) + ".s68", "\tdc.b 1\n");
    EXPECT_EQ(Assemble(" -w f0.s68"), 0);
    std::string last = "f" + std::to_string(assembler::MaxIncludeDepth - 1) + ".s68";
    EXPECT_EQ(services.output,
        Diagnostic(1, "error", "Include files nested too deeply, file ignored", last.c_str()) +
            "-- 1 error(s).");
}

TEST_F(Driver, ErrorsInIncludesNameTheIncludeInCanonicalForm)
{
    Write("inc/part.s68", "\tdc.b 1\n\n\tzap\n");
    AssembleSource("\tdc.b 0\n\tuse \"inc//./part.s68\"\n\tzap\n");
    EXPECT_EQ(services.output,
        Diagnostic(3, "error", "Illegal mnemonic", "inc/part.s68") + Error(3, "Illegal mnemonic") +
            "-- 2 error(s).");
}

TEST_F(Driver, MissingSourceIsSaidPlainly)
{
    EXPECT_EQ(Assemble(" -L -w nothere.s68"), 0);
    EXPECT_EQ(services.output, "error: Can't open source file 'nothere.s68'\n");
    EXPECT_FALSE(Exists("nothere.lst"));
    EXPECT_FALSE(Exists("nothere.s19"));
    EXPECT_EQ(Assemble(" -L -w "), 0);
    EXPECT_EQ(services.output, "error: Can't open source file ''\n");
    // The path is longer than Linux accepts, so opening it fails, and the message must repeat all
    // 5000 characters uncut.
    std::string longPath(5000, 'p');
    EXPECT_EQ(Assemble(" -w \"" + longPath + "\""), 0);
    EXPECT_EQ(services.output, "error: Can't open source file '" + longPath + "'\n");
}

// The source must be recognized as an output of the same run before that output is opened for
// writing, since opening would empty it. The -L matters for t.lst, which is an output only with a
// listing.
TEST_F(Driver, SourceIsNeverItsOwnOutput)
{
    const std::string source = "\tdc.b 1\n";
    for (const char* name : {"t.s19", "t.lst"}) {
        SCOPED_TRACE(name);
        Write(name, source);
        EXPECT_EQ(Assemble(std::string(" -L -w ") + name), 0);
        EXPECT_NE(services.output.find("not assembled"), std::string::npos);
        EXPECT_EQ(Read(name), source);
        std::filesystem::remove(name);
    }
    // Also through a link.
    Write("real.s68", source);
    std::filesystem::create_symlink("real.s68", "t.s19");
    EXPECT_EQ(Assemble(" -w t.s68x"), 0);  // missing: nothing touched
    Write("t.s68", source);
    std::filesystem::remove("t.s19");
    // The two names differ but lead to one file, so comparing the names alone would let the
    // S-records overwrite the source.
    std::filesystem::create_symlink("t.s68", "t.s19");
    EXPECT_EQ(Assemble(" -w t.s68"), 0);
    EXPECT_EQ(Read("t.s68"), source);
}

TEST_F(Driver, OutputFilesThatCannotBeWrittenAreErrors)
{
    // A directory of that name cannot be opened as a file. The listing must still be finished,
    // with this error in its total.
    std::filesystem::create_directory("t.s19");
    EXPECT_EQ(AssembleSource("\tdc.b 1\n"), 0);
    EXPECT_EQ(services.output, "error: Can't create S-record file 't.s19'\n-- 1 error(s).");
    EXPECT_NE(Listing().find("****** Total Errors: 1"), std::string::npos);
    std::filesystem::remove("t.s19");

    if (Exists("/dev/full")) {
        // The device can be opened, but writing to it fails for lack of space, so the failure
        // appears only after the file was created successfully.
        std::filesystem::create_symlink("/dev/full", "t.s19");
        EXPECT_EQ(AssembleSource("\tdc.b 1\n"), 0);
        EXPECT_EQ(services.output, "error: Write error on file 't.s19'\n-- 1 error(s).");
        // Asking for the link itself is needed here, because Exists would follow it to the device.
        EXPECT_FALSE(std::filesystem::is_symlink("t.s19"));
    }

    // A directory named like the listing stays, empty or not.
    for (const char* inside : {"t.lst/keep", "t.lst"}) {
        SCOPED_TRACE(inside);
        // The earlier runs left t.lst as a plain file, which would keep the directory from being
        // created.
        std::filesystem::remove("t.lst");
        std::filesystem::create_directories(inside);
        EXPECT_EQ(AssembleSource("\tdc.b 1\n"), 0);
        EXPECT_EQ(services.output, "error: Can't create listing file 't.lst'\n");
        // Without its listing the run ends before it writes S-records, and the Output has no
        // summary line.
        EXPECT_FALSE(Exists("t.s19"));
        EXPECT_TRUE(std::filesystem::is_directory(inside));
        std::filesystem::remove_all("t.lst");
    }
}

TEST_F(Driver, FailedRunLeavesNoSRecordFile)
{
    // A valid file stands in the way, as if from an earlier good run. It must go, or it would pass
    // for the result of the failed one, while the listing stays to show the errors.
    Write("t.s19", "S9030000FC\r\n");
    EXPECT_EQ(AssembleSource("\tdc.b 1\n\tzap\n"), 0);
    EXPECT_FALSE(Exists("t.s19"));
    EXPECT_TRUE(Exists("t.lst"));
}

// The first clean run is the reference. The messy one then leaves conditionals without an end, a
// definition, an origin of $8000, a doubled label and a listing switched off, and the next run
// stops at its missing source. If symbols survived, start and x would be defined twice in the last
// run.
TEST_F(Driver, RepeatedRunsStartAfresh)
{
    const std::string clean =
        "\torg $400\nstart\tdc.w start,x\nx\tequ 7\n\tdc \"ok\"\n\tend start\n";
    Write("clean.s68", clean);
    ASSERT_EQ(Assemble(" -L -w -S clean.s68"), 1);
    const std::string output = services.output;
    const std::string listing = Read("clean.lst");
    const std::string records = Read("clean.s19");

    Write("inc.s68", "#define D 3\n\tdc.b D\n\tentry 99\n");
    Write("messy.s68",
        "\t-x\n#define D 1\n#if D\n#ifdef D\n\tuse inc.s68\nlab\tzap\n\torg $8000\n"
        "\tdc.w lab,lab\nlab\tdc.b 1/0\n\tlistcond\n\tnolist\n");
    EXPECT_EQ(Assemble(" -Q -L -w -S messy.s68"), 0);
    EXPECT_EQ(Assemble(" -L -w -S nothere.s68"), 0);

    ASSERT_EQ(Assemble(" -L -w -S clean.s68"), 1);
    EXPECT_EQ(services.output, output);
    EXPECT_EQ(Read("clean.lst"), listing);
    EXPECT_EQ(Read("clean.s19"), records);
}

// The reference has indexed-free but varied operands, bit fields and a cas, so a size, register or
// extension word left from the broken lines could show in its codes. The listings are compared
// because a run with errors leaves no S-records.
TEST_F(Driver, InstructionsOfOneRunLeaveNothingForTheNext)
{
    const std::string clean = "\torg $1000\nstart\tmove.l (a0)+,d1\n\tbfextu (a1){2:5},d3\n"
                              "\tcas.w d0,d1,(a2)\n\tbra start\n\tnop\n\tend start\n";
    Write("code.s68", clean);
    ASSERT_EQ(Assemble(" -L -w code.s68"), 0);  // the later processors' forms are errors
    const std::string output = services.output;
    const std::string listing = Read("code.lst");

    // Instructions that stop part-way through their operands.
    Write("broken.s68",
        "\tmove.l 4(a0,d1.w),(a3\n\tbfins d7,(a4){3:\n\tcas.l d2,\n\tbfextu -(a6){d1:9},d\n"
        "\tmovem.l d0-d7/a0-,-(sp)\n\tlea $10(pc,\n");
    EXPECT_EQ(Assemble(" -L -w broken.s68"), 0);

    ASSERT_EQ(Assemble(" -L -w code.s68"), 0);
    EXPECT_EQ(services.output, output);
    EXPECT_EQ(Read("code.lst"), listing);
}

TEST_F(Driver, RunAssemblerToolPrintsTheOutputAndFailsOnErrors)
{
    Write("ok.s68", "\tdc.b 1\n");
    Write("bad.s68", "\tzap\n");
    std::string tool = TARNIK_RUN_ASSEMBLER;
    // The inner quotes hand the options and the file name to the tool as one argument, in the form
    // RunAssembler takes.
    EXPECT_EQ(std::system((tool + " ' -L -w ok.s68' > ok.out").c_str()), 0);
    EXPECT_EQ(Read("ok.out"), "No Errors.");
    // Only a nonzero status is asked for, as std::system returns the shell's wait status and not
    // the plain exit code.
    EXPECT_NE(std::system((tool + " ' -L -w bad.s68' > bad.out").c_str()), 0);
    EXPECT_EQ(
        Read("bad.out"), Diagnostic(1, "error", "Illegal mnemonic", "bad.s68") + "-- 1 error(s).");
}

}  // namespace
}  // namespace asmtest
