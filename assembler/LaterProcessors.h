#pragma once
// Instructions of the 68010, 68020 and CPU32: recognised, checked, sized and
// rejected, so labels after them keep the addresses they would have.

namespace assembler {

struct AssemblerRunState;
struct InstructionDescriptor;

// movec, rtd, moves, mulu.l/muls.l, divs.l and kin, tbl*, lpstop: nothing read, no space.
int CodeRejectedAtOnce(AssemblerRunState& st, InstructionDescriptor& d);
int CodeTrapCondition(AssemblerRunState& st, InstructionDescriptor& d);  // 41
int CodeBitField(AssemblerRunState& st, InstructionDescriptor& d);  // 44
int CodeCallModule(AssemblerRunState& st, InstructionDescriptor& d);  // 45
int CodeCompareAndSwap(AssemblerRunState& st, InstructionDescriptor& d);  // 46
int CodeCompareAndSwap2(AssemblerRunState& st, InstructionDescriptor& d);  // 47
int CodeBitFieldRegister(AssemblerRunState& st, InstructionDescriptor& d);  // 48
int CodeCheckCompareBounds(AssemblerRunState& st, InstructionDescriptor& d);  // 49

}  // namespace assembler
