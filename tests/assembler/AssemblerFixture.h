#pragma once
// Runs the assembler in a scratch directory of its own, with the Output
// window and the fatal-error path recorded.

#include "assembler/Assembler.h"
#include "assembler/AssemblerState.h"
#include "tests/support/RecordingShellServices.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace asmtest {

// A run state in pass 2 whose line holds text, for the scanners and the evaluator.
inline std::unique_ptr<assembler::AssemblerRunState> StateOnLine(
    const std::string& text, int secondPass = 1)
{
    auto st = std::make_unique<assembler::AssemblerRunState>();
    assembler::InitSymbolTable(*st);
    st->SecondPass = secondPass;
    text.copy(st->LineBuffer, assembler::LineBufferSize - 1);
    st->ScanCursor = st->LineBuffer;
    return st;
}

// The Output lines of a run, the summary last.
inline std::vector<std::string> Lines(const std::string& output)
{
    std::vector<std::string> lines;
    std::stringstream in(output);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The listing lines without their CR LF and without the banner.
inline std::vector<std::string> ListingBody(const std::string& listing)
{
    std::vector<std::string> lines;
    std::stringstream in(listing);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (++n > 5)
            lines.push_back(line);
    }
    return lines;
}

inline std::string Diagnostic(
    int line, const char* kind, const std::string& message, const char* file = "t.s68")
{
    return "\"" + std::string(file) + "\" (" + std::to_string(line) + "): " + kind + ": " +
        message + "\n";
}
inline std::string Error(int line, const std::string& message)
{
    return Diagnostic(line, "error", message);
}
inline std::string Warning(int line, const std::string& message)
{
    return Diagnostic(line, "warning", message);
}

// The records of an S-record file as "S1 1000 4E71" (type, address, data), one
// per record; the checksum and the byte count are checked on the way.
inline std::vector<std::string> Records(const std::string& s19)
{
    std::vector<std::string> records;
    std::stringstream in(s19);
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line end is not CR LF: " << line;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 4 || line[0] != 'S') {
            ADD_FAILURE() << "not a record: " << line;
            continue;
        }
        int kind = line[1] - '0';
        int addressDigits = (kind == 1 || kind == 9) ? 4 : (kind == 2 || kind == 8) ? 6 : 8;
        unsigned count = std::stoul(line.substr(2, 2), nullptr, 16);
        EXPECT_EQ(line.size(), 4 + 2 * count) << line;
        unsigned sum = 0;
        for (size_t i = 2; i + 1 < line.size(); i += 2)
            sum += std::stoul(line.substr(i, 2), nullptr, 16);
        EXPECT_EQ(sum & 0xFF, 0xFFu) << "checksum: " << line;
        std::string data = line.substr(4 + addressDigits, line.size() - 6 - addressDigits);
        records.push_back(line.substr(0, 2) + " " + line.substr(4, addressDigits) +
            (data.empty() ? "" : " " + data));
    }
    return records;
}

// The memory image that decoded records describe, from the lowest address up, gaps as 0.
inline std::string ImageOf(const std::vector<std::string>& records)
{
    std::map<uint32_t, uint8_t> bytes;
    for (const std::string& r : records) {
        size_t space = r.find(' ', 3);
        if (r[1] > '3' || space == std::string::npos)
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

inline bool HaveObjcopy()
{
    return std::system(
               "command -v m68k-linux-gnu-objcopy m68k-linux-gnu-objdump > /dev/null 2>&1") == 0;
}

inline std::string ReadAll(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The outside reader must accept an S-record file, find the same start address
// and, where there is data, the same bytes.
inline void CheckWithObjcopy(const std::string& s19)
{
    std::vector<std::string> records = Records(ReadAll(s19));
    ASSERT_FALSE(records.empty()) << s19;
    const std::string& last = records.back();
    uint32_t start = static_cast<uint32_t>(std::stoul(last.substr(3), nullptr, 16));
    ASSERT_EQ(
        std::system(("m68k-linux-gnu-objdump -b srec -f '" + s19 + "' > objdump-head.txt").c_str()),
        0)
        << s19;
    char expected[32];
    std::snprintf(expected, sizeof expected, "start address 0x%08x", start);
    EXPECT_NE(ReadAll("objdump-head.txt").find(expected), std::string::npos)
        << s19 << ": " << expected;
    std::filesystem::remove("objdump-head.txt");

    std::string image = ImageOf(records);
    if (image.empty())
        return;  // objcopy makes no image of a file without data
    ASSERT_EQ(
        std::system(
            ("m68k-linux-gnu-objcopy -I srec -O binary '" + s19 + "' objcopy-image.bin").c_str()),
        0)
        << s19;
    EXPECT_EQ(ReadAll("objcopy-image.bin"), image) << s19;
    std::filesystem::remove("objcopy-image.bin");
}

class AssemblerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousDirectory_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_.path);
    }

    void TearDown() override { std::filesystem::current_path(previousDirectory_); }

    static void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::path path(name);
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path());
        std::ofstream(name, std::ios::binary) << text;
    }

    static std::string Read(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

    // Runs the assembler; the Output text of this run is in `services.output`.
    // Every S-record file a run leaves is read back by the outside reader.
    int Assemble(const std::string& commandLine)
    {
        services.output.clear();
        int result = RunAssembler(commandLine.c_str());
        CheckSRecordFiles();
        return result;
    }

    void CheckSRecordFiles()
    {
        static const bool haveObjcopy = HaveObjcopy();
        if (!haveObjcopy)
            return;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            if (entry.path().extension() != ".s19" || !entry.is_regular_file())
                continue;
            std::string name = entry.path().filename().string();
            if (Read(name).rfind("S", 0) == 0)  // a source named like an S-record file is not one
                CheckWithObjcopy(name);
        }
    }

    // Writes t.s68 and assembles it with the IDE's options.
    int AssembleSource(const std::string& source, const std::string& options = " -L -w ")
    {
        Write("t.s68", source);
        return Assemble(options + "t.s68");
    }

    std::string Listing() const { return Read("t.lst"); }
    std::string SRecords() const { return Read("t.s19"); }

    TempDirectory directory_;
    RecordingShellServices services;

private:
    std::filesystem::path previousDirectory_;
};

}  // namespace asmtest
