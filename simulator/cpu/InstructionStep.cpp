#include "simulator/cpu/InstructionStep.h"

#include <cstring>
#include <memory>

#include "simulator/MemoryMap.h"
#include "simulator/SimulatorHooks.h"
#include "simulator/cpu/CpuMemory.h"
#include "simulator/cpu/CpuState.h"
#include "simulator/cpu/DisassemblyText.h"
#include "simulator/cpu/Exceptions.h"
#include "simulator/cpu/ExecutorSupport.h"
#include "simulator/cpu/OpcodeDecoders.h"

ExecutorEntry* RecordingExecutor = nullptr;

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

// Executor of every first word, from the decoders' rows in their order: the
// decoders choose the executor by the opcode alone, so looking it up gives the
// same answer as walking the rows.
struct DispatchTable {
    ExecutorEntry entries[0x10000];
    DispatchTable()
    {
        for (uint32_t opcode = 0; opcode < 0x10000; ++opcode) {
            StepContext step;
            step.opcode = uint16_t(opcode);
            RecordingExecutor = &entries[opcode];
            LineDecoders[opcode >> 12](step, 1);
        }
        RecordingExecutor = nullptr;
    }
};

const DispatchTable& Dispatch()
{
    static const std::unique_ptr<DispatchTable> table = std::make_unique<DispatchTable>();
    return *table;
}

// Inlined into both callers: it is the inner loop of a run.
[[gnu::always_inline]] inline uint32_t Step(
    StepContext& step, uint32_t address, int execute, uint32_t* outFlowChanged)
{
    uint32_t flowChanged = 0;
    step.decodeCursor = address;
    if (execute)
        step.fetchCursor = address + 2;
    const uint8_t* host =
        execute && !step.produceText ? DirectReadSpan(address, InstructionSpan) : nullptr;
    if (host) {
        // The words lie in plain RAM or ROM, where the decode reads would have
        // no effect: the executor is looked up directly.
        step.instructionHost = host;
        step.instructionAddress = address;
        // The table first and the opcode kept in a register: reloading the
        // field just stored would put a store-to-load round trip in front of
        // the lookup.
        const ExecutorEntry* entries = Dispatch().entries;
        const uint16_t opcode = uint16_t((host[0] << 8) | host[1]);
        step.opcode = opcode;
        const ExecutorEntry& entry = entries[opcode];
        if (entry.function)
            entry.function(step, opcode, entry.kind);
    } else {
        step.opcode = uint16_t(ReadDecodeWord(step, address));
        LineDecoders[step.opcode >> 12](step, execute);
    }
    uint32_t length = 0;
    if (!execute) {
        if (step.valid) {
            length = step.decodeCursor - address;
        } else {
            step.textLength = 0;
            AppendText(step, "DC.W\t$");
            AppendHexWord(step, step.opcode);
            step.decodeCursor = address;
            length = 2;
        }
    } else {
        length = step.fetchCursor - address;
        if (step.flowChangeCount == 0)
            Cpu.PC += length;
        else
            flowChanged = 1;
        if (step.traceAllowed && (Cpu.SR & SrTrace)) {
            CpuException(step, VectorTrace);
            flowChanged = 1;
        }
    }
    if (outFlowChanged)
        *outFlowChanged = flowChanged;
    return length;
}

}  // namespace

uint32_t CpuStep(uint32_t address, int execute, int produceText, uint32_t* outFlowChanged)
{
    StepContext step;  // this call's own: a nested step cannot disturb it
    step.produceText = produceText ? 1 : 0;
    const uint32_t length = Step(step, address, execute, outFlowChanged);
    if (step.produceText) {
        step.text[step.textLength] = '\0';
        AppendDisassemblyText(step.text);
    }
    return length;
}

uint32_t DisassembleInstruction(uint32_t address, char* text, size_t size)
{
    StepContext step;
    step.produceText = 1;
    const uint32_t length = Step(step, address, 0, nullptr);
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
