// regularfile.h -- opening, reading and writing a file only when it is a regular file, never blocking
//
// Every file the game and its tools read or write goes through here. A named
// pipe would block the open (or the first read) until someone writes into it,
// a device may never end or may act on being opened, and a directory reads as
// an error: none of them is a level, an image or a settings file. So a path is
// looked at before it is opened, opened without blocking, and its descriptor
// looked at again (the path may have changed in between) before a byte is
// read or written. Links are followed: a link to a regular file is fine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Regularfile {

// An open regular file: its descriptor, closed with the record, and its size
// when opened. fd is -1 when it could not be had, and problem says why in a
// few words ("not a regular file: a named pipe", "cannot be opened: ...").
struct file {
    int fd = -1;
    std::uint64_t size = 0;
    std::string problem;

    file() = default;
    file(file&& other) noexcept;
    file& operator=(file&& other) noexcept;
    file(const file&) = delete;
    file& operator=(const file&) = delete;
    ~file();
    // Hands the descriptor over (to fdopen, say); the record no longer closes it.
    int release();
};

// Opens path for reading.
file open(const std::string& path);
// Reads up to got bytes of f into `into`; got becomes what was read (less
// when the file was cut short since it was opened). Returns "" or the problem.
std::string readall(file& f, unsigned char* into, std::size_t& got);
// Why a file of size bytes is refused for being longer than maxbytes.
using toolongfn = std::function<std::string(std::uint64_t size, std::uint64_t maxbytes)>;
std::string toolong(std::uint64_t size, std::uint64_t maxbytes);  // "the file has N bytes, more than M"

// The whole file at path, read into room(size) once it is open and its size
// known; got becomes what was read (less when the file was cut short since it
// was opened). Returns "" or the problem; a file longer than maxbytes is refused
// with toolong's words before room is asked for.
std::string read(const std::string& path, std::uint64_t maxbytes, const std::function<unsigned char*(std::size_t)>& room,
                 std::size_t& got, const toolongfn& why = toolong);

// The whole file into bytes: anything with resize(n) and data(), such as a
// std::string or a std::vector of bytes, sized to what was read. Left alone when
// the file cannot be opened or is too long.
template <class Bytes>
std::string read(const std::string& path, std::uint64_t maxbytes, Bytes& bytes, const toolongfn& why = toolong)
{
    std::size_t got = 0;
    bool made = false;
    auto room = [&](std::size_t size) {
        bytes.resize(size);
        made = true;
        return reinterpret_cast<unsigned char*>(bytes.data());
    };
    std::string problem = read(path, maxbytes, room, got, why);
    if (made) bytes.resize(got);
    return problem;
}
// Opens path for writing, made when missing and emptied: only a regular
// file; anything else in the way is refused and left alone ("cannot be made: ..."
// when it cannot be opened at all).
file create(const std::string& path);
// Makes a new file at path for writing: never a link followed, nor anything
// already there opened ("cannot be made: File exists").
file createnew(const std::string& path);
// Writes all of data to f. Returns "" or the problem.
std::string writeall(file& f, const void* data, std::size_t size);
// Puts f's bytes on the disk (fsync) and closes it. Returns "" or the problem.
std::string syncclose(file& f);
// Cuts f back to its first size bytes (after a write that got only part of
// its bytes out). Returns "" or the problem.
std::string cut(file& f, std::uint64_t size);
// Writes bytes as the whole file at path, made when missing. Returns "" or the
// problem; anything but a regular file in the way is left alone. A file that
// must be whole or not there at all goes through Store::write instead.
std::string write(const std::string& path, const void* data, std::size_t size);

}  // namespace Regularfile
