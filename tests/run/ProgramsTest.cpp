// Whole programs: assembled with run_assembler, run with run_simulator, and
// judged by the registers the simulator prints when the program stops and by
// what its console shows.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string output;
    std::map<std::string, std::string> registers;  // "D0" -> "0000002A"
    std::string firstLine;
    std::vector<std::string> console;  // the screen lines after "console:"
};

ToolRun Execute(const std::string& command)
{
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    run.status = pclose(pipe);
    std::istringstream lines(run.output);
    std::getline(lines, run.firstLine);
    bool screen = false;
    for (std::string line; std::getline(lines, line);) {
        if (screen)
            run.console.push_back(line);
        screen = screen || line == "console:";
    }
    std::istringstream words(run.output);
    for (std::string word; words >> word;) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos)
            run.registers[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return run;
}

class ProgramsTest : public ::testing::Test {
protected:
    TempDirectory dir;

    // Assembles the source and runs the S-records with the simulator's options.
    ToolRun AssembleAndRun(const std::string& source, const std::string& options = "")
    {
        std::ofstream(dir.path + "/prog.s68") << source;
        const ToolRun assembled =
            Execute("cd '" + dir.path + "' && '" RUN_ASSEMBLER "' ' -L -w prog.s68' 2>&1");
        EXPECT_EQ(assembled.status, 0) << assembled.output;
        return Execute("'" RUN_SIMULATOR "' " + options + " '" + dir.path + "/prog.s19' 2>&1");
    }
};

TEST_F(ProgramsTest, LoopSumsATable)
{
    const std::string source = "\torg\t$1000\n"
                               "start\tlea\t(table,pc),a0\n"
                               "\tmoveq\t#4,d0\n"
                               "\tclr.l\td1\n"
                               "loop\tadd.w\t(a0)+,d1\n"
                               "\tdbra\td0,loop\n"  // at $100A
                               "\tstop\t#$2700\n"
                               "table\tdc.w\t10,20,30,40,50\n"
                               "\tend\tstart\n";
    ToolRun run = AssembleAndRun(source);
    EXPECT_EQ(run.firstLine.rfind("Stopped: STOP", 0), 0u) << run.output;
    EXPECT_EQ(run.registers["D1"], "00000096") << run.output;  // 150
    EXPECT_EQ(run.registers["D0"], "0000FFFF");  // DBRA ran out

    // A breakpoint on the DBRA halts after the first addition.
    ToolRun halted = AssembleAndRun(source, "-b 100A");
    EXPECT_EQ(halted.firstLine, "Halted: breakpoint at 0000100A") << halted.output;
    EXPECT_EQ(halted.registers["D1"], "0000000A");
    EXPECT_EQ(halted.registers["D0"], "00000004");
}

TEST_F(ProgramsTest, SubroutineWithAStackFrame)
{
    // result := a * b + b, with a and b passed on the stack.
    ToolRun run = AssembleAndRun("\torg\t$1000\n"
                                 "start\tmove.l\t#7,-(sp)\n"
                                 "\tmove.l\t#5,-(sp)\n"
                                 "\tbsr\tmuladd\n"
                                 "\taddq.l\t#8,sp\n"
                                 "\tmove.l\td0,result\n"
                                 "\tmove.l\tresult,d7\n"
                                 "\tstop\t#$2700\n"
                                 "muladd\tlink\ta6,#-4\n"
                                 "\tmove.l\t(8,a6),d0\n"
                                 "\tmove.l\t(12,a6),d1\n"
                                 "\tmove.l\td1,(-4,a6)\n"
                                 "\tmulu\td1,d0\n"
                                 "\tadd.l\t(-4,a6),d0\n"
                                 "\tunlk\ta6\n"
                                 "\trts\n"
                                 "result\tds.l\t1\n"
                                 "\tend\tstart\n");
    EXPECT_EQ(run.firstLine.rfind("Stopped: STOP", 0), 0u) << run.output;
    EXPECT_EQ(run.registers["D0"], "0000002A") << run.output;  // 5 * 7 + 7
    EXPECT_EQ(run.registers["D7"], "0000002A");
    EXPECT_EQ(run.registers["A7"], "00003000");  // stack balanced
    EXPECT_EQ(run.registers["A6"], "00000000");
}

