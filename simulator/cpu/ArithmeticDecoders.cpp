// Lines 8, 9, B, C, D and E: two-operand arithmetic and logic with a
// register, the extended forms, decimal arithmetic, the word multiplies and
// divides, EXG, and the shifts and rotates.

#include "simulator/cpu/ConditionCodes.h"
#include "simulator/cpu/DataMovementExecutors.h"
#include "simulator/cpu/DisassemblyText.h"
#include "simulator/cpu/IntegerArithmeticExecutors.h"
#include "simulator/cpu/LogicBitDecimalExecutors.h"
#include "simulator/cpu/OpcodeDecoders.h"
#include "simulator/cpu/ShiftRotateExecutors.h"

namespace {

// Kinds of ExecuteExtendedArithmetic.
constexpr int KindSubx = 3;
constexpr int KindAddx = 4;
// CMPM is not an extended form but shares that executor, so its number must differ from the two
// above.
constexpr int KindCmpm = 5;

// Mnemonic TAB ea(2) "," Dx: the word multiplies and divides.
void DecodeMulDiv(StepContext& step, int execute, const char* mnemonic)
{
    AppendText(step, mnemonic);
    AppendTextChar(step, '\t');
    // The size is a fixed word: bits 7-6 are 11 in these opcodes, for which SizeFromOpcode gives
    // -1.
    AppendOperand(step, 2);
    AppendTextChar(step, ',');
    AppendDataRegisterName(step, FieldX(step.opcode));
    RunExecutor(step, execute, ExecuteMulDiv);
}

// Bit 8 clear: ea "," Dx; set: Dx "," ea.
void DecodeRegisterAndOperand(StepContext& step, int execute, const char* mnemonic, int kind)
{
    const uint16_t opcode = step.opcode;
    // Callers have already taken out the opcodes with bits 7-6 = 11, so the size is 1, 2 or 4
    // here.
    const int size = SizeFromOpcode(opcode);
    AppendText(step, mnemonic);
    AppendSizeSuffix(step, size);
    AppendTextChar(step, '\t');
    // 0xD253 is ADD.W with the operand first and D1 as destination; 0xD353 differs only in bit 8
    // and names D1 first, as the source.
    if (opcode & 0x0100) {
        AppendDataRegisterName(step, FieldX(opcode));
        AppendTextChar(step, ',');
        AppendOperand(step, size);
    } else {
        AppendOperand(step, size);
        AppendTextChar(step, ',');
        AppendDataRegisterName(step, FieldX(opcode));
    }
    // As in the other decoders, the executor is called last, when the instruction's text is
    // complete.
    RunExecutor(step, execute, ExecuteRegisterArithmetic, kind);
}

// SUBA, CMPA, ADDA: ".W" or ".L" by bit 8, ea "," Ax.
void DecodeAddressForm(StepContext& step, int execute, const char* mnemonic, int kind)
{
    const uint16_t opcode = step.opcode;
    // Bits 7-6 are 11 and mark the form itself, so bit 8 carries the size: 0xD2C0 is ADDA.W D0,A1
    // and 0xD3C0 is ADDA.L D0,A1.
    const int size = (opcode & 0x0100) ? 4 : 2;
    AppendText(step, mnemonic);
    AppendSizeSuffix(step, size);
    AppendTextChar(step, '\t');
    AppendOperand(step, size);
    AppendTextChar(step, ',');
    AppendAddressRegisterName(step, FieldX(opcode));
    RunExecutor(step, execute, ExecuteRegisterArithmetic, kind);
}

// Dy "," Dx or -(Ay) "," -(Ax): SBCD, ABCD, SUBX, ADDX.
void AppendExtendedOperands(StepContext& step)
{
    const uint16_t opcode = step.opcode;
    // Bit 3 picks memory over registers. The Y register is the source and comes first: 0xC30A is
    // ABCD -(A2),-(A1).
    if (opcode & 0x08) {
        AppendText(step, "-(");
        AppendAddressRegisterName(step, FieldY(opcode));
        AppendText(step, "),-(");
        AppendAddressRegisterName(step, FieldX(opcode));
        AppendTextChar(step, ')');
    } else {
        AppendDataRegisterName(step, FieldY(opcode));
        AppendTextChar(step, ',');
        AppendDataRegisterName(step, FieldX(opcode));
    }
}

void DecodeDecimal(StepContext& step, int execute, const char* mnemonic)
{
    // No size suffix, since the decimal instructions work on bytes only.
    AppendText(step, mnemonic);
    AppendTextChar(step, '\t');
    AppendExtendedOperands(step);
    RunExecutor(step, execute, ExecuteDecimal);
}

void DecodeExtended(StepContext& step, int execute, const char* mnemonic, int kind)
{
    AppendText(step, mnemonic);
    // The size field cannot be 11, because DecodeAddOrSub tests IsAddressForm first.
    AppendSizeSuffix(step, SizeFromOpcode(step.opcode));
    AppendTextChar(step, '\t');
    AppendExtendedOperands(step);
    RunExecutor(step, execute, ExecuteExtendedArithmetic, kind);
}

bool IsAddressForm(uint16_t opcode) { return (opcode & 0x00C0) == 0x00C0; }
// Bit 8 set with mode 0 or 1. A register is no valid memory destination for "Dx to ea", so these
// codes are free for the extended forms.
bool IsExtendedForm(uint16_t opcode) { return (opcode & 0x0100) && (opcode & 0x0030) == 0; }

// SUB/SUBA/SUBX and ADD/ADDA/ADDX share their layout.
void DecodeAddOrSub(StepContext& step, int execute, bool add)
{
    const uint16_t opcode = step.opcode;
    // Must come before IsExtendedForm: 0xD3C0, ADDA.L D0,A1, has bit 8 set and bits 5-4 clear and
    // would pass as ADDX.
    if (IsAddressForm(opcode))
        DecodeAddressForm(step, execute, add ? "ADDA" : "SUBA", add ? KindAdda : KindSub);
    else if (IsExtendedForm(opcode))
        DecodeExtended(step, execute, add ? "ADDX" : "SUBX", add ? KindAddx : KindSubx);
    else
        DecodeRegisterAndOperand(step, execute, add ? "ADD" : "SUB", add ? KindAdd : KindSub);
}

void DecodeExg(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    int kind = ExchangeDataRegisters;
    AppendText(step, "EXG\t");
    // Bit 7 is tested before bit 3 because the mixed form sets both: 0xC342 is EXG D1,D2, 0xC34A
    // is EXG A1,A2 and 0xC38A is EXG D1,A2.
    if (opcode & 0x80) {
        kind = ExchangeDataAndAddress;
        AppendDataRegisterName(step, FieldX(opcode));
    } else if (opcode & 0x08) {
        kind = ExchangeAddressRegisters;
        AppendAddressRegisterName(step, FieldX(opcode));
    } else {
        AppendDataRegisterName(step, FieldX(opcode));
    }
    AppendTextChar(step, ',');
    // The Y register is a data register only when both are; in the mixed form it is the address
    // register.
    if (kind == ExchangeDataRegisters)
        AppendDataRegisterName(step, FieldY(opcode));
    else
        AppendAddressRegisterName(step, FieldY(opcode));
    RunExecutor(step, execute, ExecuteExg, kind);
}

// Shift and rotate mnemonics by type (AS, LS, ROX, RO) and direction.
constexpr const char* ShiftMnemonics[4][2] = {
    {"ASR", "ASL"},
    {"LSR", "LSL"},
    {"ROXR", "ROXL"},
    {"ROR", "ROL"},
};

}  // namespace

