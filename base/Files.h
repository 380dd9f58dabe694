#pragma once
// File work every subsystem shares: reading a file whole, replacing one safely,
// last-write times and access checks. No Qt.

#include <cstdint>
#include <string>
#include <string_view>

// Last-write time in nanoseconds; 0 when the file's time could not be read.
using FileWriteTime = int64_t;

// 1 with the time in out; 0 when the file cannot be examined.
int GetFileWriteTime(const std::string& path, FileWriteTime& out);

enum class ReadResult { Done, Missing, Failed };
// The whole file, with the length actually read; error says why it failed.
ReadResult ReadWholeFile(const std::string& path, std::string& out, std::string& error);

// Writes bytes to a new file beside path and renames it over path, so a failure
// at any step (open, write, close, rename) leaves the old file whole. A link is
// followed and its target replaced; the old file's permissions are kept, and a
// file that may not be written is left alone.
// 1 when done; 0 with error set.
// Where the directory takes no new file: fail, or write an existing writable
// file in place (for a caller that keeps the old text elsewhere).
enum class ClosedDirectory { Refuse, WriteInPlace };
int WriteFileSafely(const std::string& path, std::string_view bytes, std::string& error,
    ClosedDirectory closed = ClosedDirectory::Refuse);

// Copies from to to with WriteFileSafely: 1 when every byte arrived.
int CopyFileSafely(const std::string& from, const std::string& to, std::string& error);

bool FileExists(const std::string& path);
bool FileReadable(const std::string& path);
bool FileWritable(const std::string& path);