TEST_F(ProgramsTest, InterruptHandlerCountsRequestsWhileTheProgramWaits)
{
    // Levels 1 and 3 lead to one handler; the program waits in STOP three times.
    const std::string source = "\torg\t$64\n"
                               "\tdc.l\thandler\n"
                               "\torg\t$6C\n"
                               "\tdc.l\thandler\n"
                               "\torg\t$1000\n"
                               "start\tmoveq\t#0,d2\n"
                               "\tmoveq\t#2,d3\n"
                               "wait\tstop\t#$2000\n"
                               "\tdbra\td3,wait\n"
                               "\tmove.l\td2,d4\n"
                               "\tstop\t#$2700\n"
                               "handler\taddq.l\t#1,d2\n"
                               "\tmove\tsr,d5\n"
                               "\trte\n"
                               "\tend\tstart\n";
    ToolRun run = AssembleAndRun(source, "-i 1 -i 3 -i 1");
    EXPECT_EQ(run.firstLine.rfind("Stopped: STOP", 0), 0u) << run.output;
    EXPECT_EQ(run.registers["D4"], "00000003") << run.output;
    EXPECT_EQ(run.registers["D5"], "00002100");  // the last handler ran at mask 1
    EXPECT_EQ(run.registers["SR"], "2700");
    EXPECT_EQ(run.registers["A7"], "00003000");

    // Only two requests: the program still waits in its third STOP.
    ToolRun shorter = AssembleAndRun(source, "-i 1 -i 1");
    EXPECT_EQ(shorter.registers["D2"], "00000002") << shorter.output;
    EXPECT_EQ(shorter.registers["D4"], "00000000");
}

TEST_F(ProgramsTest, ReadsTheFirstSectorOfADiscIntoRam)
{
    // Drive 0 selected, restore, sector 1 read by polling busy and data request.
    const std::string source = "sel\tequ\t$3E1000\n"
                               "status\tequ\t$3E1010\n"
                               "sector\tequ\t$3E1014\n"
                               "data\tequ\t$3E1016\n"
                               "\torg\t$1000\n"
                               "start\tmove.b\t#4,sel\n"
                               "\tmove.b\t#$0B,status\n"
                               "\tmove.b\t#1,sector\n"
                               "\tmove.b\t#$88,status\n"
                               "\tlea\t$2000,a0\n"
                               "\tclr.l\td2\n"
                               "poll\tmove.b\tstatus,d0\n"
                               "\tmove.b\td0,d1\n"
                               "\tandi.b\t#1,d1\n"  // busy
                               "\tbeq\tdone\n"
                               "\tandi.b\t#2,d0\n"  // data request
                               "\tbeq\tpoll\n"
                               "\tmove.b\tdata,(a0)+\n"
                               "\taddq.l\t#1,d2\n"
                               "\tbra\tpoll\n"
                               "done\tclr.l\td3\n"
                               "\tmove.b\tstatus,d3\n"
                               "\tmove.l\t$2000,d4\n"
                               "\tmove.l\t$20FC,d5\n"
                               "\tmove.l\t$2100,d6\n"
                               "\tstop\t#$2700\n"
                               "\tend\tstart\n";
    // A 35 x 10 image of the bytes 0, 1, 2, ... counted modulo 251.
    std::string image(89600, '\0');
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i % 251);
    std::ofstream(dir.path + "/boot.dsk", std::ios::binary) << image;
    const std::string devices = "--device 13:0:3E1000 --device 14:0:3E1010 ";

    ToolRun run = AssembleAndRun(source, devices + "--disc '0:" + dir.path + "/boot.dsk'");
    EXPECT_EQ(run.firstLine.rfind("Stopped: STOP", 0), 0u) << run.output;
    EXPECT_EQ(run.registers["D2"], "00000100") << run.output;  // 256 bytes
    EXPECT_EQ(run.registers["D3"], "00000000");  // neither busy nor a request left
    EXPECT_EQ(run.registers["D4"], "00010203");
    EXPECT_EQ(run.registers["D5"], "01020304");  // bytes 252 to 255
    EXPECT_EQ(run.registers["D6"], "00000000");  // nothing past the sector

    // A disc that is no file is refused at once; the tool never waits on the drive's dialog.
    for (const std::string& bad : {dir.path + "/missing.dsk", dir.path}) {
        ToolRun refused = AssembleAndRun(source, devices + "--disc '0:" + bad + "'");
        EXPECT_EQ(WEXITSTATUS(refused.status), 2) << refused.output;
        EXPECT_NE(refused.output.find("not a disc image file"), std::string::npos)
            << refused.output;
    }

    // No disc: the drive is not ready and nothing is read.
    ToolRun empty = AssembleAndRun(source, devices);
    EXPECT_EQ(empty.firstLine.rfind("Stopped: STOP", 0), 0u) << empty.output;
    EXPECT_EQ(empty.registers["D2"], "00000000") << empty.output;
    EXPECT_EQ(empty.registers["D3"], "00000080");
}

