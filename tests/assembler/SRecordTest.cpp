#include "AssemblerFixture.h"

#include <map>

namespace asmtest {
namespace {

class SRecordFile : public AssemblerTest {
protected:
    // The memory image the records describe, from the lowest address up, gaps as 0.
    static std::string ImageOf(const std::vector<std::string>& records)
    {
        std::map<uint32_t, uint8_t> bytes;
        for (const std::string& r : records) {
            if (r[1] > '3' || r.size() <= 3)
                continue;
            size_t space = r.find(' ', 3);
            if (space == std::string::npos)
                continue;
            uint32_t address = static_cast<uint32_t>(std::stoul(r.substr(3, space - 3), nullptr, 16));
            std::string data = r.substr(space + 1);
            for (size_t i = 0; i + 1 < data.size(); i += 2)
                bytes[address++] = static_cast<uint8_t>(std::stoul(data.substr(i, 2), nullptr, 16));
        }
        std::string image;
        if (bytes.empty())
            return image;
        uint32_t first = bytes.begin()->first;
        image.assign(bytes.rbegin()->first - first + 1, '\0');
        for (auto [address, byte] : bytes)
            image[address - first] = static_cast<char>(byte);
        return image;
    }

    // The outside reader must accept the file and agree on every byte.
    void CheckWithObjcopy(const std::string& s19)
    {
        if (std::system("command -v m68k-linux-gnu-objcopy > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "m68k-linux-gnu-objcopy is not installed";
        std::filesystem::remove("image.bin");
        ASSERT_EQ(std::system(("m68k-linux-gnu-objcopy -I srec -O binary " + s19 + " image.bin").c_str()), 0);
        EXPECT_EQ(Read("image.bin"), ImageOf(Records(Read(s19))));
    }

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
        {"S2 holds 29", "\torg $20000\n" + Bytes(40), {"S2 020000 29", "S2 02001D 11", "S8 020000 0"}},
        {"S3 holds 28", "\torg $1000000\n" + Bytes(30), {"S3 01000000 28", "S3 0100001C 2", "S7 01000000 0"}},
        {"a record keeps its kind past $FFFF", "\torg $FFF0\n" + Bytes(40),
         {"S1 FFF0 30", "S2 01000E 10", "S9 FFF0 0"}},
        {"start address is the final location without org", Bytes(3), {"S1 0000 3", "S9 0003 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(AssembleSource(c.source), 1);
        std::vector<std::string> shape;
        for (const std::string& r : Records(SRecords())) {
            size_t space = r.find(' ', 3);
            size_t length = space == std::string::npos ? 0 : (r.size() - space - 1) / 2;
            shape.push_back(r.substr(0, space == std::string::npos ? r.size() : space) + " " + std::to_string(length));
        }
        EXPECT_EQ(shape, c.shape);
        CheckWithObjcopy("t.s19");
    }
}

TEST_F(SRecordFile, GoldenProgramReadsBackAlike)
{
    Write("program.s68", Read(std::string(TARNIK_GOLDEN_DIR) + "/program.s68"));
    Write("part.s68", Read(std::string(TARNIK_GOLDEN_DIR) + "/part.s68"));
    ASSERT_EQ(Assemble(" -L -w program.s68"), 1);
    CheckWithObjcopy("program.s19");
}

} // namespace
} // namespace asmtest
