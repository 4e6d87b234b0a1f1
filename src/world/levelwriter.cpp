// levelwriter.cpp -- encoding level records into level files
#include "world/levelwriter.h"

#include "base/regularfile.h"
#include "world/levelfile.h"  // level_magic

#include <bit>
#include <cstdio>
#include <stdexcept>

namespace Levelwriter {

namespace {

void byte(encoder& e, unsigned v) { e.data.push_back(static_cast<unsigned char>(v)); }
// A code byte, unlike the raw bytes `byte` writes after it, is tallied in e.codes, so the tally
// counts item codes only and never their payloads.
void code(encoder& e, unsigned c)
{
    byte(e, c);
    ++e.codes[c];
}
// Big-endian, high byte first: 0x1234 is written as 0x12 then 0x34; the header words in `finish`
// use this form too.
void be16(encoder& e, std::uint32_t v) { byte(e, (v >> 8) & 0xFF); byte(e, v & 0xFF); }
void be32(encoder& e, std::uint32_t v)
{
    be16(e, v >> 16);
    be16(e, v & 0xFFFF);
}

void rawdouble(encoder& e, double d)
{
    // The double's bit pattern is written whole: with littleendian the lowest byte comes first
    // (shifts 0, 8, …, 56), otherwise the highest (56, 48, …, 0).
    auto v = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i) byte(e, (v >> (e.opt.littleendian ? 8 * i : 56 - 8 * i)) & 0xFF);
}

// Adds the item's size to the header's two word tallies and returns its object number; numbers run
// from 0 in the order items are written, as the reader counts them.
std::uint32_t numbered(encoder& e, std::uint64_t w32, std::uint64_t w64)
{
    e.words32 += w32;
    e.words64 += w64;
    return e.objects++;
}

// Writes one level, remembering what it has stored so it can refer to it again.
struct levelwriter {
    encoder& e;
    const levelrec& L;
    std::unordered_map<const void*, std::uint32_t> stored;          // objects
    std::unordered_map<std::uint64_t, std::uint32_t> storeddoubles;  // by bits
    std::unordered_map<std::uint64_t, std::uint32_t> storedwalls;    // by packed kinds
    std::vector<std::uint32_t> cellnum;

    void dbl(double d)
    {
        // Without sharing, every double is boxed anew; with it, the key is the bit pattern, so 0.0
        // and -0.0 are kept apart.
        if (!e.opt.sharedoubles) {
            put_double(e, d);
            return;
        }
        auto bits = std::bit_cast<std::uint64_t>(d);
        auto it = storeddoubles.find(bits);
        if (it != storeddoubles.end()) put_ref(e, it->second);
        else storeddoubles.emplace(bits, put_double(e, d));
    }

    void boxof(const box& b)
    {
        const double v[6] = {b.x, b.y, b.z, b.hx, b.hy, b.hz};
        put_doubles(e, v, 6);
    }

    // The object itself the first time, a shared reference after that.
    template <class T, class Write>
    void object(const T* o, Write write)
    {
        auto it = stored.find(o);
        if (it != stored.end()) {
            put_ref(e, it->second);
            return;
        }
        // The number recorded is e.objects before `write` runs, which is the number its first
        // put_block takes, so each writer must open with its block.
        stored.emplace(o, static_cast<std::uint32_t>(e.objects));
        write(*o);
    }

    void fixed(const fixedobjrec* o)
    {
        object(o, [&](const fixedobjrec& f) {
            // Three fields: kind, box, dm; the free object's block below has four, with vy before
            // dm.
            put_block(e, 0, 3);
            put_int(e, f.kind);
            boxof(f.box);
            dbl(f.dm);
        });
    }

    void freeobj(const freeobjrec* o)
    {
        object(o, [&](const freeobjrec& f) {
            put_block(e, 0, 4);
            put_int(e, f.kind);
            boxof(f.box);
            dbl(f.vy);
            dbl(f.dm);
        });
    }

    void guardkind(int kind)
    {
        switch (e.opt.guardkind) {
        case options::kind_integer: put_int(e, kind); break;
        case options::kind_string: put_string(e, "guard" + std::to_string(kind)); break;
        case options::kind_nested: {
            // Four fields: the string, the kind as a double, a two-field block (the array, then an
            // empty block that gets no number), and the empty string.
            put_block(e, 1, 4);
            put_string(e, "guard");
            put_double(e, kind);
            put_block(e, 0, 2);
            const double pair[2] = {static_cast<double>(kind), 0.5};
            put_doubles(e, pair, 2);
            put_block(e, 0, 0);
            put_string(e, "");
            break;
        }
        }
    }

    void guard(const badguyrec* o)
    {
        object(o, [&](const badguyrec& g) {
            // Twelve fields: kind, box, five doubles, jumped, four home values.
            put_block(e, 0, 12);
            guardkind(g.kind);
            boxof(g.box);
            for (double d : {g.phase, g.vx, g.vy, g.vz, g.heading}) dbl(d);
            put_int(e, g.jumped ? 1 : 0);
            for (double d : {g.homex, g.homey, g.homez, g.homeheading}) dbl(d);
        });
    }

