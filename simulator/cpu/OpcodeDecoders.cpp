// Decoders of lines 0 (immediate and bit operations), 1-3 (MOVE), 5 (ADDQ,
// SUBQ, Scc, DBcc), 6 (branches), 7 (MOVEQ), A and F (the line traps).

#include "simulator/cpu/OpcodeDecoders.h"

#include "simulator/cpu/ConditionCodes.h"
#include "simulator/cpu/DataMovementExecutors.h"
#include "simulator/cpu/DisassemblyText.h"
#include "simulator/cpu/EffectiveAddress.h"
#include "simulator/cpu/InstructionStep.h"
#include "simulator/cpu/IntegerArithmeticExecutors.h"
#include "simulator/cpu/LogicBitDecimalExecutors.h"
#include "simulator/cpu/ProgramControlExecutors.h"
#include "simulator/cpu/ShiftRotateExecutors.h"

namespace {

// ORI, ANDI, SUBI, ADDI, CMPI, EORI; only ORI, ANDI and EORI have the words of
// the CCR ($xx3C) and SR ($xx7C) forms.
void DecodeImmediate(StepContext& step, int execute, const char* mnemonic, int kind)
{
    // For ORI, ANDI and EORI the low byte is tested before the size. $3C and $7C are also the byte
    // and word sizes with an immediate operand field, so the general path would take them for an
    // ordinary destination.
    const uint16_t opcode = step.opcode;
    const bool hasStatusForms = kind == KindOri || kind == KindAndi || kind == KindEori;
    const int size = SizeFromOpcode(opcode);
    if (hasStatusForms && (opcode & 0xFF) == 0x3C) {
        step.secondWord = uint16_t(ReadWord(step));
        AppendText(step, mnemonic);
        AppendText(step, "\t#$");
        AppendHexByte(step, step.secondWord);
        AppendText(step, ",CCR");
    } else if (hasStatusForms && (opcode & 0xFF) == 0x7C) {
        step.secondWord = uint16_t(ReadWord(step));
        AppendText(step, mnemonic);
        AppendText(step, "\t#$");
        AppendHexWord(step, step.secondWord);
        AppendText(step, ",SR");
    } else {
        // Size field 11 has no immediate form. The early return matters: without it the opcode
        // would be marked invalid and still run.
        if (size < 0) {
            RejectOpcode(step);
            return;
        }
        AppendText(step, mnemonic);
        AppendSizeSuffix(step, size);
        AppendText(step, "\t#$");
        // The immediate must be read before the operand text is made, because its words come first
        // in the instruction and both readers share decodeCursor. A byte immediate still takes a
        // whole word, of which the low byte is shown.
        if (size == 4)
            AppendHexLong(step, ReadDecodeLong(step, step.decodeCursor));
        else if (size == 2)
            AppendHexWord(step, ReadWord(step));
        else
            AppendHexByte(step, ReadWord(step));
        AppendTextChar(step, ',');
        AppendOperand(step, size);
    }
    // The CCR and SR forms get here too, with the same kind as the plain forms, so the executor
    // has to tell them apart from the opcode.
    RunExecutor(step, execute, ExecuteImmediate, kind);
}

// With dynamic set the bit number is in the data register of bits 11-9, otherwise in the next
// word. Bits 7-6 choose the operation: $08C0 has 3 there, which gives BSET here and kind 4 below.
void DecodeBitOperation(StepContext& step, int execute, bool dynamic)
{
    static const char* const Mnemonics[4] = {"BTST", "BCHG", "BCLR", "BSET"};
    const uint16_t opcode = step.opcode;
    const uint32_t mode = FieldMode(opcode);
    AppendText(step, Mnemonics[(opcode >> 6) & 3]);
    AppendText(step, mode == ModeDataRegister ? ".L\t" : ".B\t");
    if (dynamic) {
        AppendDataRegisterName(step, FieldX(opcode));
    } else {
        const uint32_t word = ReadWord(step);
        AppendTextChar(step, '#');
        // A data register has 32 bits to choose from and a memory operand 8, so the number wraps
        // differently: 13 stays 13 for a register and becomes 5 for memory.
        AppendSmallNumber(step, word & (mode == ModeDataRegister ? 31 : 7));
    }
    AppendTextChar(step, ',');
    AppendOperand(step, 0);
    RunExecutor(step, execute, ExecuteBitOperation, ((opcode >> 6) & 3) + 1);
}

void DecodeMovep(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    AppendText(step, (opcode & 0x40) ? "MOVEP.L\t" : "MOVEP.W\t");
    // The displacement is read ahead of the operand text because it is needed in either operand
    // order.
    const uint32_t displacement = ReadWord(step);
    // Bit 7 set means register to memory, so the data register is written first; clear, it is
    // written last.
    if (opcode & 0x80) {
        AppendDataRegisterName(step, FieldX(opcode));
        AppendTextChar(step, ',');
    }
    AppendText(step, "($");
    AppendHexWord(step, displacement);
    AppendTextChar(step, ',');
    AppendAddressRegisterName(step, FieldY(opcode));
    AppendTextChar(step, ')');
    if (!(opcode & 0x80)) {
        AppendTextChar(step, ',');
        AppendDataRegisterName(step, FieldX(opcode));
    }
    RunExecutor(step, execute, ExecuteMovep);
}

// "$" and the absolute target of a branch or DBcc.
void AppendTarget(StepContext& step, uint32_t target)
{
    AppendTextChar(step, '$');
    AppendHexLong(step, target);
}

}  // namespace

