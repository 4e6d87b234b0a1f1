// levelfile.cpp -- counting the level files and reading the whole dungeon
#include "world/levelfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/digest.h"
#include "base/regularfile.h"
#include "world/dungeondigest.h"
#include "world/leveldecode_reader.h"  // hugepages

namespace Level {

namespace {

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string workdir()
{
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

}  // namespace

// The header's data length is 32 bits: nothing longer can be a level file.
constexpr std::uint64_t maxlevelfile = 20 + std::uint64_t{0xFFFFFFFFu};

levelrec load_level(const std::string& path) { return load_level(path, 0, nullptr); }

levelrec load_level(const std::string& path, int index, std::uint64_t* digest)
{
    {
        // The header says how long its data is: a file of another length, or no
        // level file at all, is refused before it is read whole (one of gigabytes
        // would take that much memory first), as the decoder would refuse it.
        Regularfile::file f = Regularfile::open(path);
        if (f.fd < 0) throw readerror(f.problem);
        if (f.size > maxlevelfile)
            throw readerror("the file has " + std::to_string(f.size) + " bytes, more than a level file can hold");
        unsigned char head[20];
        auto be32 = [&head](int at) {
            return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) | (std::uint32_t{head[at + 2]} << 8) |
                   head[at + 3];
        };
        if (f.size >= sizeof head && ::pread(f.fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head)) {
            if (be32(0) != level_magic) throw readerror("wrong magic number");
            const std::uint64_t length = be32(4);
            if (length != f.size - 20)
                throw readerror("the header announces " + std::to_string(length) + " data bytes, the file holds " +
                                std::to_string(f.size - 20));
        }
    }
    // Not a vector: its zeroing would touch every page of a large file before
    // the read does, and the pages are asked to be huge before either.
    std::unique_ptr<unsigned char[]> bytes;
    auto room = [&bytes](std::size_t size) {
        bytes.reset(new unsigned char[size ? size : 1]);
        decode::hugepages(bytes.get(), size);
        return bytes.get();
    };
    std::size_t size = 0;
    const std::string problem =
        Regularfile::read(path, maxlevelfile, room, size, [](std::uint64_t got, std::uint64_t) {
            return "the file has " + std::to_string(got) + " bytes, more than a level file can hold";
        });
    if (!problem.empty()) throw readerror(problem);
    if (digest) *digest = Digest::addlevel(*digest, index, bytes.get(), size);
    return decode_level(bytes.get(), size);
}

int numlevels()
{
    int n = 0;
    while (exists("level" + std::to_string(n))) ++n;
    if (n == 0) {
        std::fprintf(stderr, "Couldn't find levels in dungeon directory\n(I'm looking for 'level0' in %s)\n",
                     workdir().c_str());
        std::exit(1);
    }
    return n;
}

std::vector<levelrec> load_newgame(std::string* digest)
{
    int n = numlevels();
    std::vector<levelrec> levels(n);
    std::uint64_t h = Digest::start;
    for (int i = 0; i < n; ++i) {
        try {
            levels[i] = load_level("level" + std::to_string(i), i, &h);
        } catch (const std::exception&) {
            std::fprintf(stderr, "Problem reading level%d in %s\n", i, workdir().c_str());
            std::exit(1);
        }
    }
    if (digest) *digest = Digest::hex(h);
    return levels;
}

}  // namespace Level