    void cellref(const cuberec* c)
    {
        // cellnum is indexed like L.cubes, because every cell of the grid is written before
        // dmcubes refers to any of them.
        if (c < L.cubes.data() || c >= L.cubes.data() + L.cubes.size())
            throw std::invalid_argument("dmcubes holds a cell that is not in the grid");
        put_ref(e, cellnum[c - L.cubes.data()]);
    }

    // Lists nest in their last field, so a loop writes them at any length.
    template <class T, class Elem>
    void list(const std::vector<T*>& items, Elem elem)
    {
        // Each node is a two-field block, item then rest of list, and the integer 0 stands in for
        // the last rest: two items write block, item, block, item, 0.
        for (T* item : items) {
            put_block(e, 0, 2);
            elem(item);
        }
        put_int(e, 0);
    }

    void walls(const wallsrec& w)
    {
        if (!w) {
            // A cell with no walls record is written as the integer 0.
            put_int(e, 0);
            return;
        }
        std::uint64_t packed = 0;
        // Six 8-bit kinds packed into the low 48 bits form the sharing key.
        for (int i = 0; i < 6; ++i) packed |= std::uint64_t{(*w)[i]} << (8 * i);
        if (e.opt.sharewalls) {
            auto it = storedwalls.find(packed);
            if (it != storedwalls.end()) {
                put_ref(e, it->second);
                return;
            }
            // The key maps to e.objects before put_block, which is the number of the one-field
            // block that wraps the six-field one.
            storedwalls.emplace(packed, e.objects);
        }
        put_block(e, 0, 1);
        put_block(e, 0, 6);
        for (std::uint8_t k : *w) put_int(e, k);
    }

    void cell(const cuberec& c)
    {
        // The cell's number is taken before its block header claims it, for cellref to use later.
        cellnum.push_back(e.objects);
        put_block(e, 0, 6);
        walls(c.walls);
        list(c.fixedobjs, [&](const fixedobjrec* o) { fixed(o); });
        list(c.freeobjs, [&](const freeobjrec* o) { freeobj(o); });
        list(c.badguys, [&](const badguyrec* o) { guard(o); });
        dbl(c.dm);
        dbl(c.scent);
    }

    void level()
    {
        // Fourteen fields: clock, three sizes, the grid block, five lists, four start values.
        put_block(e, 0, 14);
        dbl(L.clock);
        put_int(e, L.xsize);
        put_int(e, L.ysize);
        put_int(e, L.zsize);
        put_block(e, 0, static_cast<std::uint32_t>(L.cubes.size()));
        cellnum.reserve(L.cubes.size());
        for (const cuberec& c : L.cubes) cell(c);
        list(L.dmcubes, [&](const cuberec* c) { cellref(c); });
        list(L.dmfixed, [&](const fixedobjrec* o) { fixed(o); });
        list(L.dmfree, [&](const freeobjrec* o) { freeobj(o); });
        list(L.freeobjs, [&](const freeobjrec* o) { freeobj(o); });
        list(L.badguys, [&](const badguyrec* o) { guard(o); });
        for (double d : {L.startx, L.starty, L.startz, L.startheading}) dbl(d);
    }
};

}  // namespace

void put_int(encoder& e, std::int32_t v)
{
    int bits = e.opt.intbits;
    // With intbits 0, values 0..63 take one code (5 → 0x45); otherwise the narrowest form intbits
    // allows: -1 is 0x00 0xFF, and with intbits 16 the value 5 is 0x01 0x00 0x05.
    if (bits == 0 && v >= 0 && v < 64) code(e, 0x40 + v);
    else if (bits <= 8 && v >= -128 && v <= 127) code(e, 0x00), byte(e, v & 0xFF);
    else if (bits <= 16 && v >= -32768 && v <= 32767) code(e, 0x01), be16(e, v & 0xFFFF);
    else code(e, 0x02), be32(e, static_cast<std::uint32_t>(v));
}

std::int64_t put_block(encoder& e, int tag, std::uint32_t size)
{
    // A short header is one byte: tag 0 with 3 fields gives 0x80 | 0x30 = 0xB0; otherwise 0x08 and
    // a word holding size above bit 10 and the tag below.
    if (!e.opt.longblocks && size < 8 && tag < 16) code(e, 0x80 | (size << 4) | tag);
    else code(e, 0x08), be32(e, (size << 10) | static_cast<std::uint32_t>(tag & 0xFF));
    // A block with no fields is not numbered, so the next object takes the number it would have
    // had.
    if (size == 0) return -1;
    return numbered(e, 1 + std::uint64_t{size}, 1 + std::uint64_t{size});
}

std::uint32_t put_double(encoder& e, double v)
{
    code(e, e.opt.littleendian ? 0x0C : 0x0B);
    rawdouble(e, v);
    // A double counts 3 32-bit words and 2 64-bit words: a header word plus its 8 bytes.
    return numbered(e, 3, 2);
}

