#include "simulator/cpu/InstructionStep.h"

#include <cstring>
#include <memory>

#include "simulator/MemoryMap.h"
#include "simulator/SimulatorHooks.h"
#include "simulator/cpu/CpuMemory.h"
#include "simulator/cpu/CpuState.h"
#include "simulator/cpu/DataMovementExecutors.h"
#include "simulator/cpu/DisassemblyText.h"
#include "simulator/cpu/Exceptions.h"
#include "simulator/cpu/ExecutorSupport.h"
#include "simulator/cpu/IntegerArithmeticExecutors.h"
#include "simulator/cpu/OpcodeDecoders.h"
#include "simulator/cpu/ProgramControlExecutors.h"
#include "simulator/cpu/ShiftRotateExecutors.h"

ExecutorEntry* RecordingExecutor = nullptr;
const ExecutorEntry* ExecutorEntries = nullptr;

namespace {

constexpr LineDecoder LineDecoders[16] = {
    DecodeLine0,
    DecodeLines1To3,
    DecodeLines1To3,
    DecodeLines1To3,
    DecodeLine4,
    DecodeLine5,
    DecodeLine6,
    DecodeLine7,
    DecodeLine8,
    DecodeLine9,
    DecodeLineA,
    DecodeLineB,
    DecodeLineC,
    DecodeLineD,
    DecodeLineE,
    DecodeLineF,
};

// A rejected first word: no effect, the step moves on by the opcode word.
void ExecuteNothing(StepContext&, uint16_t, int) { }

// The executors that have variants for fixed opcode fields, and how each
// chooses the variant of an opcode.
struct VariantRule {
    ExecutorFunction generic;
    HostStepFunction (*variant)(uint16_t opcode, int kind);
};

constexpr VariantRule VariantRules[] = {
    {ExecuteMove, MoveVariant},
    {ExecuteMovem, MovemVariant},
    {ExecuteRegisterArithmetic, RegisterArithmeticVariant},
    {ExecuteImmediate, ImmediateVariant},
    {ExecuteQuick, QuickVariant},
    {ExecuteLea, LeaVariant},
    {ExecuteShift, ShiftVariant},
    {ExecuteBranch, BranchVariant},
    {ExecuteDbcc, DbccVariant},
};

HostStepFunction HostStepOf(const ExecutorEntry& entry, uint16_t opcode)
{
    for (const VariantRule& rule : VariantRules) {
        if (entry.function == rule.generic)
            return rule.variant(opcode, entry.kind);
    }
    return StepFromHost<nullptr>;
}

// Executor of every first word, from the decoders' rows in their order: the
// decoders choose the executor by the opcode alone, so looking it up gives the
// same answer as walking the rows. Beside it, the step from host bytes.
struct DispatchTable {
    ExecutorEntry entries[0x10000];
    HostStepFunction steps[0x10000];
    DispatchTable()
    {
        for (uint32_t opcode = 0; opcode < 0x10000; ++opcode) {
            StepContext step;
            step.opcode = uint16_t(opcode);
            ExecutorEntry& entry = entries[opcode];
            RecordingExecutor = &entry;
            LineDecoders[opcode >> 12](step, 1);
            if (!entry.function)
                entry.function = ExecuteNothing;
            steps[opcode] = HostStepOf(entry, uint16_t(opcode));
        }
        RecordingExecutor = nullptr;
    }
};

// Built at the first executing step; a plain pointer, so that the step's
// lookup is one load.
const HostStepFunction* HostSteps = nullptr;

// The faithful step: the decoders read through the memory map and call the
// executor themselves.
uint32_t DecodeStep(StepContext& step, uint32_t address, int execute, uint32_t* outFlowChanged)
{
    step.decodeCursor = address;
    if (execute)
        step.fetchCursor = address + 2;
    step.opcode = uint16_t(ReadDecodeWord(step, address));
    LineDecoders[step.opcode >> 12](step, execute);
    if (execute)
        return FinishExecution(step, address, outFlowChanged);
    if (outFlowChanged)
        *outFlowChanged = 0;
    if (step.valid)
        return step.decodeCursor - address;
    step.textLength = 0;
    AppendText(step, "DC.W\t$");
    AppendHexWord(step, step.opcode);
    step.decodeCursor = address;
    return 2;
}

// Every step but an executing one in plain RAM or ROM.
[[gnu::noinline]] uint32_t StepThroughDecoders(
    uint32_t address, int execute, int produceText, uint32_t* outFlowChanged)
{
    StepContext step;  // this call's own: a nested step cannot disturb it
    step.produceText = produceText ? 1 : 0;
    const uint32_t length = DecodeStep(step, address, execute, outFlowChanged);
    if (step.produceText) {
        step.text[step.textLength] = '\0';
        AppendDisassemblyText(step.text);
    }
    return length;
}

// An executing step whose ten bytes lie in plain RAM or ROM, where the decode
// reads would have no effect: straight to its entry's host step.
[[gnu::always_inline]] inline uint32_t ExecuteFromHost(
    uint32_t address, const uint8_t* host, uint32_t* outFlowChanged)
{
    const uint16_t opcode = uint16_t((host[0] << 8) | host[1]);
    return HostSteps[opcode](address, host, opcode, outFlowChanged);
}

// An executing step outside the kept page: the table is built here, before
// any page is kept, so that a step in a kept page finds it.
[[gnu::noinline]] uint32_t ExecuteOutsideKeptPage(uint32_t address, uint32_t* outFlowChanged)
{
    if (!HostSteps) {
        static const std::unique_ptr<DispatchTable> table = std::make_unique<DispatchTable>();
        ExecutorEntries = table->entries;
        HostSteps = table->steps;
    }
    if (const uint8_t* host = FindInstructionSpan(address))
        return ExecuteFromHost(address, host, outFlowChanged);
    return StepThroughDecoders(address, 1, 0, outFlowChanged);
}

}  // namespace

// Every call here is the step's last, so the step itself keeps no frame.
uint32_t CpuStep(uint32_t address, int execute, int produceText, uint32_t* outFlowChanged)
{
    if (execute && !produceText) {
        const uint8_t* host = nullptr;
        if (KeptInstructionSpan(address, &host)) [[likely]]
            return ExecuteFromHost(address, host, outFlowChanged);
        return ExecuteOutsideKeptPage(address, outFlowChanged);
    }
    return StepThroughDecoders(address, execute, produceText, outFlowChanged);
}

uint32_t DisassembleInstruction(uint32_t address, char* text, size_t size)
{
    StepContext step;
    step.produceText = 1;
    const uint32_t length = DecodeStep(step, address, 0, nullptr);
    if (text && size > 0) {
        const size_t count = step.textLength < size - 1 ? step.textLength : size - 1;
        std::memcpy(text, step.text, count);
        text[count] = '\0';
    }
    return length;
}

int32_t ReadDecodeWord(StepContext& step, uint32_t address)
{
    step.decodeCursor += 2;
    if (RecordingExecutor)
        return 0;
    if (const uint8_t* host = DirectReadSpan(address, 2))
        return int16_t((host[0] << 8) | host[1]);
    uint8_t high = 0;
    uint8_t low = 0;
    ReadTargetByte(address, &high);
    ReadTargetByte(address + 1, &low);
    return int16_t((high << 8) | low);
}

uint32_t ReadDecodeLong(StepContext& step, uint32_t address)
{
    step.decodeCursor += 4;
    if (RecordingExecutor)
        return 0;
    uint32_t value = 0;
    ReadTargetLong(address, &value);
    return value;
}
