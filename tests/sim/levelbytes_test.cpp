// levelbytes_test.cpp -- level files put together byte by byte, as a writer other than ours would
//
// Nothing here goes through the level writer: every code byte, count and
// header word is set down from the encoding's rules, so a mistake the writer
// and the reader share cannot hide.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dungeontool.h"
#include "playscript.h"
#include "refusal.h"
#include "world/levelfile.h"

namespace {

using testread::bytes;

// The data of one value, with the object count and size in words that the
// header must announce.
struct hand {
    bytes data;
    std::uint32_t objects = 0;  // numbered so far
    std::uint32_t words = 0;

    void byte(int b) { data.push_back(static_cast<unsigned char>(b)); }
    void be32(std::uint32_t v)
    {
        for (int s = 24; s >= 0; s -= 8) byte(v >> s & 0xFF);
    }
    void be64(double d)
    {
        auto v = std::bit_cast<std::uint64_t>(d);
        for (int s = 56; s >= 0; s -= 8) byte(static_cast<int>(v >> s & 0xFF));
    }
    // 0x40 + n: a small integer, not numbered.
    void smallint(int n) { byte(0x40 + n); }
    // A block of tag 0: small code 0x80 | size << 4 up to 7 fields, else 0x08 and a header word.
    std::uint32_t block(std::uint32_t size)
    {
        if (size <= 7)
            byte(0x80 | size << 4);
        else
            byte(0x08), be32(size << 10);
        words += 1 + size;
        return objects++;
    }
    // 0x0B: one double, most significant byte first.
    std::uint32_t dbl(double d)
    {
        byte(0x0B), be64(d);
        words += 3;
        return objects++;
    }
    // 0x0D: an array of doubles, 8-bit count, big-endian elements.
    std::uint32_t box(double x, double y, double z, double hx, double hy, double hz)
    {
        byte(0x0D), byte(6);
        for (double d : {x, y, z, hx, hy, hz}) be64(d);
        words += 1 + 12;
        return objects++;
    }
    // 0x04: a shared reference to object n, as a distance back from the next number.
    void ref(std::uint32_t n)
    {
        ASSERT_LE(objects - n, 255u);
        byte(0x04), byte(static_cast<int>(objects - n));
    }