std::uint32_t put_doubles(encoder& e, const double* v, std::size_t n)
{
    // The count takes one byte below 256 items, else four; a box's six doubles take 2 + 48 = 50
    // bytes.
    if (!e.opt.longarrays && n < 256) code(e, e.opt.littleendian ? 0x0E : 0x0D), byte(e, static_cast<unsigned>(n));
    else code(e, e.opt.littleendian ? 0x07 : 0x0F), be32(e, static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i) rawdouble(e, v[i]);
    return numbered(e, 1 + 2 * std::uint64_t{n}, 1 + std::uint64_t{n});
}

std::uint32_t put_string(encoder& e, const std::string& s)
{
    int bits = e.opt.stringbits;
    if (bits == 0 && s.size() < 32) code(e, 0x20 + static_cast<unsigned>(s.size()));
    else if (bits <= 8 && s.size() < 256) code(e, 0x09), byte(e, static_cast<unsigned>(s.size()));
    else code(e, 0x0A), be32(e, static_cast<std::uint32_t>(s.size()));
    e.data.insert(e.data.end(), s.begin(), s.end());
    // "guard" (5 bytes) counts 1 + 9/4 = 3 32-bit words and 1 + 13/8 = 2 64-bit words.
    return numbered(e, 1 + (s.size() + 4) / 4, 1 + (s.size() + 8) / 8);
}

void put_ref(encoder& e, std::uint32_t object)
{
    // References count backwards from the next number: with 10 objects numbered, object 7 is d =
    // 3, written 0x04 0x03.
    std::uint32_t d = e.objects - object;
    int bits = e.opt.refbits;
    if (bits <= 8 && d < 256) code(e, 0x04), byte(e, d);
    else if (bits <= 16 && d < 65536) code(e, 0x05), be16(e, d);
    else code(e, 0x06), be32(e, d);
}

std::vector<unsigned char> finish(const encoder& e)
{
    // Five big-endian words make the 20-byte header; its second word is the data length that
    // Level::load_level checks against the file size less 20.
    encoder h;
    be32(h, Level::level_magic);
    be32(h, static_cast<std::uint32_t>(e.data.size()));
    be32(h, e.objects);
    be32(h, static_cast<std::uint32_t>(e.words32));
    be32(h, static_cast<std::uint32_t>(e.words64));
    h.data.insert(h.data.end(), e.data.begin(), e.data.end());
    return std::move(h.data);
}

void encode(encoder& e, const levelrec& level)
{
    // A new levelwriter per call, so the sharing maps never refer to objects from an earlier
    // encode.
    levelwriter w{e, level, {}, {}, {}, {}};
    w.level();
}

std::vector<unsigned char> encode_level(const levelrec& level, const options& opt)
{
    encoder e;
    e.opt = opt;
    encode(e, level);
    return finish(e);
}

std::uint64_t longest(const levelrec& level)
{
    // Longest forms: an integer 5 bytes, a double 9, a box 50, a small block's
    // header 1, the grid's 5, a shared reference 5; a list node is a header and
    // its item, a list ends in a 1-byte 0.
    constexpr std::uint64_t node = 1 + 5;  // a node holding a reference
    constexpr std::uint64_t header = 20;
    // 71 bytes: block header 1, clock 9, three sizes of 5, grid header 5, five list ends of 1,
    // four start doubles of 9.
    constexpr std::uint64_t levelbytes = 1 + 9 + 3 * 5 + 5 + 5 * 1 + 4 * 9;  // with its five lists' ends
    // Its block, walls (1 + 1 + 6 kinds, or a reference), three lists' ends, dm, scent; and in dmcubes.
    constexpr std::uint64_t cell = 1 + 8 + 3 + 9 + 9 + node;
    // Each record once, in the first list that meets it; a node in each of its
    // lists: a fixed object's cell and dmfixed, a free object's cell, freeobjs
    // and dmfree, a guard's cell and badguys.
    constexpr std::uint64_t fixed = 1 + 5 + 50 + 9 + 2 * node;
    // 77 + 9 for vy: three list nodes, one each for its cell, freeobjs and dmfree.
    constexpr std::uint64_t freeobj = 1 + 5 + 50 + 9 + 9 + 3 * node;
    constexpr std::uint64_t guard = 1 + 5 + 50 + 5 * 9 + 5 + 4 * 9 + 2 * node;
    return header + levelbytes + cell * level.cubes.size() + fixed * level.fixedstore.size() +
           freeobj * level.freestore.size() + guard * level.guardstore.size();
}

void write_level(const std::string& path, const levelrec& level, const options& opt)
{
    std::vector<unsigned char> bytes = encode_level(level, opt);
    // An empty string from Regularfile::write means success; otherwise it names the problem, and
    // the message adds the path.
    const std::string why = Regularfile::write(path, bytes.data(), bytes.size());
    if (!why.empty()) throw std::runtime_error("cannot write " + path + ": " + why);
}

}  // namespace Levelwriter
