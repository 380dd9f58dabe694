/*
 * Carries out branches, calls, returns, stack frames, status-register moves and traps on the
 * global Cpu, with step holding the fetch cursor and operand of the current instruction. Executors
 * that need a word or an operand get it first and return at once when that fails, so the registers
 * that depend on it keep their values. Most changes of flow go through JumpTo, and values come off
 * the stack through Pop. Branch and DBcc have one template body each, which serves both the
 * general executor and the variants with a fixed condition.
 */
#include "simulator/cpu/ProgramControlExecutors.h"

#include "simulator/SimulatorHooks.h"
#include "simulator/cpu/Exceptions.h"
#include "simulator/cpu/ExecutorSupport.h"
#include "simulator/cpu/OpcodeDecoders.h"

namespace {

uint32_t ConditionOf(uint16_t opcode) { return (opcode >> 8) & 15; }

// Callers come here last, after every fetch, push or pop that can fail, so a failed instruction
// doesn't move the PC. The PC and the count must change together.
void JumpTo(StepContext& step, uint32_t target)
{
    Cpu.PC = target;
    step.flowChangeCount += 1;
}

// The value of a size at A7, and A7 moved past it; A7 stays when the read fails.
bool Pop(StepContext& step, int size, uint32_t* value)
{
    if (!ReadMemorySized(step, Cpu.A[7], value, size))
        return false;
    Cpu.A[7] += uint32_t(size);
    return true;
}

// The privileged instructions do nothing else in the user state.
bool RequireSupervisor(StepContext& step)
{
    if (CpuIsSupervisor())
        return true;
    // The exception is raised here, so a caller only has to return when it gets false.
    PrivilegeViolation(step);
    return false;
}

}  // namespace

namespace {

template <int Condition> void BranchAs(StepContext& step, uint16_t opcode, int)
{
    uint32_t displacement = ValueExtend(opcode & 0xFF, 1);
    // The word form is fetched before the condition is tested, so the cursor passes the extension
    // word even when the branch isn't taken.
    if ((opcode & 0xFF) == 0 && !FetchExtension(step, 2, &displacement))
        return;
    // Cpu.PC is still the address of the opcode here. At $1000 a displacement of -2 gives $1000 +
    // 2 - 2 = $1000, a branch to itself.
    const uint32_t target = Cpu.PC + 2 + displacement;
    const int condition = FixedOr<Condition>(int(ConditionOf(opcode)));
    // In Scc and DBcc condition 1 means "false", but among the branches it is BSR. It has to be
    // caught before the general test, which would treat it as a condition.
    if (condition == 1) {  // BSR pushes the address after the instruction
        if (PushLong(step, step.fetchCursor))
            JumpTo(step, target);
    } else if (TestConditionOnSr(Cpu.SR, condition)) {
        JumpTo(step, target);
    }
}

template <int Condition> void DbccAs(StepContext& step, uint16_t opcode, int)
{
    uint32_t displacement = 0;
    if (!FetchExtension(step, 2, &displacement))
        return;
    // A true condition ends the loop: the counter isn't decremented and execution goes on after
    // the displacement.
    if (TestConditionOnSr(Cpu.SR, FixedOr<Condition>(int(ConditionOf(opcode)))))
        return;
    uint32_t& reg = Cpu.D[FieldY(opcode)];
    // Only the low word counts, and the upper half of the register is kept. A counter of 2 jumps
    // back twice and then ends at $FFFF; $00010000 becomes $0001FFFF without a jump.
    const uint32_t counter = reg & 0xFFFF;
    reg = (reg & 0xFFFF0000u) | ((counter - 1) & 0xFFFF);
    // The fetch cursor stays past the displacement, so the step reports the
    // instruction's 4 bytes, not the distance to the target.
    if (counter != 0)
        JumpTo(step, step.fetchCursor - 2 + displacement);
}

// The variant of a conditional executor with its condition fixed.
template <template <int> class Executor> HostStepFunction ConditionVariant(uint16_t opcode)
{
    // Turns the run-time condition into a template argument by choosing among sixteen
    // instantiations, each wrapped by StepFromHost.
    return PickVariant<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15>(
        int(ConditionOf(opcode)), [](auto c) { return &StepFromHost<&Executor<c.value>::Run>; });
}

// A struct around the function is needed because a template template parameter accepts class
// templates, not function templates.
template <int Condition> struct BranchOf {
    static void Run(StepContext& step, uint16_t opcode, int kind)
    {
        BranchAs<Condition>(step, opcode, kind);
    }
};

template <int Condition> struct DbccOf {
    static void Run(StepContext& step, uint16_t opcode, int kind)
    {
        DbccAs<Condition>(step, opcode, kind);
    }
};

}  // namespace

