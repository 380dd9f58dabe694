#include "simulator/cpu/ConditionCodes.h"

#include "simulator/cpu/CpuState.h"

uint32_t SignBitOfSize(int size)
{
    switch (size) {
    case 1: return 0x80u;
    case 2: return 0x8000u;
    case 4: return 0x80000000u;
    default: return 0;
    }
}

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

void SetNZFlags(ConditionFlags& flags, uint32_t value, int size)
{
    if (SignBitOfSize(size))
        SetResultFlags(flags, value, size);
}

void AddCarryOverflow(
    ConditionFlags& flags, uint32_t source, uint32_t destination, uint32_t result, int size)
{
    if (SignBitOfSize(size))
        AddFlagsOf(flags, source, destination, result, size);
    else
        flags.V = flags.C = flags.X = 0;
}

void SubCarryOverflow(
    ConditionFlags& flags, uint32_t source, uint32_t destination, uint32_t result, int size)
{
    if (SignBitOfSize(size))
        SubFlagsOf(flags, source, destination, result, size);
    else
        flags.V = flags.C = 0;
}

void NegCarryOverflow(ConditionFlags& flags, uint32_t destination, uint32_t result, int size)
{
    if (SignBitOfSize(size))
        NegFlagsOf(flags, destination, result, size);
    else
        flags.V = flags.C = 0;
}

bool TestCondition(int condition) { return TestConditionOnSr(Cpu.SR, condition); }

void FoldFlagsIntoSr(const ConditionFlags& flags, unsigned which)
{
    const unsigned fromFlags = (flags.C ? SrCarry : 0) | (flags.V ? SrOverflow : 0) |
        (flags.Z ? SrZero : 0) | (flags.N ? SrNegative : 0) | (flags.X ? SrExtend : 0);
    which &= SrCarry | SrOverflow | SrZero | SrNegative | SrExtend;
    Cpu.SR = uint16_t((Cpu.SR & ~which) | (fromFlags & which));
}