void DecodeLine8(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    // The divides own the size code 11, with bit 8 telling signed from unsigned, and go first so
    // that OR never sees that code. SBCD needs bit 8 set and bits 7-4 clear: 0x8302 is SBCD D2,D1.
    if ((opcode & 0x01C0) == 0x01C0)
        DecodeMulDiv(step, execute, "DIVS");
    else if ((opcode & 0x01C0) == 0x00C0)
        DecodeMulDiv(step, execute, "DIVU");
    else if ((opcode & 0x01F0) == 0x0100)
        DecodeDecimal(step, execute, "SBCD");
    else
        DecodeRegisterAndOperand(step, execute, "OR", KindOr);
}

void DecodeLine9(StepContext& step, int execute) { DecodeAddOrSub(step, execute, false); }

void DecodeLineB(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    // Takes out size code 11 before SizeFromOpcode is used in the other branches.
    if (IsAddressForm(opcode)) {
        DecodeAddressForm(step, execute, "CMPA", KindCmpa);
    } else if ((opcode & 0x0100) && FieldMode(opcode) == 1) {
        // With bit 8 set, mode 1 turns EOR into CMPM: 0xB308 is CMPM.B (A0)+,(A1)+, while 0xB300
        // is EOR.B D1,D0.
        AppendText(step, "CMPM");
        AppendSizeSuffix(step, SizeFromOpcode(opcode));
        AppendText(step, "\t(");
        AppendAddressRegisterName(step, FieldY(opcode));
        AppendText(step, ")+,(");
        AppendAddressRegisterName(step, FieldX(opcode));
        AppendText(step, ")+");
        RunExecutor(step, execute, ExecuteExtendedArithmetic, KindCmpm);
    } else if (!(opcode & 0x0100)) {
        const int size = SizeFromOpcode(opcode);
        AppendText(step, "CMP");
        AppendSizeSuffix(step, size);
        AppendTextChar(step, '\t');
        AppendOperand(step, size);
        AppendTextChar(step, ',');
        AppendDataRegisterName(step, FieldX(opcode));
        RunExecutor(step, execute, ExecuteRegisterArithmetic, KindCmp);
    } else {
        // Bit 8 is set here, so the helper writes the data register first, as the source.
        DecodeRegisterAndOperand(step, execute, "EOR", KindEor);
    }
}

