// records.cpp -- the records file's text, and which count is a best
#include "save/records.h"

#include <cstdlib>

#include "base/digest.h"

namespace Records {

namespace {

// Each records line is taken to fit in this many bytes; longest multiplies it by the line count to
// bound the file.
constexpr std::size_t maxline = 200;
// A time has at most 12 digits, within what whole reads.
constexpr std::uint64_t moststeps = 100000000000ull;
// Under the int maximum, so parse's cast of a count to int keeps its value.
constexpr std::uint64_t mostcount = 1000000000ull;

// Splits at every single blank, so two blanks in a row give an empty word and an empty line gives
// one empty word; "game 5" gives {"game", "5"}.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t sp = line.find(' ', at);
        out.push_back(line.substr(at, sp == std::string::npos ? std::string::npos : sp - at));
        if (sp == std::string::npos) return out;
        at = sp + 1;
    }
}

// A whole number in lo..hi written as the game writes it, else false.
bool whole(const std::string& w, std::uint64_t lo, std::uint64_t hi, std::uint64_t& v)
{
    // Twelve digits at most keeps strtoull far from overflow, and refusing leading zeros gives
    // each number one spelling.
    if (w.empty() || w.size() > 12 || w.find_first_not_of("0123456789") != std::string::npos ||
        (w.size() > 1 && w[0] == '0'))
        return false;
    v = std::strtoull(w.c_str(), nullptr, 10);
    return v >= lo && v <= hi;
}

}  // namespace

// The four lines besides the level lines are the first line, dungeon, game and check; 10 levels
// give 14 * 200 = 2800 bytes.
std::uint64_t longest(int levels) { return (static_cast<std::uint64_t>(levels) + 4) * maxline; }

std::string format(const recordsrec& r, const std::string& dungeon)
{
    std::string t = std::string(firstline) + "\ndungeon " + dungeon + "\n";
    for (std::size_t l = 0; l < r.levels.size(); ++l) {
        const bestrec& b = r.levels[l];
        const statsrec& s = b.stats;
        // A level without a best gets no line; parse leaves it at steps 0.
        if (s.steps <= 0) continue;
        t += "level " + std::to_string(l) + " " + b.run + " " + std::to_string(s.steps) + " " +
             std::to_string(s.fired) + " " + std::to_string(s.swung) + " " + std::to_string(s.caught) + " " +
             std::to_string(s.bribes) + " " + std::to_string(s.charges) + "\n";
    }
    t += "game " + std::to_string(r.game) + "\n";
    // The digest covers every byte before this line, the last newline included, which is what
    // parse hashes again.
    t += "check " + Digest::hex(Digest::bytes(t.data(), t.size())) + "\n";
    return t;
}

std::string parse(const std::string& text, int levels, const std::string& dungeon, recordsrec& out)
{
    if (text.empty()) return "it is empty";
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nl = text.find('\n', at);
        // Every line, the check line too, must end with a newline.
        if (nl == std::string::npos) return "it is cut short (its last line has no end)";
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    if (lines[0] != firstline) return std::string("it is not a records file of this version");
    const std::vector<std::string> check = words(lines.back());
    // At least the first, dungeon, game and check lines are needed.
    if (lines.size() < 4 || check.size() != 2 || check[0] != "check")
        return "it is cut short (no check line at its end)";
    // The hashed length stops just after the newline that ends the line before the check line.
    if (check[1] != Digest::hex(Digest::bytes(text.data(), text.size() - lines.back().size() - 1)))
        return "it is damaged (its check does not match its contents)";
    const std::vector<std::string> d = words(lines[1]);
    if (d.size() != 2 || d[0] != "dungeon") return "no dungeon line where it belongs";
    if (d[1] != dungeon) return "they were made for another dungeon, or another build of this one";
    recordsrec r;
    r.levels.resize(static_cast<std::size_t>(levels));
    // The level lines lie between the dungeon line and the last two lines; with 5 lines only index
    // 2 is read.
    for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
        const std::vector<std::string> w = words(lines[i]);
        const std::string where = "line " + std::to_string(i + 1) + " ";
        std::uint64_t n = 0;
        // Nine words: "level", the number, the run slot, the time and five counts.
        if (w.size() != 9 || w[0] != "level" || !whole(w[1], 0, 1000000, n))
            return where + "is not a level's best";
        if (n >= static_cast<std::uint64_t>(levels)) return where + "names a level this dungeon has not";
        bestrec& b = r.levels[n];
        // A time read here is at least 1, so steps above 0 means this level was already read.
        if (b.stats.steps > 0) return where + "names a level again";
        if (w[2] != "a" && w[2] != "b" && w[2] != "-") return where + "names no run";
        b.run = w[2][0];
        std::uint64_t v = 0;
        if (!whole(w[3], 1, moststeps, v)) return where + "has no time";
        b.stats.steps = static_cast<std::int64_t>(v);
        int* counts[] = {&b.stats.fired, &b.stats.swung, &b.stats.caught, &b.stats.bribes, &b.stats.charges};
        for (std::size_t c = 0; c < 5; ++c) {
            if (!whole(w[4 + c], 0, mostcount, v)) return where + "has a count that is no count";
            *counts[c] = static_cast<int>(v);
        }
    }
    const std::vector<std::string> g = words(lines[lines.size() - 2]);
    std::uint64_t v = 0;
    if (g.size() != 2 || g[0] != "game" || !whole(g[1], 0, moststeps, v))
        return "no game line where it belongs";
    r.game = static_cast<std::int64_t>(v);
    // out is only written when the whole text was read; on any failure it keeps what it held.
    out = std::move(r);
    return "";
}

bool beats(const recordsrec& r, int level, const statsrec& s)
{
    // A best of 120 is beaten by 119 but not by 120; a best of 0 means none yet, so any timed
    // count wins.
    if (s.untimed || s.steps <= 0) return false;
    const std::int64_t b = best(r, level);
    return b == 0 || s.steps < b;
}

std::string runfile(const std::string& recordsfile, int level, char run)
{
    // "dir/D.records", level 3, slot 'a' gives "dir/D.level3a.demo"; with no dot the whole path is
    // the stem.
    const std::string stem = recordsfile.substr(0, recordsfile.rfind('.'));
    return stem + ".level" + std::to_string(level) + run + ".demo";
}

std::int64_t best(const recordsrec& r, int level)
{
    // A level outside the records reads as having no best.
    if (level < 0 || level >= static_cast<int>(r.levels.size())) return 0;
    return r.levels[static_cast<std::size_t>(level)].stats.steps;
}

}  // namespace Records
