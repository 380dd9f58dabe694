/*
 * Enters exception handlers, takes interrupts, resets the processor and serves the monitor calls.
 * CpuException is the common way in: Process stacks PC and then SR, switches to supervisor mode
 * and loads the handler's address from the vector table. Each entry adds 1 to
 * step.flowChangeCount, and CpuExceptionWithPc and ExecuteTrap compare that count to learn whether
 * PC now belongs to a handler. With exception handling off, the simulator halts with the
 * exception's name instead.
 */
#include "simulator/cpu/Exceptions.h"

#include <cstdio>

#include "simulator/DeviceAccess.h"
#include "simulator/SimulatorHooks.h"
#include "simulator/cpu/CpuMemory.h"
#include "simulator/cpu/CpuState.h"

namespace {

struct ExceptionText {
    int vector;
    const char* text;
};

constexpr ExceptionText ExceptionNames[] = {
    {VectorBusError, "Bus Error"},
    {VectorAddressError, "Address Error"},
    {VectorIllegalInstruction, "Illegal Instruction"},
    {VectorDivideByZero, "Divide by Zero Exception"},
    {VectorChk, "CHK/CHK2 instruction trap"},
    {VectorPrivilegeViolation, "Privilege Violation"},
    {VectorTrace, "Trace trap"},
    {VectorLineA, "A-Line Trap"},
    {VectorLineF, "F-Line Trap"},
    {14, "Format Error"},
};

constexpr uint32_t ResetStackPointer = 0x3000;
// Supervisor mode with interrupt mask 7, so after a reset only level 7 gets through
// CpuRequestInterrupt.
constexpr uint16_t ResetStatus = 0x2700;

enum class Outcome {
    Entered,  // frame stacked, handler address loaded
    Halted,  // exception handling off: halted with the name
    NotStacked,  // the frame could not be written
    DoubleFault,  // an address error while stacking an address error
};

// Declared ahead because Process and AddressErrorWhileProcessing call each other; insideException
// ends that recursion at the second address error.
Outcome Process(StepContext& step, int vector, bool insideException);

// An odd stack pointer or vector address met while processing an exception.
// The address error it raises fails the same way, so a second one stops.
Outcome AddressErrorWhileProcessing(StepContext& step, bool insideException)
{
    if (insideException)
        return Outcome::DoubleFault;
    return Process(step, VectorAddressError, true) == Outcome::DoubleFault ? Outcome::DoubleFault
                                                                           : Outcome::NotStacked;
}

Outcome Process(StepContext& step, int vector, bool insideException)
{
    if (!IsExceptionHandlingEnabled()) {
        char name[32];
        FormatExceptionName(name, vector);
        HaltSimulatorWithMessage(name);
        return Outcome::Halted;
    }
    uint32_t sp;
    // In user mode A7 is the user stack pointer, so it is kept in USP and the frame goes on the
    // supervisor stack. SR must still be unchanged for this test.
    if (CpuIsSupervisor()) {
        sp = Cpu.A[7];
    } else {
        Cpu.USP = Cpu.A[7];
        sp = Cpu.SavedSsp;
    }
    // From 0x3000, PC goes to 0x2FFC and SR to 0x2FFA. One parity test is enough, since the later
    // step of 2 keeps an even pointer even.
    sp -= 4;
    Cpu.A[7] = sp;
    if (sp & 1)
        return AddressErrorWhileProcessing(step, insideException);
    if (WriteTargetLong(sp, Cpu.PC) != 0)
        return Outcome::NotStacked;
    sp -= 2;
    Cpu.A[7] = sp;
    if (WriteTargetWord(sp, Cpu.SR) != 0)
        return Outcome::NotStacked;
    // Changed only after SR is stacked, so the frame keeps the interrupted mode and trace bit.
    // Clearing trace keeps the handler itself from being traced.
    Cpu.SR = uint16_t((Cpu.SR & ~SrTrace) | SrSupervisor);
    const uint32_t vectorAddress = Cpu.VBR + 4u * uint32_t(vector);
    // Four times the vector is even, so an odd address means an odd VBR, and the address error's
    // own vector is then odd too: VBR 0x1001 puts vector 3 at 0x100D.
    if (vectorAddress & 1) {
        if (AddressErrorWhileProcessing(step, insideException) == Outcome::DoubleFault)
            return Outcome::DoubleFault;
    } else {
        uint32_t handler = Cpu.PC;
        if (ReadTargetLong(vectorAddress, &handler) == 0)
            Cpu.PC = handler;
    }
    step.flowChangeCount += 1;
    return Outcome::Entered;
}

using simulator::Devices;

int ConsoleHandle() { return Devices().FindConsoleDevice(); }

uint8_t ConsoleInput(unsigned reg)
{
    const int handle = ConsoleHandle();
    return handle >= 0 ? Devices().InputSim(handle, reg) : 0;
}

void ConsoleOutput(unsigned value, unsigned reg)
{
    const int handle = ConsoleHandle();
    if (handle >= 0)
        Devices().OutputSim(handle, value, reg);
}

void MonitorCall(uint32_t function)
{
    switch (function) {
    case OUTCHAR: ConsoleOutput(Cpu.D[0] & 0xFF, 1); break;
    case INCHAR:
        // Only the low byte of D0 is replaced, and without a console device it becomes 0.
        Cpu.D[0] &= ~0xFFu;
        Cpu.D[0] |= ConsoleInput(0);
        if (Cpu.D[0] != 0)
            ConsoleOutput(0, 0);  // acknowledges the character
        break;
    default: break;
    }
}

}  // namespace

