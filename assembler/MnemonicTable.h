#pragma once
// The instruction vocabulary: one list of rows per first letter, and the one
// descriptor that carries the chosen instruction from the lookup to its coder.

#include "assembler/OperandRecord.h"

#include <cstdint>

namespace assembler {

struct AssemblerRunState;

struct MnemonicEntry {
    const char* name;  // without its first letter, lower case, size suffix included
    uint32_t opcode;  // first word with every operand field zero
    uint32_t sourceMask;  // operand classes allowed for the first operand
    uint32_t destinationMask;  // ... and for the second
    uint32_t coder;  // index into the coder table
    uint32_t processorClass;  // 1 MC68000, 4 CPU32, 8 68020 only; not consulted
};

constexpr int MnemonicLetters = 25;  // 'a' to 'y'
constexpr uint16_t NoCoder = 0xFFFF;

// Each list is closed by a row whose name is null.
extern const MnemonicEntry* const MnemonicTable[MnemonicLetters];

struct InstructionDescriptor {
    uint32_t Size = 0;  // 0 byte, 0x40 word, 0x80 long
    uint16_t Opcode = 0;
    uint32_t SourceMask = 0;
    uint32_t DestinationMask = 0;
    uint16_t Coder = NoCoder;
    OperandRecord* Source = nullptr;
    OperandRecord* Destination = nullptr;
    uint32_t ProcessorClass = 0;
};

// 1 with the descriptor filled and the ScanCursor behind the mnemonic; 0 when
// the word is no mnemonic (the cursor has then moved by one). Reports nothing.
int LookupMnemonic(AssemblerRunState& st, InstructionDescriptor& descriptor);

// Rows of the whole table, the closing rows not counted.
int MnemonicRowCount();

}  // namespace assembler
