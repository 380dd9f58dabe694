/*
 * Checks the S-record file byte for byte, by the shape of its records, and by passing it to
 * CheckWithObjcopy. Bytes builds the data lines, and Records splits the file into type, address
 * and data for comparison. The whole fixture depends on the external tool: SetUp skips every test
 * when it is absent, including the comparisons that do not use it.
 */
#include "AssemblerFixture.h"

namespace asmtest {
namespace {

class SRecordFile : public AssemblerTest {
protected:
    void SetUp() override
    {
        AssemblerTest::SetUp();
        if (!HaveObjcopy())
            GTEST_SKIP() << "m68k-linux-gnu-objcopy is not installed";
    }

    // Gives one dc.b line of count values rising from first. Later values wrap from 255 to 0,
    // while first itself is written as passed.
    static std::string Bytes(int count, int first = 1)
    {
        std::string list = std::to_string(first);
        for (int i = 1; i < count; ++i)
            list += "," + std::to_string((first + i) & 0xFF);
        return "\tdc.b " + list + "\n";
    }
};

TEST_F(SRecordFile, ExactRecords)
{
    EXPECT_EQ(AssembleSource("\torg $1000\nstart\tdc.w $4E71\n\tend start\n"), 1);
    // The length byte counts address, data and checksum: 2 + 2 + 1 = 5. The checksum is the
    // complement of the low byte of the sum: 05+10+00+4E+71 = $D4 gives $2B.
    EXPECT_EQ(SRecords(), "S10510004E712B\r\nS9031000EC\r\n");
    CheckWithObjcopy("t.s19");

    EXPECT_EQ(AssembleSource("\torg $20000\n\tdc.w 1\n"), 1);
    EXPECT_EQ(SRecords(), "S2060200000001F6\r\nS804020000F9\r\n");

    EXPECT_EQ(AssembleSource("; nothing\n"), 1);
    EXPECT_EQ(SRecords(), "S9030000FC\r\n");  // the termination record is always there
}

TEST_F(SRecordFile, RecordKindsAndLengths)
{
    const struct {
        const char* name;
        std::string source;
        std::vector<std::string> shape;  // type, address and data length of each record
    } cases[] = {
        {"S1 holds 30", "\torg $2000\n" + Bytes(40), {"S1 2000 30", "S1 201E 10", "S9 2000 0"}},
        {"S2 holds 29", "\torg $20000\n" + Bytes(40),
            {"S2 020000 29", "S2 02001D 11", "S8 020000 0"}},
        {"S3 holds 28", "\torg $1000000\n" + Bytes(30),
            {"S3 01000000 28", "S3 0100001C 2", "S7 01000000 0"}},
        {"a record keeps its kind past $FFFF", "\torg $FFF0\n" + Bytes(40),
            {"S1 FFF0 30", "S2 01000E 10", "S9 FFF0 0"}},
        {"start address is the final location without org", Bytes(3), {"S1 0000 3", "S9 0003 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(AssembleSource(c.source), 1);
        std::vector<std::string> shape;
        for (const std::string& r : Records(SRecords())) {
            // Searching from 3 skips the blank after the type and finds the one before the data. A
            // record without data has no such blank and counts 0. Otherwise two hex digits make a
            // byte.
            size_t space = r.find(' ', 3);
            size_t length = space == std::string::npos ? 0 : (r.size() - space - 1) / 2;
            shape.push_back(r.substr(0, space == std::string::npos ? r.size() : space) + " " +
                std::to_string(length));
        }
        EXPECT_EQ(shape, c.shape);
        CheckWithObjcopy("t.s19");
    }
}

TEST_F(SRecordFile, GoldenProgramReadsBackAlike)
{
    Write("program.s68", Read(std::string(TARNIK_GOLDEN_DIR) + "/program.s68"));
    Write("included.s68", Read(std::string(TARNIK_GOLDEN_DIR) + "/included.s68"));
    ASSERT_EQ(Assemble(" -L -w program.s68"), 1);
    CheckWithObjcopy("program.s19");
}

}  // namespace
}  // namespace asmtest
