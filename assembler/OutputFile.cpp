#include "assembler/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace assembler {

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Create(const char* name, size_t blockSize)
{
    Discard();
    fd_ = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    failed_ = false;
    blockSize_ = blockSize > 0 ? blockSize : 1;
    buffer_.clear();
    buffer_.reserve(blockSize_ < OutputBlockSize ? blockSize_ : OutputBlockSize);
    return fd_ >= 0;
}

void OutputFile::AppendText(const char* text, size_t length)
{
    const char* end = text + length;
    while (const char* newline = static_cast<const char*>(std::memchr(text, '\n', end - text))) {
        buffer_.append(text, newline - text);
        buffer_.append("\r\n", 2);
        text = newline + 1;
    }
    Append(text, end - text);
}

void OutputFile::AppendText(const char* text) { AppendText(text, std::strlen(text)); }

void OutputFile::Flush()
{
    const char* p = buffer_.data();
    size_t left = buffer_.size();
    while (fd_ >= 0 && !failed_ && left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    buffer_.clear();
}

bool OutputFile::Close()
{
    if (fd_ < 0)
        return !failed_;
    Flush();
    bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed && !failed_;
}

void OutputFile::Discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    buffer_.clear();
}

}  // namespace assembler
