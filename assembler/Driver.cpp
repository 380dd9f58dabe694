#include "assembler/Assembler.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"
#include "assembler/Directives.h"
#include "assembler/InstructionHook.h"
#include "assembler/Lexer.h"
#include "assembler/Preprocessor.h"
#include "assembler/SRecordWriter.h"
#include "assembler/SourceFiles.h"
#include "base/StringUtils.h"
#include "platform/ShellServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace assembler {

void CheckEndOfStatement(AssemblerRunState& st)
{
    st.ScanCursor = SkipSpacesAndTabs(st.ScanCursor);
    if (*st.ScanCursor == '\n' || *st.ScanCursor == '\0')
        st.EndOfStatement = 1;
}

namespace {

// Problems with the run's own files: plain Output lines, not tied to a source line.
void ReportRunFailure(const std::string& message)
{
    AppendOutputText(("error: " + message + "\n").c_str());
}

void InitAssembler(AssemblerRunState& st)
{
    st.WarningsEnabled = 0;
    st.ListingRequested = 0;
    st.SymbolListingRequested = 0;
    st.SourcePath.clear();
    st.CpuModel = 1;
    st.EntryAddressDefined = 0;
    st.FirstOrgAddressDefined = 0;
    char directory[MaxPathLength];
    // The fixed buffer is tried first. getcwd(nullptr, 0) then allocates as much as the path
    // needs, and that memory has to be freed here. If both fail, StartupDirectory keeps the value
    // it had.
    if (GetWorkingDirectory(directory)) {
        st.StartupDirectory = directory;
    } else if (char* longer = getcwd(nullptr, 0)) {
        st.StartupDirectory = longer;
        std::free(longer);
    }
    InitSymbolTable(st);
    ResetConditionalStack(st);
}

void ReadOptions(AssemblerRunState& st, const char* commandLine)
{
    const char* p = SkipBlanks(commandLine ? commandLine : "");
    while (*p == '-') {
        char letter = p[1];
        // These two toggle, so giving one twice cancels it. The rest of the word is skipped: -Lxyz
        // acts like -L.
        if (letter == 'L' || letter == 'S') {
            if (letter == 'L')
                st.ListingRequested ^= 1;
            else
                st.SymbolListingRequested ^= 1;
            while (!IsScanBlank(*p))
                ++p;
        } else {
            if (letter == 'w')
                st.WarningsEnabled = 1;
            // Takes just the dash and the letter, so -w-L sets both options. For a lone dash at
            // the end of the text it moves one character, which keeps p from passing the
            // terminator.
            p += letter ? 2 : 1;
        }
        p = SkipBlanks(p);
    }
    std::vector<char> path(std::strlen(p) + 1);
    CopyQuotedOrToken(path.data(), p);
    st.SourcePath = path.data();
}

// What both passes start from.
void ClearPassState(AssemblerRunState& st, int secondPass)
{
    // Both passes have to start from the same address and line number, or labels would come out
    // differently in pass 2.
    st.LocationCounter = 0;
    st.StatementAddress = 0;
    st.FileLineNumber = 0;
    st.PassLineNumber = 0;
    st.ListingLineNumber = 0;
    st.ErrorCount = 0;
    st.WarningCount = 0;
    st.SecondPass = secondPass;
    st.EndSeen = 0;
    st.PhaseErrorMark = 0;
    st.PhaseErrorReported = 0;
    st.ListConditional = 0;
    ClearSourceStack(st);
}

void ResetRunState(AssemblerRunState& st) { ClearPassState(st, 0); }

bool SameFile(const struct stat& a, const std::string& path)
{
    struct stat b = {};
    // Compares device and inode and not names, so another spelling of the path or a link to the
    // same file is noticed too. A path that does not exist cannot be the source.
    return stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool OpenAssemblerFiles(AssemblerRunState& st)
{
    std::string fileName = GetFileNamePart(st.SourcePath.c_str());
    size_t dot = fileName.rfind('.');
    st.SourceBaseName = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    st.ListingFileName = st.SourceBaseName + ".lst";
    st.SRecordFileName = st.SourceBaseName + ".s19";

    if (st.SourcePath.empty() || !OpenSourceFile(st, st.SourcePath.c_str(), -1)) {
        ReportRunFailure(FormatText("Can't open source file '%s'", st.SourcePath.c_str()));
        return false;
    }
    // A source named like its own listing or S-record file would be destroyed.
    struct stat source = {};
    if (fstat(fileno(CurrentSourceFile(st)->Stream.get()), &source) == 0) {
        for (const std::string* output : {&st.ListingFileName, &st.SRecordFileName}) {
            if ((output == &st.SRecordFileName || st.ListingRequested) &&
                SameFile(source, *output)) {
                ReportRunFailure(
                    FormatText("Source file '%s' would be overwritten by '%s', not assembled",
                        st.SourcePath.c_str(), output->c_str()));
                return false;
            }
        }
    }
    if (st.ListingRequested) {
        // remove() would also take an empty directory of that name.
        struct stat existing = {};
        bool isDirectory =
            stat(st.ListingFileName.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode);
        if (!isDirectory)
            std::remove(st.ListingFileName.c_str());
        if (isDirectory ||
            !st.ListingFile.Create(st.ListingFileName.c_str(), st.OutputBlockBytes)) {
            ReportRunFailure(
                FormatText("Can't create listing file '%s'", st.ListingFileName.c_str()));
            return false;
        }
    }
    // A missing S-record file is reported after pass 2, with the other errors.
    st.SRecordFile.Create(st.SRecordFileName.c_str(), st.OutputBlockBytes);
    return true;
}

bool IsCommentStart(char c) { return c == '\n' || c == '\0' || c == '*' || c == ';'; }

// Skips a ".stab" debug line and its continuation lines; false when the input
// ended inside the continuation.
bool SkipDebugLines(AssemblerRunState& st)
{
    // Relies on ReadSourceLine replacing LineBuffer: each round tests the line that was just read.
    while (EndsWithLineContinuation(st.LineBuffer)) {
        if (!ReadSourceLine(st)) {
            ReportError(st, "Read Error: Possibly last line continuation");
            return false;
        }
    }
    st.EndOfStatement = 1;
    st.LineHasAddress = 0;
    return true;
}

// A '#' line to the preprocessor, and a line of a skipped conditional block
// ended; from is at or before the line's first non-blank.
inline void PreprocessLine(AssemblerRunState& st, const char* from)
{
    while (*from && IsScanBlank(*from))
        ++from;
    if (*from == '#') {
        if (ProcessPreprocessorLine(st, SkipBlanks(from + 1))) {
            st.EndOfStatement = 1;
            st.LineHasAddress = 0;
        }
    }
    if (!ConditionalLinesActive(st)) {
        st.EndOfStatement = 1;
        st.LineHasAddress = 0;
    }
}

void AssembleLine(AssemblerRunState& st)
{
    st.LineStartAddress = st.LocationCounter;
    BeginInstructionLine(st);
    st.LineHasAddress = 1;

    const uint32_t labelAddress = st.LocationCounter;
    const char first = st.LineBuffer[0];
    if (first == '\t' || first == ' ') {
        // The common indented line: no label, comment or debug line can start
        // there, and its operation follows these blanks.
        const char* operation = SkipSpacesAndTabs(st.LineBuffer);
        PreprocessLine(st, operation);
        st.ScanCursor = operation;
    } else {
        PreprocessLine(st, st.LineBuffer);
        if (IsCommentStart(first)) {
            st.EndOfStatement = 1;
            st.LineHasAddress = 0;
        }
        if (!st.EndOfStatement && first == '.' && std::strncmp(st.LineBuffer, ".stab", 5) == 0 &&
            !SkipDebugLines(st))
            return;
        if (!st.EndOfStatement && static_cast<signed char>(first) > 32) {
            st.ScanCursor = st.LineBuffer;
            if (!ScanIdentifier(st)) {
                ReportError(st, "Illegal label");
                st.ScanCursor = st.LineBuffer;
                st.EndOfStatement = 1;
            } else {
                if (*st.ScanCursor == ':')
                    ++st.ScanCursor;
                st.LabelPresent = 1;
            }
        }
        st.ScanCursor = SkipSpacesAndTabs(st.ScanCursor);
    }
    if (IsCommentStart(*st.ScanCursor))
        st.EndOfStatement = 1;

    st.StatementAddress = st.LocationCounter;

    bool directiveRan = false;
    if (!st.EndOfStatement) {
        const OperationWord word = ReadOperationWord(st, st.ScanCursor);
        if (TryDirective(st, word)) {
            directiveRan = true;
            st.EndOfStatement = 1;
        } else if (!LookupInstruction(st, word)) {
            ReportError(st, "Illegal mnemonic");
            st.EndOfStatement = 1;
        }
    }

    if (st.LabelPresent && !st.LabelConsumed) {
        // The scanner still holds the label unless a directive has read its operands.
        if (directiveRan)
            DefineLabel(st, st.LineBuffer, labelAddress, 1);
        else
            DefineScannedLabel(st, labelAddress, 1);
        st.LineHasAddress = 1;
    }

    if (!st.EndOfStatement) {
        CheckEndOfStatement(st);
        if (CodeInstruction(st) > 0)
            ReportError(st, "Not Supported by MC68000");
    }
    st.EndOfStatement = 1;
}

void PrepareSecondPass(AssemblerRunState& st)
{
    // Preprocessor symbols and conditionals go back to their starting state, so that pass 2
    // selects the same lines as pass 1.
    ResetPreprocSymbols(st);
    ResetConditionalStack(st);
    ClearPassState(st, 1);
    if (st.ListingRequested) {
        WriteListingBanner(st);
        // A NOLIST met in pass 1 leaves its request pending, so the listing is switched on afresh.
        st.ListingOn = 1;
        st.NolistPending = 0;
    }
    // Opens a record at address 0 for code that comes before the first ORG.
    StartSRecord(st, SRecordData, 0);
    if (!OpenSourceFile(st, st.SourcePath.c_str(), -1)) {
        ReportRunFailure(FormatText("Can't open source file '%s'", st.SourcePath.c_str()));
        // Counted after ClearPassState has set the counter to 0. The count makes FinishAssembly
        // remove the S-record file and the run return 0.
        ++st.ErrorCount;
    }
}

void FinishAssembly(AssemblerRunState& st)
{
    // The last data record has to be out before the termination record is begun.
    FlushSRecord(st);
    // ENTRY or END decides, then the first ORG, and without either the final location counter.
    // With ORG $1000 and no entry the termination record carries $1000.
    uint32_t start = st.EntryAddressDefined ? st.EntryAddress
        : st.FirstOrgAddressDefined         ? st.FirstOrgAddress
                                            : st.LocationCounter;
    StartSRecord(st, SRecordTermination, start);
    FlushSRecord(st);

    bool created = st.SRecordFile.IsOpen();
    if (!created) {
        ReportRunFailure(FormatText("Can't create S-record file '%s'", st.SRecordFileName.c_str()));
        ++st.ErrorCount;
    } else if (!st.SRecordFile.Close()) {
        ReportRunFailure(FormatText("Write error on file '%s'", st.SRecordFileName.c_str()));
        ++st.ErrorCount;
    }

    if (st.ListingRequested) {
        // Written while the listing is still open, so a failure to close the listing is missing
        // from this total but still counts for the result.
        if (st.ErrorCount > 0)
            WriteListingTextF(st, "\n\n****** Total Errors: %d\n", st.ErrorCount);
        if (!st.ListingFile.Close()) {
            ReportRunFailure(FormatText("Write error on file '%s'", st.ListingFileName.c_str()));
            ++st.ErrorCount;
        }
    }
    // Comes after the listing is closed because a failure there raises the count too; a run with
    // errors keeps no S-record file.
    if (created && st.ErrorCount > 0)
        std::remove(st.SRecordFileName.c_str());
    FreeSymbolTable(st);
}

void AssemblySummary(const AssemblerRunState& st)
{
    // The bare text appears when warnings are on and there were none. Otherwise the parts follow
    // the dashes: no errors and two warnings give "-- No Errors.2 warning(s)."
    if (st.ErrorCount == 0 && st.WarningsEnabled && st.WarningCount == 0) {
        AppendOutputText("No Errors.");
        return;
    }
    AppendOutputText("-- ");
    if (st.ErrorCount)
        AppendOutputText(FormatText("%d error(s).", st.ErrorCount).c_str());
    else
        AppendOutputText("No Errors.");
    if (st.WarningsEnabled && st.WarningCount > 0)
        AppendOutputText(FormatText("%d warning(s).", st.WarningCount).c_str());
}

// After the fatal overflow: close everything as it is; the S-record file is
// already gone.
void AbandonRun(AssemblerRunState& st)
{
    ClearSourceStack(st);
    st.ListingFile.Close();
    if (st.SRecordFile.IsOpen()) {
        st.SRecordFile.Discard();
        std::remove(st.SRecordFileName.c_str());
    }
    FreeSymbolTable(st);
}

}  // namespace

// Returns 1 when no error was counted, else 0; warnings do not change the result. A file that
// cannot be opened and a fatal error both end early, without the summary.
int RunAssemblerWith(AssemblerRunState& st, const char* commandLine)
{
    InitAssembler(st);
    ReadOptions(st, commandLine);
    ResetRunState(st);
    if (!OpenAssemblerFiles(st)) {
        ClearSourceStack(st);
        FreeSymbolTable(st);
        return 0;
    }
    while (!st.FatalError && ReadSourceLine(st))
        AssembleLine(st);
    if (!st.FatalError)
        PrepareSecondPass(st);
    while (!st.FatalError && ReadSourceLine(st)) {
        AssembleLine(st);
        // Follows AssembleLine because it shows the address and bytes which that call worked out.
        WriteListingLine(st);
    }
    if (!st.FatalError && st.SymbolListingRequested)
        ListSymbols(st);
    if (st.FatalError) {
        AbandonRun(st);
        return 0;
    }
    FinishAssembly(st);
    AssemblySummary(st);
    return st.ErrorCount == 0 ? 1 : 0;
}

}  // namespace assembler

int RunAssembler(const char* commandLine)
{
    // A fresh state for every run: nothing of an earlier run survives.
    auto st = std::make_unique<assembler::AssemblerRunState>();
    return assembler::RunAssemblerWith(*st, commandLine);
}
