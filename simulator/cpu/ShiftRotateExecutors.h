#pragma once
// The shift and rotate executor and its routines, and the two decodable
// instructions the CPU model does not carry out.

#include <cstdint>

#include "simulator/cpu/StepContext.h"

// Each applies count single-bit steps to a value of size 1, 2 or 4 and leaves
// C, X and V in the flags as the instruction defines them.
uint32_t ShiftLeftArithmetic(ConditionFlags& flags, uint32_t value, int size, uint32_t count);
uint32_t ShiftRightArithmetic(ConditionFlags& flags, uint32_t value, int size, uint32_t count);
uint32_t ShiftRightLogical(ConditionFlags& flags, uint32_t value, int size, uint32_t count);
uint32_t RotateLeft(ConditionFlags& flags, uint32_t value, int size, uint32_t count);
uint32_t RotateRight(ConditionFlags& flags, uint32_t value, int size, uint32_t count);
uint32_t RotateLeftExtended(ConditionFlags& flags, uint32_t value, int size, uint32_t count);
uint32_t RotateRightExtended(ConditionFlags& flags, uint32_t value, int size, uint32_t count);

void ExecuteShift(StepContext& step, uint16_t opcode, int kind);
// The register form with its type, direction and size fixed.
HostStepFunction ShiftVariant(uint16_t opcode, int kind);
void ExecuteMovep(StepContext& step, uint16_t opcode, int kind);
void ExecuteRtd(StepContext& step, uint16_t opcode, int kind);