void DecodeLineC(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    // The order matters: 0xC302, ABCD D2,D1, would also pass IsExtendedForm and be taken for EXG,
    // so the decimal test precedes it. What is left is AND.
    if ((opcode & 0x01C0) == 0x01C0)
        DecodeMulDiv(step, execute, "MULS");
    else if ((opcode & 0x01C0) == 0x00C0)
        DecodeMulDiv(step, execute, "MULU");
    else if ((opcode & 0x01F0) == 0x0100)
        DecodeDecimal(step, execute, "ABCD");
    else if (IsExtendedForm(opcode))
        DecodeExg(step, execute);
    else
        DecodeRegisterAndOperand(step, execute, "AND", KindAnd);
}

void DecodeLineD(StepContext& step, int execute) { DecodeAddOrSub(step, execute, true); }

void DecodeLineE(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    const uint32_t left = (opcode >> 8) & 1;
    if (IsAddressForm(opcode)) {
        // A memory shift keeps its type in bits 10-9 and has no size suffix: 0xE3D0 is LSL on
        // (A0).
        AppendText(step, ShiftMnemonics[(opcode >> 9) & 3][left]);
        AppendTextChar(step, '\t');
        AppendOperand(step, 1);
    } else {
        // A register shift keeps its type in bits 4-3, as bits 11-9 hold the count or the count
        // register.
        AppendText(step, ShiftMnemonics[(opcode >> 3) & 3][left]);
        AppendSizeSuffix(step, SizeFromOpcode(opcode));
        AppendTextChar(step, '\t');
        // Bit 5 set means the count is in a data register.
        if (opcode & 0x20) {
            AppendDataRegisterName(step, FieldX(opcode));
        } else {
            AppendTextChar(step, '#');
            // Three bits cannot hold 8, so 0 stands for it: 0xE308 is LSL.B #1,D0 and 0xE108 is
            // LSL.B #8,D0.
            AppendHexDigit(step, FieldX(opcode) == 0 ? 8 : FieldX(opcode));
        }
        AppendTextChar(step, ',');
        AppendDataRegisterName(step, FieldY(opcode));
    }
    RunExecutor(step, execute, ExecuteShift);
}