void ExecuteBranch(StepContext& step, uint16_t opcode, int kind)
{
    // Dynamic makes FixedOr take the condition from the opcode at run time.
    BranchAs<Dynamic>(step, opcode, kind);
}

void ExecuteDbcc(StepContext& step, uint16_t opcode, int kind)
{
    DbccAs<Dynamic>(step, opcode, kind);
}

HostStepFunction BranchVariant(uint16_t opcode, int) { return ConditionVariant<BranchOf>(opcode); }
HostStepFunction DbccVariant(uint16_t opcode, int) { return ConditionVariant<DbccOf>(opcode); }

void ExecuteScc(StepContext& step, uint16_t opcode, int)
{
    // The whole byte is set or cleared, not one bit: $FF for true, 0 for false.
    step.operandValue = TestCondition(int(ConditionOf(opcode))) ? 0xFF : 0;
    WriteOperand(step, FieldMode(opcode), FieldY(opcode), 1);
}

void ExecuteJmp(StepContext& step, uint16_t opcode, int)
{
    // Must be set before ReadOperand: the jump goes to the operand's address, not to the value
    // stored there.
    step.addressOnly = 1;
    if (ReadOperand(step, FieldMode(opcode), FieldY(opcode), 4))
        JumpTo(step, step.effectiveAddress);
}

void ExecuteJsr(StepContext& step, uint16_t opcode, int)
{
    step.addressOnly = 1;
    if (!ReadOperand(step, FieldMode(opcode), FieldY(opcode), 4))
        return;
    // The return address is right only after ReadOperand, when the cursor has passed the operand's
    // extension words. The target was also worked out before the push moves A7, so JSR (A7) uses
    // the old A7.
    if (PushLong(step, step.fetchCursor))
        JumpTo(step, step.effectiveAddress);
}

void ExecuteRts(StepContext& step, uint16_t, int)
{
    uint32_t target = 0;
    if (Pop(step, 4, &target))
        JumpTo(step, target);
}

void ExecuteRtr(StepContext& step, uint16_t, int)
{
    uint32_t word = 0;
    if (!Pop(step, 2, &word))
        return;
    // Only the condition codes come from the stack. The upper byte, with the supervisor bit and
    // interrupt mask, stays, so no privilege is needed: SR $2700 and a popped $FF1F give $271F.
    Cpu.SR = uint16_t((Cpu.SR & 0xFF00) | (word & 0xFF));
    uint32_t target = 0;
    if (Pop(step, 4, &target))
        JumpTo(step, target);
}

void ExecuteRte(StepContext& step, uint16_t, int)
{
    if (CpuIsSupervisor()) {
        // Taken before SR is loaded from the stack, because that load replaces the mask that
        // EndInterruptService must be given.
        const int mask = CpuInterruptMask();
        uint32_t word = 0;
        if (!Pop(step, 2, &word))
            return;
        Cpu.SR = uint16_t(word);
        uint32_t target = 0;
        if (!Pop(step, 4, &target))
            return;
        // Set directly and not through JumpTo, since the flow change is counted at the end of the
        // function.
        Cpu.PC = target;
        EndInterruptService(mask);
    } else {
        PrivilegeViolation(step);
    }
    // Reached after a completed return and after a privilege violation alike; a failed pop has
    // already returned.
    step.flowChangeCount += 1;
    step.traceAllowed = 0;
}

void ExecuteLink(StepContext& step, uint16_t opcode, int)
{
    uint32_t displacement = 0;
    if (!FetchExtension(step, 2, &displacement))
        return;
    const uint32_t y = FieldY(opcode);
    Cpu.A[7] -= 4;
    if (!WriteMemorySized(step, Cpu.A[7], Cpu.A[y], 4))  // LINK A7 pushes the decremented A7
        return;
    // The frame register points at its own saved value, and the displacement then moves A7 alone.
    // With A7 at $2000 and a displacement of -8, the old value goes to $1FFC, A[y] becomes $1FFC
    // and A7 $1FF4.
    Cpu.A[y] = Cpu.A[7];
    Cpu.A[7] += displacement;
}

