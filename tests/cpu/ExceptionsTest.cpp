/*
 * Checks exception entry on the simulated 68000-family CPU by calling the exception, trap,
 * interrupt and reset routines directly instead of stepping instructions. Each test sets the
 * shared Cpu registers, and where needed the step context and the hooks, makes the call, then
 * compares registers, the stacked frame, the reported messages and the flow change count. With
 * exception handling on, an exception pushes a frame and jumps through its vector; with it off, it
 * is only reported by name. The monitor call tests build on the same fixture and send TRAP #14
 * requests to recorded devices.
 */
#include <string>

#include "tests/cpu/CpuFixture.h"

namespace {

class ExceptionsTest : public CpuTest {
protected:
    void SetUp() override
    {
        CpuTest::SetUp();
        InstallVectors();
    }
    // The 6-byte frame at the stack top: SR, then the PC.
    void ExpectFrame(uint32_t at, uint16_t sr, uint32_t pc)
    {
        // A7 is checked against a literal address, so a correct frame on the wrong stack still
        // fails. A frame pushed from 0x3000 ends at 0x3000 - 6 = 0x2FFA, with SR in the first word
        // and the PC long at 0x2FFC.
        EXPECT_EQ(Cpu.A[7], at);
        EXPECT_EQ(PeekWord(at), sr);
        EXPECT_EQ(PeekLong(at + 2), pc);
    }
};

// Runs each vector twice in a row, first entered through its handler, then only reported, so that
// both paths are held to the same vector number.
TEST_F(ExceptionsTest, EveryVectorStacksItsFrameOrNamesItself)
{
    struct Case {
        int vector;
        const char* name;
    };
    // Vectors 25 to 31 are interrupt levels (vector - 24) and 32 to 47 are TRAP numbers (vector -
    // 32), so 47 is TRAP 15. Vectors 24 and 48 sit just outside those ranges and must fall back to
    // the general name.
    const Case cases[] = {
        {2, "Bus Error"},
        {3, "Address Error"},
        {4, "Illegal Instruction"},
        {5, "Divide by Zero Exception"},
        {6, "CHK/CHK2 instruction trap"},
        {7, "Unsupported Exception"},
        {8, "Privilege Violation"},
        {9, "Trace trap"},
        {10, "A-Line Trap"},
        {11, "F-Line Trap"},
        {12, "Unsupported Exception"},
        {14, "Format Error"},
        {24, "Unsupported Exception"},
        {25, "Interrupt at level 1"},
        {29, "Interrupt at level 5"},
        {31, "Interrupt at level 7"},
        {32, "TRAP 0 instruction"},
        {34, "TRAP 2 instruction"},
        {47, "TRAP 15 instruction"},
        {48, "Unsupported Exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vector);
        // Handling on: frame below A7, supervisor, trace off, mask kept.
        CpuReset(false);
        Cpu.PC = 0x1000;
        // 0xA31F has trace (bit 15), supervisor (bit 13), mask 3 and all five condition codes set.
        // Entry may clear only the trace bit, which gives 0x231F, while the frame keeps the old
        // value.
        Cpu.SR = 0xA31F;
        step = StepContext {};
        EXPECT_EQ(CpuException(step, c.vector), 1);
        ExpectFrame(0x2FFA, 0xA31F, 0x1000);
        EXPECT_EQ(Cpu.PC, HandlerOf(c.vector));
        EXPECT_EQ(Cpu.SR, 0x231F);
        EXPECT_EQ(step.flowChangeCount, 1u);

        // Handling off: the name, and nothing changes.
        hooks.exceptionHandling = false;
        hooks.messages.clear();
        step = StepContext {};
        // This snapshot is the state left by the first half, with the PC already at the handler.
        // Comparing the whole structure catches a change to any register, not only those of the
        // frame.
        const CpuState before = Cpu;
        EXPECT_EQ(CpuException(step, c.vector), 1);
        ASSERT_EQ(hooks.messages.size(), 1u);
        EXPECT_EQ(hooks.messages[0], c.name);
        EXPECT_EQ(Cpu, before);
        EXPECT_EQ(step.flowChangeCount, 0u);
        // The next pass starts by expecting a frame, so handling has to be on again before it.
        hooks.exceptionHandling = true;
    }
}

// The S bit of the old SR, not the value of A7, decides where the frame goes. From supervisor
// state it goes below the current A7: 0x2F00 - 6 = 0x2EFA. From user state A7 is first saved in
// USP and SavedSsp is loaded: 0x3000 - 6 = 0x2FFA. SavedSsp itself is read but not updated on
// entry.
TEST_F(ExceptionsTest, StackModelAtExceptionEntry)
{
    struct Case {
        const char* what;
        uint16_t sr;
        uint32_t a7, usp, savedSsp;
        uint32_t frameAt;  // A7 afterwards
        uint32_t uspAfter;
    };
    const Case cases[] = {
        {"from supervisor", 0x2700, 0x2F00, 0x8888, 0x3000, 0x2EFA, 0x8888},
        {"from user", 0x0000, 0x8000, 0x1111, 0x3000, 0x2FFA, 0x8000},
        {"from user, stack already supervisor's", 0x0004, 0x2F00, 0x1111, 0x3000, 0x2FFA, 0x2F00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cpu.SR = c.sr;
        Cpu.A[7] = c.a7;
        Cpu.USP = c.usp;
        Cpu.SavedSsp = c.savedSsp;
        Cpu.PC = 0x1000;
        step = StepContext {};
        ASSERT_EQ(CpuException(step, VectorTrapBase + 3), 1);
        ExpectFrame(c.frameAt, c.sr, 0x1000);
        EXPECT_EQ(Cpu.USP, c.uspAfter);
        EXPECT_EQ(Cpu.SavedSsp, c.savedSsp);
        EXPECT_TRUE(CpuIsSupervisor());
        // In supervisor state the SP index shows A7. In user state it shows USP instead, so this
        // also confirms that the switch of state is visible from outside.
        EXPECT_EQ(CpuGetRegister(RegisterSp), c.frameAt);
    }
}

// A vector's address is VBR + 4 * vector, so illegal instruction, vector 4, is read from 0x8010
// here.
TEST_F(ExceptionsTest, VectorsAreReadRelativeToVbr)
{
    Cpu.VBR = 0x8000;
    PokeLong(0x8000 + 4 * 4, 0x6000);
    ASSERT_EQ(CpuException(step, VectorIllegalInstruction), 1);
    EXPECT_EQ(Cpu.PC, 0x6000u);
    // An unreadable vector leaves the PC where it was.
    Cpu.VBR = 0x20000;
    Cpu.PC = 0x1234;
    // The result is still 1: an unreadable vector does not count as a failed entry, and the PC is
    // neither cleared nor loaded with a stray value.
    ASSERT_EQ(CpuException(step, VectorIllegalInstruction), 1);
    EXPECT_EQ(Cpu.PC, 0x1234u);
}

// The low four bits of 0x4E43 give TRAP 3, which is vector 32 + 3 = 35, read from 35 * 4 = 0x8C.
// The stacked PC is 0x1002, so that a return from the handler resumes after the TRAP.
TEST_F(ExceptionsTest, TrapStacksTheNextInstruction)
{
    Cpu.SR = 0x2700;
    ExecuteTrap(step, 0x4E43);
    ExpectFrame(0x2FFA, 0x2700, 0x1002);
    EXPECT_EQ(Cpu.PC, PeekLong(0x8C));
    EXPECT_EQ(step.flowChangeCount, 1u);
}

TEST_F(ExceptionsTest, ExceptionsAfterTheInstructionLeaveThePcOnItWhenNotEntered)
{
    // Handling off: the step's own advance must reach the next instruction once.
    hooks.exceptionHandling = false;
    ExecuteTrap(step, 0x4E42);
    EXPECT_EQ(Cpu.PC, 0x1000u);
    EXPECT_EQ(hooks.messages.back(), "TRAP 2 instruction");
    // 0x1004 is meant only for the frame. As no frame is built, Cpu.PC must not take that value,
    // although the result is 1 as for a handled exception.
    EXPECT_EQ(CpuExceptionWithPc(step, VectorDivideByZero, 0x1004), 1);
    EXPECT_EQ(Cpu.PC, 0x1000u);
    // An unwritable frame likewise.
    hooks.exceptionHandling = true;
    Cpu.A[7] = 0x20000;
    EXPECT_EQ(CpuExceptionWithPc(step, VectorChk, 0x1004), 0);
    EXPECT_EQ(Cpu.PC, 0x1000u);
    EXPECT_EQ(step.flowChangeCount, 0u);
    // Entered: the frame holds the next instruction.
    Cpu.A[7] = 0x3000;
    EXPECT_EQ(CpuExceptionWithPc(step, VectorChk, 0x1004), 1);
    ExpectFrame(0x2FFA, 0x2700, 0x1004);
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorChk));
}

// Unlike TRAP, a privilege violation stacks the address of the refused instruction, so the handler
// can find it. The frame goes to the saved supervisor stack, not below the user A7 of 0x9000.
TEST_F(ExceptionsTest, PrivilegeViolationStacksTheInstructionItself)
{
    Cpu.SR = 0x0000;
    Cpu.A[7] = 0x9000;
    PrivilegeViolation(step);
    ExpectFrame(0x2FFA, 0x0000, 0x1000);
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorPrivilegeViolation));
}

