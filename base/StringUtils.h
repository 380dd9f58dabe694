#pragma once
// Small stateless helpers over NUL-terminated 8-bit strings, shared by every
// subsystem. None allocates; destinations belong to the caller and must hold the
// longest result the caller can receive (only the N forms bound what they write).
// A "blank" is any byte that is at most 32 as a signed char: the terminator,
// controls, space and 0x80-0xFF. A token character is 0x21-0x7F.

#include <cstdint>

// Token scanning and copying. Functions that return "the rest" return a pointer
// into the source at the first byte not consumed.
const char* SkipBlanks(const char* text);
int EndsWithLineContinuation(const char* line);
const char* CopyIdentifier(char* destination, const char* source);
const char* CopyIdentifierN(char* destination, const char* source, int limit);
const char* CopyTokenN(char* destination, const char* source, int limit);
const char* CopyUntilColon(char* destination, const char* source);
const char* CopyQuotedString(char* destination, const char* source);
const char* FindQuotedString(char* destination, const char* line);
const char* CopyQuotedOrToken(char* destination, const char* source);
const char* CopyArgument(char* destination, const char* source);

// Reads a hexadecimal number ("-", "0x" and a trailing ":" allowed); 0 with the
// value stored, -1 (result untouched) on a bad digit. Every caller passes 16.
int ParseNumberToken(const char* text, uint32_t* result, int radix);
// The value of one hexadecimal digit of either case, or -1.
int HexDigitValue(char c);

// Paths: "\" and "/" both separate on input; what is produced uses "/".
constexpr int MaxPathLength = 260;
int GetWorkingDirectory(char* buffer);  // buffer of MaxPathLength bytes
const char* FindLastPathSeparator(const char* path);
const char* GetFileNamePart(const char* path);
void GetDirectoryPart(char* destination, const char* path);
void ToForwardSlashes(char* path);
void ToBackslashPath(char* destination, char* source);
void NormalizePath(char* destination, char* source);
int ShortenPathForDisplay(const char* source, char* destination, int limit);

// Writable forms for callers that scan their own buffers.
inline char* SkipBlanks(char* text)
{
    return const_cast<char*>(SkipBlanks(static_cast<const char*>(text)));
}
inline char* FindLastPathSeparator(char* path)
{
    return const_cast<char*>(FindLastPathSeparator(static_cast<const char*>(path)));
}
inline char* GetFileNamePart(char* path)
{
    return const_cast<char*>(GetFileNamePart(static_cast<const char*>(path)));
}
