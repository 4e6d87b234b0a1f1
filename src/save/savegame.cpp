// savegame.cpp -- writing a game in progress as bytes and reading it back, checked
#include "save/savegame.h"

#include <algorithm>  // min
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "guards/badguy.h"
#include "base/digest.h"
#include "world/levelfile.h"
#include "world/levelwriter.h"

namespace Savegame {

namespace {

std::string bits(double d) { return Digest::hex(std::bit_cast<std::uint64_t>(d)); }

void line(std::vector<unsigned char>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back('\n');
}

// What a text line may hold at most: the player's line is the longest, under 400.
constexpr std::size_t maxline = 1000;

// Reads the save's lines and fields in their order; any surprise is unreadable.
struct cursor {
    const unsigned char* p;
    const unsigned char* end;
    std::vector<std::string> words;

    [[noreturn]] static void fail(const std::string& why) { throw unreadable(why); }

    // The next line, split at single blanks, whose first word must be `name`.
    void next(const char* name)
    {
        const unsigned char* nl = static_cast<const unsigned char*>(std::memchr(p, '\n', std::min<std::size_t>(end - p, maxline)));
        if (!nl) fail(p == end ? std::string("it ends before its ") + name + " line" : std::string("no ") + name + " line where it belongs");
        std::string text(p, nl);
        p = nl + 1;
        words.clear();
        std::size_t at = 0;
        while (true) {
            std::size_t sp = text.find(' ', at);
            words.push_back(text.substr(at, sp == std::string::npos ? std::string::npos : sp - at));
            if (sp == std::string::npos) break;
            at = sp + 1;
        }
        if (words[0] != name) fail(std::string("no ") + name + " line where it belongs");
    }

    // Whether the next line is a `name` line.
    bool comes(const char* name) const
    {
        const std::string word = std::string(name) + " ";
        return static_cast<std::size_t>(end - p) > word.size() && std::equal(word.begin(), word.end(), p);
    }

    void count(std::size_t n, const char* name) const
    {
        if (words.size() != n + 1) fail(std::string("its ") + name + " line has " + std::to_string(words.size() - 1) + " fields, not " + std::to_string(n));
    }

    std::uint64_t hex(std::size_t i, const char* what) const
    {
        const std::string& w = words[i];
        if (w.size() != 16 || w.find_first_not_of("0123456789abcdef") != std::string::npos)
            fail(std::string(what) + " is not 16 hex digits");
        return std::strtoull(w.c_str(), nullptr, 16);
    }

    double dbl(std::size_t i, const char* what) const
    {
        const double d = std::bit_cast<double>(hex(i, what));
        if (!std::isfinite(d)) fail(std::string(what) + " is not a finite number");
        return d;
    }

