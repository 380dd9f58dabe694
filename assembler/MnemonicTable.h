#pragma once
// The instruction vocabulary: one list of rows per first letter, and the one
// descriptor that carries the chosen instruction from the lookup to its coder.

#include "assembler/OperandParser.h"
#include "assembler/OperandRecord.h"

#include <cstdint>

namespace assembler {

struct AssemblerRunState;

// Sets of operand classes, as the processor manual groups the addressing
// modes: the rows' masks and the coders' own checks. The 68020's forms sit
// where the manual's categories put them: 9 and 10 take a base displacement
// on An and on PC (the parser makes 9, for an expression alone in
// parentheses), 11 and 13 are memory indirect on An, 12 and 14 on PC; the
// parser makes none of 10 to 14.
constexpr uint32_t FullIndexAn = ClassMemoryIndirect;
constexpr uint32_t FullIndexPc = 1u << 10;
constexpr uint32_t IndirectAn = 1u << 11 | 1u << 13;
constexpr uint32_t IndirectPc = 1u << 12 | 1u << 14;

constexpr uint32_t Unchecked = 0xFFFFFFFF;  // the coder checks, or takes no operand
constexpr uint32_t DataRegister = ClassDataRegister;
constexpr uint32_t AddressRegister = ClassAddressRegister;
constexpr uint32_t Register = DataRegister | AddressRegister;
constexpr uint32_t PostIncrement = ClassPostIncrement;
constexpr uint32_t DataOrPreDecrement = DataRegister | ClassPreDecrement;
constexpr uint32_t DataOrDisplacement = DataRegister | ClassDisplacement;
constexpr uint32_t Absolute = ClassAbsoluteShort | ClassAbsoluteLong;
constexpr uint32_t Immediate = ClassImmediate;
constexpr uint32_t DataOrImmediate = DataRegister | Immediate;
constexpr uint32_t Expression = ClassExpression;  // a branch target
constexpr uint32_t SpecialRegister = ClassSpecialRegister;

// The manual's categories, with the 68020's forms.
constexpr uint32_t DataAlterable = DataRegister | ClassIndirect | ClassPostIncrement |
    ClassPreDecrement | ClassDisplacement | ClassIndexed | FullIndexAn | IndirectAn | Absolute;
constexpr uint32_t Alterable = DataAlterable | AddressRegister;
constexpr uint32_t AlterableOrSpecial = Alterable | SpecialRegister;
constexpr uint32_t DataAddressing =
    DataAlterable | ClassPcDisplacement | ClassPcIndexed | FullIndexPc | IndirectPc | Immediate;
constexpr uint32_t AllModes = DataAddressing | AddressRegister;
constexpr uint32_t AllModesOrSpecial = AllModes | SpecialRegister;
constexpr uint32_t Control =
    (DataAddressing & ~(DataRegister | Immediate)) & ~(ClassPostIncrement | ClassPreDecrement);
constexpr uint32_t DataOrControl = DataRegister | Control;
constexpr uint32_t DataOrControlAlterable = DataRegister | (Control & Alterable);

// The same without the memory-indirect forms, or without every 68020 form.
constexpr uint32_t DataAlterableNoIndirect = DataAlterable & ~IndirectAn;
constexpr uint32_t AlterableNoIndirect = Alterable & ~IndirectAn;
constexpr uint32_t MemoryAlterableNoIndirect = DataAlterableNoIndirect & ~DataRegister;
constexpr uint32_t MemoryAlterable68000 = MemoryAlterableNoIndirect & ~FullIndexAn;
constexpr uint32_t DataAddressingNoIndirect = DataAddressing & ~(IndirectAn | IndirectPc);
constexpr uint32_t DataAddressing68000 = DataAddressingNoIndirect & ~(FullIndexAn | FullIndexPc);
constexpr uint32_t DataNoImmediateNoIndirect = DataAddressingNoIndirect & ~Immediate;
constexpr uint32_t DataNoImmediateNoPcIndirect = DataAddressing & ~(Immediate | IndirectPc);
constexpr uint32_t DataNoImmediate68000 = DataAddressing68000 & ~Immediate;
constexpr uint32_t AllModesNoImmediateNoIndirect = DataNoImmediateNoIndirect | AddressRegister;
constexpr uint32_t Control68000 = Control & ~(FullIndexAn | FullIndexPc | IndirectAn | IndirectPc);

// The coder that encodes a row's instruction (the coder table of
// InstructionCoder.cpp); those of the later processors' forms reject them.
enum class Coder : uint16_t {
    ExtendedArithmetic = 0,  // abcd, sbcd, addx, subx
    DataRegisterArithmetic = 1,  // add, sub, and, or, cmp
    LogicToStatus = 2,  // andi, eori, ori to CCR or SR
    Trap = 3,
    CompareMemory = 4,
    Exchange = 5,
    Stop = 6,
    DecrementBranch = 7,
    Link = 8,
    AddressArithmetic = 9,  // adda, suba, cmpa, movea, lea
    ShortBranch = 10,
    WordBranch = 11,
    Quick = 12,  // addq, subq
    ImmediateArithmetic = 13,
    RegisterShift = 14,
    BitOperation = 15,  // bchg, bclr, bset, btst, eor
    MoveMultiple = 16,
    MovePeripheral = 17,
    MoveQuick = 18,
    OneOperand = 19,
    Move = 20,
    MoveSpecial = 21,  // move to and from CCR, SR and USP
    DataRegisterSource = 22,  // chk, divs, divu, muls, mulu
    MoveControl = 23,  // movec
    NoOperand = 25,
    MemoryShift = 27,
    ReturnAndDeallocate = 29,  // rtd
    MoveAddressSpace = 30,  // moves
    TrapCondition = 41,
    LongMultiply = 43,
    BitField = 44,
    CallModule = 45,
    CompareAndSwap = 46,
    CompareAndSwap2 = 47,
    BitFieldRegister = 48,
    CheckCompareBounds = 49,  // chk2, cmp2
    LongDivide = 50,
    TableLookup = 58,
    LowPowerStop = 59,
    UnsizedBranch = 90,
};

// The processor class of a row: carried into the descriptor, never consulted.
enum class Processor : uint32_t {
    Mc68000 = 1,
    Cpu32 = 4,  // most of them also the 68020's
    Mc68020 = 8,  // the 68020's alone
};

struct MnemonicEntry {
    const char* Name;  // without its first letter, lower case, size suffix included
    uint32_t Opcode;  // first word with every operand field zero
    uint32_t SourceMask;  // operand classes allowed for the first operand
    uint32_t DestinationMask;  // ... and for the second
    assembler::Coder Coder;
    Processor ProcessorClass;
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
// The same with the word at the ScanCursor already read.
int LookupMnemonic(
    AssemblerRunState& st, InstructionDescriptor& descriptor, const OperationWord& word);

// Rows of the whole table, the closing rows not counted.
int MnemonicRowCount();

}  // namespace assembler
