/*
 * Checks reading, replacing and copying files against a real file system, with a fresh
 * TempDirectory in each test. Reads answer a ReadResult and fill text and error; writes and copies
 * answer 1 or 0, with the reason for a refusal in error. The checks then look at the disk itself:
 * contents, permission bits, links, and the number of directory entries, which shows that no
 * temporary was left behind. Tests about permissions change the effective user when run as root,
 * and must change it back before the process goes on to other tests.
 */
#include "base/Files.h"

#include "tests/support/TempDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(Files, ReadsTheWholeFileEvenPastAZeroByte)
{
    TempDirectory dir;
    // The length is given because the constructor from a plain literal would stop at the zero and
    // keep 2 of the 7 bytes.
    std::string bytes("ab\0cd\r\n", 7);
    std::string path = dir.write("zero.s68", bytes);
    std::string text, error;
    ASSERT_EQ(ReadWholeFile(path, text, error), ReadResult::Done);
    EXPECT_EQ(text, bytes);
}

TEST(Files, ReadFailuresAreTold)
{
    TempDirectory dir;
    // Starts non-empty so that the check below proves a missing file clears the text rather than
    // leaving it alone.
    std::string text = "old", error;
    EXPECT_EQ(ReadWholeFile(dir.file("none.s68"), text, error), ReadResult::Missing);
    EXPECT_TRUE(text.empty());
    // A directory opens but cannot be read.
    EXPECT_EQ(ReadWholeFile(dir.path, text, error), ReadResult::Failed);
    EXPECT_FALSE(error.empty());
}

TEST(Files, PipesAndDevicesAreNeitherReadNorReplaced)
{
    TempDirectory dir;
    std::string fifo = dir.file("pipe.s68");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Either path could hang a careless reader: opening a pipe for reading normally waits for a
    // writer, and /dev/zero has no end.
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        std::string text, error;
        EXPECT_EQ(ReadWholeFile(path, text, error), ReadResult::Failed) << path;
        EXPECT_EQ(error, "Not a plain file") << path;
    }
    std::string error;
    EXPECT_EQ(WriteFileSafely(fifo, "x", error), 0);
    struct stat info;
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    // A replacement by rename would have turned the pipe into a regular file here.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

