/*
 * Gives the size mask and sign extension as plain functions that branch on the size, and tests a
 * condition against the SR of the shared Cpu.
 */
#include "simulator/cpu/ConditionCodes.h"

#include "simulator/cpu/CpuState.h"

uint32_t MaskOfSize(int size)
{
    switch (size) {
    case 1: return 0xFFu;
    case 2: return 0xFFFFu;
    case 4: return 0xFFFFFFFFu;
    default: return 0;
    }
}

uint32_t SignExtend(uint32_t value, int size)
{
    switch (size) {
    case 1: return uint32_t(int32_t(int8_t(value)));
    case 2: return uint32_t(int32_t(int16_t(value)));
    default: return value;
    }
}

bool TestCondition(int condition) { return TestConditionOnSr(Cpu.SR, condition); }
