#pragma once
// Big-endian byte, word and long access of the simulated CPU on top of the
// target memory map, with the bus and address errors, and the fetch of
// extension words through the step's fetch cursor.

#include <cstdint>

#include "simulator/cpu/StepContext.h"

// Exception-free composers: 0 = done, 1 = failed. A read that stops at a
// failing byte leaves out unchanged; a write leaves the bytes before it written.
// A byte the map declines (break on IO, IDE target not the simulator) keeps the
// corresponding byte of *out.
int ReadTargetWord(uint32_t address, uint32_t* out);
int ReadTargetLong(uint32_t address, uint32_t* out);
int WriteTargetWord(uint32_t address, uint32_t value);
int WriteTargetLong(uint32_t address, uint32_t value);

// CPU accesses: 1 = done, 0 = the instruction must stop. A byte access to an
// unmapped address raises the bus error; a word or long access at an odd
// address raises the address error; other failures raise nothing. Sizes other
// than 1, 2 and 4 do nothing and answer 1.
int ReadMemorySized(StepContext& step, uint32_t address, uint32_t* out, int size);
int WriteMemorySized(StepContext& step, uint32_t address, uint32_t value, int size);

// Reads count (1..4) bytes at step.fetchCursor and moves the cursor past them.
// An unmapped byte raises the bus error; on failure 0 and the cursor stays.
uint32_t FetchInstructionBytes(StepContext& step, int count);
// The same, sign-extended from 8 bits for count 1 and from 16 bits for count 2.
uint32_t FetchInstructionSigned(StepContext& step, int count);