TEST(Files, SafeWriteReplacesAndKeepsThePermissions)
{
    TempDirectory dir;
    std::string path = dir.write("prog.s68", "old text");
    // 0640 differs from the 0644 a new file gets under the common umask of 022, so a replacement
    // that did not carry the mode over would show.
    chmod(path.c_str(), 0640);
    std::string error;
    ASSERT_EQ(WriteFileSafely(path, "new", error), 1) << error;
    EXPECT_EQ(ReadFile(path), "new");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits, which stat reports in the same field.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

TEST(Files, SafeWriteTakesTheLongestNameTheDirectoryAllows)
{
    TempDirectory dir;
    long longest = pathconf(dir.path.c_str(), _PC_NAME_MAX);
    // Also rejects the -1 that pathconf returns for an error or for no limit, and leaves room for
    // at least one 'n' before the suffix. With a limit of 255 the name is 251 letters plus ".s68",
    // so a temporary named by adding to it would be too long.
    ASSERT_GT(longest, 4);
    std::string path =
        dir.write(std::string(static_cast<size_t>(longest) - 4, 'n') + ".s68", "old");
    std::string error;
    ASSERT_EQ(WriteFileSafely(path, "new", error), 1) << error;
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

TEST(Files, SafeWriteLeavesAWriteProtectedFileAlone)
{
    TempDirectory dir;
    std::string path = dir.write("rom.s68", "kept");
    chmod(path.c_str(), 0444);
    // The directory would let anyone replace the file.
    chmod(dir.path.c_str(), 0777);
    // Root may write any file: write as another user where that can be had.
    bool switched = geteuid() == 0 && seteuid(65534) == 0;
    // Still root here means the switch failed. An ordinary user passes with switched false, and
    // the mode 0444 already binds that user.
    if (geteuid() == 0)
        GTEST_SKIP() << "cannot write as another user here";
    std::string error;
    int written = WriteFileSafely(path, "new", error);
    if (switched) {
        // Possible because seteuid changed the effective id alone; the real and saved ids are
        // still root's.
        EXPECT_EQ(seteuid(0), 0);
    }
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(path), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

// The directory refuses every new file; the file itself is its user's to write.
// Root passes every permission bit, so root writes as another user here.
struct DirectoryClosedToNewFiles {
    // The order matters: chmod and chown need the first user's rights, so they come before the
    // switch. The file goes to user 65534 so that its owner bits let that user write it; if chown
    // fails, the user is not switched.
    explicit DirectoryClosedToNewFiles(const TempDirectory& dir, const std::string& file)
    {
        chmod(dir.path.c_str(), 0555);
        if (geteuid() == 0 && chown(file.c_str(), 65534, 65534) == 0)
            switched = seteuid(65534) == 0;
        // AT_EACCESS asks for the effective user. A plain access check uses the real user, which
        // is still root after seteuid, and would report the directory as writable.
        refuses = faccessat(AT_FDCWD, dir.path.c_str(), W_OK, AT_EACCESS) != 0;
    }
    // Gives back the user but not the directory's mode, which the test resets itself.
    ~DirectoryClosedToNewFiles()
    {
        if (switched) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    bool switched = false;
    bool refuses = false;
};

TEST(Files, FileInADirectoryThatTakesNoNewFileIsWrittenInPlace)
{
    TempDirectory dir;
    std::string path = dir.write("lab.s68", "the old, longer text");
    chmod(path.c_str(), 0640);
    std::string link = dir.file("link.s68");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    std::string error;
    {
        // The inner scope ends the switch before the final checks, and the destructor also runs
        // when GTEST_SKIP returns early.
        DirectoryClosedToNewFiles closed(dir, path);
        if (!closed.refuses)
            GTEST_SKIP() << "no way to refuse a new file here";
        // Unless asked, nothing is written.
        EXPECT_EQ(WriteFileSafely(path, "refused", error), 0);
        EXPECT_EQ(ReadFile(path), "the old, longer text");
        constexpr ClosedDirectory InPlace = ClosedDirectory::WriteInPlace;
        // 8 characters over 20: without cutting the file to length, the tail of the old text would
        // remain.
        EXPECT_EQ(WriteFileSafely(path, "new text", error, InPlace), 1) << error;
        EXPECT_EQ(ReadFile(path), "new text");
        EXPECT_EQ(WriteFileSafely(link, "through the link", error, InPlace), 1) << error;
        EXPECT_EQ(ReadFile(path), "through the link");
        // A write that fails in place says so.
        {
            // The content is not checked after this failure, unlike in the test of a failed
            // replacement, where the old text has to survive.
            FileSizeLimit limit(4);
            EXPECT_EQ(WriteFileSafely(path, std::string(100, 'x'), error, InPlace), 0);
            EXPECT_FALSE(error.empty());
        }
        // A file that does not exist yet cannot be made there.
        error.clear();
        EXPECT_EQ(WriteFileSafely(dir.file("new.s68"), "x", error, InPlace), 0);
        // The error was cleared first so that the message of the failed write above cannot pass
        // for this one.
        EXPECT_FALSE(error.empty());
    }
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The file and the link, and no temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2);
    // Without the write bit an ordinary user could not remove the entries of this directory.
    chmod(dir.path.c_str(), 0700);
}

TEST(Files, SafeWriteThroughALinkReplacesItsTarget)
{
    TempDirectory dir;
    std::string target = dir.write("real.s68", "old");
    std::string link = dir.file("link.s68");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    std::string error;
    ASSERT_EQ(WriteFileSafely(link, "new", error), 1) << error;
    EXPECT_EQ(ReadFile(target), "new");
    // A rename onto the link's own path would have put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST(Files, FailedWriteLeavesTheOldFileWholeAndNoTemporary)
{
    TempDirectory dir;
    std::string path = dir.write("prog.s68", "the old text");
    std::string error;
    {
        FileSizeLimit limit(4);
        EXPECT_EQ(WriteFileSafely(path, std::string(100, 'x'), error), 0);
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(path), "the old text");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
    // A rename that cannot replace (a directory in the way) fails the same way.
    std::filesystem::create_directories(dir.file("busy.s68/inside"));
    // The directory is not empty, so it can neither be replaced by a file nor quietly removed.
    EXPECT_EQ(WriteFileSafely(dir.file("busy.s68"), "x", error), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("busy.s68/inside")));
}

TEST(Files, CopyFailsWhenTheSourceCannotBeRead)
{
    TempDirectory dir;
    std::string to = dir.write("to.s68", "keep");
    std::string error;
    EXPECT_EQ(CopyFileSafely(dir.file("missing.s68"), to, error), 0);
    // The destination must not be touched until the source has been read.
    EXPECT_EQ(ReadFile(to), "keep");
    std::string from = dir.write("from.s68", std::string("a\0b", 3));
    EXPECT_EQ(CopyFileSafely(from, to, error), 1);
    EXPECT_EQ(ReadFile(to), std::string("a\0b", 3));
}

}  // namespace
