// Line 4: the miscellaneous instructions, in the order their tests are made.

#include "simulator/cpu/OpcodeDecoders.h"

#include "simulator/cpu/ConditionCodes.h"
#include "simulator/cpu/DataMovementExecutors.h"
#include "simulator/cpu/DisassemblyText.h"
#include "simulator/cpu/Exceptions.h"
#include "simulator/cpu/InstructionStep.h"
#include "simulator/cpu/IntegerArithmeticExecutors.h"
#include "simulator/cpu/LogicBitDecimalExecutors.h"
#include "simulator/cpu/ProgramControlExecutors.h"
#include "simulator/cpu/ShiftRotateExecutors.h"

namespace {

// The single-word control instructions $4E70-$4E77 and ILLEGAL.
struct ControlRow {
    uint16_t word;
    const char* mnemonic;
    ExecutorFunction executor;  // null: NOP
    bool immediateWord;  // STOP and RTD: "#" and a small number
};

// Matched on the whole word before any masked test. ILLEGAL depends on that, since $4AFC also fits
// the TAS pattern.
constexpr ControlRow ControlRows[] = {
    {0x4AFC, "ILLEGAL", ExecuteIllegal, false},
    {0x4E70, "RESET", ExecuteReset, false},
    {0x4E71, "NOP", nullptr, false},
    {0x4E72, "STOP", ExecuteStop, true},
    {0x4E73, "RTE", ExecuteRte, false},
    {0x4E74, "RTD", ExecuteRtd, true},
    {0x4E75, "RTS", ExecuteRts, false},
    {0x4E76, "TRAPV", ExecuteTrapv, false},
    {0x4E77, "RTR", ExecuteRtr, false},
};

void DecodeControl(StepContext& step, int execute, const ControlRow& row)
{
    AppendText(step, row.mnemonic);
    if (row.immediateWord) {
        AppendText(step, "\t#");
        // This read moves the decode cursor and so counts the word in the decoded length.
        AppendSmallNumber(step, ReadWord(step) & 0xFFFF);  // the word itself, not sign-extended
    }
    // With no executor given, NOP's slot in the dispatch table stays empty and is filled with
    // ExecuteNothing.
    if (row.executor)
        RunExecutor(step, execute, row.executor);
}

void DecodeTrap(StepContext& step, int execute)
{
    const uint32_t vector = step.opcode & 15;
    // Vector 14 is decoded with a function word after the opcode, so $4E4E measures 4 bytes where
    // the other traps measure 2. The mask undoes the sign extension of the read before the word is
    // compared.
    if (vector == 14) {
        const uint32_t function = ReadWord(step) & 0xFFFF;
        AppendText(step,
            function == OUTCHAR      ? "Lumko (OUTCHAR)"
                : function == INCHAR ? "Lumko (INCHAR)"
                                     : "Lumko (UNKNOWN)");
    } else {
        AppendText(step, "TRAP\t#");
        AppendSmallNumber(step, vector);
    }
    RunExecutor(step, execute, ExecuteTrapInstruction);
}

void DecodeMovem(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    // The register mask directly follows the opcode, ahead of the operand's own extension words,
    // so it is read first even when the operand is printed before the list.
    const uint16_t mask = uint16_t(ReadWord(step));
    AppendText(step, (opcode & 0x40) ? "MOVEM.L\t" : "MOVEM.W\t");
    // For -(An) the mask runs backwards: bit 0 is A7 and bit 15 is D0, while in the other modes
    // bit 0 is D0.
    const bool reversed = FieldMode(opcode) == 4;
    const bool toRegisters = opcode & 0x0400;
    if (toRegisters) {
        AppendOperand(step, -1);
        AppendTextChar(step, ',');
    }
    if (reversed)
        FormatReversedRegisterList(step, mask);
    else
        FormatRegisterList(step, mask);
    if (!toRegisters) {
        AppendTextChar(step, ',');
        AppendOperand(step, -1);
    }
    RunExecutor(step, execute, ExecuteMovem);
}

// Mnemonic, a tab and a register name: UNLK, SWAP, EXT.
void DecodeRegisterForm(StepContext& step, int execute, const char* mnemonic, bool address,
    ExecutorFunction executor, int kind)
{
    AppendText(step, mnemonic);
    AppendTextChar(step, '\t');
    if (address)
        AppendAddressRegisterName(step, FieldY(step.opcode));
    else
        AppendDataRegisterName(step, FieldY(step.opcode));
    RunExecutor(step, execute, executor, kind);
}

// Mnemonic, the size, a tab and the operand: NEGX, CLR, NOT, NEG, TST.
void DecodeSizedOperand(
    StepContext& step, int execute, const char* mnemonic, ExecutorFunction executor)
{
    // Size bits of %11 do not reach this point: DecodeLine4 takes $40C0, $42C0, $44C0, $46C0 and
    // $4AC0 before the sized groups around them.
    const int size = SizeFromOpcode(step.opcode);
    AppendText(step, mnemonic);
    AppendSizeSuffix(step, size);
    AppendTextChar(step, '\t');
    AppendOperand(step, size);
    RunExecutor(step, execute, executor);
}

// Mnemonic, a tab and the unsized operand: NBCD, PEA, TAS, JSR, JMP.
void DecodeUnsizedOperand(
    StepContext& step, int execute, const char* mnemonic, ExecutorFunction executor)
{
    AppendText(step, mnemonic);
    AppendTextChar(step, '\t');
    AppendOperand(step, 0);
    RunExecutor(step, execute, executor);
}

// MOVE to and from SR and CCR: kind 1 SR, 2 CCR.
void DecodeStatusMove(StepContext& step, int execute, bool fromStatus, const char* status, int kind)
{
    AppendText(step, "MOVE\t");
    if (fromStatus) {
        AppendText(step, status);
        AppendTextChar(step, ',');
        AppendOperand(step, 0);
    } else {
        AppendOperand(step, 0);
        AppendTextChar(step, ',');
        AppendText(step, status);
    }
    // The direction shapes the text alone. The executor is given just the register's kind, so it
    // has to find the direction in the opcode.
    RunExecutor(step, execute, ExecuteMoveStatus, kind);
}

}  // namespace

