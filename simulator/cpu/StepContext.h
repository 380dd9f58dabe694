#pragma once
// Scratch record of one instruction step. Each call of the step owns one, so
// a step nested inside another (a view refresh during a halt) cannot disturb
// the outer one. Everything that raises exceptions or fetches extension words
// is handed the step it belongs to.

#include <cstdint>

// Condition-code temporaries: each 0 or 1. Executors fold into SR only the
// ones they (or a routine they called) wrote during the same instruction.
struct ConditionFlags {
    uint8_t N = 0;
    uint8_t Z = 0;
    uint8_t V = 0;
    uint8_t C = 0;
    uint8_t X = 0;
};

// Room for the longest instruction text (MOVEM with all sixteen registers
// and an indexed operand needs 75 characters).
constexpr int StepTextCapacity = 96;

// Tag of the step record an executing step sets up when it calls the
// executor directly.
struct ForExecutor { };

struct StepContext {
    StepContext() : secondWord(0), produceText(0), valid(1), decodeCursor(0), textLength(0) { }
    // Leaves unset what only the decoders and the text use: no executor reads
    // them, and the short path of an executing step runs no decoder.
    explicit StepContext(ForExecutor) { }

    uint16_t opcode = 0;  // the instruction's first word
    uint16_t secondWord;  // an extension word a decoder keeps for its text
    int produceText;  // text is appended only while 1
    int valid;  // cleared when a decoder rejects the opcode or an operand
    uint32_t decodeCursor;  // next word the decoders read (no exceptions)
    uint32_t fetchCursor = 0;  // next byte the executors fetch (bus errors)
    uint32_t flowChangeCount = 0;  // handlers entered and PC changes made by the instruction
    // The switches are bytes, so that an executing step sets up its fields
    // in a few words.
    uint8_t traceAllowed = 1;  // RTE clears it: no trace exception after an RTE
    uint32_t operandValue = 0;  // value read or to be written by the operand access
    uint32_t effectiveAddress = 0;  // address of the last memory operand
    uint8_t eaCached = 0;  // the write reuses effectiveAddress (read-modify-write)
    uint8_t addressOnly = 0;  // the read computes effectiveAddress only
    ConditionFlags flags;  // the instruction's condition-code temporaries
    uint16_t textLength;
    // Host bytes of the instruction's first ten bytes when they lie in plain
    // RAM or ROM (else null), so that its extension words are fetched fast.
    const uint8_t* instructionHost = nullptr;
    uint32_t instructionAddress = 0;
    // The instruction's text, held back until the decoder has accepted it.
    // Last and left uninitialised, so that a step sets up one short block:
    // only textLength bytes are ever read.
    char text[StepTextCapacity];
};

// Every executor: the opcode word and, for the shared ones, a kind number.
using ExecutorFunction = void (*)(StepContext& step, uint16_t opcode, int kind);

// The executor of one first word, as the decoders choose it.
struct ExecutorEntry {
    ExecutorFunction function = nullptr;
    int kind = 0;
};

// An executing step of an instruction whose bytes lie in plain RAM or ROM
// (host, from address on): sets up its own StepContext, runs the executor and
// finishes the step as CpuStep does. Returns the length.
using HostStepFunction = uint32_t (*)(
    uint32_t address, const uint8_t* host, uint16_t opcode, uint32_t* outFlowChanged);
