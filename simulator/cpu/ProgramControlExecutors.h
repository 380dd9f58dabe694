#pragma once
// Executors of branches, jumps, calls and returns, Scc and DBcc, stack frames,
// status-register moves and the system instructions. One that sets the PC
// itself adds 1 to step.flowChangeCount.

#include <cstdint>

#include "simulator/cpu/StepContext.h"

void ExecuteBranch(StepContext& step, uint16_t opcode, int kind);
void ExecuteDbcc(StepContext& step, uint16_t opcode, int kind);
// Bcc and DBcc with the condition fixed.
HostStepFunction BranchVariant(uint16_t opcode, int kind);
HostStepFunction DbccVariant(uint16_t opcode, int kind);
void ExecuteScc(StepContext& step, uint16_t opcode, int kind);
void ExecuteJmp(StepContext& step, uint16_t opcode, int kind);
void ExecuteJsr(StepContext& step, uint16_t opcode, int kind);
void ExecuteRts(StepContext& step, uint16_t opcode, int kind);
void ExecuteRtr(StepContext& step, uint16_t opcode, int kind);
void ExecuteRte(StepContext& step, uint16_t opcode, int kind);
void ExecuteLink(StepContext& step, uint16_t opcode, int kind);
void ExecuteUnlk(StepContext& step, uint16_t opcode, int kind);
// 1 SR, 2 CCR; opcode bit 10 set: to, clear: from.
void ExecuteMoveStatus(StepContext& step, uint16_t opcode, int kind);
void ExecuteMoveUsp(StepContext& step, uint16_t opcode, int kind);
void ExecuteReset(StepContext& step, uint16_t opcode, int kind);
void ExecuteStop(StepContext& step, uint16_t opcode, int kind);
void ExecuteTrapv(StepContext& step, uint16_t opcode, int kind);
void ExecuteChk(StepContext& step, uint16_t opcode, int kind);
void ExecuteIllegal(StepContext& step, uint16_t opcode, int kind);
// TRAP #n and the monitor call.
void ExecuteTrapInstruction(StepContext& step, uint16_t opcode, int kind);
// The A-line and F-line traps.
void ExecuteLineA(StepContext& step, uint16_t opcode, int kind);
void ExecuteLineF(StepContext& step, uint16_t opcode, int kind);