// Tests run from narrow patterns to wide ones, and many rows rely on an earlier row having taken
// the words they share, so reordering them changes the decoding. The choice of executor must rest
// on the opcode alone: the dispatch table calls this once for each word with extension reads
// giving 0, and keeps the executor it records.
void DecodeLine4(StepContext& step, int execute)
{
    const uint16_t opcode = step.opcode;
    // Tested first because $4AFA would otherwise pass for TAS.
    if (opcode == 0x4AFA) {
        RejectOpcode(step);  // BGND
        return;
    }
    for (const ControlRow& row : ControlRows) {
        if (opcode == row.word) {
            DecodeControl(step, execute, row);
            return;
        }
    }
    // Three views of the word: for $4A41 low12 is $A41, group is $A00 (the operation) and upper is
    // $A40 (the operation with its size bits).
    const uint32_t low12 = opcode & 0x0FFF;
    const uint32_t group = opcode & 0x0F00;
    const uint32_t upper = opcode & 0x0FC0;
    if ((low12 & 0x0FF8) == 0x0E58) {
        DecodeRegisterForm(step, execute, "UNLK", true, ExecuteUnlk, 0);
    } else if ((low12 & 0x0FFE) == 0x0E7A || (low12 & 0x0FF8) == 0x0808) {
        // LINK.L, $4808 to $480F, would otherwise be taken by the NBCD row.
        RejectOpcode(step);  // MOVEC, LINK.L
    } else if ((low12 & 0x0FF8) == 0x0E50) {
        AppendText(step, "LINK.W\t");
        AppendAddressRegisterName(step, FieldY(opcode));
        AppendText(step, ",#$");
        AppendHexWord(step, ReadWord(step));
        RunExecutor(step, execute, ExecuteLink, 1);
    } else if ((low12 & 0x0FF8) == 0x0848) {
        // BKPT and the SWAP row after it lie inside PEA's $4840 to $487F, as register modes that
        // PEA lacks, so both are tested ahead of it.
        RejectOpcode(step);  // BKPT
    } else if ((low12 & 0x0FF8) == 0x0840) {
        DecodeRegisterForm(step, execute, "SWAP", false, ExecuteSwap, 0);
    } else if ((low12 & 0x0FF0) == 0x0E40) {
        DecodeTrap(step, execute);
    } else if ((low12 & 0x0FF0) == 0x0E60) {
        AppendText(step, "MOVE\t");
        // Bit 3 is the direction: $4E68 reads USP into A0, and $4E60 writes A0 to USP.
        if (opcode & 0x08) {
            AppendText(step, "USP,");
            AppendAddressRegisterName(step, FieldY(opcode));
        } else {
            AppendAddressRegisterName(step, FieldY(opcode));
            AppendText(step, ",USP");
        }
        RunExecutor(step, execute, ExecuteMoveUsp);
    } else if (upper == 0x00C0) {
        // This row and the three after it take the %11 size of the NEGX, CLR, NEG and NOT groups,
        // and must stay above them.
        DecodeStatusMove(step, execute, true, "SR", 1);
    } else if (upper == 0x02C0) {
        RejectOpcode(step);  // MOVE from CCR
    } else if (upper == 0x04C0) {
        DecodeStatusMove(step, execute, false, "CCR", 2);
    } else if (upper == 0x06C0) {
        DecodeStatusMove(step, execute, false, "SR", 1);
    } else if (group == 0x0000) {
        DecodeSizedOperand(step, execute, "NEGX", ExecuteNegx);
    } else if (group == 0x0200) {
        DecodeSizedOperand(step, execute, "CLR", ExecuteClr);
    } else if (group == 0x0600) {
        DecodeSizedOperand(step, execute, "NOT", ExecuteNot);
    } else if (group == 0x0400) {
        DecodeSizedOperand(step, execute, "NEG", ExecuteNeg);
    } else if (upper == 0x0800) {
        DecodeUnsizedOperand(step, execute, "NBCD", ExecuteNbcd);
    } else if (upper == 0x0840) {
        DecodeUnsizedOperand(step, execute, "PEA", ExecutePea);
    } else if (upper == 0x0AC0) {
        // Has to come before TST, whose group test ignores the size bits and would accept $4AC0.
        DecodeUnsizedOperand(step, execute, "TAS", ExecuteTas);
    } else if ((low12 & 0x0FF8) == 0x09C0) {
        // $49C0 also fits the LEA test below, with a data register as its operand.
        RejectOpcode(step);  // EXTB
    } else if ((low12 & 0x0FB8) == 0x0880) {
        // Only EXT's own words: CHK on D4 with a data-register bound shares
        // the other bits and must reach the CHK row.
        const bool isLong = SizeFromOpcode(opcode) < 0;
        // EXT.L carries %11 in the size bits, for which SizeFromOpcode is negative: $48C0 is EXT.L
        // and $4880 is EXT.W. Both also fit the MOVEM mask further down, so this row comes first.
        DecodeRegisterForm(
            step, execute, isLong ? "EXT.L" : "EXT.W", false, ExecuteExt, isLong ? 2 : 1);
    } else if (upper == 0x0C00 || upper == 0x0C40) {
        RejectOpcode(step);  // the long multiplies and divides
    } else if (upper == 0x0E80) {
        DecodeUnsizedOperand(step, execute, "JSR", ExecuteJsr);
    } else if (upper == 0x0EC0) {
        DecodeUnsizedOperand(step, execute, "JMP", ExecuteJmp);
    } else if ((opcode & 0x01C0) == 0x01C0) {
        // Bits 6 to 8 all set mark LEA whatever the destination register: $43D0 is LEA (A0),A1.
        AppendText(step, "LEA\t");
        AppendOperand(step, 0);
        AppendTextChar(step, ',');
        AppendAddressRegisterName(step, FieldX(opcode));
        RunExecutor(step, execute, ExecuteLea);
    } else if ((opcode & 0x0100) && !(opcode & 0x0040)) {
        // Bit 7 separates the sizes: $4380 has it set and prints CHK.W with D1, while $4300 prints
        // CHK.L. Both run the same executor.
        AppendText(step, (opcode & 0x0180) == 0x0180 ? "CHK.W\t" : "CHK.L\t");
        AppendOperand(step, 0);
        AppendTextChar(step, ',');
        AppendDataRegisterName(step, FieldX(opcode));
        RunExecutor(step, execute, ExecuteChk);
    } else if (group == 0x0A00) {
        DecodeSizedOperand(step, execute, "TST", ExecuteTst);
    } else if ((low12 & 0x0B80) == 0x0880) {
        // The mask skips bit 10, the direction, and bit 6, the size, so $4880, $48C0, $4C80 and
        // $4CC0 and their operand modes meet here, less the EXT words taken above.
        DecodeMovem(step, execute);
    } else {
        // Whatever fits no row is shown as DC.W with a length of 2.
        RejectOpcode(step);
    }
}
