#pragma once
// Operands of instructions: the addressing modes, the movem register list and
// the size decision for absolute addresses and unsized branches.

#include "assembler/Lexer.h"
#include "assembler/OperandRecord.h"

#include <cstdint>

namespace assembler {

struct AssemblerRunState;

// Operand classes as bits of OperandRecord::Class and of the row masks.
enum OperandClass : uint32_t {
    ClassDataRegister = 1u << 0,
    ClassAddressRegister = 1u << 1,
    ClassIndirect = 1u << 2,  // (An)
    ClassPostIncrement = 1u << 3,  // (An)+
    ClassPreDecrement = 1u << 4,  // -(An)
    ClassDisplacement = 1u << 5,  // (d,An)
    ClassPcDisplacement = 1u << 6,  // (d,PC)
    ClassIndexed = 1u << 7,  // (d,An,Xn)
    ClassPcIndexed = 1u << 8,  // (d,PC,Xn)
    ClassMemoryIndirect = 1u << 9,  // (expression) alone: a later processor's form
    ClassAbsoluteShort = 1u << 15,
    ClassAbsoluteLong = 1u << 16,
    ClassImmediate = 1u << 17,
    ClassExpression = 1u << 18,  // plain expression, with short or long
    ClassSpecialRegister = 1u << 19,
    ClassBitField = 1u << 20,
};

// Register field of the special registers (TokenValue AND 0xEFFF).
constexpr uint16_t SpecialSR = 0x80;
constexpr uint16_t SpecialCCR = 0xC0;
constexpr uint16_t SpecialUSP = 0x800;

// A letter, digit or '_': what an operand must not run into.
inline bool IsWordCharacter(char c)
{
    return CharacterClasses[static_cast<unsigned char>(c)] & WordCharacter;
}

// 0 with the operand read and the ScanCursor behind it, nonzero when the text
// is no operand. Reports only immediate expression errors and the bit-field messages.
int ParseOperand(AssemblerRunState& st, OperandRecord& record);
// 0 with the list's registers ORed into mask (D0 bit 0 .. A7 bit 15) and the
// character that ended it consumed, nonzero when the text is no register list
// (the same convention as ParseOperand beside it).
int ParseRegisterList(AssemblerRunState& st, uint16_t& mask);
// 0 zero, 1 fits a byte, 2 fits a word, 4 needs a long; PC-relative sizes the
// displacement of a branch at the LocationCounter.
int ChooseDisplacementSize(const AssemblerRunState& st, int32_t value, int forward, int pcRelative);

}  // namespace assembler