    std::uint64_t whole(std::size_t i, const char* what, std::uint64_t lo, std::uint64_t hi) const
    {
        const std::string& w = words[i];
        if (w.empty() || w.size() > 19 || w.find_first_not_of("0123456789") != std::string::npos || (w.size() > 1 && w[0] == '0'))
            fail(std::string(what) + " is not a whole number");
        const std::uint64_t v = std::strtoull(w.c_str(), nullptr, 10);
        if (v < lo || v > hi) fail(std::string(what) + " is " + w + ", outside " + std::to_string(lo) + ".." + std::to_string(hi));
        return v;
    }
};

// The player as play leaves him: his box unchanged in size and its centre in
// the level's inner space, the counters within what play reaches. The heading
// is never wrapped in play, so any finite one is his.
void checkplayer(const veskrec& v, const levelrec& l)
{
    const veskrec fresh = Vesk::newvesk();
    if (v.box.hx != fresh.box.hx || v.box.hy != fresh.box.hy || v.box.hz != fresh.box.hz)
        throw unreadable("the player's box is not the player's size");
    auto inside = [](double c, int size) { return c >= 1.0 && c < size - 1.0; };
    if (!inside(v.box.x, l.xsize) || !inside(v.box.y, l.ysize) || !inside(v.box.z, l.zsize))
        throw unreadable("the player stands outside the level's inner space");
    if (!(v.pitch >= -55.0 && v.pitch <= 55.0)) throw unreadable("the player's pitch is outside -55..55");
    if (!(v.charge >= 0.0 && v.charge <= 1.0)) throw unreadable("the Dematterizer's charge is outside 0..1");
    if (!(v.sensitivity > 0.0 && v.sensitivity <= 1.0)) throw unreadable("the mouse sensitivity is outside 0..1");
}

}  // namespace

std::uint64_t longest(const std::vector<levelrec>& levels)
{
    std::uint64_t level = 0;
    for (const levelrec& l : levels) level = std::max(level, Levelwriter::longest(l));
    return 9 * std::uint64_t{maxline} + level;  // eight lines before the data, its newline, the check
}

std::vector<unsigned char> encode(const gamerec& g, const std::string& dungeon)
{
    const veskrec& v = g.vesk;
    const pacerec& p = g.pace;
    const std::vector<unsigned char> level = Levelwriter::encode_level(g.levels.at(g.current));
    std::vector<unsigned char> out;
    out.reserve(level.size() + 600);
    line(out, firstline);
    line(out, "dungeon " + dungeon);
    line(out, "level " + std::to_string(g.current));
    line(out, "draws " + std::to_string(Badguy::draws()));
    std::string player = "player";
    for (double d : {v.box.x, v.box.y, v.box.z, v.box.hx, v.box.hy, v.box.hz, v.vx, v.vy, v.vz}) player += " " + bits(d);
    player += " " + std::to_string(static_cast<int>(v.movestate)) + " " + (v.jumping ? "1" : "0");
    for (double d : {v.heading, v.pitch, v.sensitivity}) player += " " + bits(d);
    player += " " + std::to_string(v.chances) + " " + bits(v.charge) + " " + std::to_string(v.charges);
    line(out, player);
    line(out, std::string("pace ") + (p.steady ? "1" : "0") + " " + bits(p.leftover) + " " + bits(p.lastx) + " " +
                  bits(p.lasty) + " " + bits(p.lastz));
    const timesrec& t = g.times;
    const statsrec& c = t.level;
    line(out, "times " + std::to_string(c.steps) + " " + std::to_string(c.fired) + " " + std::to_string(c.swung) + " " +
                  std::to_string(c.caught) + " " + std::to_string(c.bribes) + " " + std::to_string(c.charges) + " " +
                  (c.untimed ? "1" : "0") + " " + std::to_string(t.game) + " " + (t.wholegame ? "1" : "0"));
    line(out, "data " + std::to_string(level.size()));
    out.insert(out.end(), level.begin(), level.end());
    out.push_back('\n');
    line(out, "check " + Digest::hex(Digest::bytes(out.data(), out.size())));
    return out;
}

saverec decode(const unsigned char* data, std::size_t size)
{
    cursor c{data, data + size, {}};
    saverec s;
    if (size == 0) throw unreadable("it is empty");
    // The version first, then the check: a damaged or cut file is named as
    // such, not by whatever the damage broke.
    const unsigned char* nl = static_cast<const unsigned char*>(std::memchr(data, '\n', std::min<std::size_t>(size, maxline)));
    if (!nl || std::string(data, nl) != firstline)
        throw unreadable(std::string("it is not a save of this version (its first line is not \"") + firstline + "\")");
    c.p = nl + 1;
    {
        const unsigned char* last = data + size;
        if (last[-1] != '\n') throw unreadable("it is cut short (no check line at its end)");
        const unsigned char* from = last - 1;
        while (from > c.p && from[-1] != '\n' && last - from < 64) --from;
        cursor tail{from, last, {}};
        try {
            tail.next("check");
        } catch (const unreadable&) {
            throw unreadable("it is cut short (no check line at its end)");
        }
        tail.count(1, "check");
        if (tail.hex(1, "the check") != Digest::bytes(data, static_cast<std::size_t>(from - data)))
            throw unreadable("it is damaged (its check does not match its contents)");
        c.end = from;
    }

    c.next("dungeon");
    c.count(1, "dungeon");
    c.hex(1, "the dungeon");
    s.dungeon = c.words[1];
    c.next("level");
    c.count(1, "level");
    s.current = static_cast<int>(c.whole(1, "the level number", 0, 1000000));
    c.next("draws");
    c.count(1, "draws");
    s.draws = c.whole(1, "the guards' draws", 0, maxdraws);

    c.next("player");
    c.count(17, "player");
    veskrec& v = s.vesk;
    double* d9[] = {&v.box.x, &v.box.y, &v.box.z, &v.box.hx, &v.box.hy, &v.box.hz, &v.vx, &v.vy, &v.vz};
    for (std::size_t i = 0; i < 9; ++i) *d9[i] = c.dbl(1 + i, "a field of the player");
    v.movestate = static_cast<movestate>(c.whole(10, "the player's movement state", 0, 8));
    v.jumping = c.whole(11, "the player's jump key", 0, 1) != 0;
    v.heading = c.dbl(12, "the player's heading");
    v.pitch = c.dbl(13, "the player's pitch");
    v.sensitivity = c.dbl(14, "the mouse sensitivity");
    // A capture at one chance ends the game, so a game under way has one at least;
    // bribes add one each, and no dungeon holds a billion.
    v.chances = static_cast<int>(c.whole(15, "the chances", 1, 1000000000));
    v.charge = c.dbl(16, "the Dematterizer's charge");
    v.charges = static_cast<int>(c.whole(17, "the teleporter charges", 0, 1000000000));

    c.next("pace");
    c.count(5, "pace");
    pacerec& p = s.pace;
    p.steady = c.whole(1, "the pace", 0, 1) != 0;
    p.leftover = c.dbl(2, "the pace's leftover");
    p.lastx = c.dbl(3, "the pace's last position");
    p.lasty = c.dbl(4, "the pace's last position");
    p.lastz = c.dbl(5, "the pace's last position");
    // Whole steps are played as soon as they are there: less than one waits.
    if (!(p.leftover >= 0.0 && p.leftover < Game::steptime)) throw unreadable("the pace's leftover is not under one step");

    // Saves from before times were kept have no count: the level goes on untimed.
    timesrec& t = s.times;
    if (c.comes("times")) {
        c.next("times");
        c.count(9, "times");
        constexpr std::uint64_t most = 1000000000;
        statsrec& l = t.level;
        l.steps = static_cast<std::int64_t>(c.whole(1, "the level's time", 0, maxsteps));
        int* counts[] = {&l.fired, &l.swung, &l.caught, &l.bribes, &l.charges};
        for (std::size_t i = 0; i < 5; ++i) *counts[i] = static_cast<int>(c.whole(2 + i, "a count of the level's", 0, most));
        l.untimed = c.whole(7, "the level's untimed mark", 0, 1) != 0;
        t.game = static_cast<std::int64_t>(c.whole(8, "the game's time", 0, maxsteps));
        t.wholegame = c.whole(9, "the whole game's mark", 0, 1) != 0;
    } else {
        t.level.untimed = true;
        t.wholegame = false;
    }

    c.next("data");
    c.count(1, "data");
    const std::uint64_t n = c.whole(1, "the level's length", 20, 20 + std::uint64_t{0xFFFFFFFFu});
    if (n + 1 != static_cast<std::uint64_t>(c.end - c.p) || c.end[-1] != '\n')
        throw unreadable("its level is not the length it says");
    try {
        s.level = Level::decode_level(c.p, static_cast<std::size_t>(n));
    } catch (const Level::readerror& e) {
        throw unreadable(std::string("its level cannot be read: ") + e.what());
    }
    checkplayer(v, s.level);
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1.0; };
    // At the steady pace the eye is drawn between the last position and the
    // box, one step apart at most; without it the last position is not used.
    if (p.steady && (!near(p.lastx, v.box.x) || !near(p.lasty, v.box.y) || !near(p.lastz, v.box.z)))
        throw unreadable("the pace's last position is far from the player");
    return s;
}

void apply(saverec s, std::vector<levelrec> levels, gamerec& g)
{
    if (s.current < 0 || s.current >= static_cast<int>(levels.size()))
        throw unreadable("it is at level " + std::to_string(s.current + 1) + " of a dungeon of " +
                         std::to_string(levels.size()));
    levels[static_cast<std::size_t>(s.current)] = std::move(s.level);
    g.levels = std::move(levels);
    g.current = s.current;
    g.vesk = s.vesk;
    g.pace.steady = s.pace.steady;
    g.pace.leftover = s.pace.leftover;
    g.pace.played = 0.0;
    g.pace.lastx = s.pace.lastx;
    g.pace.lasty = s.pace.lasty;
    g.pace.lastz = s.pace.lastz;
    g.times = s.times;
    Badguy::setdraws(s.draws);
}

}  // namespace Savegame
