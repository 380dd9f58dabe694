// A whole program (subroutines, loops, tables, every addressing mode) against
// its golden listing and S-record file.

#include "tests/assembler/AssemblerFixture.h"

namespace {

class Program : public asmtest::AssemblerTest { };

TEST_F(Program, AssemblesToItsGoldenListingAndSRecords)
{
    const std::string golden = std::string(TARNIK_ISA_DIR) + "/golden/";
    Write("program.s68", Read(golden + "program.s68"));
    EXPECT_EQ(Assemble(" -L -w program.s68"), 1);
    EXPECT_EQ(services.output, "No Errors.");
    EXPECT_EQ(Read("program.lst"), Read(golden + "program.lst"));
    EXPECT_EQ(Read("program.s19"), Read(golden + "program.s19"));
    EXPECT_EQ(asmtest::Records(Read("program.s19")).size(), 30u);
}

}  // namespace
