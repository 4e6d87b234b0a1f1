// store.cpp -- a file written whole or not at all, set aside, or removed
#include "base/store.h"

#include <fcntl.h>  // renameat2, RENAME_NOREPLACE
#include <sys/file.h>  // flock
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>  // strerror
#include <filesystem>
#include <system_error>

#include "base/regularfile.h"

namespace fs = std::filesystem;

namespace Store {

namespace {

std::string failed(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

// The rename itself is on the disk only once the folder that lists it is.
void syncfolder(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems refuse it for folders; the rename stands all the same
    ::close(fd);
}

// What is in the way of a file to be made: never a regular file of ours.
std::string kindof(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "something that came and went";
    return S_ISLNK(st.st_mode)    ? "a symbolic link"
           : S_ISDIR(st.st_mode)  ? "a directory"
           : S_ISFIFO(st.st_mode) ? "a named pipe"
           : S_ISSOCK(st.st_mode) ? "a socket"
           : S_ISREG(st.st_mode)  ? "a file put there meanwhile"
                                  : "a device";
}

std::string parentof(const std::string& path)
{
    const fs::path p = fs::path(path).parent_path();
    return p.empty() ? std::string(".") : p.string();
}

}  // namespace

lock take(const std::string& path, std::string& problem)
{
    std::error_code ec;
    fs::create_directories(parentof(path), ec);
    if (ec) {
        problem = "its folder cannot be made: " + ec.message();
        return {};
    }
    // Never through a link, never blocking on what is not a regular file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        problem = failed("it cannot be made", errno);
        return {};
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = "it is not a regular file";
        return {};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        problem = errno == EWOULDBLOCK ? "held" : failed("it cannot be locked", errno);
        ::close(fd);
        return {};
    }
    return lock(new int(fd), [](const int* p) {
        ::close(*p);
        delete p;
    });
}

bool present(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string write(const std::string& path, const void* data, std::size_t size)
{
    const std::string dir = parentof(path);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "its folder cannot be made: " + ec.message();
    const std::string fresh = path + ".new";
    // A regular file there is one a crash left half written (or a hard link put
    // there; taking its name away leaves what it links to alone). Anything else
    // there stays, and the new file is never made through it: it must be new.
    struct stat st;
    if (::lstat(fresh.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(fresh.c_str());
    Regularfile::file f;
    f.fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (f.fd < 0) {
        if (errno == EEXIST) return "cannot be written: " + fresh + " is in the way: " + kindof(fresh);
        return failed("cannot be written", errno);
    }
    std::string why = Regularfile::writeall(f, data, size);
    if (why.empty()) why = Regularfile::syncclose(f);
    if (!why.empty()) {
        ::unlink(fresh.c_str());  // ours: made new above
        return why;
    }
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(fresh.c_str());
        return failed("it cannot take the place of the old one", err);
    }
    syncfolder(dir);
    return "";
}

std::string setaside(const std::string& path, std::string& problem)
{
    for (int n = 1; n < 1000; ++n) {
        const std::string to = path + ".aside-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            syncfolder(parentof(path));
            return to;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            problem = failed("it cannot be moved aside", errno);
            return "";
        }
        // A file system without the no-replace rename: look first, then rename.
        if (present(to)) continue;
        if (::rename(path.c_str(), to.c_str()) == 0) return to;
        problem = failed("it cannot be moved aside", errno);
        return "";
    }
    problem = "it cannot be moved aside: a thousand names are taken";
    return "";
}

std::string remove(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file, and is left alone";
    if (::unlink(path.c_str()) != 0) return failed("it cannot be removed", errno);
    syncfolder(parentof(path));
    return "";
}

}  // namespace Store
