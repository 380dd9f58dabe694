#pragma once
// One parsed operand of an instruction or directive. The expression evaluator
// fills Value and Forward; the operand parser fills the rest.

#include <cstdint>

namespace assembler {

// The 6-bit effective-address field: the mode in bits 5-3 (Dn, An, (An),
// (An)+, -(An), (d,An), (d,An,Xn) take the register in bits 2-0), then the
// register forms of mode 7.
constexpr uint16_t EaDataRegister = 0x00;
constexpr uint16_t EaAddressRegister = 0x08;
constexpr uint16_t EaIndirect = 0x10;
constexpr uint16_t EaPostIncrement = 0x18;
constexpr uint16_t EaPreDecrement = 0x20;
constexpr uint16_t EaDisplacement = 0x28;
constexpr uint16_t EaIndex = 0x30;
constexpr uint16_t EaAbsoluteShort = 0x38;
constexpr uint16_t EaAbsoluteLong = 0x39;
constexpr uint16_t EaPcDisplacement = 0x3A;
constexpr uint16_t EaPcIndex = 0x3B;
constexpr uint16_t EaImmediate = 0x3C;
// No effective address: the field of a special register.
constexpr uint16_t EaNone = 0x3F;
constexpr uint16_t EaModeMask = 0x38;

struct OperandRecord {
    uint16_t Register = 0;  // register of the operand, coded per class
    uint16_t IndexRegister = 0;  // 8 + n for Dn, 16 + n for An (SP 23)
    int32_t Value = 0;  // immediate, displacement, address or branch target
    int16_t Forward = 0;  // nonzero: the expression used a symbol not yet defined
    uint16_t EaField = 0;  // mode in bits 5-3, register in bits 2-0
    uint16_t ExtensionWord = 0;  // brief (or full) extension word without displacement
    uint16_t Scale = 0;  // 1, 2, 4, 8 from "*n"; 0 when none was written
    uint16_t IndexSize = 0;  // 4 when the index register carries ".l"
    uint32_t Class = 0;  // operand class as a bit (1 << class number)
    uint16_t BitFieldWord = 0;  // {offset:width}
};

// Sets every field to zero.
inline void ClearOperandRecord(OperandRecord& record) { record = OperandRecord {}; }

}  // namespace assembler