// The resident monitor's OUTCHAR prints through the console at its address.
TEST_F(ProgramsTest, MonitorPrintsHelloAndANumberOnTheConsole)
{
    ToolRun run = AssembleAndRun("\torg\t$1000\n"
                                 "start\tlea\t(text,pc),a0\n"
                                 "next\tmove.b\t(a0)+,d0\n"
                                 "\tbeq.s\tnumber\n"
                                 "\ttrap\t#14\n"
                                 "\tdc.w\t1\n"
                                 "\tbra.s\tnext\n"
                                 // 1234 in decimal: digits pushed low first.
                                 "number\tmove.l\t#1234,d1\n"
                                 "\tmoveq\t#0,d2\n"
                                 "digits\tdivu\t#10,d1\n"
                                 "\tswap\td1\n"
                                 "\tmove.w\td1,-(sp)\n"
                                 "\taddq.w\t#1,d2\n"
                                 "\tclr.w\td1\n"
                                 "\tswap\td1\n"
                                 "\ttst.l\td1\n"
                                 "\tbne.s\tdigits\n"
                                 "\tsubq.w\t#1,d2\n"
                                 "show\tmove.w\t(sp)+,d0\n"
                                 "\taddi.b\t#$30,d0\n"
                                 "\ttrap\t#14\n"
                                 "\tdc.w\t1\n"
                                 "\tdbra\td2,show\n"
                                 "\tmoveq\t#13,d0\n"
                                 "\ttrap\t#14\n"
                                 "\tdc.w\t1\n"
                                 "\tmoveq\t#10,d0\n"
                                 "\ttrap\t#14\n"
                                 "\tdc.w\t1\n"
                                 "\tmoveq\t#'!',d0\n"
                                 "\ttrap\t#14\n"
                                 "\tdc.w\t1\n"
                                 "\tstop\t#$2700\n"
                                 "text\tdc.b\t'H','e','l','l','o',32,0\n"
                                 "\tend\tstart\n",
        "--console");
    EXPECT_EQ(run.firstLine.rfind("Stopped: STOP", 0), 0u) << run.output;
    EXPECT_EQ(run.console, (std::vector<std::string> {"Hello 1234", "!"})) << run.output;
    EXPECT_EQ(run.registers["A7"], "00003000");

    // Without a console the characters are lost and the program runs the same.
    ToolRun alone = AssembleAndRun("\torg\t$1000\n"
                                   "start\tmoveq\t#'A',d0\n"
                                   "\ttrap\t#14\n"
                                   "\tdc.w\t1\n"
                                   "\tmove.l\t#$12345678,d0\n"
                                   "\ttrap\t#14\n"
                                   "\tdc.w\t2\n"
                                   "\tstop\t#$2700\n"
                                   "\tend\tstart\n");
    EXPECT_EQ(alone.firstLine.rfind("Stopped: STOP", 0), 0u) << alone.output;
    EXPECT_EQ(alone.registers["D0"], "12345600");  // INCHAR read 0 into the low byte
    EXPECT_TRUE(alone.console.empty());
}