void ExecuteUnlk(StepContext& step, uint16_t opcode, int)
{
    const uint32_t y = FieldY(opcode);
    // Drops everything below the frame in one move, so the saved register is on top for Pop. The
    // register is written after Pop has moved A7, so for UNLK A7 the popped value is the one that
    // stays.
    Cpu.A[7] = Cpu.A[y];
    uint32_t frame = 0;
    if (Pop(step, 4, &frame))
        Cpu.A[y] = frame;
}

void ExecuteMoveStatus(StepContext& step, uint16_t opcode, int kind)
{
    const bool toStatus = opcode & 0x0400;
    const uint32_t mode = FieldMode(opcode);
    const uint32_t y = FieldY(opcode);
    // Handled before the privilege check because the condition codes may be changed in the user
    // state. The upper byte of SR is kept.
    if (kind == 2) {  // MOVE to CCR
        if (ReadOperand(step, mode, y, 2))
            Cpu.SR = uint16_t((Cpu.SR & 0xFF00) | (step.operandValue & 0xFF));
        return;
    }
    if (!RequireSupervisor(step))
        return;
    if (!toStatus) {
        step.operandValue = Cpu.SR;
        WriteOperand(step, mode, y, 2);
        return;
    }
    Cpu.SavedSsp = Cpu.A[7];
    if (!ReadOperand(step, mode, y, 2))
        return;
    Cpu.SR = uint16_t(step.operandValue);
    if (CpuIsSupervisor())
        Cpu.SavedSsp = Cpu.A[7];
    else
        Cpu.USP = Cpu.A[7];
}

void ExecuteMoveUsp(StepContext& step, uint16_t opcode, int)
{
    if (!RequireSupervisor(step))
        return;
    // Bit 3 set copies USP to the address register, clear copies the other way. USP is a field of
    // its own, apart from the A7 in use.
    if (opcode & 0x08)
        Cpu.A[FieldY(opcode)] = Cpu.USP;
    else
        Cpu.USP = Cpu.A[FieldY(opcode)];
}

void ExecuteReset(StepContext& step, uint16_t, int)
{
    RequireSupervisor(step);  // no device or memory is reset
}

void ExecuteStop(StepContext& step, uint16_t, int)
{
    if (!RequireSupervisor(step))
        return;
    uint32_t word = 0;
    // The cursor, SR and Stopped change only once the new status word has been read, so a failed
    // read doesn't stop the processor.
    if (!ReadMemorySized(step, step.fetchCursor, &word, 2))
        return;
    step.fetchCursor += 2;
    Cpu.SR = uint16_t(word);
    Cpu.Stopped = true;
}

void ExecuteTrapv(StepContext& step, uint16_t, int)
{
    // The instruction is one word long, so PC + 2 makes the handler return to the next
    // instruction.
    if (Cpu.SR & SrOverflow)
        CpuExceptionWithPc(step, VectorTrapv, Cpu.PC + 2);
}

void ExecuteChk(StepContext& step, uint16_t opcode, int)
{
    if ((opcode & 0x0180) != 0x0180) {  // CHK.L of the larger processors
        CpuException(step, VectorIllegalInstruction);
        return;
    }
    if (!ReadOperand(step, FieldMode(opcode), FieldY(opcode), 2))
        return;
    // Both values are compared as signed words, whatever is in the upper half of the register.
    const int32_t value = int16_t(Cpu.D[FieldX(opcode)]);
    const int32_t bound = int16_t(step.operandValue);
    // Both ends are allowed. With a bound of 10, the value 10 passes, 11 traps with N = 0 and -1
    // traps with N = 1.
    if (value >= 0 && value <= bound)
        return;
    step.flags.N = value < 0 ? 1 : 0;
    StoreFlags(step.flags, SrNegative);
    // The source operand may have extension words, so the return address is the cursor and not a
    // fixed distance from the PC.
    CpuExceptionWithPc(step, VectorChk, step.fetchCursor);
}

void ExecuteIllegal(StepContext& step, uint16_t, int)
{
    CpuException(step, VectorIllegalInstruction);
}
void ExecuteTrapInstruction(StepContext& step, uint16_t opcode, int) { ExecuteTrap(step, opcode); }
void ExecuteLineA(StepContext& step, uint16_t, int) { CpuException(step, VectorLineA); }
void ExecuteLineF(StepContext& step, uint16_t, int) { CpuException(step, VectorLineF); }