// The push fails after the switch of stacks. USP has already received the user A7, and A7 has
// moved from SavedSsp down by one long word: 0x20000 - 4 = 0x1FFFC. SR, PC and the flow count
// change only once the frame is written, so they keep their old values.
TEST_F(ExceptionsTest, AnUnwritableFrameMovesOnlyTheStack)
{
    // With ROM writes off, the second case has an address that is mapped but refuses the write;
    // the first has no memory at all. Both must end alike.
    SetRomWriteEnabled(false);
    struct Case {
        const char* what;
        uint32_t savedSsp;
        uint32_t a7After;
    };
    for (const Case& c :
        {Case {"unmapped", 0x20000, 0x1FFFC}, Case {"protected ROM", 0x300100, 0x3000FC}}) {
        SCOPED_TRACE(c.what);
        Cpu.SR = 0x0000;
        Cpu.A[7] = 0x8000;
        Cpu.SavedSsp = c.savedSsp;
        Cpu.PC = 0x1000;
        step = StepContext {};
        EXPECT_EQ(CpuException(step, VectorTrapBase), 0);
        EXPECT_EQ(Cpu.A[7], c.a7After);
        EXPECT_EQ(Cpu.USP, 0x8000u);
        EXPECT_EQ(Cpu.SR, 0x0000);
        EXPECT_EQ(Cpu.PC, 0x1000u);
        EXPECT_EQ(step.flowChangeCount, 0u);
        // A failed frame is silent, in contrast to a double fault, which reports "Address Error".
        EXPECT_TRUE(hooks.messages.empty());
    }
}