    // Header: magic, data length, objects, words, words for 64-bit systems.
    bytes file() const
    {
        hand h;
        h.be32(0x8495A6BE), h.be32(static_cast<std::uint32_t>(data.size())), h.be32(objects), h.be32(words);
        h.be32(0);
        h.data.insert(h.data.end(), data.begin(), data.end());
        return h.data;
    }
};

// A solid cell of stone with empty lists, dm 0 and scent 0.
std::uint32_t stone(hand& h, double dm = 0.0)
{
    std::uint32_t n = h.block(6);
    h.block(1), h.block(6);
    for (int k = 0; k < 6; ++k) h.smallint(0);
    h.smallint(0), h.smallint(0), h.smallint(0);
    h.dbl(dm), h.dbl(0.0);
    return n;
}

void opencell(hand& h)
{
    h.block(6);
    h.smallint(0), h.smallint(0), h.smallint(0), h.smallint(0);
    h.dbl(0.0), h.dbl(0.0);
}

// A level of xs x 3 x 3 with the inner row open and the start at (1.5, 1.3, 1.5).
// cell(h, i, x) writes cell i (at x along the inner row when inner) itself, or
// returns false for the default; tail(h) may write the level's five lists.
bytes level(int xs, const std::function<bool(hand&, int, bool)>& cell,
            const std::function<bool(hand&)>& tail = nullptr)
{
    hand h;
    h.block(14);
    h.dbl(0.0);
    h.smallint(xs), h.smallint(3), h.smallint(3);
    h.block(static_cast<std::uint32_t>(xs * 9));
    for (int i = 0; i < xs * 9; ++i) {
        const int x = i % xs, y = i / xs % 3, z = i / xs / 3;
        const bool inner = x > 0 && x < xs - 1 && y == 1 && z == 1;
        if (cell(h, i, inner)) continue;
        inner ? opencell(h) : (void)stone(h);
    }
    if (!tail || !tail(h))
        for (int k = 0; k < 5; ++k) h.smallint(0);
    h.dbl(1.5), h.dbl(1.3), h.dbl(1.5), h.dbl(0.0);
    return h.file();
}

// Every outer cell written once and then shared, as a writer that fills the
// grid with one value and then replaces the inner cells makes it.
bytes sharedouter(int xs)
{
    std::uint32_t first = 0;
    bool written = false;
    return level(xs, [&](hand& h, int, bool inner) {
        if (inner) return false;
        if (written) {
            h.ref(first);
            return true;
        }
        first = stone(h);
        written = true;
        return true;
    });
}

using testread::decode;
using testread::refusal;

void writefile(const std::filesystem::path& p, const bytes& b)
{
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

struct scratch {
    std::filesystem::path dir;
    scratch()
    {
        char tmpl[] = "/tmp/vesk-bytes-XXXXXX";
        dir = ::mkdtemp(tmpl);
    }
    ~scratch() { std::filesystem::remove_all(dir); }
};

std::string captured(const std::function<int()>& run, int& status)
{
    testing::internal::CaptureStdout();
    status = run();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST(LevelBytes, OuterCellsSharingOneRecordReadPlayAndDumpAsTheirUnsharedTwin)
{
    const bytes shared = sharedouter(5), twin = level(5, [](hand&, int, bool) { return false; });
    ASSERT_LT(shared.size(), twin.size() / 2) << "the shared form must really share";
    levelrec a = decode(shared), b = decode(twin);
    ASSERT_EQ(a.cubes.size(), 45u);
    for (std::size_t i = 0; i < a.cubes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.cubes[i].walls, b.cubes[i].walls);
        EXPECT_EQ(a.cubes[i].dm, 0.0);
        EXPECT_TRUE(a.cubes[i].fixedobjs.empty() && a.cubes[i].freeobjs.empty() &&
                    a.cubes[i].badguys.empty());
    }
    EXPECT_EQ(a.cellflags, b.cellflags);

    // Walk into the far wall, shoot, jump, with long frames: the scent the
    // player leaves on the outer cells lands on each cell alone, as in the twin.
    const bytes script = {0x00, 0x03, 0x20, 0x04 + 8 * 5, 0x03, 0x21};
    gamerec ga, gb;
    EXPECT_EQ(
        Playscript::play(decode(shared), shared.data(), shared.size(), script.data(), script.size(), &ga),
        "");
    EXPECT_EQ(Playscript::play(decode(twin), twin.data(), twin.size(), script.data(), script.size(), &gb),
              "");
    const levelrec &la = ga.levels.at(0), &lb = gb.levels.at(0);
    EXPECT_EQ(ga.vesk.box.x, gb.vesk.box.x);
    EXPECT_EQ(ga.vesk.box.y, gb.vesk.box.y);
    EXPECT_EQ(la.dmcubes.size(), lb.dmcubes.size());
    int warmed = 0;
    for (std::size_t i = 0; i < la.cubes.size(); ++i) {
        if (!la.cubes[i].walls) continue;
        EXPECT_EQ(la.cubes[i].scent, lb.cubes[i].scent) << "outer cell " << i;
        warmed += la.cubes[i].scent != 0.0;
    }
    EXPECT_GT(warmed, 0);
    EXPECT_LT(warmed, 27) << "scent reached every outer cell: they act as one";

    scratch d;
    writefile(d.dir / "shared", shared);
    writefile(d.dir / "twin", twin);
    int s1 = -1, s2 = -1;
    std::string one = captured([&] { return dungeontool::cmd_dump({(d.dir / "shared").string()}); }, s1);
    std::string two = captured([&] { return dungeontool::cmd_dump({(d.dir / "twin").string()}); }, s2);
    EXPECT_EQ(s1, 0);
    EXPECT_EQ(s2, 0);
    EXPECT_NE(one.find("\"solid\": 42"), std::string::npos) << one;
    EXPECT_EQ(one, two);
}

TEST(LevelBytes, SharingThatWouldPutOneThingInTwoPlacesIsRefused)
{
    // A fixed object's cell given again: the bars would stand in two places.
    std::uint32_t barcell = 0;
    bytes bars = level(4, [&](hand& h, int i, bool) {
        if (i == 0) {
            barcell = h.block(6);
            h.block(1), h.block(6);
            for (int k = 0; k < 6; ++k) h.smallint(0);
            h.block(2), h.block(3), h.smallint(0), h.box(0.5, 0.5, 0.5, 0.5, 0.5, 0.025), h.dbl(0.0),
                h.smallint(0);
            h.smallint(0), h.smallint(0), h.dbl(0.0), h.dbl(0.0);
            return true;
        }
        if (i == 1) return h.ref(barcell), true;
        return false;
    });
    EXPECT_NE(refusal(bars).find(
                  "cell (1, 0, 0), the record of cell (0, 0, 0) again, but a cell that holds objects"),
              std::string::npos)
        << refusal(bars);

    // A dematterized inner cell given again: one shot's dematter in two places.
    std::uint32_t hit = 0;
    bytes dm = level(
        4,
        [&](hand& h, int i, bool inner) {
            if (!inner) return false;
            if (i == 17) return hit = stone(h, 0.5), true;
            return h.ref(hit), true;
        },
        [&](hand& h) {
            h.block(2), h.ref(hit), h.smallint(0);
            for (int k = 0; k < 4; ++k) h.smallint(0);
            return true;
        });
    EXPECT_NE(refusal(dm).find("cell (2, 1, 1), the record of cell (1, 1, 1) again, but a dematterized cell"),
              std::string::npos)
        << refusal(dm);

    // An inner cell that is an outer cell's record, solid with dm 0: only walls, read as a copy.
    bytes plain = level(4, [&](hand& h, int i, bool) {
        if (i == 18) return h.ref(3), true;  // cell (2, 1, 1) is cell 0's record, object 3
        return false;
    });
    ASSERT_EQ(refusal(plain), "");
    levelrec l = decode(plain);
    EXPECT_TRUE(Level::getcube(l, 2, 1, 1).walls);
    EXPECT_NE(&Level::getcube(l, 2, 1, 1), &Level::getcube(l, 0, 0, 0));
}

// A box is a record of its own, which a writer may share. A guard or free
// object moves its box, so sharing one would move two things: refused either
// way round. Fixed objects never move and may share theirs.
TEST(LevelBytes, ABoxSharedWithAThingThatMovesIsRefused)
{
    // Cell 6 is the outer cell (1, 1, 0), cell 22 the inner cell (2, 1, 1).
    auto with = [](bool freefirst, bool twofixed, bool freeshares = true) {
        std::uint32_t boxnum = 0, freenum = 0;
        bool boxwritten = false;
        auto box = [&](hand& h) {
            if (boxwritten) return h.ref(boxnum);
            boxnum = h.box(2.5, 1.5, 1.0, 0.1, 0.1, 0.1), boxwritten = true;
        };
        auto fixedcell = [&](hand& h, int n) {
            h.block(6);
            h.block(1), h.block(6);
            for (int k = 0; k < 6; ++k) h.smallint(0);
            for (int k = 0; k < n; ++k) h.block(2), h.block(3), h.smallint(0), box(h), h.dbl(0.0);
            h.smallint(0), h.smallint(0), h.smallint(0), h.dbl(0.0), h.dbl(0.0);
        };
        return level(
            5,
            [&](hand& h, int i, bool) {
                if (i == 6 && !freefirst) return fixedcell(h, twofixed ? 2 : 1), true;
                if (i == 22) {
                    h.block(6), h.smallint(0), h.smallint(0);
                    h.block(2), freenum = h.block(4), h.smallint(1);
                    freeshares ? box(h) : (void)h.box(2.5, 1.5, 1.5, 0.1, 0.1, 0.07);
                    h.dbl(0.0), h.dbl(0.0), h.smallint(0);
                    h.smallint(0), h.dbl(0.0), h.dbl(0.0);
                    return true;
                }
                if (i == 40 && freefirst) return fixedcell(h, 1), true;  // the outer cell (0, 2, 2)
                return false;
            },
            [&](hand& h) {
                for (int k = 0; k < 3; ++k) h.smallint(0);
                h.block(2), h.ref(freenum), h.smallint(0);
                h.smallint(0);
                return true;
            });
    };
    const std::string moves =
        "box: shared with another object, but a guard's or free object's box moves with it";
    EXPECT_NE(refusal(with(false, false)).find("cell (2, 1, 1), free object, " + moves), std::string::npos)
        << refusal(with(false, false));
    EXPECT_NE(refusal(with(true, false)).find("cell (0, 2, 2), fixed object, " + moves), std::string::npos)
        << refusal(with(true, false));
    const bytes bars = with(false, true, false);
    ASSERT_EQ(refusal(bars), "");
    levelrec l = decode(bars);
    const cuberec& c = Level::getcube(l, 1, 1, 0);
    ASSERT_EQ(c.fixedobjs.size(), 2u);
    EXPECT_EQ(c.fixedobjs[0]->box.z, c.fixedobjs[1]->box.z);
    EXPECT_EQ(l.freeobjs.at(0)->box.z, 1.5);
}

// The guard record as a writer might leave it, field by field: what the
// update could not survive is refused with the level, the object and why.
TEST(LevelBytes, CheckNamesTheLevelTheObjectAndTheReason)
{
    auto withguard = [](double homex) {
        std::uint32_t g = 0;
        return level(
            5,
            [&](hand& h, int i, bool) {
                if (i != 5 * 4 + 2) return false;  // cell (2, 1, 1)
                h.block(6), h.smallint(0), h.smallint(0), h.smallint(0);
                h.block(2);
                g = h.block(12);
                h.smallint(7), h.box(2.5, 1.499, 1.5, 0.4, 0.499, 0.4);
                for (int k = 0; k < 5; ++k) h.dbl(0.0);
                h.smallint(0), h.dbl(homex), h.dbl(1.499), h.dbl(1.5), h.dbl(0.0);
                h.smallint(0);
                h.dbl(0.0), h.dbl(0.0);
                return true;
            },
            [&](hand& h) {
                for (int k = 0; k < 4; ++k) h.smallint(0);
                h.block(2), h.ref(g), h.smallint(0);
                return true;
            });
    };
    ASSERT_EQ(refusal(withguard(2.5)), "");
    EXPECT_EQ(decode(withguard(2.5)).badguys.at(0)->kind, 7);

    scratch d;
    writefile(d.dir / "level0", withguard(2.5));
    writefile(d.dir / "level1", withguard(-40.0));
    std::filesystem::create_directory(d.dir / "Data");
    int status = -1;
    std::string out = captured([&] { return dungeontool::cmd_check({d.dir.string()}); }, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("level1: byte "), std::string::npos) << out;
    EXPECT_NE(
        out.find(": cell (2, 1, 1), guard, home (-40, 1.499, 1.5) is not in the inner space of the grid\n"),
        std::string::npos)
        << out;
}

// Two broken levels: the game names the first and stops there.
TEST(LevelBytesDeathTest, TheFirstBrokenLevelIsTheOneNamed)
{
    scratch d;
    const bytes good = sharedouter(3);
    bytes badmagic = good, cut = good;
    badmagic[3] ^= 1;
    cut.pop_back();
    writefile(d.dir / "level0", good);
    writefile(d.dir / "level1", cut);
    writefile(d.dir / "level2", badmagic);
    const std::string dir = std::filesystem::canonical(d.dir).string();
    auto newgame = [&] {
        if (::chdir(dir.c_str()) == 0) Level::load_newgame();
    };
    EXPECT_EXIT(newgame(), testing::ExitedWithCode(1), "^Problem reading level1 in " + dir + "\n$");
    writefile(d.dir / "level1", good);
    EXPECT_EXIT(newgame(), testing::ExitedWithCode(1), "^Problem reading level2 in " + dir + "\n$");
}

}  // namespace
