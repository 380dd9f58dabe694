#pragma once
// Executors of data movement and integer arithmetic. Each takes the opcode
// word and, for the shared ones, the kind the decoder passes.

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

void ExecuteMove(StepContext& step, uint16_t opcode, int size);
// Each executor with variants has a chooser: the variant for one opcode and
// kind, with its size, kind and operand modes fixed where they matter.
ExecutorFunction MoveVariant(uint16_t opcode, int size);
void ExecuteMoveq(StepContext& step, uint16_t opcode, int kind);
void ExecuteMovem(StepContext& step, uint16_t opcode, int kind);
ExecutorFunction MovemVariant(uint16_t opcode, int kind);
void ExecuteLea(StepContext& step, uint16_t opcode, int kind);
ExecutorFunction LeaVariant(uint16_t opcode, int kind);
void ExecutePea(StepContext& step, uint16_t opcode, int kind);
// 1 Dx with Dy, 2 Ax with Ay, 3 Dx with Ay.
// The exchange kinds of EXG: Dx with Dy, Ax with Ay, Dx with Ay.
constexpr int ExchangeDataRegisters = 1;
constexpr int ExchangeAddressRegisters = 2;
constexpr int ExchangeDataAndAddress = 3;
void ExecuteExg(StepContext& step, uint16_t opcode, int kind);
void ExecuteSwap(StepContext& step, uint16_t opcode, int kind);
// 1 word, 2 long.
void ExecuteExt(StepContext& step, uint16_t opcode, int kind);
void ExecuteClr(StepContext& step, uint16_t opcode, int kind);
void ExecuteRegisterArithmetic(StepContext& step, uint16_t opcode, int kind);
ExecutorFunction RegisterArithmeticVariant(uint16_t opcode, int kind);
void ExecuteImmediate(StepContext& step, uint16_t opcode, int kind);
ExecutorFunction ImmediateVariant(uint16_t opcode, int kind);
void ExecuteQuick(StepContext& step, uint16_t opcode, int kind);
ExecutorFunction QuickVariant(uint16_t opcode, int kind);
// SUBX, CMPM or ADDX by the opcode line.
void ExecuteExtendedArithmetic(StepContext& step, uint16_t opcode, int kind);
void ExecuteNeg(StepContext& step, uint16_t opcode, int kind);
void ExecuteNegx(StepContext& step, uint16_t opcode, int kind);
void ExecuteMulDiv(StepContext& step, uint16_t opcode, int kind);
