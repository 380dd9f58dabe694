#pragma once
// The decoders of the sixteen opcode lines and how they hand an accepted
// instruction to its executor.

#include <cstdint>

#include "simulator/cpu/DisassemblyText.h"
#include "simulator/cpu/InstructionStep.h"
#include "simulator/cpu/StepContext.h"

// While the step's dispatch table is built, the decoders record the executor
// they would call here (and their decode reads read nothing).
extern ExecutorEntry* RecordingExecutor;

inline void RunExecutor(StepContext& step, int execute, ExecutorFunction function, int kind = 0)
{
    if (!execute)
        return;
    if (RecordingExecutor)
        *RecordingExecutor = {function, kind};
    else
        function(step, step.opcode, kind);
}

inline void RejectOpcode(StepContext& step) { step.valid = 0; }

// Opcode fields.
inline uint32_t FieldX(uint16_t opcode) { return (opcode >> 9) & 7; }
inline uint32_t FieldY(uint16_t opcode) { return opcode & 7; }
inline uint32_t FieldMode(uint16_t opcode) { return (opcode >> 3) & 7; }

// The decoders' next extension word, and the text of the operand in the
// opcode's low mode and register fields.
inline uint32_t ReadWord(StepContext& step)
{
    return uint32_t(ReadDecodeWord(step, step.decodeCursor));
}
inline void AppendOperand(StepContext& step, int size)
{
    FormatEffectiveAddress(step, FieldMode(step.opcode), FieldY(step.opcode), size);
}

using LineDecoder = void (*)(StepContext& step, int execute);

void DecodeLine0(StepContext& step, int execute);
void DecodeLines1To3(StepContext& step, int execute);
void DecodeLine4(StepContext& step, int execute);
void DecodeLine5(StepContext& step, int execute);
void DecodeLine6(StepContext& step, int execute);
void DecodeLine7(StepContext& step, int execute);
void DecodeLine8(StepContext& step, int execute);
void DecodeLine9(StepContext& step, int execute);
void DecodeLineA(StepContext& step, int execute);
void DecodeLineB(StepContext& step, int execute);
void DecodeLineC(StepContext& step, int execute);
void DecodeLineD(StepContext& step, int execute);
void DecodeLineE(StepContext& step, int execute);
void DecodeLineF(StepContext& step, int execute);
