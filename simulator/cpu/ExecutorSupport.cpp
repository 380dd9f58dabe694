/*
 * Wraps the always-inlined operand read and write in ordinary functions, so that callers can share
 * one copy.
 */
#include "simulator/cpu/ExecutorSupport.h"

bool ReadMemoryOperand(StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    return ReadMemoryOperandInline(step, mode, reg, size);
}

bool WriteMemoryOperand(StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    return WriteMemoryOperandInline(step, mode, reg, size);
}