// INCHAR takes the keys typed into the console one at a time; the program
// echoes each in upper case until a full stop.
TEST_F(ProgramsTest, MonitorReadsKeysTypedIntoTheConsole)
{
    const std::string source = "\torg\t$1000\n"
                               "start\tmoveq\t#0,d3\n"
                               "wait\ttrap\t#14\n"
                               "\tdc.w\t2\n"
                               "\ttst.b\td0\n"
                               "\tbeq.s\twait\n"
                               "\tcmpi.b\t#'.',d0\n"
                               "\tbeq.s\tdone\n"
                               "\taddq.l\t#1,d3\n"
                               "\tsubi.b\t#32,d0\n"
                               "\ttrap\t#14\n"
                               "\tdc.w\t1\n"
                               "\tbra.s\twait\n"
                               "done\tstop\t#$2700\n"
                               "\tend\tstart\n";
    // The same key twice is two keys: each waits until the one before was taken.
    ToolRun run = AssembleAndRun(source, "--console --keys 'kaalt.'");
    EXPECT_EQ(run.firstLine.rfind("Stopped: STOP", 0), 0u) << run.output;
    EXPECT_EQ(run.console, (std::vector<std::string> {"KAALT"})) << run.output;
    EXPECT_EQ(run.registers["D3"], "00000005");

    // Keys run out: the program still polls, having echoed what it got.
    ToolRun waiting = AssembleAndRun(source, "-t 20 --console --keys 'ab'");
    EXPECT_EQ(waiting.firstLine, "Running: tick limit 20 reached") << waiting.output;
    EXPECT_EQ(waiting.console, (std::vector<std::string> {"AB"}));
}

}  // namespace

// A program in a RAM bank the default map does not have, reading a device in
// an IO bank of its own: both come from the target description file.
TEST_F(ProgramsTest, RunsOnADescribedTarget)
{
    const std::string source = "\torg\t$20000\n"
                               "start\tmove.l\t#$12345678,d0\n"
                               "\tmove.l\td0,$20100\n"
                               "\tmove.l\t$20100,d2\n"
                               "\tmoveq\t#-1,d1\n"
                               "\tmoveq\t#0,d3\n"
                               "\tmove.b\t$900001,d1\n"  // the IO port's register
                               "\tmove.b\t$900003,d3\n"  // past it: nothing answers
                               "\tstop\t#$2700\n"
                               "\tend\tstart\n";
    std::ofstream(dir.path + "/board.m68ksim") << "; RAM at $20000, an IO port at $900001\n"
                                                  ":rwmem:1:131072:196607:\n"
                                                  ":iomem:1:9437184:9441279:\n"
                                                  ":plux:11:0:9437185:\n";
    ToolRun run = AssembleAndRun(source, "--target '" + dir.path + "/board.m68ksim'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.firstLine.rfind("Stopped: STOP", 0), 0u) << run.output;
    EXPECT_EQ(run.registers["D2"], "12345678") << run.output;
    EXPECT_EQ(run.registers["D1"], "FFFFFF00");
    EXPECT_EQ(run.registers["D3"], "000000FF");

    // Without the file the program has nowhere to go.
    EXPECT_NE(AssembleAndRun(source).status, 0);
    ToolRun missing = AssembleAndRun(source, "--target '" + dir.path + "/none.m68ksim'");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find("Can't open '" + dir.path + "/none.m68ksim'"), std::string::npos)
        << missing.output;
}
