/*
 * Puts a buffer in front of a POSIX file descriptor: Append and AppendText collect bytes, and
 * Flush writes them out once blockSize_ is reached. Write errors are only remembered on the way
 * and come out in the result of Close, so a caller that wants the file complete must call it; the
 * destructor goes through Discard.
 */
#include "assembler/OutputFile.h"

#include <algorithm>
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
    // A block and a long line beyond it fit without growing.
    buffer_.assign(std::min(blockSize_, OutputBlockSize) + 8192, '\0');
    used_ = 0;
    return fd_ >= 0;
}

void OutputFile::AppendText(const char* text, size_t length)
{
    const char* end = text + length;
    while (const char* newline = static_cast<const char*>(std::memchr(text, '\n', end - text))) {
        Append(text, newline - text);
        Append("\r\n", 2);
        text = newline + 1;
    }
    Append(text, end - text);
}

void OutputFile::AppendText(const char* text) { AppendText(text, std::strlen(text)); }

void OutputFile::Flush()
{
    const char* p = buffer_.data();
    size_t left = used_;
    // write may take only part of the bytes, so the loop goes on from where it stopped; a call
    // interrupted by a signal is repeated.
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
    used_ = 0;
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
    used_ = 0;
}

}  // namespace assembler
