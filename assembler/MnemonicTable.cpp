/*
 * Turns the mnemonic at the ScanCursor into an instruction descriptor holding opcode, size bits,
 * operand masks, coder and processor class. The constant rows are grouped by first letter and
 * reached through MnemonicTable. At start-up they are also hashed into FoldedWords, keyed by the
 * whole lower-case name packed into 64 bits. A lookup normally probes that index with the key of
 * the operation word. Where the index might disagree with a comparison character by character, it
 * walks the letter's rows in table order instead. Both ways must give the same row and the same
 * cursor, so a change to the matching rule has to be made in both.
 */
#include "assembler/MnemonicTable.h"

#include "assembler/AssemblerState.h"
#include "assembler/Lexer.h"

#include <bit>
#include <cstring>

namespace assembler {
namespace {

using enum Coder;
using enum Processor;

// The fourteen conditions hi to le, each in bits 11-8 of the opcode.
#define CONDITION_ROWS(prefix, suffix, base, source, destination, coder, cpu)                      \
    {prefix "hi" suffix, (base) | 0x0200, source, destination, coder, cpu},                        \
        {prefix "ls" suffix, (base) | 0x0300, source, destination, coder, cpu},                    \
        {prefix "cc" suffix, (base) | 0x0400, source, destination, coder, cpu},                    \
        {prefix "cs" suffix, (base) | 0x0500, source, destination, coder, cpu},                    \
        {prefix "ne" suffix, (base) | 0x0600, source, destination, coder, cpu},                    \
        {prefix "eq" suffix, (base) | 0x0700, source, destination, coder, cpu},                    \
        {prefix "vc" suffix, (base) | 0x0800, source, destination, coder, cpu},                    \
        {prefix "vs" suffix, (base) | 0x0900, source, destination, coder, cpu},                    \
        {prefix "pl" suffix, (base) | 0x0A00, source, destination, coder, cpu},                    \
        {prefix "mi" suffix, (base) | 0x0B00, source, destination, coder, cpu},                    \
        {prefix "ge" suffix, (base) | 0x0C00, source, destination, coder, cpu},                    \
        {prefix "lt" suffix, (base) | 0x0D00, source, destination, coder, cpu},                    \
        {prefix "gt" suffix, (base) | 0x0E00, source, destination, coder, cpu},                    \
    {                                                                                              \
        prefix "le" suffix, (base) | 0x0F00, source, destination, coder, cpu                       \
    }

// bra, bsr and the fourteen conditional branches with one suffix.
#define BRANCH_ROWS(suffix, base, coder, cpu)                                                      \
    {"sr" suffix, (base) | 0x0100, Expression, Unchecked, coder, cpu},                             \
        {"ra" suffix, (base), Expression, Unchecked, coder, cpu},                                  \
        CONDITION_ROWS("", suffix, base, Expression, Unchecked, coder, cpu)

// The sixteen trap conditions (t, f and hi to le) with one suffix.
#define TRAP_ROWS(suffix, base, source)                                                            \
    {"rapt" suffix, (base), source, Unchecked, TrapCondition, Cpu32},                              \
        {"rapf" suffix, (base) | 0x0100, source, Unchecked, TrapCondition, Cpu32},                 \
        CONDITION_ROWS("rap", suffix, base, source, Unchecked, TrapCondition, Cpu32)

// Three rows that differ in suffix and opcode. Every use steps the opcode by 0x40, so that bits
// 7-6 hold 0 for byte, 0x40 for word and 0x80 for long, which FillDescriptor copies out as Size.
// The last row has no comma behind it; the place of use supplies it.
#define SIZED3(name, b, w, l, source, destination, coder)                                          \
    {name ".b", b, source, destination, coder, Mc68000},                                           \
        {name ".w", w, source, destination, coder, Mc68000},                                       \
    {                                                                                              \
        name ".l", l, source, destination, coder, Mc68000                                          \
    }

// Names are stored without their first letter, which the choice of list already implies: "dda.w"
// here is adda.w. The suffix is part of the name, so add without a size matches no row. The row
// with the null name ends the list, and every loop over a list depends on it.
const MnemonicEntry ListA[] = {
    {"bcd", 0xC100, DataOrPreDecrement, DataOrPreDecrement, ExtendedArithmetic, Mc68000},
    {"dda.w", 0xD0C0, AllModes, AddressRegister, AddressArithmetic, Mc68000},
    {"dda.l", 0xD1C0, AllModes, AddressRegister, AddressArithmetic, Mc68000},
    SIZED3(
        "ddx", 0xD100, 0xD140, 0xD180, DataOrPreDecrement, DataOrPreDecrement, ExtendedArithmetic),
    // An address register is no byte operand.
    {"dd.b", 0xD000, DataAddressing, DataAlterableNoIndirect, DataRegisterArithmetic, Mc68000},
    {"dd.w", 0xD040, AllModes, DataAlterableNoIndirect, DataRegisterArithmetic, Mc68000},
    {"dd.l", 0xD080, AllModes, DataAlterableNoIndirect, DataRegisterArithmetic, Mc68000},
    SIZED3("ddi", 0x0600, 0x0640, 0x0680, Immediate, DataAlterable, ImmediateArithmetic),
    // and takes no address register source.
    SIZED3("nd", 0xC000, 0xC040, 0xC080, DataNoImmediateNoIndirect, DataAlterableNoIndirect,
        DataRegisterArithmetic),
    {"ndi", 0x023C, Immediate, SpecialRegister, LogicToStatus, Mc68000},
    SIZED3("ndi", 0x0200, 0x0240, 0x0280, Immediate, DataAlterable, ImmediateArithmetic),
    {"ddq.b", 0x5000, Immediate, DataAlterable, Quick, Mc68000},
    {"ddq.w", 0x5040, Immediate, AlterableNoIndirect, Quick, Mc68000},
    {"ddq.l", 0x5080, Immediate, AlterableNoIndirect, Quick, Mc68000},
    SIZED3("sl", 0xE100, 0xE140, 0xE180, DataOrImmediate, DataRegister, RegisterShift),
    {"sl", 0xE1C0, MemoryAlterableNoIndirect, Unchecked, MemoryShift, Mc68000},
    SIZED3("sr", 0xE000, 0xE040, 0xE080, DataOrImmediate, DataRegister, RegisterShift),
    {"sr", 0xE0C0, MemoryAlterableNoIndirect, Unchecked, MemoryShift, Mc68000},
    {nullptr, 0, 0, 0, {}, {}},
};

// The condition sits in bits 11-8: bra is 0, bsr 1, and hi to le are 2 to 15, so beq.s becomes
// 0x6000 | 0x0700 = 0x6700. In the bit instructions bits 7-6 choose the operation and not a size:
// bchg.b and bchg.l share 0x0040 and differ only in the destinations they accept.
const MnemonicEntry ListB[] = {
    {"gnd", 0x4AFA, Unchecked, Unchecked, NoOperand, Cpu32},
    BRANCH_ROWS(".s", 0x6000, ShortBranch, Mc68000),
    BRANCH_ROWS(".b", 0x6000, ShortBranch, Mc68000),
    BRANCH_ROWS("", 0x6000, UnsizedBranch, Mc68000),
    {"chg.b", 0x0040, DataOrImmediate, DataAlterable, BitOperation, Mc68000},
    {"chg.l", 0x0040, DataOrImmediate, DataRegister, BitOperation, Mc68000},
    // btst with an address register would be movep.
    {"tst.b", 0x0000, DataOrImmediate, DataAlterable, BitOperation, Mc68000},
    {"tst.l", 0x0000, DataOrImmediate, DataRegister, BitOperation, Mc68000},
    {"set.b", 0x00C0, DataOrImmediate, DataAlterable, BitOperation, Mc68000},
    {"set.l", 0x00C0, DataOrImmediate, DataRegister, BitOperation, Mc68000},
    {"clr.b", 0x0080, DataOrImmediate, DataAlterable, BitOperation, Mc68000},
    {"clr.l", 0x0080, DataOrImmediate, DataRegister, BitOperation, Mc68000},
    BRANCH_ROWS(".w", 0x6000, WordBranch, Mc68000),
    BRANCH_ROWS(".l", 0x60FF, WordBranch, Cpu32),
    {"fchg", 0xEAC0, DataOrControlAlterable, Unchecked, BitField, Mc68020},
    {"fset", 0xEEC0, DataOrControlAlterable, Unchecked, BitField, Mc68020},
    {"fclr", 0xECC0, DataOrControlAlterable, Unchecked, BitField, Mc68020},
    {"ftst", 0xE8C0, DataOrControlAlterable, Unchecked, BitField, Mc68020},
    {"fexts", 0xEBC0, DataOrControl, Unchecked, BitFieldRegister, Mc68020},
    {"fextu", 0xE9C0, DataOrControl, Unchecked, BitFieldRegister, Mc68020},
    {"fffo", 0xEDC0, DataOrControl, Unchecked, BitFieldRegister, Mc68020},
    {"fins", 0xEFC0, DataOrControlAlterable, Unchecked, BitFieldRegister, Mc68020},
    {"kpt", 0x4848, Immediate, Unchecked, Trap, Cpu32},
    {nullptr, 0, 0, 0, {}, {}},
};

// The unsized chk and chk.w share one opcode, but they need separate rows because a name is
// matched with its suffix. The chk2 and cmp2 rows differ only in bit 15, as in 0x80C0 against
// 0x00C0 for the byte form, and go to the same coder.
const MnemonicEntry ListC[] = {
    {"hk", 0x4180, DataAddressingNoIndirect, DataRegister, DataRegisterSource, Mc68000},
    {"hk.w", 0x4180, DataAddressingNoIndirect, DataRegister, DataRegisterSource, Mc68000},
    {"hk.l", 0x4100, DataAddressingNoIndirect, DataRegister, DataRegisterSource, Mc68000},
    {"mp.b", 0xB000, DataNoImmediate68000, DataRegister, DataRegisterArithmetic, Mc68000},
    {"mp.w", 0xB040, AllModesNoImmediateNoIndirect, DataRegister, DataRegisterArithmetic, Mc68000},
    {"mp.l", 0xB080, AllModesNoImmediateNoIndirect, DataRegister, DataRegisterArithmetic, Mc68000},
    SIZED3("mpm", 0xB108, 0xB148, 0xB188, PostIncrement, PostIncrement, CompareMemory),
    SIZED3(
        "mpi", 0x0C00, 0x0C40, 0x0C80, Immediate, DataNoImmediateNoPcIndirect, ImmediateArithmetic),
    {"mpa.w", 0xB0C0, AllModes, AddressRegister, AddressArithmetic, Mc68000},
    {"mpa.l", 0xB1C0, AllModes, AddressRegister, AddressArithmetic, Mc68000},
    SIZED3("lr", 0x4200, 0x4240, 0x4280, DataAlterable, Unchecked, OneOperand),
    {"hk2.b", 0x80C0, Control, Register, CheckCompareBounds, Cpu32},
    {"hk2.w", 0x82C0, Control, Register, CheckCompareBounds, Cpu32},
    {"hk2.l", 0x84C0, Control, Register, CheckCompareBounds, Cpu32},
    {"mp2.b", 0x00C0, Control, Register, CheckCompareBounds, Cpu32},
    {"mp2.w", 0x02C0, Control, Register, CheckCompareBounds, Cpu32},
    {"mp2.l", 0x04C0, Control, Register, CheckCompareBounds, Cpu32},
    {"allm", 0x06C0, Immediate, Control, CallModule, Mc68020},
    {"as.b", 0x0AC0, Unchecked, Unchecked, CompareAndSwap, Mc68020},
    {"as.w", 0x0CC0, Unchecked, Unchecked, CompareAndSwap, Mc68020},
    {"as.l", 0x0EC0, Unchecked, Unchecked, CompareAndSwap, Mc68020},
    {"as2.w", 0x0CFC, Unchecked, Unchecked, CompareAndSwap2, Mc68020},
    {"as2.l", 0x0EFC, Unchecked, Unchecked, CompareAndSwap2, Mc68020},
    {nullptr, 0, 0, 0, {}, {}},
};

// dbra and dbf are two names for one opcode, 0x51C8, the form whose condition is false. The other
// conditions fill bits 11-8 of 0x50C8, so dbeq is 0x57C8. The unsized divs and divu accept fewer
// source modes than their .w rows, although the opcodes are equal.
const MnemonicEntry ListD[] = {
    {"ivs", 0x81C0, DataAddressingNoIndirect, DataRegister, DataRegisterSource, Mc68000},
    {"ivu", 0x80C0, DataAddressingNoIndirect, DataRegister, DataRegisterSource, Mc68000},
    {"ivs.w", 0x81C0, DataAddressing, DataRegister, DataRegisterSource, Mc68000},
    {"ivs.l", 0x4C40, Unchecked, Unchecked, LongDivide, Cpu32},
    {"ivsl.l", 0x4C41, Unchecked, Unchecked, LongDivide, Cpu32},
    {"ivu.w", 0x80C0, DataAddressing, DataRegister, DataRegisterSource, Mc68000},
    {"ivu.l", 0x4C42, Unchecked, Unchecked, LongDivide, Cpu32},
    {"ivul.l", 0x4C43, Unchecked, Unchecked, LongDivide, Cpu32},
    CONDITION_ROWS("b", "", 0x50C8, DataRegister, Absolute, DecrementBranch, Mc68000),
    {"bt", 0x50C8, DataRegister, Absolute, DecrementBranch, Mc68000},
    {"bf", 0x51C8, DataRegister, Absolute, DecrementBranch, Mc68000},
    {"bra", 0x51C8, DataRegister, Absolute, DecrementBranch, Mc68000},
    {nullptr, 0, 0, 0, {}, {}},
};

const MnemonicEntry ListE[] = {
    SIZED3("or", 0xB100, 0xB140, 0xB180, DataRegister, DataAlterable, BitOperation),
    {"ori", 0x0A3C, Immediate, SpecialRegister, LogicToStatus, Mc68000},
    SIZED3("ori", 0x0A00, 0x0A40, 0x0A80, Immediate, DataAlterable, ImmediateArithmetic),
    {"xt.w", 0x4880, DataRegister, Unchecked, OneOperand, Mc68000},
    {"xt.l", 0x48C0, DataRegister, Unchecked, OneOperand, Mc68000},
    {"xtb.l", 0x49C0, DataRegister, Unchecked, OneOperand, Cpu32},
    {"xg", 0xC100, Register, Register, Exchange, Mc68000},
    {nullptr, 0, 0, 0, {}, {}},
};

const MnemonicEntry ListI[] = {
    {"llegal", 0x4AFC, Unchecked, Unchecked, NoOperand, Mc68000},
    {nullptr, 0, 0, 0, {}, {}},
};

// A stored name is unique only within its list: "sr" stands for jsr here, and for asr, bsr and lsr
// in the lists of those letters. The folded index therefore puts the first letter back in front of
// each name.
const MnemonicEntry ListJ[] = {
    {"mp", 0x4EC0, Control68000, Unchecked, OneOperand, Mc68000},
    {"sr", 0x4E80, Control68000, Unchecked, OneOperand, Mc68000},
    {nullptr, 0, 0, 0, {}, {}},
};

// Shifts come in two forms that the suffix tells apart. The sized rows shift a data register by a
// register or an immediate count, while the row without a suffix takes a single memory operand and
// has 0xC0 in the size bits.
const MnemonicEntry ListL[] = {
    {"ink", 0x4E50, AddressRegister, Immediate, Link, Mc68000},
    {"ink.w", 0x4E50, AddressRegister, Immediate, Link, Mc68000},
    {"ink.l", 0x4808, AddressRegister, Immediate, Link, Cpu32},
    {"ea", 0x41C0, Control68000, AddressRegister, AddressArithmetic, Mc68000},
    SIZED3("sl", 0xE108, 0xE148, 0xE188, DataOrImmediate, DataRegister, RegisterShift),
    {"sl", 0xE3C0, MemoryAlterableNoIndirect, Unchecked, MemoryShift, Mc68000},
    SIZED3("sr", 0xE008, 0xE048, 0xE088, DataOrImmediate, DataRegister, RegisterShift),
    {"sr", 0xE2C0, MemoryAlterableNoIndirect, Unchecked, MemoryShift, Mc68000},
    {"pstop", 0x0000, Unchecked, Unchecked, LowPowerStop, Cpu32},
    {nullptr, 0, 0, 0, {}, {}},
};

// The move rows keep their size in bits 13-12 (0x1000 byte, 0x3000 word, 0x2000 long), so Size is
// 0 for all three and cannot tell them apart; movea.w and movea.l likewise both give 0x40. Unsized
// move serves the special registers and has opcode 0, so the row contributes no opcode bits.
const MnemonicEntry ListM[] = {
    {"ove", 0x0000, AllModesOrSpecial, AlterableOrSpecial, MoveSpecial, Mc68000},
    {"ove.b", 0x1000, DataAddressing, DataAlterable, Move, Mc68000},
    {"ove.w", 0x3000, AllModes, DataAlterable, Move, Mc68000},
    {"ove.l", 0x2000, AllModes, DataAlterable, Move, Mc68000},
    {"ovea.w", 0x3040, AllModes, AddressRegister, AddressArithmetic, Mc68000},
    {"ovea.l", 0x2040, AllModes, AddressRegister, AddressArithmetic, Mc68000},
    {"ovem.w", 0x4880, MemoryAlterable68000, MemoryAlterable68000, MoveMultiple, Mc68000},
    {"ovem.l", 0x48C0, MemoryAlterable68000, MemoryAlterable68000, MoveMultiple, Mc68000},
    {"ovep.w", 0x0108, DataOrDisplacement, DataOrDisplacement, MovePeripheral, Mc68000},
    {"ovep.l", 0x0148, DataOrDisplacement, DataOrDisplacement, MovePeripheral, Mc68000},
    {"oveq", 0x7000, Immediate, DataRegister, MoveQuick, Mc68000},
    {"oveq.l", 0x7000, Immediate, DataRegister, MoveQuick, Mc68000},
    {"ovec", 0x4E7A, Unchecked, Unchecked, MoveControl, Cpu32},
    SIZED3("oves", 0x0E00, 0x0E40, 0x0E80, Unchecked, Unchecked, MoveAddressSpace),
    {"uls", 0xC1C0, DataAddressing68000, DataRegister, DataRegisterSource, Mc68000},
    {"ulu", 0xC0C0, DataAddressing68000, DataRegister, DataRegisterSource, Mc68000},
    {"ulu.w", 0xC0C0, DataAddressing, DataRegister, DataRegisterSource, Mc68000},
    {"ulu.l", 0x4C02, Unchecked, Unchecked, LongMultiply, Cpu32},
    {"uls.w", 0xC1C0, DataAddressing, DataRegister, DataRegisterSource, Mc68000},
    {"uls.l", 0x4C00, Unchecked, Unchecked, LongMultiply, Cpu32},
    {nullptr, 0, 0, 0, {}, {}},
};

const MnemonicEntry ListN[] = {
    {"op", 0x4E71, Unchecked, Unchecked, NoOperand, Mc68000},
    {"bcd", 0x4800, DataAlterable, Unchecked, OneOperand, Mc68000},
    SIZED3("eg", 0x4400, 0x4440, 0x4480, DataAlterable, Unchecked, OneOperand),
    SIZED3("egx", 0x4000, 0x4040, 0x4080, DataAlterable, Unchecked, OneOperand),
    SIZED3("ot", 0x4600, 0x4640, 0x4680, DataAlterable, Unchecked, OneOperand),
    {nullptr, 0, 0, 0, {}, {}},
};

// Without a suffix ori works on a special register, and with one it works on a data alterable
// operand; andi and eori are split in the same way. The suffix alone selects the row, before any
// operand is read.
const MnemonicEntry ListO[] = {
    SIZED3(
        "r", 0x8000, 0x8040, 0x8080, DataNoImmediate68000, DataAlterable, DataRegisterArithmetic),
    {"ri", 0x003C, Immediate, SpecialRegister, LogicToStatus, Mc68000},
    SIZED3("ri", 0x0000, 0x0040, 0x0080, Immediate, DataAlterable, ImmediateArithmetic),
    {nullptr, 0, 0, 0, {}, {}},
};

// pea has the same base opcode as swap, 0x4840. The two are told apart by the operand, a control
// mode here and a data register for swap, so neither mask may be widened to take in the other.
const MnemonicEntry ListP[] = {
    {"ea", 0x4840, Control68000, Unchecked, OneOperand, Mc68000},
    {nullptr, 0, 0, 0, {}, {}},
};

const MnemonicEntry ListR[] = {
    {"eset", 0x4E70, Unchecked, Unchecked, NoOperand, Mc68000},
    {"te", 0x4E73, Unchecked, Unchecked, NoOperand, Mc68000},
    {"tr", 0x4E77, Unchecked, Unchecked, NoOperand, Mc68000},
    {"ts", 0x4E75, Unchecked, Unchecked, NoOperand, Mc68000},
    {"td", 0x4E74, Immediate, Unchecked, ReturnAndDeallocate, Mc68000},
    SIZED3("ol", 0xE118, 0xE158, 0xE198, DataOrImmediate, DataRegister, RegisterShift),
    {"ol", 0xE7C0, MemoryAlterableNoIndirect, Unchecked, MemoryShift, Mc68000},
    SIZED3("or", 0xE018, 0xE058, 0xE098, DataOrImmediate, DataRegister, RegisterShift),
    {"or", 0xE6C0, MemoryAlterableNoIndirect, Unchecked, MemoryShift, Mc68000},
    SIZED3("oxl", 0xE110, 0xE150, 0xE190, DataOrImmediate, DataRegister, RegisterShift),
    {"oxl", 0xE5C0, MemoryAlterableNoIndirect, Unchecked, MemoryShift, Mc68000},
    SIZED3("oxr", 0xE010, 0xE050, 0xE090, DataOrImmediate, DataRegister, RegisterShift),
    {"oxr", 0xE4C0, MemoryAlterableNoIndirect, Unchecked, MemoryShift, Mc68000},
    {nullptr, 0, 0, 0, {}, {}},
};

// The set instructions use the condition bits over 0x50C0, which makes seq 0x57C0, with st and sf
// as the two conditions that CONDITION_ROWS leaves out. Their bits 7-6 are always 0xC0, so Size
// says nothing about the operand, which is a byte.
const MnemonicEntry ListS[] = {
    {"top", 0x4E72, Immediate, Unchecked, Stop, Mc68000},
    {"bcd", 0x8100, DataOrPreDecrement, DataOrPreDecrement, ExtendedArithmetic, Mc68000},
    {"ub.b", 0x9000, DataNoImmediate68000, DataAlterableNoIndirect, DataRegisterArithmetic,
        Mc68000},
    {"ub.w", 0x9040, AllModesNoImmediateNoIndirect, DataAlterableNoIndirect, DataRegisterArithmetic,
        Mc68000},
    {"ub.l", 0x9080, AllModesNoImmediateNoIndirect, DataAlterableNoIndirect, DataRegisterArithmetic,
        Mc68000},
    {"uba.w", 0x90C0, AllModes, AddressRegister, AddressArithmetic, Mc68000},
    {"uba.l", 0x91C0, AllModes, AddressRegister, AddressArithmetic, Mc68000},
    {"ubq.b", 0x5100, Immediate, DataAlterable, Quick, Mc68000},
    {"ubq.w", 0x5140, Immediate, Alterable, Quick, Mc68000},
    {"ubq.l", 0x5180, Immediate, Alterable, Quick, Mc68000},
    SIZED3("ubi", 0x0400, 0x0440, 0x0480, Immediate, DataAlterable, ImmediateArithmetic),
    SIZED3(
        "ubx", 0x9100, 0x9140, 0x9180, DataOrPreDecrement, DataOrPreDecrement, ExtendedArithmetic),
    CONDITION_ROWS("", "", 0x50C0, DataAlterable, Unchecked, OneOperand, Mc68000),
    {"t", 0x50C0, DataAlterable, Unchecked, OneOperand, Mc68000},
    {"f", 0x51C0, DataAlterable, Unchecked, OneOperand, Mc68000},
    {"wap", 0x4840, DataRegister, Unchecked, OneOperand, Mc68000},
    {nullptr, 0, 0, 0, {}, {}},
};

// The trap conditions need three bases because the low bits tell the form: 0x50FC without an
// operand, 0x50FA with a word and 0x50FB with a long. trapeq.w is thus 0x57FA. The tbl rows run
// from 0xF800 to 0xF80B, so their Size is 0 whatever the suffix.
const MnemonicEntry ListT[] = {
    {"rap", 0x4E40, Immediate, Unchecked, Trap, Mc68000},
    {"rapv", 0x4E76, Unchecked, Unchecked, NoOperand, Mc68000},
    {"as", 0x4AC0, DataAlterable, Unchecked, OneOperand, Mc68000},
    SIZED3("st", 0x4A00, 0x4A40, 0x4A80, AllModes, Unchecked, OneOperand),
    {"blu.b", 0xF800, Unchecked, Unchecked, TableLookup, Cpu32},
    {"blu.w", 0xF801, Unchecked, Unchecked, TableLookup, Cpu32},
    {"blu.l", 0xF802, Unchecked, Unchecked, TableLookup, Cpu32},
    {"blun.b", 0xF803, Unchecked, Unchecked, TableLookup, Cpu32},
    {"blun.w", 0xF804, Unchecked, Unchecked, TableLookup, Cpu32},
    {"blun.l", 0xF805, Unchecked, Unchecked, TableLookup, Cpu32},
    {"bls.b", 0xF806, Unchecked, Unchecked, TableLookup, Cpu32},
    {"bls.w", 0xF807, Unchecked, Unchecked, TableLookup, Cpu32},
    {"bls.l", 0xF808, Unchecked, Unchecked, TableLookup, Cpu32},
    {"blsn.b", 0xF809, Unchecked, Unchecked, TableLookup, Cpu32},
    {"blsn.w", 0xF80A, Unchecked, Unchecked, TableLookup, Cpu32},
    {"blsn.l", 0xF80B, Unchecked, Unchecked, TableLookup, Cpu32},
    TRAP_ROWS("", 0x50FC, Unchecked),
    TRAP_ROWS(".w", 0x50FA, Immediate),
    TRAP_ROWS(".l", 0x50FB, Immediate),
    {nullptr, 0, 0, 0, {}, {}},
};

const MnemonicEntry ListU[] = {
    {"nlk", 0x4E58, AddressRegister, Unchecked, OneOperand, Mc68000},
    {nullptr, 0, 0, 0, {}, {}},
};

// Letters without instructions point here and not to null, so the loops over MnemonicTable can
// read the first row of any list without testing the pointer.
const MnemonicEntry EmptyList[] = {
    {nullptr, 0, 0, 0, {}, {}},
};

#undef CONDITION_ROWS
#undef BRANCH_ROWS
#undef TRAP_ROWS
#undef SIZED3

}  // namespace

// Indexed by letter minus 'a', from a to y. There is no entry for z, so a letter must be
// range-checked before it is used as an index, and a new list has to replace the EmptyList at its
// own letter's position.
const MnemonicEntry* const MnemonicTable[MnemonicLetters] = {
    ListA,
    ListB,
    ListC,
    ListD,
    ListE,
    EmptyList,
    EmptyList,
    EmptyList,
    ListI,
    ListJ,
    EmptyList,
    ListL,
    ListM,
    ListN,
    ListO,
    ListP,
    EmptyList,
    ListR,
    ListS,
    ListT,
    ListU,
    EmptyList,
    EmptyList,
    EmptyList,
    EmptyList,
};

// Counts the real rows only: the terminators are left out and an EmptyList adds nothing. Rows made
// by the macros count one by one, so a SIZED3 use adds three.
int MnemonicRowCount()
{
    int rows = 0;
    for (const MnemonicEntry* list : MnemonicTable)
        for (const MnemonicEntry* row = list; row->Name; ++row)
            ++rows;
    return rows;
}

namespace {

// The row's name against the source from its second character on; the end
// of the source word, or null.
const char* MatchRow(const MnemonicEntry& row, const char* source)
{
    // No length check is needed on the source: its terminator equals no name character, nor any
    // name character less 0x20, so the loop stops there at the latest.
    const char* name = row.Name;
    // An upper-case letter is its lower-case name character less 0x20.
    while (*name && (*source == *name || *source == *name - 0x20)) {
        ++name;
        ++source;
    }
    // Name characters left over mean that the source differs or ended early, as "dd" does against
    // "dd.b".
    if (*name)
        return nullptr;
    // The source word must end where the name does, otherwise "sl" would match the start of
    // "sl.b". Control characters, the space, the terminator and bytes of 0x80 and above all count
    // as an end, the same set that IsScanBlank accepts.
    unsigned char after = static_cast<unsigned char>(*source);
    return (after > 0x20 && after < 0x80) ? nullptr : source;
}

// The first row of the letter's list, in table order, that matches the word
// at source (its second character on), and the end of the word: the exact
// walk, for the rare words the folded index below cannot decide.
const MnemonicEntry* WalkRows(int letter, const char* source, const char** end)
{
    // Order matters when a control character follows the name. For asl, byte 0x0E, b, the row
    // "sl.b" matches through 0x0E and the later row "sl" would match up to it; the first one is
    // taken.
    for (const MnemonicEntry* row = MnemonicTable[letter]; row->Name; ++row)
        if ((*end = MatchRow(*row, source)))
            return row;
    // The last failed comparison, if there was one, has left null in *end, so the caller must test
    // the returned row before using the end.
    return nullptr;
}

// The conditional traps with a size use this up completely: traphi.w has exactly eight characters.
// One longer name in the table would clear complete and send every lookup to the row walk.
constexpr int MaxFoldedName = 8;  // first letter included; a key holds that many

// The rows by their names' keys, the words' characters folded as the
// operation word folds them.
struct FoldedIndex {
    // A word end that also matches a name character (as 0x0E matches '.'):
    // a longer row can match through it, so the exact walk decides.
    bool endMatchesName[256] = {};
    // Must stay well above the number of rows. Both the building and the lookup probe until they
    // meet an empty slot or their key, and a full table would keep a search for an absent key
    // running forever.
    static constexpr size_t Slots = 2048;  // a power of two, sparse: most words probe once
    // A slot is empty when row is null; the key is not consulted for that.
    struct Slot {
        uint64_t key = 0;
        const MnemonicEntry* row = nullptr;
    };
    Slot slots[Slots];
    bool complete = true;  // every row's name fits a key
    // A source character matches a name character that equals it or lies 0x20
    // above it. Inside a word (0x21 to 0x7F) it matches none but its lower
    // case: eight bytes can be folded at once.
    bool lettersOnlyFold = std::endian::native == std::endian::little;
};

// The multiplication carries the low characters, the only ones a short name has, into the top
// bits. Shifting by 53 leaves 11 bits, 0 to 2047, which just covers Slots. If Slots grows, the
// shift has to shrink with it, or the new slots are never a starting point.
size_t SlotOf(uint64_t key)
{
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 53) & (FoldedIndex::Slots - 1);
}

FoldedIndex BuildFoldedIndex()
{
    FoldedIndex built;
    // Collects every character used in any name, so that the two tests below follow the table by
    // themselves when rows are added.
    bool inNames[256] = {};
    for (const MnemonicEntry* list : MnemonicTable)
        for (const MnemonicEntry* row = list; row->Name; ++row)
            for (const char* c = row->Name; *c; ++c)
                inNames[static_cast<unsigned char>(*c)] = true;
    // With the present names this marks two bytes: 0x0E because of '.' (0x2E) and 0x12 because of
    // the '2' (0x32) in names such as chk2. Bytes of 0x80 and above stay unmarked, since no name
    // character can match them.
    for (int c = 0; c <= 0x20; ++c)
        built.endMatchesName[c] = inNames[c + 0x20];
    for (int c = 0x21; c < 0x80; ++c) {
        const int lower = c >= 'A' && c <= 'Z' ? c + 0x20 : c;
        // The first half finds an upper-case letter in a name, which a folded word could never
        // equal. The second finds a name character that something other than its capital would
        // match: a '{' would also be matched by '['. For 'A' the sum is 'a', equal to lower, and
        // passes.
        if ((inNames[c] && c != lower) || (inNames[c + 0x20] && c + 0x20 != lower))
            built.lettersOnlyFold = false;
    }
    for (int letter = 0; letter < MnemonicLetters; ++letter) {
        for (const MnemonicEntry* row = MnemonicTable[letter]; row->Name; ++row) {
            // The first letter goes in the low byte and each name character one byte higher, as in
            // OperationWord. For asl.b the bytes from the lowest up are a, s, l, '.', b, which
            // gives 0x622E6C7361.
            uint64_t key = static_cast<uint64_t>('a' + letter);
            int length = 1;
            // The length goes on counting past the eighth character while the key stops growing,
            // because a shift by 64 or more bits is undefined.
            for (const char* c = row->Name; *c; ++c, ++length)
                if (length < MaxFoldedName)
                    key |= static_cast<uint64_t>(static_cast<unsigned char>(*c)) << (8 * length);
            // The row is left out and not stored under a cut key, which a different word could
            // equal.
            if (length > MaxFoldedName) {
                built.complete = false;
                continue;
            }
            size_t i = SlotOf(key);
            // Linear probing, wrapping at the end of the table. It stops at an empty slot or at
            // the same key, so a repeated name finds the slot of its earlier row and leaves it
            // alone, just as the walk would prefer that row.
            while (built.slots[i].row && built.slots[i].key != key)
                i = (i + 1) & (FoldedIndex::Slots - 1);
            if (!built.slots[i].row)  // the first row of a name wins
                built.slots[i] = {key, row};
        }
    }
    return built;
}

// Built before main from the constant rows, so a lookup has no first use to test.
const FoldedIndex FoldedWords = BuildFoldedIndex();

const MnemonicEntry* RowOfKey(const FoldedIndex& index, uint64_t key)
{
    // Takes the same path as the insertion. Rows are never removed, so an empty slot proves that
    // the key is absent.
    for (size_t i = SlotOf(key); index.slots[i].row; i = (i + 1) & (FoldedIndex::Slots - 1))
        if (index.slots[i].key == key)
            return index.slots[i].row;
    return nullptr;
}

// Both lookup paths fill the descriptor here, and only after a match, so a failed lookup leaves it
// unchanged.
void FillDescriptor(InstructionDescriptor& descriptor, const MnemonicEntry& row)
{
    descriptor.Opcode = static_cast<uint16_t>(row.Opcode);
    // Bits 7-6 of the opcode, whatever they mean for the instruction: addi.w (0x0640) gives 0x40,
    // but adda.w (0xD0C0) gives 0xC0. A coder may read them as an operand size only where its rows
    // encode one there.
    descriptor.Size = row.Opcode & 0xC0;
    descriptor.SourceMask = row.SourceMask;
    descriptor.DestinationMask = row.DestinationMask;
    descriptor.Coder = static_cast<uint16_t>(row.Coder);
    descriptor.ProcessorClass = static_cast<uint32_t>(row.ProcessorClass);
}

// Every word, a character at a time.
[[gnu::noinline]] int LookupByCharacters(AssemblerRunState& st, InstructionDescriptor& descriptor)
{
    // At the end of the line the cursor stays where it is, since nothing may step over the
    // terminator.
    char first = *st.ScanCursor;
    if (first == '\0')
        return 0;
    // Moved before the letter is checked, so each later failure leaves the cursor one character
    // into the word.
    ++st.ScanCursor;
    int letter;
    // The range ends at y because the table does; z would index past its last list.
    if (first >= 'a' && first <= 'y')
        letter = first - 'a';
    else if (first >= 'A' && first <= 'Y')
        letter = first - 'A';
    else
        return 0;

    const char* end = nullptr;
    const MnemonicEntry* row = WalkRows(letter, st.ScanCursor, &end);
    if (!row)
        return 0;
    // The cursor moves from the second character to the end that MatchRow found, which can lie
    // beyond the first blank when a control character matched a name character.
    FillDescriptor(descriptor, *row);
    st.ScanCursor = end;
    return 1;
}

}  // namespace

