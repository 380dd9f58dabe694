#pragma once
// The shared condition-code rules: operand size from an opcode, N and Z of a
// sized result, carry and overflow of add, subtract and negate, and the
// sixteen branch conditions.

#include <cstdint>

#include "simulator/cpu/StepContext.h"

// Opcode bits 7-6: 1, 2 or 4 bytes, or -1 for 11.
int SizeFromOpcode(uint16_t opcode);

// N = sign bit of value at size; Z = low size bytes all zero. Other sizes: nothing.
void SetNZFlags(ConditionFlags& flags, uint32_t value, int size);
// V, C and X of destination + source = result.
void AddCarryOverflow(ConditionFlags& flags, uint32_t source, uint32_t destination, uint32_t result, int size);
// V and C of destination - source = result; X is left to the executor.
void SubCarryOverflow(ConditionFlags& flags, uint32_t source, uint32_t destination, uint32_t result, int size);
// V and C of 0 - destination (- X) = result.
void NegCarryOverflow(ConditionFlags& flags, uint32_t destination, uint32_t result, int size);

// Condition 0..15 (T, F, HI, LS, CC, CS, NE, EQ, VC, VS, PL, MI, GE, LT, GT, LE)
// on the flags in SR; any other value is false.
bool TestCondition(int condition);
bool TestConditionOnSr(uint16_t sr, int condition);

// Copies the temporaries named by `which` (a mask of SrCarry, SrOverflow,
// SrZero, SrNegative, SrExtend) into SR; the other SR bits are kept.
void FoldFlagsIntoSr(const ConditionFlags& flags, unsigned which);

// Sign bit and value mask of a size of 1, 2 or 4 bytes (0 for other sizes).
uint32_t SignBitOfSize(int size);
uint32_t MaskOfSize(int size);
// The value sign-extended from size bytes to 32 bits (unchanged for size 4 or others).
uint32_t SignExtend(uint32_t value, int size);
