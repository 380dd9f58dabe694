// The golden program against an outside reference: GNU as for m68k codes the
// same text (in its own syntax, linked at the program's origin) into the same
// bytes as the S-record file. Skipped where binutils for m68k is not installed.

#include "tests/assembler/AssemblerFixture.h"

#include <cstdlib>
#include <regex>

namespace {

bool OnPath(const std::string& tool)
{
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// This assembler's syntax as GNU as reads it, for what the program uses.
std::string ToGnuSyntax(const std::string& source, uint32_t origin)
{
    std::string out;
    for (const std::string& raw : asmtest::Lines(source)) {
        std::string line = raw;
        std::smatch m;
        if (!line.empty() && line[0] == '*')
            continue;
        if (std::regex_match(line, m, std::regex(R"(^(\w+)\s+equ\s+(.*)$)")))
            line = m[1].str() + " = " + m[2].str();
        line = std::regex_replace(line, std::regex(R"(^\s+(entry\s.*|end)$)"), "");
        if (std::regex_search(line, m, std::regex(R"(\borg\s+\$([0-9A-Fa-f]+))"))) {
            uint32_t at = static_cast<uint32_t>(std::stoul(m[1].str(), nullptr, 16));
            line = at == origin ? "" : "\t.org\t" + std::to_string(at - origin);
        }
        if (std::regex_search(line, m, std::regex(R"(\bds\.([bwl])\s+(\d+))"))) {
            int unit = m[1].str() == "b" ? 1 : m[1].str() == "w" ? 2 : 4;
            line = m.prefix().str() + ".space\t" + std::to_string(unit * std::stoi(m[2].str()));
        }
        if (std::regex_search(line, m, std::regex(R"('(.)')")))
            line = m.prefix().str() + std::to_string(static_cast<unsigned char>(m[1].str()[0])) +
                m.suffix().str();
        line = std::regex_replace(line, std::regex(R"(\talign\b.*)"), "\t.even");
        line = std::regex_replace(line, std::regex(R"(\tdc\t")"), "\t.ascii\t\"");
        line = std::regex_replace(line, std::regex(R"(\bdc\.b\b)"), ".byte");
        line = std::regex_replace(line, std::regex(R"(\bdc\.w\b)"), ".word");
        line = std::regex_replace(line, std::regex(R"(\bdc\.l\b)"), ".long");
        line = std::regex_replace(line, std::regex(R"(\$)"), "0x");
        out += line + "\n";
    }
    return out;
}

class GnuReference : public asmtest::AssemblerTest { };

TEST_F(GnuReference, GoldenProgramCodesAsGnuAsCodesIt)
{
    for (const char* tool : {"m68k-linux-gnu-as", "m68k-linux-gnu-ld", "m68k-linux-gnu-objcopy"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    const uint32_t origin = 0x1000;
    std::string source = Read(std::string(TARNIK_ISA_DIR) + "/golden/program.s68");
    Write("program.s68", source);
    ASSERT_EQ(Assemble(" -w program.s68"), 1) << services.output;
    Write("program.s", ToGnuSyntax(source, origin));
    ASSERT_EQ(
        std::system("m68k-linux-gnu-as -m68000 --register-prefix-optional -o program.o program.s"),
        0);
    ASSERT_EQ(std::system("m68k-linux-gnu-ld -Ttext=0x1000 -e 0x1000 -o program.elf program.o"), 0);
    ASSERT_EQ(std::system("m68k-linux-gnu-objcopy -O binary program.elf program.bin"), 0);
    std::string gnu = Read("program.bin");

    // Our S-records as one image from the origin; the gaps are GNU's zero fill.
    std::string ours;
    for (const std::string& record : asmtest::Records(Read("program.s19"))) {
        if (record.compare(0, 2, "S1") != 0 && record.compare(0, 2, "S2") != 0)
            continue;
        size_t space = record.find(' ', 3);
        uint32_t address =
            static_cast<uint32_t>(std::stoul(record.substr(3, space - 3), nullptr, 16));
        std::string data = record.substr(space + 1);
        if (ours.size() < address - origin)
            ours.resize(address - origin, '\0');
        for (size_t i = 0; i + 1 < data.size(); i += 2)
            ours.push_back(static_cast<char>(std::stoul(data.substr(i, 2), nullptr, 16)));
    }
    // GNU's image also holds the zeros of the storage at the end.
    ASSERT_LE(ours.size(), gnu.size());
    ours.resize(gnu.size(), '\0');
    for (size_t i = 0; i < gnu.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(ours[i]), static_cast<unsigned char>(gnu[i]))
            << "first difference at $" << std::hex << origin + i;
}

}  // namespace
