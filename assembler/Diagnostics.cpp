#include "assembler/Diagnostics.h"

#include "assembler/AssemblerState.h"
#include "assembler/Preprocessor.h"
#include "assembler/SourceFiles.h"
#include "base/StringUtils.h"
#include "platform/ShellServices.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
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
    std::string& stored = top ? top->Path : st.LastClosedFile;
    std::vector<char> source(stored.begin(), stored.end());
    source.push_back('\0');
    std::vector<char> normalized(source.size());
    NormalizePath(normalized.data(), source.data());
    stored.assign(source.data());
    return normalized.data();
}

// The 18-character code field: six bytes, or three big-endian words and three
// blanks; a word of which only the high byte was emitted shows its low byte as
// 00. Returns the end of what was put at out.
[[gnu::always_inline]] inline char* PutListingCodeField(
    char* out, const AssemblerRunState& st, int& next)
{
    // Blanks first, then each byte's digits at its place.
    static constexpr int BytePlaces[] = {1, 4, 7, 10, 13, 16};
    static constexpr int WordPlaces[] = {1, 3, 6, 8, 11, 13, 16};
    std::memcpy(out, "                ", 16);
    std::memcpy(out + 16, "  ", 2);
    const int count = std::min(st.ListingCodeCount - next, 6);
    const uint8_t* bytes = st.ListingCode + next;
    const int* places = st.ByteListing ? BytePlaces : WordPlaces;
    for (int i = 0; i < count; ++i)
        PutHexByte(out + places[i], bytes[i]);
    if (!st.ByteListing && (count & 1))
        std::memcpy(out + WordPlaces[count], "00", 2);
    next += st.ByteListing ? count : (count + 1) & ~1;
    return out + 18;
}

// The field " %4.1d." of the listing's line number: one more than the last
// line's is counted up in the field itself, any other number formatted anew.
void UpdateListingNumber(AssemblerRunState& st, int number)
{
    char* field = st.ListingNumberField;
    int& length = st.ListingNumberFieldLength;
    if (number == st.ListingNumberValue)
        return;
    if (st.ListingNumberValue >= 0 && number == st.ListingNumberValue + 1) {
        int i = length - 2;  // the last digit, before the '.'
        while (i > 0 && field[i] == '9')
            field[i--] = '0';
        if (i == 0) {  // no blank of the padding left: one digit more
            std::memmove(field + 2, field + 1, static_cast<size_t>(length - 1));
            field[1] = '1';
            ++length;
        } else {
            field[i] = field[i] == ' ' ? '1' : static_cast<char>(field[i] + 1);
        }
    } else {
        char digits[16];
        const int count =
            static_cast<int>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
        char* out = field;
        *out++ = ' ';
        for (int pad = 4 - count; pad > 0; --pad)
            *out++ = ' ';
        out = std::copy(digits, digits + count, out);
        *out++ = '.';
        length = static_cast<int>(out - field);
    }
    st.ListingNumberValue = number;
}

// " %4.1d." of the listing's line number.
char* PutListingLineNumber(char* out, AssemblerRunState& st)
{
    UpdateListingNumber(st, st.ListingLineNumber);
    // The whole field at once; what lies beyond its length is written over next.
    std::memcpy(out, st.ListingNumberField, 16);
    return out + st.ListingNumberFieldLength;
}

}  // namespace

std::string FormatTextV(const char* format, va_list args)
{
    // The measuring call uses up its argument list, so it works on a copy and the original remains
    // for the real formatting.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    // One character extra for the terminating null, cut off again by the resize. An empty result
    // or a formatting error has already returned an empty string.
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
    if (st.ListingFile.IsOpen())
        st.ListingFile.AppendText(text);
}

void WriteListingTextF(AssemblerRunState& st, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    WriteListingText(st, text.c_str());
}

// Ends the statement in the ordinary case so that the rest of the line is not parsed. After a
// fatal error it does nothing at all, which keeps the unwinding run from adding messages.
void ReportError(AssemblerRunState& st, const char* message)
{
    if (st.FatalError)
        return;
    if (!st.SecondPass) {
        st.EndOfStatement = 1;
        return;
    }
    // The mark is used up by the first report that sees it. Once one phase error has been
    // recorded, further marked reports return without a message or a count, because one shifted
    // address tends to shift all that follow.
    if (st.PhaseErrorMark) {
        st.PhaseErrorMark = 0;
        if (st.PhaseErrorReported)
            return;
        st.PhaseErrorReported = 1;
    }
    // Only the first error of a line is counted and printed.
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

// Unlike an error, a warning neither ends the statement nor sets the per-line flag, so coding goes
// on and a line can give several.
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
    // The finished text travels on as a %s argument, so percent signs in it are not interpreted
    // again.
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

    // Address, code field, " %4.1d. " of the line number, the line and its
    // continuation lines, formatted in place. The line ends with its newline,
    // if it has one, and holds no other.
    const size_t length = std::strlen(st.LineBuffer);
    const size_t continuations = (ListingCodeSize + 5) / 6;
    char* const start = st.ListingFile.Reserve(8 + 18 + 16 + length + 8 + 1 + continuations * 28);
    char* out = start;
    if (st.LineHasAddress) {
        out = PutHex(out, st.StatementAddress, 8);
    } else {
        std::memcpy(out, "        ", 8);
        out += 8;
    }
    int next = 0;
    out = PutListingCodeField(out, st, next);
    out = PutListingLineNumber(out, st);
    *out++ = ' ';
    // The line in words (the line buffer holds them; its bytes beyond the line
    // are written over next), its newline as CR LF.
    for (size_t i = 0; i < length; i += 8)
        std::memcpy(out + i, st.LineBuffer + i, 8);
    if (length > 0 && st.LineBuffer[length - 1] == '\n') {
        out += length - 1;
        *out++ = '\r';
        *out++ = '\n';
    } else {
        out += length;
    }
    while (next < st.ListingCodeCount) {
        std::memcpy(out, "        ", 8);
        out = PutListingCodeField(out + 8, st, next);
        *out++ = '\r';
        *out++ = '\n';
    }
    st.ListingFile.Commit(out);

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
