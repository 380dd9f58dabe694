#include "assembler/Diagnostics.h"

#include "assembler/AssemblerState.h"
#include "assembler/Preprocessor.h"
#include "assembler/SourceFiles.h"
#include "platform/ShellServices.h"
#include "shell/StringUtils.h"

#include <cstdio>
#include <vector>

namespace assembler {
namespace {

const char* ProductName = "Sappo";
const char* ProcessorName = "MC68000";
const char* VersionText = "3.6";
const char* NoticeLine = "Tarnik 6 for MC68000 (Kaltu)";

// The current file name in the canonical form of error lines. Like the
// design, it turns backslashes of the stored name into slashes in place.
std::string NormalizedFileName(AssemblerRunState& st)
{
    SourceFileRecord* top = CurrentSourceFile(st);
    std::string& stored = top ? top->path : st.LastClosedFile;
    std::vector<char> source(stored.begin(), stored.end());
    source.push_back('\0');
    std::vector<char> normalized(source.size());
    NormalizePath(normalized.data(), source.data());
    stored.assign(source.data());
    return normalized.data();
}

void AppendListingCodeField(std::string& out, const AssemblerRunState& st, int& next)
{
    if (st.ByteListing) {
        for (int i = 0; i < 6; ++i) {
            if (next < st.ListingCodeCount)
                out += FormatText(" %2.2X", st.ListingCode[next++]);
            else
                out += "   ";
        }
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (next < st.ListingCodeCount) {
            unsigned word = static_cast<unsigned>(st.ListingCode[next]) << 8;
            if (next + 1 < st.ListingCodeCount)
                word |= st.ListingCode[next + 1];
            next += 2;
            out += FormatText(" %4.4X", word);
        } else {
            out += "     ";
        }
    }
    out += "   ";
}

}  // namespace

std::string FormatTextV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string FormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatTextV(format, args);
    va_end(args);
    return out;
}

void WriteListingText(AssemblerRunState& st, const char* text)
{
    std::FILE* f = st.ListingFile.get();
    if (!f)
        return;
    // Text mode of the design: every line end is CR LF on disk.
    for (const char* p = text; *p; ++p) {
        if (*p == '\n' && std::fputc('\r', f) == EOF)
            st.ListingWriteFailed = 1;
        if (std::fputc(*p, f) == EOF)
            st.ListingWriteFailed = 1;
    }
}

void WriteListingTextF(AssemblerRunState& st, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    WriteListingText(st, text.c_str());
}

void ReportError(AssemblerRunState& st, const char* message)
{
    if (st.FatalError)
        return;
    if (!st.SecondPass) {
        st.EndOfStatement = 1;
        return;
    }
    if (st.PhaseErrorMark) {
        st.PhaseErrorMark = 0;
        if (st.PhaseErrorReported)
            return;
        st.PhaseErrorReported = 1;
    }
    if (st.LineErrorReported) {
        st.EndOfStatement = 1;
        return;
    }
    ++st.ErrorCount;
    st.LineErrorReported = 1;
    std::string name = NormalizedFileName(st);
    AppendOutputText(
        FormatText("\"%s\" (%d): error: %s\n", name.c_str(), st.FileLineNumber, message).c_str());
    if (st.ListingRequested)
        WriteListingTextF(
            st, "\"%s\" line %d, ERROR: %s\n", name.c_str(), st.FileLineNumber, message);
    st.EndOfStatement = 1;
}

void ReportWarning(AssemblerRunState& st, const char* message)
{
    if (st.FatalError || !st.WarningsEnabled || !st.SecondPass)
        return;
    ++st.WarningCount;
    const char* name = CurrentFileName(st);
    AppendOutputText(
        FormatText("\"%s\" (%d): warning: %s\n", name, st.FileLineNumber, message).c_str());
    if (st.ListingRequested)
        WriteListingTextF(st, "\"%s\" LINE: %d,WARNING: %s\n", name, st.FileLineNumber, message);
}

void ReportErrorF(AssemblerRunState& st, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    ReportError(st, text.c_str());
}

void ReportWarningF(AssemblerRunState& st, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    ReportWarning(st, text.c_str());
}

void WriteListingBanner(AssemblerRunState& st)
{
    WriteListingTextF(
        st, "%s - %s Absolute crossassembler, Version %s", ProductName, ProcessorName, VersionText);
    WriteListingTextF(st, "\n%s\n\n", NoticeLine);
    WriteListingTextF(st, "\nFile: %s\n", (st.SourceBaseName + ".lst").c_str());
}

void WriteListingLine(AssemblerRunState& st)
{
    if (!st.ListingRequested || !st.ListingOn || !st.SecondPass)
        return;
    if (!ConditionalLinesActive(st) && !st.ListConditional)
        return;

    std::string out;
    if (st.LineHasAddress)
        out += FormatText("%4.4X%4.4X", st.StatementAddress >> 16, st.StatementAddress & 0xFFFF);
    else
        out += "        ";
    int next = 0;
    AppendListingCodeField(out, st, next);
    out += FormatText(" %4.1d.", st.ListingLineNumber);
    out += " ";
    out += st.LineBuffer;
    while (next < st.ListingCodeCount) {
        out += "        ";
        AppendListingCodeField(out, st, next);
        out += "\n";
    }
    WriteListingText(st, out.c_str());

    if (st.NolistPending) {
        st.NolistPending = 0;
        st.ListingOn = 0;
    }
    if (st.IncludeMarker) {
        WriteListingTextF(st, "---- File: \"%s\"\n", CurrentFileName(st));
        st.IncludeMarker = 0;
    }
}

}  // namespace assembler
