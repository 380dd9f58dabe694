#pragma once
// The one-instruction step: decode the instruction at an address and, as the
// caller asks, execute it, produce its assembler text, or only measure it.
//
// The three uses:
//   CpuStep(pc, 1, 0, &flow)    execute (run control, stepping)
//   CpuStep(address, 0, 1, &f)  decode with text (disassembly view); the text
//                               goes to AppendDisassemblyText (SimulatorHooks)
//   CpuStep(address, 0, 0, &f)  decode for the length (scrolling the view)
//
// Each call owns its StepContext, so a step nested in another (a halt raised
// inside an instruction refreshing the disassembly) leaves the outer one alone.

#include <cstddef>
#include <cstdint>

#include "simulator/cpu/StepContext.h"

// Returns the length in bytes, never 0. Decoding (execute 0): the decoded
// length, 2 for a rejected opcode (text "DC.W\t$xxxx"); the CPU is not touched
// and *outFlowChanged is 0. Executing: the bytes fetched; *outFlowChanged is 1
// when the instruction, an exception or a trace set the PC itself, otherwise
// 0 and the PC has been advanced by the length. outFlowChanged may be null.
uint32_t CpuStep(uint32_t address, int execute, int produceText, uint32_t* outFlowChanged);

// Decode with text into a caller's buffer instead of the view: the text is
// terminated and cut to size - 1 characters. Returns the decoded length.
uint32_t DisassembleInstruction(uint32_t address, char* text, size_t size);

// The decoders' reads: no exceptions; the cursor advances whatever the outcome
// (an unreadable byte reads as 0). Callers pass step.decodeCursor.
int32_t ReadDecodeWord(StepContext& step, uint32_t address);
uint32_t ReadDecodeLong(StepContext& step, uint32_t address);
