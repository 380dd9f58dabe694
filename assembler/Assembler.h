#pragma once
// The cross-assembler's entry point: both passes over the source named by the
// command line, listing and S-record file written in the current directory,
// diagnostics and the summary sent to the Output window.
//   commandLine: blanks, option words (-L listing, -S symbol listing, -w warnings),
//   then the source path, optionally in double quotes.
// Returns 1 when the run ended with no error, else 0.

int RunAssembler(const char* commandLine);
