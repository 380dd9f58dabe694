#pragma once
// Reading a diagnostic line of the assembler, "\"file\" (line): error: text", back
// into its file and 1-based line number.

#include <string>

// True with the file and the line number when the line is a diagnostic: a quoted
// file name, then a "(" and a ")" enclosing a line number of at least 1.
bool ParseDiagnosticLine(const char* line, std::string& file, int& number);

// The file a diagnostic names, as a path that opens from here. The assembler
// names an included file as it opened it, relative to the directory of the
// source it assembled, and that directory is no longer current afterwards.
std::string ResolveDiagnosticFile(const std::string& file, const char* sourcePath);