// The tests depend on their order. Static bit operations (group $0800) go before the bit 8 tests,
// and MOVEP before the dynamic bit operations, as it is the mode 1 case of the same pattern: $0108
// is MOVEP, $0100 is BTST D0,D0. An ORI pattern with size 11 fails the first test and ends at the
// CMP2, CHK2 rejection. Only group $0A00 is left for the last branch.
void DecodeLine0(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    const uint32_t group = opcode & 0x0F00;
    if (group == 0x0000 && SizeFromOpcode(opcode) > 0)
        DecodeImmediate(step, execute, "ORI", KindOri);
    else if (group == 0x0800)
        DecodeBitOperation(step, execute, false);
    else if ((opcode & 0x0100) && FieldMode(opcode) == 1)
        DecodeMovep(step, execute);
    else if (opcode & 0x0100)
        DecodeBitOperation(step, execute, true);
    else if ((opcode & 0x09C0) == 0x00C0)
        RejectOpcode(step);  // CMP2, CHK2
    else if (group == 0x0200)
        DecodeImmediate(step, execute, "ANDI", KindAndi);
    else if (group == 0x0400)
        DecodeImmediate(step, execute, "SUBI", KindSubi);
    else if (group == 0x0600)
        DecodeImmediate(step, execute, "ADDI", KindAddi);
    else if (group == 0x0E00)
        RejectOpcode(step);  // MOVES
    else if (group == 0x0C00)
        DecodeImmediate(step, execute, "CMPI", KindCmpi);
    else
        DecodeImmediate(step, execute, "EORI", KindEori);
}

void DecodeLines1To3(StepContext& step, int execute)
{
    static constexpr int SizeOfLine[4] = {0, 1, 4, 2};
    const uint16_t opcode = step.opcode;
    const int size = SizeOfLine[opcode >> 12];
    // The destination has its mode in bits 8-6 and its register in bits 11-9, the reverse of the
    // source's order. $2200 is therefore MOVE.L D0,D1.
    const uint32_t destinationMode = (opcode >> 6) & 7;
    AppendText(step, destinationMode == 1 ? "MOVEA" : "MOVE");
    AppendSizeSuffix(step, size);
    AppendTextChar(step, '\t');
    // The source goes first for the text and also for the cursor: its extension words come before
    // those of the destination.
    AppendOperand(step, size);
    AppendTextChar(step, ',');
    FormatEffectiveAddress(step, destinationMode, FieldX(opcode), size);
    RunExecutor(step, execute, ExecuteMove, size);
}

void DecodeLine5(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    const uint32_t condition = (opcode >> 8) & 15;
    const uint32_t lowByte = opcode & 0xFF;
    // DBcc is the mode 1 case of the size 11 pattern that Scc uses, so it has to be picked out
    // before the Scc branch.
    if ((opcode & 0x00F8) == 0x00C8) {
        AppendText(step, "DB");
        AppendText(step, ConditionNames[condition]);
        AppendTextChar(step, '\t');
        AppendDataRegisterName(step, FieldY(opcode));
        AppendTextChar(step, ',');
        // The target counts from the displacement word itself, so the cursor is saved before
        // ReadWord moves it on.
        const uint32_t base = step.decodeCursor;
        AppendTarget(step, base + ReadWord(step));
        RunExecutor(step, execute, ExecuteDbcc);
    } else if (lowByte >= 0xFA && lowByte <= 0xFD) {
        RejectOpcode(step);  // TRAPcc
    } else if (SizeFromOpcode(opcode) < 0) {
        AppendTextChar(step, 'S');
        AppendText(step, ConditionNames[condition]);
        AppendTextChar(step, '\t');
        AppendOperand(step, 1);
        RunExecutor(step, execute, ExecuteScc);
    } else {
        AppendText(step, (opcode & 0x0100) ? "SUBQ" : "ADDQ");
        AppendSizeSuffix(step, SizeFromOpcode(opcode));
        AppendText(step, "\t#");
        // The three-bit field holds 1 to 7 as they are, and 0 stands for 8.
        AppendHexByte(step, FieldX(opcode) == 0 ? 8 : FieldX(opcode));
        AppendTextChar(step, ',');
        AppendOperand(step, 0);
        RunExecutor(step, execute, ExecuteQuick);
    }
}

void DecodeLine6(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    const uint32_t base = step.decodeCursor;  // the instruction's address + 2
    AppendTextChar(step, 'B');
    AppendText(step, BranchConditionName((opcode >> 8) & 15));
    uint32_t displacement = 0;
    // A zero low byte means the displacement is in the next word. Any other value is a signed
    // byte: $FE is -2, so the target is base - 2, the branch itself.
    if ((opcode & 0xFF) == 0) {
        displacement = ReadWord(step);
        AppendTextChar(step, '\t');
    } else {
        displacement = uint32_t(int32_t(int8_t(opcode & 0xFF)));
        AppendText(step, ".S\t");
    }
    AppendTarget(step, base + displacement);
    RunExecutor(step, execute, ExecuteBranch);
}

void DecodeLine7(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    AppendText(step, "MOVEQ\t#");
    // The byte is sign-extended to 32 bits, so $FF is passed on as -1 and not as 255.
    AppendSmallNumber(step, uint32_t(int32_t(int8_t(opcode & 0xFF))));
    AppendTextChar(step, ',');
    AppendDataRegisterName(step, FieldX(opcode));
    RunExecutor(step, execute, ExecuteMoveq);
}

// Unlike other rejected opcodes this one still reaches an executor: the step is marked invalid for
// the text, yet running it must raise the line A exception.
void DecodeLineA(StepContext& step, int execute)
{
    RejectOpcode(step);
    RunExecutor(step, execute, ExecuteLineA);
}

// Works as line A does: invalid as an instruction, but the executor still runs to raise its own
// exception.
void DecodeLineF(StepContext& step, int execute)
{
    RejectOpcode(step);
    RunExecutor(step, execute, ExecuteLineF);
}
