// demofile.cpp -- demo files: read whole before play, written as play goes
#include "main/demofile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Demofile {

namespace {

// "" when fd is a regular file, else what it is.
std::string regular(int fd)
{
    // The verdict comes from fstat on the descriptor already open, so it is about the very file
    // that will be read or written. A failed fstat gives the system's reason, a regular file gives
    // "", and any other kind is named.
    struct stat st;
    if (::fstat(fd, &st) != 0) return std::string("cannot be looked at: ") + std::strerror(errno);
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "not a regular file: a directory";
    if (S_ISFIFO(st.st_mode)) return "not a regular file: a named pipe";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "not a regular file: a device";
    if (S_ISSOCK(st.st_mode)) return "not a regular file: a socket";
    return "not a regular file";
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped and retries
// one interrupted by a signal. A zero or failed write returns false and leaves errno as write left
// it.
bool writeall(int fd, const std::string& s)
{
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// On a failed write the problem is kept and the descriptor closed and set to -1, so every later
// header, note and finish does nothing. The pending text is cleared either way.
void flush(recorderrec& r)
{
    if (r.fd < 0 || r.pending.empty()) return;
    if (!writeall(r.fd, r.pending)) {
        // A zero errno is reported as EIO.
        r.problem = std::string("cannot be written: ") + std::strerror(errno ? errno : EIO);
        ::close(r.fd);
        r.fd = -1;
    }
    r.pending.clear();
}

}  // namespace

std::string read(const std::string& path, std::string& text)
{
    text.clear();
    // O_NONBLOCK lets a named pipe with no writer be opened at once rather than waiting, so that
    // regular() can refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::string("cannot be opened: ") + std::strerror(errno);
    std::string problem = regular(fd);
    struct stat st;
    // The size is checked before reading and again as bytes arrive, since the file can grow
    // meanwhile; the limit is shown in whole MB (bytes shifted right by 20).
    if (problem.empty() && ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > Demo::mostbytes)
        problem = "bigger than " + std::to_string(Demo::mostbytes >> 20) + " MB";
    char buf[65536];
    while (problem.empty()) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) problem = std::string("cannot be read: ") + std::strerror(errno);
        // Zero is end of file; an error has just set problem, and either way the loop ends with
        // what was read so far left in text.
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > Demo::mostbytes) problem = "bigger than " + std::to_string(Demo::mostbytes >> 20) + " MB";
    }
    ::close(fd);
    return problem;
}

std::string open(recorderrec& r, const std::string& path)
{
    // The record is reset and the path kept even when opening fails.
    r = {};
    r.path = path;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // An existing path that is not a regular file is opened read-only only to name its kind,
        // and is never opened for writing.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        std::string problem = fd < 0 ? "not a regular file" : regular(fd);
        if (fd >= 0) ::close(fd);
        return problem;
    }
    // Without O_TRUNC first: a pipe or device must be refused before anything is done to it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return std::string("cannot be made: ") + std::strerror(errno);
    const std::string problem = regular(fd);
    // The file is emptied only once it is known to be a regular file.
    if (!problem.empty() || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return problem.empty() ? std::string("cannot be emptied: ") + std::strerror(errno) : problem;
    }
    r.fd = fd;
    return "";
}

bool recording(const recorderrec& r) { return r.fd >= 0; }

void header(recorderrec& r, const Demo::demorec& d)
{
    if (r.fd < 0) return;
    r.pending += Demo::headerlines(d);
    flush(r);
}

void note(recorderrec& r, const Demo::eventrec& e)
{
    if (r.fd < 0) return;
    r.pending += Demo::eventline(e);
    if (e.kind == Demo::eventrec::tick) r.ticks++;
    // Events are buffered and written together at each tick or result; the tick count feeds the
    // end line.
    if (e.kind == Demo::eventrec::tick || e.kind == Demo::eventrec::result) flush(r);
}

void finish(recorderrec& r, const gamerec& g)
{
    if (r.fd < 0) return;
    r.pending += Demo::finalline(g) + Demo::endline(r.ticks);
    flush(r);
    // The descriptor may already be closed by a failed flush; setting it to -1 makes a second
    // finish do nothing.
    if (r.fd >= 0) ::close(r.fd);
    r.fd = -1;
}

}  // namespace Demofile
