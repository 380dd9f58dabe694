#include "AssemblerFixture.h"

#include "assembler/SourceFiles.h"

#include <csignal>
#include <sys/resource.h>

namespace asmtest {
namespace {

// A program whose listing spans many output blocks: code and data,
// continuation lines, comments, warnings, line numbers past 9999 and
// addresses past $FFFF (S2 records). With CR LF line ends, the line end after
// the comment lines in front falls across the edge of the first source read block.
std::string LargeProgram(const std::string& end)
{
    std::string text;
    size_t offset = 0;  // in the CR LF form
    while (offset + 80 + 80 < assembler::SourceReadBlockSize) {
        text += "*" + std::string(77, '-') + end;
        offset += 80;
    }
    text += "*" + std::string(assembler::SourceReadBlockSize - 1 - offset - 1, '=') + end;

    const char* const kinds[] = {
        "\tmove.w\td1,d2",
        "\tdc.b 1,2,3,4,5,6,7,8",
        "* a comment line",
        "\tlea\t(lab%d,pc),a0",
        "\tdc.l lab%d,$12345678",
        "\tdc.b 300,1",
        "\tmovem.l\td0-d7/a0-a6,-(sp)",
    };
    char line[64];
    for (int i = 0; i < 20000; ++i) {
        if (i == 10000)
            text += "\torg\t$FFF0" + end;
        if (i % 10 == 0) {
            std::snprintf(line, sizeof line, "lab%d:", i / 10);
            text += line + end;
        }
        std::snprintf(line, sizeof line, kinds[i % std::size(kinds)], i / 10);
        text += line + end;
    }
    return text + "\tend" + end;
}

class OutputFiles : public AssemblerTest {
protected:
    // Assembles t.s68 writing the output files in blocks of the given size.
    int AssembleInBlocks(const std::string& options, size_t blockBytes)
    {
        services.output.clear();
        auto st = std::make_unique<assembler::AssemblerRunState>();
        st->OutputBlockBytes = blockBytes;
        return assembler::RunAssemblerWith(*st, (options + "t.s68").c_str());
    }
};

TEST_F(OutputFiles, LargeProgramIsWrittenAsIfUnbuffered)
{
    const std::string source = LargeProgram("\n");
    ASSERT_EQ(LargeProgram("\r\n")[assembler::SourceReadBlockSize - 1], '\r');

    // A block of one byte writes every piece as it comes.
    Write("t.s68", source);
    ASSERT_EQ(AssembleInBlocks(" -L -w -S ", 1), 1);
    const std::string output = services.output;
    const std::string listing = Listing();
    const std::string records = SRecords();
    ASSERT_GT(listing.size(), 8 * assembler::OutputBlockSize);
    ASSERT_GT(records.size(), 2 * assembler::OutputBlockSize);

    for (const std::string end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end.size() == 1 ? "LF source" : "CR LF source");
        Write("t.s68", LargeProgram(end));
        ASSERT_EQ(Assemble(" -L -w -S t.s68"), 1);
        EXPECT_EQ(services.output, output);
        EXPECT_TRUE(Listing() == listing) << "listings differ";
        EXPECT_TRUE(SRecords() == records) << "S-record files differ";
    }

    // Around the address $10000: whole lines in order, none cut or doubled.
    std::vector<std::string> body = ListingBody(listing);
    const auto org = std::count(source.begin(), source.begin() + source.find("\torg"), '\n') + 1;
    const std::vector<std::string> around = {
        "0000FFFE 3401              " + std::to_string(org + 5) + ". \tmove.w\td1,d2",
        "00010000 01 02 03 04 05 06 " + std::to_string(org + 6) + ". \tdc.b 1,2,3,4,5,6,7,8",
        "         07 08            ",
    };
    EXPECT_NE(std::search(body.begin(), body.end(), around.begin(), around.end()), body.end());
    EXPECT_EQ(std::count(body.begin(), body.end(), around[2]), 2857);  // one in seven lines
    std::vector<std::string> decoded = Records(records);
    EXPECT_EQ(decoded.back(), "S9 FFF0");
    EXPECT_TRUE(std::any_of(decoded.begin(), decoded.end(),
        [](const std::string& r) { return r.rfind("S2 01", 0) == 0; }));
}

TEST_F(OutputFiles, AFailedWriteIsAnErrorAndLeavesNoSRecordFile)
{
    // A file-size limit stands in for a full disc: writes beyond it fail.
    Write("t.s68", LargeProgram("\n"));
    ASSERT_EQ(Assemble(" -L -w t.s68"), 1);
    const size_t listingSize = Listing().size();
    const size_t recordsSize = SRecords().size();
    ASSERT_LT(recordsSize + 2 * assembler::OutputBlockSize, listingSize);

    const struct {
        const char* options;
        size_t limit;
        const char* output;
    } cases[] = {
        {" -L ", recordsSize + assembler::OutputBlockSize,
            "error: Write error on file 't.lst'\n-- 1 error(s)."},
        {" ", recordsSize / 2, "error: Write error on file 't.s19'\n-- 1 error(s)."},
        {" -L ", 1000,
            "error: Write error on file 't.s19'\nerror: Write error on file 't.lst'\n"
            "-- 2 error(s)."},
    };
    struct rlimit before = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " limit " + std::to_string(c.limit));
        struct rlimit limited = before;
        limited.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        services.output.clear();
        int result = RunAssembler((std::string(c.options) + "t.s68").c_str());
        setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(services.output, c.output);
        EXPECT_FALSE(Exists("t.s19"));
    }
    std::signal(SIGXFSZ, previousHandler);
}

}  // namespace
}  // namespace asmtest
