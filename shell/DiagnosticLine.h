#pragma once
// Reading a diagnostic line of the assembler, "\"file\" (line): error: text", back
// into its file and 1-based line number.

#include <string>

// True with the file and the line number when the line is a diagnostic: a quoted
// file name, then a "(" and a ")" enclosing a line number of at least 1.
bool ParseDiagnosticLine(const char* line, std::string& file, int& number);
