// regularfile.cpp -- opening, reading and writing a file only when it is a regular file, never blocking
#include "base/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>  // strerror

namespace Regularfile {

namespace {

// Names the kind of thing found where a regular file was wanted, for the problem text; a mode
// matching none of the tests reads as something else.
std::string notregular(mode_t mode)
{
    const char* what = S_ISDIR(mode)    ? "a directory"
                       : S_ISFIFO(mode) ? "a named pipe"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "something else";
    return std::string("not a regular file: ") + what;
}

// Reads errno when called, so it must come straight after the failing call, before anything else
// can change errno.
std::string failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The descriptor was opened non-blocking so that a pipe or device could not
// hold the open; a regular file never waits, so the flag goes again.
void blocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

// The moved-from record is left with fd -1, so only one of the two ever closes the descriptor.
file::file(file&& other) noexcept : fd(other.fd), size(other.size), problem(std::move(other.problem)) { other.fd = -1; }

file& file::operator=(file&& other) noexcept
{
    if (this != &other) {
        // Any descriptor this record already holds is closed first; the self-move check keeps it
        // from closing the one it is about to take.
        if (fd >= 0) ::close(fd);
        fd = other.fd;
        size = other.size;
        problem = std::move(other.problem);
        other.fd = -1;
    }
    return *this;
}

file::~file()
{
    if (fd >= 0) ::close(fd);
}

// After release the destructor leaves the descriptor alone; open and create close through it, so
// the record they return on failure carries fd -1 beside its problem.
int file::release()
{
    const int d = fd;
    fd = -1;
    return d;
}

file open(const std::string& path)
{
    file f;
    struct stat st;
    // Looked at first so that a device is never opened at all: opening some acts.
    if (::stat(path.c_str(), &st) != 0) {
        f.problem = failed("cannot be opened");
        return f;
    }
    if (!S_ISREG(st.st_mode)) {
        f.problem = notregular(st.st_mode);
        return f;
    }
    // O_NOCTTY keeps a terminal, should one be put there meanwhile, from becoming the controlling
    // terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        f.problem = failed("cannot be opened");
        return f;
    }
    f.fd = fd;
    if (::fstat(fd, &st) != 0) {
        f.problem = failed("cannot be examined");
        ::close(f.release());
        return f;
    }
    if (!S_ISREG(st.st_mode)) {  // put there since the first look
        f.problem = notregular(st.st_mode);
        ::close(f.release());
        return f;
    }
    blocking(fd);
    // The size comes from the descriptor's own fstat, so read sizes its buffer for the file
    // actually open.
    f.size = static_cast<std::uint64_t>(st.st_size);
    return f;
}

std::string readall(file& f, unsigned char* into, std::size_t& got)
{
    // got comes in as the room available and goes out as the count read.
    const std::size_t want = got;
    got = 0;
    while (got < want) {
        const ssize_t n = ::read(f.fd, into + got, want - got);
        // A read interrupted by a signal before any byte arrived is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed("read error");
        if (n == 0) break;  // cut short since it was opened
        got += static_cast<std::size_t>(n);
    }
    return "";
}

std::string toolong(std::uint64_t size, std::uint64_t maxbytes)
{
    return "the file has " + std::to_string(size) + " bytes, more than " + std::to_string(maxbytes);
}

std::string read(const std::string& path, std::uint64_t maxbytes, const std::function<unsigned char*(std::size_t)>& room,
                 std::size_t& got, const toolongfn& why)
{
    got = 0;
    file f = open(path);
    if (f.fd < 0) return f.problem;
    // Checked before room is called, so no buffer is made for a refused file: with maxbytes 100
    // and a 150-byte file, why(150, 100) is returned and got stays 0.
    if (f.size > maxbytes) return why(f.size, maxbytes);
    // A file that grew after the open is read only up to its size at the open.
    got = static_cast<std::size_t>(f.size);
    unsigned char* into = room(got);
    return readall(f, into, got);
}

file create(const std::string& path)
{
    file f;
    struct stat st;
    // A missing path fails the stat and falls through to be made; only something present that is
    // not a regular file is refused here.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        f.problem = notregular(st.st_mode);
        return f;
    }
    // Non-blocking and without O_TRUNC: a pipe put there meanwhile fails to open
    // (no reader) instead of waiting for one, and nothing is done to what is not
    // a regular file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        f.problem = failed("cannot be made");
        return f;
    }
    f.fd = fd;
    if (::fstat(fd, &st) != 0) {
        f.problem = failed("cannot be examined");
    } else if (!S_ISREG(st.st_mode)) {
        f.problem = notregular(st.st_mode);
    } else if (::ftruncate(fd, 0) != 0) {
        f.problem = failed("cannot be emptied");
    }
    if (!f.problem.empty()) {
        ::close(f.release());
        return f;
    }
    blocking(fd);
    return f;
}

file createnew(const std::string& path)
{
    file f;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) f.problem = failed("cannot be made");
    f.fd = fd;
    return f;
}

std::string writeall(file& f, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(f.fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed("cannot be written");
        // A write that takes nothing would otherwise loop forever.
        if (n == 0) return "cannot be written: the write took nothing";
        done += static_cast<std::size_t>(n);
    }
    return "";
}

std::string syncclose(file& f)
{
    if (::fsync(f.fd) != 0) return failed("cannot be written to the disk");
    // release comes before close, so a failing close is reported once and the destructor does not
    // close the descriptor again.
    if (::close(f.release()) != 0) return failed("cannot be written");
    return "";
}

std::string cut(file& f, std::uint64_t size)
{
    if (::ftruncate(f.fd, static_cast<off_t>(size)) != 0) return failed("cannot be cut back");
    // The offset is moved to the new end so the next write continues there instead of leaving a
    // hole before it.
    if (::lseek(f.fd, static_cast<off_t>(size), SEEK_SET) < 0) return failed("cannot be cut back");
    return "";
}

std::string write(const std::string& path, const void* data, std::size_t size)
{
    file f = create(path);
    // A failed open reads "cannot be made: ..."; its first 14 characters are swapped, so "cannot
    // be made: Permission denied" becomes "cannot be written: Permission denied". Other problems
    // pass through unchanged.
    if (f.fd < 0 && f.problem.rfind("cannot be made", 0) == 0) return "cannot be written" + f.problem.substr(14);
    if (f.fd < 0) return f.problem;
    if (std::string problem = writeall(f, data, size); !problem.empty()) return problem;
    // Closed without fsync, so the bytes may not yet be on the disk when this returns.
    if (::close(f.release()) != 0) return failed("cannot be written");
    return "";
}

}  // namespace Regularfile
