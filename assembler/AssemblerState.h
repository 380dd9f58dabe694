#pragma once
// The assembler's one run state. RunAssembler makes a fresh one for every run
// and hands it to every part of the assembler; a test can make its own.

#include "assembler/MnemonicTable.h"
#include "assembler/OperandRecord.h"
#include "assembler/OutputFile.h"
#include "assembler/SymbolTable.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace assembler {

constexpr int LineBufferSize = 4096;
constexpr int MaxLineLength = LineBufferSize - 2;  // characters read per line, newline included
constexpr int ListingCodeSize = 120;
constexpr int MaxIncludeName = 256;
constexpr int MaxIncludeDepth = 64;
constexpr int MaxConditionalDepth = 19;  // levels with a state; the 20th is refused

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// One open source file; the records form the source-file stack.
struct SourceFileRecord {
    std::string Path;  // as opened, "/" separators
    int SavedLine = 0;  // FileLineNumber while a file it includes is read
    FileHandle Stream;
    // Read ahead in large blocks; the lines are cut from here.
    std::vector<char> ReadBuffer;
    size_t ReadPosition = 0;
    size_t ReadEnd = 0;
    size_t CarriageReturn = 0;  // of the next '\r' at or after ReadPosition, ReadEnd when none
    dev_t Device = 0;  // identity of the opened file, for the recursion check
    ino_t Inode = 0;
    SourceFileRecord* Child = nullptr;
    SourceFileRecord* Parent = nullptr;
};

struct ConditionalStack {
    int Depth = 0;  // open #if levels
    int SkipLevel = 0;  // 0 while assembling, else the level being skipped
    int State[MaxConditionalDepth + 1] = {};  // levels 1..19: 0 none taken, 1 taken, 2 #else seen
};

struct ExpressionState {
    int Depth = 0;
    int EndFlag = 0;
    int ErrorFlag = 0;
    SymbolEntry* UndefinedSymbol = nullptr;
};

struct SRecordBuilder {
    int Kind = 1;  // 1, 2, 3 data; 7, 8, 9 termination
    int Count = 0;  // address bytes, then data bytes
    int AddressBytes = 2;
    uint8_t Bytes[32] = {};
};

enum SRecordKind { SRecordData = 0, SRecordTermination = 1 };

// The instruction of the current line and its operand records (the third is
// used only by instructions of later processors).
struct InstructionSet {
    InstructionDescriptor Descriptor;
    OperandRecord Operands[3];
};

struct AssemblerRunState {
    // Options and files of the run
    int WarningsEnabled = 0;
    int ListingRequested = 0;
    int SymbolListingRequested = 0;
    std::string SourcePath;
    std::string StartupDirectory;
    std::string SourceBaseName;
    int CpuModel = 1;

    // Passes, addresses, counts
    int SecondPass = 0;
    uint32_t LocationCounter = 0;
    uint32_t LineStartAddress = 0;
    uint32_t StatementAddress = 0;
    int FileLineNumber = 0;
    int PassLineNumber = 0;
    int ListingLineNumber = 0;
    int ErrorCount = 0;
    int WarningCount = 0;
    int EndSeen = 0;

    // The current line
    char LineBuffer[LineBufferSize] = {};
    const char* ScanCursor = LineBuffer;
    int EndOfStatement = 0;
    int LineErrorReported = 0;
    int LabelPresent = 0;
    int LabelConsumed = 0;
    int LineHasAddress = 0;
    uint8_t ListingCode[ListingCodeSize] = {};
    int ListingCodeCount = 0;
    int ByteListing = 0;
    int ForwardReferenceSeen = 0;
    // The listing line number last written and its field " %4.1d.", counted
    // up in place.
    int ListingNumberValue = -1;
    char ListingNumberField[24] = {};
    int ListingNumberFieldLength = 0;

    // Listing controls and start addresses
    int ListingOn = 0;
    int NolistPending = 0;
    int ListConditional = 0;
    int IncludeMarker = 0;
    int EntryAddressDefined = 0;
    uint32_t EntryAddress = 0;
    int FirstOrgAddressDefined = 0;
    uint32_t FirstOrgAddress = 0;
    int PhaseErrorMark = 0;
    int PhaseErrorReported = 0;

    // Lexical scanning
    char TokenText[MaxSymbolName + 1] = {};
    int32_t TokenValue = 0;
    int LastTokenKind = 0;

    ExpressionState Expression;
    ConditionalStack Conditionals;
    SymbolTable Symbols;
    SymbolEntry OverflowScratch = {};  // answered by ReferenceSymbol after the fatal overflow
    SRecordBuilder SRecord;
    OperandRecord DirectiveOperand;  // operand record of the directives
    InstructionSet Instruction;  // the current line's instruction

    // Source-file stack (top is the newest) and output files
    std::vector<std::unique_ptr<SourceFileRecord>> SourceStack;
    std::string LastClosedFile;  // names diagnostics once the stack is empty
    OutputFile ListingFile;
    OutputFile SRecordFile;
    std::string ListingFileName;
    std::string SRecordFileName;
    size_t OutputBlockBytes = OutputBlockSize;  // a test makes it small to cross many block edges

    // Set by the fatal symbol-table overflow; the run unwinds and ends.
    int FatalError = 0;
};

// Whether count bytes can be read at p: inside the line buffer they can, also
// beyond the line's end. (An address below the buffer wraps to a large offset.)
inline bool CanReadBytesAt(const AssemblerRunState& st, const char* p, size_t count)
{
    const auto offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(st.LineBuffer);
    return offset <= LineBufferSize - count;
}

// Takes one character: 0 for ',', else "Bad delimiter" and 1.
inline int ExpectComma(AssemblerRunState& st)
{
    const char c = *st.ScanCursor;
    if (c != '\0')
        ++st.ScanCursor;
    return c == ',' ? 0 : ReportBadDelimiter(st);
}

// The operation word at text (see OperationWord).
inline OperationWord ReadOperationWord(const AssemblerRunState& st, const char* text)
{
    if (std::endian::native != std::endian::little || !CanReadBytesAt(st, text, 9))
        return {};
    uint64_t bytes;
    std::memcpy(&bytes, text, 8);
    const uint64_t blanks = BlankBytes(bytes);
    const uint64_t folded = LowerCaseLetters(bytes);
    if (!blanks)
        return IsScanBlank(text[8]) ? OperationWord {8, folded} : OperationWord {};
    const int length = std::countr_zero(blanks) / 8;
    return {length, LowBytes(folded, length)};
}

// The record on top of the source-file stack, or null.
SourceFileRecord* CurrentSourceFile(AssemblerRunState& st);

// One whole run over the given state (RunAssembler makes a fresh one).
int RunAssemblerWith(AssemblerRunState& st, const char* commandLine);

// Sets EndOfStatement at once.
inline void MarkEndOfStatement(AssemblerRunState& st) { st.EndOfStatement = 1; }
// Skips blanks and tabs; sets EndOfStatement at a newline or the end of the text.
void CheckEndOfStatement(AssemblerRunState& st);

}  // namespace assembler