// For callers that have not read the operation word yet; the result and the cursor movement are
// those of the overload below.
int LookupMnemonic(AssemblerRunState& st, InstructionDescriptor& descriptor)
{
    return LookupMnemonic(st, descriptor, ReadOperationWord(st, st.ScanCursor));
}

// The word must have been read at the present ScanCursor, because its length is applied to the
// text there. Returns 1 with the descriptor filled and the cursor behind the mnemonic, or 0.
int LookupMnemonic(
    AssemblerRunState& st, InstructionDescriptor& descriptor, const OperationWord& word)
{
    // The common word is decided by its key alone: a row's key starts with its
    // list's letter, so a first character that is no letter a to y finds none.
    const FoldedIndex& index = FoldedWords;
    const char* text = st.ScanCursor;
    // Length 0 covers an empty word, one of more than eight characters and one that could not be
    // read at once. The last test looks at the byte that ended the word: after asl a 0x0E might
    // still continue into "sl.b", which the key for asl alone cannot show.
    if (word.length == 0 || !index.complete || !index.lettersOnlyFold ||
        index.endMatchesName[static_cast<unsigned char>(text[word.length])])
        return LookupByCharacters(st, descriptor);
    // Set before the search so that a failure leaves the cursor behind the first character,
    // exactly as LookupByCharacters does.
    st.ScanCursor = text + 1;
    const MnemonicEntry* row = RowOfKey(index, word.key);
    if (!row)
        return 0;
    FillDescriptor(descriptor, *row);
    // Equal keys mean equal lengths, because no name contains a zero byte, so the word's length is
    // also the length of the matched mnemonic.
    st.ScanCursor = text + word.length;
    return 1;
}

}  // namespace assembler
