/*
 * Declares the functions that turn one parsed MC68000 instruction into code, all with the same
 * signature and result convention. A coder typically reads its operands from the scan position in
 * the run state, ORs their register and address fields into the descriptor's opcode, then emits
 * the opcode word followed by extension words. It returns -1 when the line could not be coded, 0
 * when it was, and a positive number for a form that belongs to a later processor. Both passes
 * call the same coders, so a form must take the same number of bytes in each.
 */
#pragma once
// The coders of the MC68000 instructions, one per coder index.

namespace assembler {

struct AssemblerRunState;
// Passed by non-const reference because coders OR bits into Opcode and set Size. Bits ORed in are
// not removed again, so each instruction line needs a descriptor with a fresh opcode.
struct InstructionDescriptor;

// Arithmetic and logic (Coders68000Arith.cpp)
int CodeExtendedArithmetic(AssemblerRunState& st, InstructionDescriptor& d);  // 0
int CodeDataRegisterArithmetic(AssemblerRunState& st, InstructionDescriptor& d);  // 1
int CodeLogicToStatus(AssemblerRunState& st, InstructionDescriptor& d);  // 2
int CodeCompareMemory(AssemblerRunState& st, InstructionDescriptor& d);  // 4
int CodeAddressArithmetic(AssemblerRunState& st, InstructionDescriptor& d);  // 9
int CodeQuick(AssemblerRunState& st, InstructionDescriptor& d);  // 12
int CodeImmediateArithmetic(AssemblerRunState& st, InstructionDescriptor& d);  // 13
int CodeRegisterShift(AssemblerRunState& st, InstructionDescriptor& d);  // 14
int CodeBitOperation(AssemblerRunState& st, InstructionDescriptor& d);  // 15
int CodeOneOperand(AssemblerRunState& st, InstructionDescriptor& d);  // 19
int CodeDataRegisterSource(AssemblerRunState& st, InstructionDescriptor& d);  // 22
int CodeMemoryShift(AssemblerRunState& st, InstructionDescriptor& d);  // 27

// Moves (Coders68000Move.cpp)
int CodeExchange(AssemblerRunState& st, InstructionDescriptor& d);  // 5
int CodeMoveMultiple(AssemblerRunState& st, InstructionDescriptor& d);  // 16
int CodeMovePeripheral(AssemblerRunState& st, InstructionDescriptor& d);  // 17
int CodeMoveQuick(AssemblerRunState& st, InstructionDescriptor& d);  // 18
int CodeMove(AssemblerRunState& st, InstructionDescriptor& d);  // 20
int CodeMoveSpecial(AssemblerRunState& st, InstructionDescriptor& d);  // 21

// Program control (Coders68000Control.cpp)
int CodeTrap(AssemblerRunState& st, InstructionDescriptor& d);  // 3
int CodeStop(AssemblerRunState& st, InstructionDescriptor& d);  // 6
int CodeDecrementBranch(AssemblerRunState& st, InstructionDescriptor& d);  // 7
int CodeLink(AssemblerRunState& st, InstructionDescriptor& d);  // 8
int CodeShortBranch(AssemblerRunState& st, InstructionDescriptor& d);  // 10
int CodeWordBranch(AssemblerRunState& st, InstructionDescriptor& d);  // 11
int CodeNoOperand(AssemblerRunState& st, InstructionDescriptor& d);  // 25
int CodeUnsizedBranch(AssemblerRunState& st, InstructionDescriptor& d);  // 90

}  // namespace assembler
