#include "assembler/SourceFiles.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"
#include "assembler/Lexer.h"
#include "base/StringUtils.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace assembler {
namespace {

std::string JoinPath(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

// Opens a plain file: a directory, a device or a pipe is no source (and
// /dev/zero would never end).
FileHandle OpenForReading(const std::string& path, struct stat& info)
{
    FileHandle file(std::fopen(path.c_str(), "rb"));
    // Checked on the open stream rather than the path, so info describes the very file that will
    // be read; its device and inode serve the recursion check later.
    if (file && (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)))
        file.reset();
    return file;
}

}  // namespace

SourceFileRecord* CurrentSourceFile(AssemblerRunState& st)
{
    return st.SourceStack.empty() ? nullptr : st.SourceStack.back().get();
}

const char* CurrentFileName(AssemblerRunState& st)
{
    SourceFileRecord* top = CurrentSourceFile(st);
    return top ? top->Path.c_str() : st.LastClosedFile.c_str();
}

int OpenSourceFile(AssemblerRunState& st, const char* name, int nameLimit)
{
    size_t length = std::strlen(name);
    if (nameLimit >= 0 && length > static_cast<size_t>(nameLimit)) {
        ReportError(st, "(F1034)");
        return 0;
    }
    // Both separators are accepted; what is opened uses "/", doubled ones collapsed.
    std::vector<char> source(name, name + length + 1);
    std::vector<char> collapsed(length + 1);
    ToBackslashPath(collapsed.data(), source.data());
    ToForwardSlashes(collapsed.data());
    std::string p = collapsed.data();

    struct stat info = {};
    FileHandle stream;
    std::string opened;
    bool absolute = !p.empty() && (p[0] == '/' || (p.size() > 1 && p[1] == ':'));
    std::vector<std::string> candidates {p};
    if (!absolute) {
        if (SourceFileRecord* top = CurrentSourceFile(st)) {
            std::vector<char> dir(top->Path.size() + 1);
            GetDirectoryPart(dir.data(), top->Path.c_str());
            if (dir[0])
                candidates.push_back(JoinPath(dir.data(), p));
        }
        if (!st.StartupDirectory.empty())
            candidates.push_back(JoinPath(st.StartupDirectory, p));
    }
    for (const std::string& candidate : candidates) {
        stream = OpenForReading(candidate, info);
        if (stream) {
            opened = candidate;
            break;
        }
    }
    if (!stream)
        return 0;

    // Recursion is judged on the file itself, whatever name reached it.
    for (const auto& record : st.SourceStack) {
        if (record->Device == info.st_dev && record->Inode == info.st_ino) {
            ReportWarning(st, "Recursion in file stack, file ignored");
            return 1;
        }
    }
    if (static_cast<int>(st.SourceStack.size()) >= MaxIncludeDepth) {
        ReportError(st, "Include files nested too deeply, file ignored");
        return 1;
    }

    if (SourceFileRecord* top = CurrentSourceFile(st))
        top->SavedLine = st.FileLineNumber;
    st.FileLineNumber = 0;

    auto record = std::make_unique<SourceFileRecord>();
    record->Path = opened;
    record->Stream = std::move(stream);
    record->Device = info.st_dev;
    record->Inode = info.st_ino;
    record->Parent = CurrentSourceFile(st);
    if (record->Parent)
        record->Parent->Child = record.get();
    st.SourceStack.push_back(std::move(record));
    return 1;
}

int PopSourceFile(AssemblerRunState& st)
{
    st.LabelPresent = 0;
    if (st.SourceStack.empty())
        return 0;
    st.LastClosedFile = st.SourceStack.back()->Path;
    st.SourceStack.pop_back();
    SourceFileRecord* parent = CurrentSourceFile(st);
    if (!parent)
        return 0;
    parent->Child = nullptr;
    st.FileLineNumber = parent->SavedLine;
    st.IncludeMarker = 1;
    return 1;
}

void ClearSourceStack(AssemblerRunState& st)
{
    while (!st.SourceStack.empty())
        st.SourceStack.pop_back();
}

