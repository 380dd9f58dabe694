#pragma once
// Executors of data movement: MOVE, MOVEA, MOVEQ, MOVEM, LEA, PEA, EXG, SWAP,
// EXT and CLR. Each takes the opcode word and, for the shared ones, the kind
// the decoder passes.

#include <cstdint>

#include "simulator/cpu/StepContext.h"

void ExecuteMove(StepContext& step, uint16_t opcode, int size);
// Each executor with variants has a chooser: the host step (HostStepFunction)
// of the variant for one opcode and kind, with its size, kind and operand
// modes fixed where they matter.
HostStepFunction MoveVariant(uint16_t opcode, int size);
void ExecuteMoveq(StepContext& step, uint16_t opcode, int kind);
void ExecuteMovem(StepContext& step, uint16_t opcode, int kind);
HostStepFunction MovemVariant(uint16_t opcode, int kind);
void ExecuteLea(StepContext& step, uint16_t opcode, int kind);
HostStepFunction LeaVariant(uint16_t opcode, int kind);
void ExecutePea(StepContext& step, uint16_t opcode, int kind);
// The exchange kinds of EXG: Dx with Dy, Ax with Ay, Dx with Ay.
constexpr int ExchangeDataRegisters = 1;
constexpr int ExchangeAddressRegisters = 2;
constexpr int ExchangeDataAndAddress = 3;
void ExecuteExg(StepContext& step, uint16_t opcode, int kind);
void ExecuteSwap(StepContext& step, uint16_t opcode, int kind);
// 1 word, 2 long.
void ExecuteExt(StepContext& step, uint16_t opcode, int kind);
void ExecuteClr(StepContext& step, uint16_t opcode, int kind);
