#pragma once
// Executors of integer arithmetic: the two-operand forms with a register (ADD,
// SUB, CMP and their address forms, with AND, OR and EOR, which share their
// executor), the immediate and quick forms, ADDX, SUBX, CMPM, NEG, NEGX, and
// the word multiplies and divides. Each takes the opcode word and, for the
// shared ones, the kind the decoder passes.

#include <cstdint>

#include "simulator/cpu/StepContext.h"

// Kinds of ExecuteRegisterArithmetic.
enum RegisterArithmeticKind : int {
    KindOr = 1,
    KindSub = 2,
    KindAdda = 3,
    KindEor = 4,
    KindCmp = 5,
    KindAnd = 6,
    KindAdd = 7,
    KindCmpa = 8,
};
// Kinds of ExecuteImmediate.
enum ImmediateKind : int {
    KindOri = 1,
    KindAndi = 2,
    KindSubi = 3,
    KindAddi = 4,
    KindEori = 5,
    KindCmpi = 6,
};

void ExecuteRegisterArithmetic(StepContext& step, uint16_t opcode, int kind);
// The variant for one opcode and kind, as for the data movement executors.
HostStepFunction RegisterArithmeticVariant(uint16_t opcode, int kind);
void ExecuteImmediate(StepContext& step, uint16_t opcode, int kind);
HostStepFunction ImmediateVariant(uint16_t opcode, int kind);
void ExecuteQuick(StepContext& step, uint16_t opcode, int kind);
HostStepFunction QuickVariant(uint16_t opcode, int kind);
// SUBX, CMPM or ADDX by the opcode line.
void ExecuteExtendedArithmetic(StepContext& step, uint16_t opcode, int kind);
void ExecuteNeg(StepContext& step, uint16_t opcode, int kind);
void ExecuteNegx(StepContext& step, uint16_t opcode, int kind);
void ExecuteMulDiv(StepContext& step, uint16_t opcode, int kind);