namespace {

// Most files have no CR at all: it is searched for once per block, not per line.
void SearchCarriageReturn(SourceFileRecord& file)
{
    const char* from = file.ReadBuffer.data() + file.ReadPosition;
    const void* cr = std::memchr(from, '\r', file.ReadEnd - file.ReadPosition);
    file.CarriageReturn = cr
        ? static_cast<size_t>(static_cast<const char*>(cr) - file.ReadBuffer.data())
        : file.ReadEnd;
}

// False at the end of the file (a read error counts as its end).
bool FillReadBuffer(SourceFileRecord& file)
{
    if (file.ReadBuffer.empty())
        file.ReadBuffer.resize(SourceReadBlockSize);
    file.ReadPosition = 0;
    file.ReadEnd = std::fread(file.ReadBuffer.data(), 1, file.ReadBuffer.size(), file.Stream.get());
    SearchCarriageReturn(file);
    return file.ReadEnd > 0;
}

// The common line that ends with LF or CR LF well inside the block and holds
// no other CR: copied a word at a time while its newline is searched; the
// block's next CR is known, so a word is searched for the newline alone. 0 for
// any other line, with nothing taken.
[[gnu::always_inline]] inline int ReadWholeLine(SourceFileRecord& file, char* buffer)
{
    if (file.CarriageReturn < file.ReadPosition)
        return 0;  // the block's next CR is to be searched first
    const char* p = file.ReadBuffer.data() + file.ReadPosition;
    const size_t available = file.ReadEnd - file.ReadPosition;
    const size_t limit = std::min(available, static_cast<size_t>(MaxLineLength));
    const size_t cr = file.CarriageReturn - file.ReadPosition;  // available when none
    // Two words a step: most lines take one or two steps.
    for (size_t i = 0; i + 16 <= limit; i += 16) {
        uint64_t first, second;
        std::memcpy(&first, p + i, 8);
        std::memcpy(&second, p + i + 8, 8);
        std::memcpy(buffer + i, &first, 8);  // the buffer has room up to MaxLineLength
        std::memcpy(buffer + i + 8, &second, 8);
        const uint64_t inFirst = ZeroBytes(first ^ ('\n' * EachByte));
        const uint64_t inSecond = ZeroBytes(second ^ ('\n' * EachByte));
        if (!(inFirst | inSecond))
            continue;
        size_t at = i +
            (inFirst ? static_cast<size_t>(std::countr_zero(inFirst)) / 8
                     : 8 + static_cast<size_t>(std::countr_zero(inSecond)) / 8);
        const size_t taken = at + 1;
        if (cr < at) {
            if (cr + 1 != at)
                return 0;  // a CR inside the line
            at = cr;  // CR LF: one newline
            buffer[at] = '\n';
        }
        file.ReadPosition += taken;
        buffer[at + 1] = '\0';
        return static_cast<int>(at + 1);
    }
    return 0;
}

// Up to MaxLineLength characters of the next line, its newline included; CR LF
// becomes one newline. 0 when the file has nothing more.
[[gnu::noinline]] int ReadLinePiecewise(SourceFileRecord& file, char* buffer)
{
    size_t n = 0;
    while (n < static_cast<size_t>(MaxLineLength)) {
        if (file.ReadPosition == file.ReadEnd && !FillReadBuffer(file))
            break;
        const char* p = file.ReadBuffer.data() + file.ReadPosition;
        size_t window = std::min(file.ReadEnd - file.ReadPosition, MaxLineLength - n);
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', window));
        size_t span = newline ? static_cast<size_t>(newline - p) + 1 : window;
        if (file.CarriageReturn < file.ReadPosition)
            SearchCarriageReturn(file);
        const bool cr = file.CarriageReturn < file.ReadPosition + span;
        if (cr)
            span = file.CarriageReturn - file.ReadPosition;
        std::memcpy(buffer + n, p, span);
        n += span;
        file.ReadPosition += span;
        if (cr) {
            ++file.ReadPosition;
            if (file.ReadPosition == file.ReadEnd)
                FillReadBuffer(file);
            if (file.ReadPosition < file.ReadEnd && file.ReadBuffer[file.ReadPosition] == '\n') {
                ++file.ReadPosition;
                buffer[n++] = '\n';
                break;
            }
            buffer[n++] = '\r';
        } else if (newline) {
            break;
        }
    }
    buffer[n] = '\0';
    return static_cast<int>(n);
}

int ReadLineFromFile(SourceFileRecord& file, char* buffer)
{
    if (std::endian::native == std::endian::little) {
        if (file.CarriageReturn < file.ReadPosition)
            SearchCarriageReturn(file);
        if (int length = ReadWholeLine(file, buffer))
            return length;
    }
    return ReadLinePiecewise(file, buffer);
}

// The next line of the top file, or of the files below it as they end; 0 at
// the end of the pass.
[[gnu::noinline]] int ReadLineOfStack(AssemblerRunState& st)
{
    for (;;) {
        SourceFileRecord* top = CurrentSourceFile(st);
        if (!top)
            return 0;
        if (int length = ReadLineFromFile(*top, st.LineBuffer))
            return length;
        if (!PopSourceFile(st))
            return 0;
    }
}

}  // namespace

int ReadSourceLine(AssemblerRunState& st)
{
    if (st.EndSeen)
        return PopSourceFile(st);

    st.ListingCodeCount = 0;
    st.LineHasAddress = 0;
    st.LineErrorReported = 0;
    st.LabelConsumed = 0;
    st.LabelPresent = 0;
    st.ByteListing = 0;
    st.EndOfStatement = 0;
    st.ForwardReferenceSeen = 0;

    // The common line at once, any other through the general reader.
    SourceFileRecord* top = CurrentSourceFile(st);
    int length =
        top && std::endian::native == std::endian::little ? ReadWholeLine(*top, st.LineBuffer) : 0;
    if (length == 0 && (length = ReadLineOfStack(st)) == 0)
        return 0;
    ++st.FileLineNumber;
    ++st.PassLineNumber;
    ++st.ListingLineNumber;
    st.ScanCursor = st.LineBuffer;
    if (length >= MaxLineLength)
        ReportWarning(st, "Source line is to long");
    return 1;
}

}  // namespace assembler
