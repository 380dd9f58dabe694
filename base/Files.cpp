#include "base/Files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why the last call failed; the caller's message names the file.
std::string ErrorText() { return std::strerror(errno); }

// Why a file that is not a regular one is refused.
std::string NotPlainFile(mode_t mode)
{
    return S_ISDIR(mode) ? std::strerror(EISDIR) : "Not a plain file";
}

// The file a write must reach: the target of a link, else the path itself.
std::string ResolveTarget(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::string target(real);
            std::free(real);
            return target;
        }
    }
    return path;
}

bool WriteAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes, flushes and closes fd, every step checked; false with error set.
bool WriteAndClose(int fd, std::string_view bytes, std::string& error)
{
    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    if (!ok)
        error = ErrorText();
    if (close(fd) != 0 && ok) {
        error = ErrorText();
        ok = false;
    }
    return ok;
}

// The file's mode and links stay as they are.
int WriteInPlace(const std::string& target, std::string_view bytes, std::string& error)
{
    int fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = ErrorText();
        return 0;
    }
    return WriteAndClose(fd, bytes, error) ? 1 : 0;
}

}  // namespace

int GetFileWriteTime(const std::string& path, FileWriteTime& out)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return 0;
    out = static_cast<FileWriteTime>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return 1;
}

ReadResult ReadWholeFile(const std::string& path, std::string& out, std::string& error)
{
    out.clear();
    // Not blocking: a pipe without a writer would hold the open up for ever.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        bool missing = errno == ENOENT;
        error = ErrorText();
        return missing ? ReadResult::Missing : ReadResult::Failed;
    }
    // A pipe or a device has no end to read to.
    struct stat info;
    bool examined = fstat(fd, &info) == 0;
    if (!examined || !S_ISREG(info.st_mode)) {
        error = examined ? NotPlainFile(info.st_mode) : ErrorText();
        close(fd);
        return ReadResult::Failed;
    }
    char block[65536];
    for (;;) {
        ssize_t n = read(fd, block, sizeof block);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = ErrorText();
            close(fd);
            out.clear();
            return ReadResult::Failed;
        }
        out.append(block, static_cast<size_t>(n));
    }
    close(fd);
    return ReadResult::Done;
}

int WriteFileSafely(
    const std::string& path, std::string_view bytes, std::string& error, ClosedDirectory closed)
{
    std::string target = ResolveTarget(path);
    // A rename needs only the directory's permission: a write-protected file
    // would be replaced all the same.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        error = ErrorText();
        return 0;
    }
    // Nor may a rename put a file in place of a device, a pipe or a directory.
    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        error = NotPlainFile(existing.st_mode);
        return 0;
    }
    // A short name of its own: the file's name and a suffix could pass the
    // longest name the directory takes.
    size_t slash = target.rfind('/');
    std::string temporary =
        (slash == std::string::npos ? "" : target.substr(0, slash + 1)) + ".~korvane-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        // A directory that takes no new file can still hold a file its user may write.
        if (closed == ClosedDirectory::WriteInPlace && exists &&
            (errno == EACCES || errno == EPERM))
            return WriteInPlace(target, bytes, error);
        error = ErrorText();
        return 0;
    }
    mode_t mode = 0666;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    // A mode that cannot be set still leaves a usable file.
    (void)fchmod(fd, mode);
    bool ok = WriteAndClose(fd, bytes, error);
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        error = ErrorText();
        ok = false;
    }
    if (!ok)
        unlink(temporary.c_str());
    return ok ? 1 : 0;
}

int CopyFileSafely(const std::string& from, const std::string& to, std::string& error)
{
    std::string bytes;
    if (ReadWholeFile(from, bytes, error) != ReadResult::Done)
        return 0;
    return WriteFileSafely(to, bytes, error);
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
bool FileReadable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }
bool FileWritable(const std::string& path) { return access(path.c_str(), W_OK) == 0; }
