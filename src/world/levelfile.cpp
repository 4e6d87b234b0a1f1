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

levelrec load_level(const std::string& path) { return load_level(path, 0, nullptr); }

levelrec load_level(const std::string& path, int index, std::uint64_t* digest)
{
    Regularfile::file f = Regularfile::open(path);
    if (f.fd < 0) throw readerror(f.problem);
    // The header's data length is 32 bits: nothing longer can be a level file.
    if (f.size > 20 + std::uint64_t{0xFFFFFFFFu})
        throw readerror("the file has " + std::to_string(f.size) + " bytes, more than a level file can hold");
    std::size_t size = static_cast<std::size_t>(f.size);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size ? size : 1]);
    decode::hugepages(bytes.get(), size);
    const std::string problem = Regularfile::readall(f, bytes.get(), size);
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
