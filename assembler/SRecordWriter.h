#pragma once
// Code emission and the Motorola S-record file.

#include "assembler/AssemblerState.h"

#include <cstdint>

namespace assembler {

// Pass 1 only advances the LocationCounter; pass 2 also fills the listing code
// and the S-record.
void EmitByte(AssemblerRunState& st, uint8_t byte);
// "(F1011) Bad Alignment, can't continue" at an odd address, and nothing emitted.
inline void EmitWord(AssemblerRunState& st, uint16_t word);
// EmitWord's every case.
void EmitWordInFull(AssemblerRunState& st, uint16_t word);
inline void EmitWord(AssemblerRunState& st, uint16_t word)
{
    // Pass 1 at an even address only counts: done here, in the caller.
    if (!st.SecondPass && !(st.LocationCounter & 1))
        st.LocationCounter += 2;
    else
        EmitWordInFull(st, word);
}
// Upper half first, each half checked like EmitWord.
void EmitLong(AssemblerRunState& st, uint32_t value);

void StartSRecord(AssemblerRunState& st, int kind, uint32_t address);  // kind: SRecordKind
void FlushSRecord(AssemblerRunState& st);
void AppendSRecordByte(AssemblerRunState& st, uint8_t byte);
void WriteSRecord(AssemblerRunState& st);

}  // namespace assembler
