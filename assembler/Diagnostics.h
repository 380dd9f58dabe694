#pragma once
// Errors and warnings (Output window and listing) and the listing file.

#include <cstdarg>
#include <string>

namespace assembler {

struct AssemblerRunState;

// printf into a string of any length.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, va_list args);

// Only pass 2 reports; only the first error of a line is shown and counted.
// Every error ends the statement.
void ReportError(AssemblerRunState& st, const char* message);
// Shown in pass 2 with warnings on; no per-line limit; does not end the statement.
void ReportWarning(AssemblerRunState& st, const char* message);
// printf-style forms of the two.
void ReportErrorF(AssemblerRunState& st, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void ReportWarningF(AssemblerRunState& st, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The listing line of the current source line (pass 2, listing on).
void WriteListingLine(AssemblerRunState& st);
void WriteListingBanner(AssemblerRunState& st);
// Writes text into the listing, each "\n" as CR LF; no effect without a listing.
void WriteListingText(AssemblerRunState& st, const char* text);
void WriteListingTextF(AssemblerRunState& st, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace assembler