void FormatExceptionName(char* buffer, int vector)
{
    for (const ExceptionText& entry : ExceptionNames) {
        if (entry.vector == vector) {
            std::snprintf(buffer, 32, "%s", entry.text);
            return;
        }
    }
    // Vector 29 gives "Interrupt at level 5" and 34 gives "TRAP 2 instruction". Vector 24 itself
    // is no level and falls through to the last text.
    if (vector > VectorInterruptBase && vector <= VectorInterruptBase + 7)
        std::snprintf(buffer, 32, "Interrupt at level %d", vector - VectorInterruptBase);
    else if (vector >= VectorTrapBase && vector < VectorTrapBase + 16)
        std::snprintf(buffer, 32, "TRAP %d instruction", vector - VectorTrapBase);
    else
        std::snprintf(buffer, 32, "%s", "Unsupported Exception");
}

int CpuException(StepContext& step, int vector)
{
    // Copied first because Process changes A7, USP and SR as it goes. Only a double fault restores
    // the copy; a frame that could not be stacked leaves those changes in place.
    const CpuState before = Cpu;
    switch (Process(step, vector, false)) {
    case Outcome::Entered:
    case Outcome::Halted: return 1;
    case Outcome::NotStacked: return 0;
    case Outcome::DoubleFault: break;
    }
    // Like the 68000 on a double fault: stop, with every register as it was.
    Cpu = before;
    HaltSimulatorWithMessage("Address Error");
    return 0;
}

int CpuExceptionWithPc(StepContext& step, int vector, uint32_t stackedPc)
{
    const uint32_t pc = Cpu.PC;
    const uint32_t entered = step.flowChangeCount;
    Cpu.PC = stackedPc;
    const int result = CpuException(step, vector);
    // The count is tested rather than the result, because CpuException also returns 1 when it
    // merely halted the simulator.
    if (step.flowChangeCount == entered)
        Cpu.PC = pc;
    return result;
}

void PrivilegeViolation(StepContext& step) { CpuException(step, VectorPrivilegeViolation); }

int CpuRequestInterrupt(int level)
{
    if (level < 1 || level > 7)
        return 0;
    // With mask 3, level 3 is refused and level 4 is taken.
    if (level <= CpuInterruptMask() && level != 7)
        return 0;
    StepContext step;
    if (!CpuException(step, VectorInterruptBase + level))
        return 0;
    // Raised after the frame is stacked, so the saved SR holds the old mask and returning from the
    // handler brings it back.
    Cpu.SR = uint16_t((Cpu.SR & ~SrInterruptMask) | (level << SrInterruptShift));
    Cpu.Stopped = false;
    return 1;
}

void CpuReset(bool loadVectors)
{
    // Clears the whole state first, so registers not set below take their initial values.
    Cpu = CpuState {};
    Cpu.A[7] = ResetStackPointer;
    Cpu.SavedSsp = ResetStackPointer;
    Cpu.SR = ResetStatus;
    if (loadVectors) {
        ReadTargetLong(0, &Cpu.A[7]);
        ReadTargetLong(4, &Cpu.PC);
        Cpu.SR = ResetStatus;
    }
}

void ExecuteTrap(StepContext& step, uint16_t opcode)
{
    const int number = opcode & 15;
    if (number != 14) {
        CpuExceptionWithPc(step, VectorTrapBase + number, Cpu.PC + 2);
        return;
    }
    if (!IsExceptionHandlingEnabled()) {
        HaltSimulatorWithMessage("Trap Instruction Encountered");
        return;
    }
    // A failed read may have entered a handler. PC is then the handler's and must not get the
    // advance of 4 below, which the changed count reveals.
    const uint32_t handlersBefore = step.flowChangeCount;
    uint32_t function = 0;
    if (ReadMemorySized(step, step.fetchCursor, &function, 2))
        MonitorCall(function);
    else if (step.flowChangeCount != handlersBefore)
        return;  // the read raised an exception whose handler now runs
    // Passes the opcode and its function word, 0x1000 to 0x1004, even for a function MonitorCall
    // does not know.
    Cpu.PC += 4;
    step.flowChangeCount += 1;
}
