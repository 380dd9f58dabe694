#pragma once
// Exception processing, interrupt requests, reset and the resident monitor's
// calls (TRAP #14 with a function word).

#include <cstdint>

#include "simulator/cpu/StepContext.h"

constexpr int VectorBusError = 2;
constexpr int VectorAddressError = 3;
constexpr int VectorIllegalInstruction = 4;
constexpr int VectorDivideByZero = 5;
constexpr int VectorChk = 6;
constexpr int VectorTrapv = 7;
constexpr int VectorPrivilegeViolation = 8;
constexpr int VectorTrace = 9;
constexpr int VectorLineA = 10;
constexpr int VectorLineF = 11;
constexpr int VectorInterruptBase = 24;  // level n is vector 24 + n
constexpr int VectorTrapBase = 32;  // TRAP #n is vector 32 + n

// Monitor call functions (the word after TRAP #14).
constexpr int OUTCHAR = 1;
constexpr int INCHAR = 2;

// Stacks the 6-byte frame (PC of Cpu.PC, SR) and enters the handler of the
// vector, adding 1 to step.flowChangeCount; with exception handling off it
// halts the simulator with the exception's name instead and changes nothing.
// 1 when the handler was entered or the simulator halted with the name; 0 when
// the frame could not be stacked. An address error while stacking an address
// error's frame (odd stack, odd VBR) halts with "Address Error" and restores
// the registers to what they were before the first exception.
int CpuException(StepContext& step, int vector);

// For exceptions that stack the address of the next instruction (TRAP, TRAPV,
// CHK, divide by zero): PC := stackedPc, CpuException; when no handler was
// entered the PC goes back, so the step's own advance lands on the next
// instruction once. Same result as CpuException.
int CpuExceptionWithPc(StepContext& step, int vector, uint32_t stackedPc);

void PrivilegeViolation(StepContext& step);

// Level 1..7 against the interrupt mask (7 always taken). 1 when the
// interrupt was taken: the mask is then the level and Stopped is cleared.
// 0 when refused or when its frame could not be stacked.
int CpuRequestInterrupt(int level);

// Reset values; with loadVectors A7 and PC come from the longs at 0 and 4.
void CpuReset(bool loadVectors);

// TRAP #n; TRAP #14 is the monitor call through the console device.
void ExecuteTrap(StepContext& step, uint16_t opcode);

// The text shown for a vector while exception handling is off.
// buffer needs 32 bytes.
void FormatExceptionName(char* buffer, int vector);
