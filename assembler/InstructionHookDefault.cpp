/*
 * Weak fallbacks that let the driver link without an instruction set: lookup finds no mnemonic,
 * and coding reports an error and fails.
 */
#include "assembler/InstructionHook.h"

#include "assembler/Diagnostics.h"

namespace assembler {

__attribute__((weak)) void ClearInstructionLineFlags(AssemblerRunState&) { }

__attribute__((weak)) void BeginInstructionLine(AssemblerRunState&) { }

__attribute__((weak)) int LookupInstruction(AssemblerRunState&) { return 0; }

__attribute__((weak)) int CodeInstruction(AssemblerRunState& st)
{
    ReportError(st, "(F1016)");
    return -1;
}

}  // namespace assembler
