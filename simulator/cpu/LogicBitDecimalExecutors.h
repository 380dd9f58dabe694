#pragma once
// Executors of the one-operand logic instructions, the bit instructions and
// decimal arithmetic.

#include <cstdint>

#include "simulator/cpu/StepContext.h"

void ExecuteNot(StepContext& step, uint16_t opcode, int kind);
void ExecuteTst(StepContext& step, uint16_t opcode, int kind);
void ExecuteTas(StepContext& step, uint16_t opcode, int kind);
// 1 BTST, 2 BCHG, 3 BCLR, 4 BSET.
void ExecuteBitOperation(StepContext& step, uint16_t opcode, int kind);
// ABCD (opcode bit 14 set) or SBCD.
void ExecuteDecimal(StepContext& step, uint16_t opcode, int kind);
void ExecuteNbcd(StepContext& step, uint16_t opcode, int kind);
