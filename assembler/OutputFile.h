#pragma once
// An output file of the run (listing, S-records): text is collected in one
// growing buffer and written in large blocks. A failed write is remembered
// and reported by Close, with the close itself.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace assembler {

constexpr size_t OutputBlockSize = 64 * 1024;

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Closes without writing what the buffer still holds.
    ~OutputFile();

    // Creates or truncates the file; false when it cannot be opened for writing.
    bool Create(const char* name, size_t blockSize = OutputBlockSize);
    bool IsOpen() const { return fd_ >= 0; }

    void Append(const char* data, size_t length)
    {
        if (length == 0)
            return;
        if (length > buffer_.size() - used_)
            buffer_.resize(used_ + length);
        std::memcpy(buffer_.data() + used_, data, length);
        used_ += length;
        if (used_ >= blockSize_)
            Flush();
    }
    // Room for up to length bytes at the end of the buffer, to be formatted in
    // place and then handed over with Commit.
    char* Reserve(size_t length)
    {
        if (length > buffer_.size() - used_)
            buffer_.resize(used_ + length);
        return buffer_.data() + used_;
    }
    void Commit(const char* end)
    {
        used_ = static_cast<size_t>(end - buffer_.data());
        if (used_ >= blockSize_)
            Flush();
    }
    // Text with every "\n" written as CR LF, the line end of the design's text mode.
    void AppendText(const char* text, size_t length);
    void AppendText(const char* text);

    // Writes what the buffer holds; after a failure the rest is dropped.
    void Flush();
    // Flushes and closes; false when any write or the close failed.
    bool Close();
    // Closes at once, dropping what is not yet written.
    void Discard();

private:
    int fd_ = -1;
    size_t blockSize_ = OutputBlockSize;
    bool failed_ = false;
    std::vector<char> buffer_;  // its first used_ bytes are not yet written
    size_t used_ = 0;
};

// The two upper-case hexadecimal digits of every byte.
constexpr auto HexPairs = [] {
    constexpr char Hex[] = "0123456789ABCDEF";
    std::array<char, 512> pairs {};
    for (int i = 0; i < 256; ++i) {
        pairs[2 * i] = Hex[i >> 4];
        pairs[2 * i + 1] = Hex[i & 0xF];
    }
    return pairs;
}();

// The two digits of a byte; returns the end.
inline char* PutHexByte(char* out, uint32_t byte)
{
    std::memcpy(out, &HexPairs[2 * (byte & 0xFF)], 2);
    return out + 2;
}

// `digits` upper-case hexadecimal digits of the low bits of value; returns the end.
inline char* PutHex(char* out, uint32_t value, int digits)
{
    if (digits & 1) {
        --digits;
        *out++ = HexPairs[2 * ((value >> (4 * digits)) & 0xF) + 1];
    }
    for (int i = digits / 2 - 1; i >= 0; --i)
        out = PutHexByte(out, value >> (8 * i));
    return out;
}

}  // namespace assembler