// An odd supervisor stack or VBR would raise address errors without end.
TEST_F(ExceptionsTest, ADoubleFaultHaltsAndKeepsEveryRegister)
{
    struct Case {
        const char* what;
        uint16_t sr;
        uint32_t a7, savedSsp, vbr;
        int vector;
    };
    // Each row makes one address odd: the current A7, the saved stack that user state would switch
    // to, the vector address (1 + 4 * 4 = 0x11), or A7 during an address error. An odd A7 matters
    // only in supervisor state, because from user state the frame goes to SavedSsp.
    const Case cases[] = {
        {"odd stack in supervisor state", 0x2700, 0x3001, 0x3000, 0, VectorBusError},
        {"odd saved stack from user state", 0x0000, 0x8000, 0x3001, 0, VectorTrapBase + 1},
        {"odd vector base", 0x2700, 0x3000, 0x3000, 0x0001, VectorIllegalInstruction},
        {"address error itself", 0x2700, 0x2FFF, 0x3000, 0, VectorAddressError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cpu.SR = c.sr;
        Cpu.A[7] = c.a7;
        Cpu.SavedSsp = c.savedSsp;
        Cpu.VBR = c.vbr;
        Cpu.USP = 0x7777;
        Cpu.PC = 0x1000;
        Cpu.D[3] = 0x33;
        // Here even A7 and USP must stay, unlike with an unwritable frame. USP keeps 0x7777 in the
        // user state case, and the odd vector base leaves no half-built frame behind in A7.
        const CpuState before = Cpu;
        hooks.messages.clear();
        step = StepContext {};
        EXPECT_EQ(CpuException(step, c.vector), 0);
        EXPECT_EQ(Cpu, before);
        ASSERT_EQ(hooks.messages.size(), 1u);
        // The message is that of the second fault, whatever vector was asked for.
        EXPECT_EQ(hooks.messages[0], "Address Error");
        EXPECT_EQ(step.flowChangeCount, 0u);
    }
}

// A request is taken when its level is above the mask, and level 7 is taken even at mask 7. Levels
// 0 and 8 lie outside 1 to 7 and are refused even with the mask at 0.
TEST_F(ExceptionsTest, InterruptLevelAgainstTheMask)
{
    struct Case {
        int mask, level;
        bool taken;
    };
    const Case cases[] = {
        {3, 3, false},
        {4, 3, false},
        {2, 3, true},
        {0, 1, true},
        {7, 7, true},
        {6, 7, true},
        {7, 6, false},
        {0, 0, false},
        {0, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " level " << c.level);
        CpuReset(false);
        Cpu.PC = 0x1004;
        // Mask 2 gives 0x2205: supervisor, mask 2 and two condition codes. This old value is what
        // the frame must hold.
        Cpu.SR = uint16_t(0x2000 | (c.mask << 8) | 0x05);
        Cpu.Stopped = true;
        const uint16_t sr = Cpu.SR;
        EXPECT_EQ(CpuRequestInterrupt(c.level), c.taken ? 1 : 0);
        // A taken interrupt wakes a stopped CPU; a refused one leaves it waiting.
        EXPECT_EQ(Cpu.Stopped, !c.taken);
        if (c.taken) {
            ExpectFrame(0x2FFA, sr, 0x1004);
            EXPECT_EQ(Cpu.PC, HandlerOf(VectorInterruptBase + c.level));
            // Raising the mask to the level taken keeps a second request of that level out while
            // the handler runs, except level 7. The stacked SR brings the old mask back on return.
            EXPECT_EQ(CpuInterruptMask(), c.level);
        } else {
            EXPECT_EQ(Cpu.SR, sr);
            EXPECT_EQ(Cpu.A[7], 0x3000u);
        }
    }
}

// Level 3 against mask 0 would normally be taken. The mask and the stopped flag may change only
// after the frame is written; otherwise the CPU would wake with no handler running and with later
// requests masked.
TEST_F(ExceptionsTest, AnInterruptWhoseFrameCannotBeWrittenIsNotTaken)
{
    Cpu.SR = 0x2000;
    Cpu.A[7] = 0x20000;
    Cpu.Stopped = true;
    EXPECT_EQ(CpuRequestInterrupt(3), 0);
    EXPECT_EQ(CpuInterruptMask(), 0);
    EXPECT_TRUE(Cpu.Stopped);
    Cpu.A[7] = 0x3001;  // and a double fault
    EXPECT_EQ(CpuRequestInterrupt(3), 0);
    EXPECT_EQ(CpuInterruptMask(), 0);
    EXPECT_TRUE(Cpu.Stopped);
}

TEST_F(ExceptionsTest, ResetValues)
{
    Cpu.D[2] = Cpu.A[3] = Cpu.USP = Cpu.VBR = Cpu.SFC = 5;
    Cpu.Stopped = true;
    // Memory now holds a stack and a PC that differ from the plain reset values, so the two kinds
    // of reset can be told apart: only CpuReset(true) loads them.
    PokeLong(0, 0x1000);
    PokeLong(4, 0x400);
    CpuReset(false);
    // The OR of the registers is zero only if each one is zero.
    EXPECT_EQ(Cpu.D[2] | Cpu.A[3] | Cpu.USP | Cpu.VBR | Cpu.SFC | Cpu.PC, 0u);
    EXPECT_EQ(Cpu.A[7], 0x3000u);
    EXPECT_EQ(Cpu.SavedSsp, 0x3000u);
    EXPECT_EQ(Cpu.SR, 0x2700);
    EXPECT_FALSE(Cpu.Stopped);
    CpuReset(true);
    EXPECT_EQ(Cpu.A[7], 0x1000u);
    EXPECT_EQ(Cpu.PC, 0x400u);
    // The stack read from address 0 goes to A7 alone; SavedSsp keeps its default.
    EXPECT_EQ(Cpu.SavedSsp, 0x3000u);
    EXPECT_EQ(Cpu.SR, 0x2700);
    // Vectors that cannot be read keep the plain reset values.
    FreeTargetMemory();
    // A7 and the PC still hold 0x1000 and 0x400 from the reset before, so this also shows that old
    // values are not kept when the read fails.
    CpuReset(true);
    EXPECT_EQ(Cpu.A[7], 0x3000u);
    EXPECT_EQ(Cpu.PC, 0u);
}

// A monitor call is TRAP #14 followed by a function word, four bytes in all, so a finished call
// moves the PC from 0x1000 to 0x1004.
class MonitorCallTest : public ExceptionsTest {
protected:
    // The opcode is passed to ExecuteTrap directly, so only the function word has to be in memory,
    // at the fetch cursor. Clearing the recorded calls lets each test count from 0.
    void Call(uint16_t function)
    {
        PokeWord(0x1002, function);
        Cpu.PC = 0x1000;
        step = StepContext {};
        step.fetchCursor = 0x1002;
        devices.calls.clear();
        ExecuteTrap(step, 0x4E4E);
    }
};

TEST_F(MonitorCallTest, CharactersGoThroughTheConsole)
{
    devices.Connect(0x3E0901, 4);  // not the console
    // The console is the second device connected, so comparing its handle shows that it is found
    // by address and not by position.
    const int console = devices.Connect(simulator::ConsoleDeviceAddress, 4);
    devices.devices[size_t(console)].registers[0] = 'A';
    hooks.breakOnIo = true;  // monitor calls do not go through the memory map

    // Only the low byte, 0x41, may go out, to register 1.
    Cpu.D[0] = 0x12345641;
    Call(OUTCHAR);
    ASSERT_EQ(devices.calls.size(), 1u);
    EXPECT_EQ(devices.calls[0].handle, console);
    EXPECT_TRUE(devices.calls[0].write);
    EXPECT_EQ(devices.calls[0].reg, 1u);
    EXPECT_EQ(devices.calls[0].value, 0x41u);
    EXPECT_EQ(Cpu.PC, 0x1004u);
    EXPECT_EQ(step.flowChangeCount, 1u);

    Call(INCHAR);
    EXPECT_EQ(Cpu.D[0], 0x12345600u | 'A');
    ASSERT_EQ(devices.calls.size(), 2u);
    EXPECT_FALSE(devices.calls[0].write);
    EXPECT_EQ(devices.calls[0].reg, 0u);
    EXPECT_TRUE(devices.calls[1].write);  // the acknowledging 0 to register 0
    EXPECT_EQ(devices.calls[1].reg, 0u);
    EXPECT_EQ(devices.calls[1].value, 0u);
    EXPECT_EQ(Cpu.PC, 0x1004u);

    // Nothing read and nothing above the byte: no acknowledgement.
    devices.devices[size_t(console)].registers[0] = 0;
    // The byte read replaces the low byte of D0, so 0xFF must give way to 0 and not survive as an
    // old character. Only the read itself is then recorded.
    Cpu.D[0] = 0x000000FF;
    Call(INCHAR);
    EXPECT_EQ(Cpu.D[0], 0u);
    EXPECT_EQ(devices.calls.size(), 1u);

    // Function 7 reaches no device, yet the PC still passes both words, so the function word is
    // not run as an instruction.
    Call(7);
    EXPECT_TRUE(devices.calls.empty());
    EXPECT_EQ(Cpu.PC, 0x1004u);
    EXPECT_EQ(step.flowChangeCount, 1u);
    EXPECT_EQ(hooks.ioBreakQueries, 0);
}

// A device at another address must not stand in for the console. Output is dropped, and input
// clears only the low byte of D0, as if no key were waiting.
TEST_F(MonitorCallTest, WithoutAConsole)
{
    devices.Connect(0x3E0901, 4);
    Cpu.D[0] = 0xABCDEF41;
    Call(OUTCHAR);
    EXPECT_TRUE(devices.calls.empty());
    Call(INCHAR);
    EXPECT_EQ(Cpu.D[0], 0xABCDEF00u);
    EXPECT_TRUE(devices.calls.empty());
    EXPECT_EQ(Cpu.PC, 0x1004u);
    EXPECT_TRUE(hooks.messages.empty());
}

// TRAP #14 has its own message here, not the "TRAP n instruction" form of the other traps, and the
// PC stays on the call.
TEST_F(MonitorCallTest, WithExceptionHandlingOffItOnlyHalts)
{
    devices.Connect(simulator::ConsoleDeviceAddress, 4);
    hooks.exceptionHandling = false;
    Cpu.D[0] = 0x41;
    Call(OUTCHAR);
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0], "Trap Instruction Encountered");
    EXPECT_TRUE(devices.calls.empty());
    EXPECT_EQ(Cpu.PC, 0x1000u);
    EXPECT_EQ(step.flowChangeCount, 0u);
}

TEST_F(MonitorCallTest, AnAddressErrorOnTheFunctionWordKeepsItsHandler)
{
    // A monitor call at an odd address: the function word read raises the
    // address error, whose handler must not be skipped by 4.
    Cpu.PC = 0x1001;
    step.fetchCursor = 0x1003;
    ExecuteTrap(step, 0x4E4E);
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorAddressError));
    // One flow change is counted, that of the exception; the call adds none of its own.
    EXPECT_EQ(step.flowChangeCount, 1u);
    // An unreadable even function word does nothing but move on.
    Cpu.PC = 0xFFFC;
    step = StepContext {};
    // The cursor is 0x10000, the first address past RAM. The PC must become 0xFFFC + 4 = 0x10000,
    // counted from the instruction and not from the cursor.
    step.fetchCursor = 0xFFFE + 2;
    ExecuteTrap(step, 0x4E4E);
    EXPECT_EQ(Cpu.PC, 0x10000u);
}

}  // namespace
