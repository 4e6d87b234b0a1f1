// demo.cpp -- the demo format read and written, and a demo played through the frame driver
#include "demo/demo.h"

#include <charconv>  // from_chars, to_chars
#include <cmath>     // isfinite
#include <cstdio>

#include "base/onoff.h"
#include "guards/badguy.h"
#include "player/vesk.h"

namespace Demo {

namespace {

// The index of each word is what eventrec.a holds for press and release, and apply uses it to pick
// from its starts and ends tables, which are in the same order.
const char* const directions[] = {"forward", "back", "left", "right", "jump"};
// Indexed by a gameresult cast to int in playtick; "playing" at index 0 is never accepted on a
// result line.
const char* const results[] = {"playing", "won", "lost", "caught", "nextlevel"};

// With no format given, to_chars writes the shortest text that from_chars reads back to the same
// double, so a written tick or final value parses back bit for bit.
std::string number(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest that reads back exactly
    return std::string(buf, r.ptr);
}

// One line cut into words at single spaces.
struct line {
    // Views into the text handed to parse, so they are valid only while that text lives.
    std::vector<std::string_view> words;
    int number = 0;
};

// Walks the text a line at a time; the first fault recorded sticks, and every later call to next
// returns false.
struct reader {
    std::string_view text;
    std::size_t at = 0;
    int lines = 0;
    // Both are set back to zero by each tick record in parsebody.
    int inputs = 0, resets = 0;  // since the last tick
    // Starts from the header's steadypace and follows each steadypace record, so every tick is
    // checked against the pace in force when it is played.
    bool steady = true;          // the pace as the demo stands
    std::string problem;

    // False at the end of the text, or when a fault was found.
    bool next(line& l)
    {
        // The loop goes round again only to skip comment lines.
        while (problem.empty() && at < text.size()) {
            const std::size_t nl = text.find('\n', at);
            // The last line must end in '\n', so a file cut off mid-line is refused rather than
            // read short.
            if (nl == std::string_view::npos) {
                problem = "truncated: the last line has no end";
                return false;
            }
            std::string_view s = text.substr(at, nl - at);
            at = nl + 1;
            // Comment lines are counted too, so the number in a fault is the line's number in the
            // file.
            l.number = ++lines;
            if (s.size() > 300) return fail(l, "line too long");
            for (char c : s)
                if (c < 0x20 || c > 0x7e) return fail(l, "a character that is not printable ASCII");
            if (l.number > 1 && !s.empty() && s[0] == '#') continue;  // a comment
            l.words.clear();
            std::size_t from = 0;
            while (true) {
                const std::size_t sp = s.find(' ', from);
                // When no space is left, substr with npos takes the rest of the line.
                const std::string_view w = s.substr(from, sp == std::string_view::npos ? sp : sp - from);
                if (w.empty()) return fail(l, "an empty word (two spaces, or one at an end)");
                l.words.push_back(w);
                if (sp == std::string_view::npos) break;
                from = sp + 1;
            }
            return true;
        }
        return false;
    }
    // Always returns false, so callers can return its result directly; only the first problem is
    // kept.
    bool fail(const line& l, const std::string& why)
    {
        if (problem.empty()) problem = "line " + std::to_string(l.number) + ": " + why;
        return false;
    }
};

// The whole word must be consumed, so "12x" fails; from_chars also refuses a leading '+' or space.
bool integer(std::string_view w, long lo, long hi, long& v)
{
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && v >= lo && v <= hi;
}

// Unsigned from_chars refuses a leading '-', so "-1" fails rather than wrapping.
bool unsignedint(std::string_view w, std::uint64_t hi, std::uint64_t& v)
{
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && v <= hi;
}

// Null when w is a finite decimal number, else why not: from_chars takes no
// "+", hex or space, and tells a number too large for a double apart.
const char* realproblem(std::string_view w, double& v)
{
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v, std::chars_format::general);
    // "1e999" consumes the whole word but overflows, so it counts as a number that is not finite;
    // from_chars also reads "inf" and "nan", which isfinite refuses below.
    if (r.ptr != w.data() + w.size() || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
        return "not a decimal number";
    if (r.ec != std::errc() || !std::isfinite(v)) return "not a finite number";
    return nullptr;
}

bool real(std::string_view w, double& v) { return realproblem(w, v) == nullptr; }

// A linear search; -1 when w is none of the n names.
int find(std::string_view w, const char* const* names, int n)
{
    for (int i = 0; i < n; ++i)
        if (w == names[i]) return i;
    return -1;
}

// A header line "name value": its value word, or a fault.
bool headerfield(reader& rd, line& l, const char* name, std::string_view& value)
{
    // Running out of lines here means the file stopped inside the header.
    if (!rd.next(l)) {
        if (rd.problem.empty()) rd.problem = std::string("truncated: the header ends before its ") + name + " line";
        return false;
    }
    // The header's fields come in a fixed order, each on its own line.
    if (l.words[0] != name) return rd.fail(l, std::string("the header's ") + name + " line is missing");
    if (l.words.size() != 2) return rd.fail(l, std::string(name) + " takes one value");
    value = l.words[1];
    return true;
}

// The header is exactly seven lines in this order: vesk-demo with its version, dungeon, level,
// mousespeed, invertmouse, steadypace, draws.
bool parseheader(reader& rd, demorec& d)
{
    line l;
    if (!rd.next(l)) {
        if (rd.problem.empty()) rd.problem = "empty: not a demo";
        return false;
    }
    if (l.words[0] != "vesk-demo" || l.words.size() != 2) return rd.fail(l, "not a demo (no vesk-demo line)");
    long v = 0;
    // A version outside 0 to 1000000 is reported as no number at all; any other version unlike
    // this one is refused by name.
    if (!integer(l.words[1], 0, 1000000, v)) return rd.fail(l, "the version is not a number");
    if (v != version)
        return rd.fail(l, "version " + std::to_string(v) + ", this game reads version " + std::to_string(version));
    std::string_view w;
    if (!headerfield(rd, l, "dungeon", w)) return false;
    // Only lowercase hex digits pass, so an uppercase digest is refused.
    if (w.size() != 16 || w.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return rd.fail(l, "the dungeon is not 16 hex digits");
    d.dungeon = std::string(w);
    if (!headerfield(rd, l, "level", w)) return false;
    if (!integer(w, 0, 1000000, v)) return rd.fail(l, "the level is not a number from 0");
    d.level = static_cast<int>(v);
    if (!headerfield(rd, l, "mousespeed", w)) return false;
    // speedindex is negative for any word not among the speeds; the header keeps the index, not
    // the word.
    if ((d.mousespeed = Vesk::speedindex(w)) < 0) return rd.fail(l, "mousespeed is none of 0.5 0.75 1 1.5 2");
    if (!headerfield(rd, l, "invertmouse", w)) return false;
    if (!Onoff::read(w, d.invertmouse)) return rd.fail(l, "invertmouse is neither on nor off");
    if (!headerfield(rd, l, "steadypace", w)) return false;
    if (!Onoff::read(w, d.steadypace)) return rd.fail(l, "steadypace is neither on nor off");
    if (!headerfield(rd, l, "draws", w)) return false;
    if (!unsignedint(w, mostdraws, d.draws))
        return rd.fail(l, "draws is not a number from 0 to " + std::to_string(mostdraws));
    rd.steady = d.steadypace;
    return true;
}

// Eleven words: "final", then the level, x, y, z, heading, pitch, charge, chances, charges and the
// guards' draws; any bad value gives one message.
bool parsefinal(reader& rd, const line& l, finalrec& f)
{
    const auto& w = l.words;
    if (w.size() != 11) return rd.fail(l, "final takes ten values");
    long cur = 0, chances = 0, charges = 0;
    if (!integer(w[1], 0, 1000000, cur) || !real(w[2], f.x) || !real(w[3], f.y) || !real(w[4], f.z) ||
        !real(w[5], f.heading) || !real(w[6], f.pitch) || !real(w[7], f.charge) ||
        !integer(w[8], -1000000, 1000000, chances) || !integer(w[9], -1000000, 1000000, charges) ||
        !unsignedint(w[10], UINT64_MAX, f.draws))
        return rd.fail(l, "final holds a value that is not a finite number");
    // Every value was bounded to within a million above, so each fits an int.
    f.current = static_cast<int>(cur);
    f.chances = static_cast<int>(chances);
    f.charges = static_cast<int>(charges);
    return true;
}

// One line of the body into d; false on a fault or at "end".
bool parsebody(reader& rd, const line& l, demorec& d)
{
    const auto& w = l.words;
    const std::string_view k = w[0];
    // True when exactly n values follow the keyword; otherwise records a fault and returns false.
    auto args = [&](std::size_t n) {
        return w.size() == n + 1 || rd.fail(l, std::string(k) + " takes " + std::to_string(n) + " value(s)");
    };
    // A second final is refused here too, since only end may come after the first.
    if (d.hasfinal && k != "end") return rd.fail(l, "only end may follow final");
    // A tick by default; every branch but tick sets its own kind.
    eventrec e{eventrec::tick};
    long v = 0, v2 = 0;
    bool on = false;
    if (k == "press" || k == "release") {
        if (!args(1)) return false;
        e.kind = k == "press" ? eventrec::press : eventrec::release;
        if ((e.a = find(w[1], directions, 5)) < 0) return rd.fail(l, "no such direction: " + std::string(w[1]));
    } else if (k == "turn") {
        if (!args(2)) return false;
        if (!integer(w[1], -mostturn, mostturn, v) || !integer(w[2], -mostturn, mostturn, v2))
            return rd.fail(l, "a turn is two whole numbers of pixels within " + std::to_string(mostturn));
        e = {eventrec::turn, static_cast<int>(v), static_cast<int>(v2)};
    } else if (k == "fire" || k == "pause" || k == "resume" || k == "reset") {
        if (!args(0)) return false;
        e.kind = k == "fire" ? eventrec::fire : k == "pause" ? eventrec::pause : k == "resume" ? eventrec::resume
                                                                                             : eventrec::reset;
    } else if (k == "mousespeed") {
        if (!args(1)) return false;
        e.kind = eventrec::mousespeed;
        if ((e.a = Vesk::speedindex(w[1])) < 0) return rd.fail(l, "mousespeed is none of 0.5 0.75 1 1.5 2");
    } else if (k == "invertmouse" || k == "steadypace") {
        if (!args(1)) return false;
        if (!Onoff::read(w[1], on)) return rd.fail(l, std::string(k) + " is neither on nor off");
        e = {k == "invertmouse" ? eventrec::invertmouse : eventrec::steadypace, on ? 1 : 0};
        // Later ticks are checked against this pace through rd.steady.
        if (k == "steadypace") rd.steady = on;
    } else if (k == "tick") {
        if (!args(1)) return false;
        if (const char* why = realproblem(w[1], e.t)) return rd.fail(l, std::string("the tick's time is ") + why);
        // Zero is always allowed; a nonzero tick under the unsteady pace must be at least a
        // microsecond.
        if (e.t < 0.0) return rd.fail(l, "the tick's time is negative");
        if (e.t > longesttick) return rd.fail(l, "the tick's time is longer than a day");
        if (!rd.steady && e.t > 0.0 && e.t < shortestunsteady)
            return rd.fail(l, "the steady pace is off and the tick is shorter than a microsecond");
        // The count is checked later against the number on the end line.
        if (d.ticks == mostticks) return rd.fail(l, "more than " + std::to_string(mostticks) + " ticks");
        d.ticks++;
    } else if (k == "result") {
        if (!args(1)) return false;
        e.kind = eventrec::result;
        e.a = find(w[1], results, 5);
        // e.a <= 0 refuses "playing" as well as unknown words: only an outcome other than playing
        // is recorded, and playtick takes a missing result as playing.
        if (e.a <= 0) return rd.fail(l, "no such result: " + std::string(w[1]));
        // playtick looks for a result only in the record right after its tick.
        if (d.events.empty() || d.events.back().kind != eventrec::tick)
            return rd.fail(l, "a result must follow its tick");
    } else if (k == "final") {
        // The final record is kept apart, never stored among the events.
        d.hasfinal = true;
        return parsefinal(rd, l, d.final);
    } else if (k == "end") {
        if (!args(1)) return false;
        if (!integer(w[1], 0, 1000000000, v)) return rd.fail(l, "end takes the number of ticks");
        // A file cut at a line break, with lines lost but none half-written, is caught here by the
        // tick count.
        if (v != d.ticks)
            return rd.fail(l, "truncated or garbled: " + std::to_string(d.ticks) + " ticks, the end says " +
                                  std::to_string(v));
        d.ended = true;
        // Returning false stops parse's loop; ended tells parse this was the clean stop.
        return false;
    } else {
        return rd.fail(l, "unknown record '" + std::string(k) + "'");
    }
    // Ticks reset the counters, results count for nothing, and every other record counts as an
    // input, so the 1001st input between two ticks is a fault.
    if (e.kind == eventrec::tick) {
        rd.inputs = rd.resets = 0;
    } else if (e.kind != eventrec::result) {
        if (++rd.inputs > mostinputs)
            return rd.fail(l, "more than " + std::to_string(mostinputs) + " inputs between two ticks");
        if (e.kind == eventrec::reset && ++rd.resets > mostresets)
            return rd.fail(l, "more than " + std::to_string(mostresets) + " resets between two ticks");
    }
    // The cap covers every stored record, ticks and results included.
    if (d.events.size() == mostevents)
        return rd.fail(l, "more than " + std::to_string(mostevents) + " records (ticks, results and inputs)");
    d.events.push_back(e);
    return true;
}

// Exact equality of the doubles holds because finalline writes them to read back exactly; draws
// are compared with the guards' generator as it stands now.
bool samefinal(const finalrec& f, const gamerec& g)
{
    const veskrec& v = g.vesk;
    return f.current == g.current && f.x == v.box.x && f.y == v.box.y && f.z == v.box.z && f.heading == v.heading &&
           f.pitch == v.pitch && f.charge == v.charge && f.chances == v.chances && f.charges == v.charges &&
           f.draws == Badguy::draws();
}

}  // namespace

// Reads the header, then body records until end, a fault or the end of the text; any fault clears
// the demo and returns only the problem.
readresult parse(std::string_view text)
{
    readresult out;
    if (text.size() > mostbytes) {
        // mostbytes >> 20 gives the limit in MB, 64.
        out.problem = "bigger than " + std::to_string(mostbytes >> 20) + " MB";
        return out;
    }
    reader rd;
    rd.text = text;
    demorec& d = out.demo;
    if (parseheader(rd, d)) {
        line l;
        while (rd.next(l) && parsebody(rd, l, d)) {
        }
        // Text that runs out with no end line and no fault still gives a demo, with ended false.
        if (rd.problem.empty() && d.ended) {
            // Comment lines after end are skipped by next; any other line is a fault.
            if (rd.next(l)) rd.fail(l, "something follows the end");
        }
    }
    if (!rd.problem.empty()) {
        out.problem = rd.problem;
        out.demo = {};
    }
    return out;
}

// The checks run in order: the digest, the start level, then the final level if there is one; the
// first that fails is returned.
std::string fits(const demorec& d, const std::string& dungeondigest, int levels)
{
    if (d.dungeon != dungeondigest)
        return "recorded on another dungeon (its digest " + d.dungeon + ", this one's " + dungeondigest + ")";
    if (d.level >= levels)
        return "starts on level " + std::to_string(d.level) + ", the dungeon has " + std::to_string(levels);
    if (d.hasfinal && d.final.current >= levels) return "ends on a level the dungeon does not have";
    return "";
}

// The lines parseheader expects, in its order; mousespeed is written as its word from
// Vesk::speednames.
std::string headerlines(const demorec& d)
{
    return "vesk-demo " + std::to_string(version) + "\ndungeon " + d.dungeon + "\nlevel " + std::to_string(d.level) +
           "\nmousespeed " + Vesk::speednames[d.mousespeed] + "\ninvertmouse " + Onoff::word(d.invertmouse) + "\nsteadypace " +
           Onoff::word(d.steadypace) + "\ndraws " + std::to_string(d.draws) + "\n";
}

// The inverse of parsebody for each stored kind, so every line written reads back to the same
// event.
std::string eventline(const eventrec& e)
{
    switch (e.kind) {
    case eventrec::press: return std::string("press ") + directions[e.a] + "\n";
    case eventrec::release: return std::string("release ") + directions[e.a] + "\n";
    case eventrec::turn: return "turn " + std::to_string(e.a) + " " + std::to_string(e.b) + "\n";
    case eventrec::fire: return "fire\n";
    case eventrec::pause: return "pause\n";
    case eventrec::resume: return "resume\n";
    case eventrec::reset: return "reset\n";
    case eventrec::mousespeed: return std::string("mousespeed ") + Vesk::speednames[e.a] + "\n";
    case eventrec::invertmouse: return std::string("invertmouse ") + Onoff::word(e.a) + "\n";
    case eventrec::steadypace: return std::string("steadypace ") + Onoff::word(e.a) + "\n";
    case eventrec::tick: return "tick " + number(e.t) + "\n";
    case eventrec::result: return std::string("result ") + results[e.a] + "\n";
    }
    return "";
}

// The same fields in the same order as parsefinal reads them, with draws taken from the guards'
// generator when called.
std::string finalline(const gamerec& g)
{
    const veskrec& v = g.vesk;
    return "final " + std::to_string(g.current) + " " + number(v.box.x) + " " + number(v.box.y) + " " +
           number(v.box.z) + " " + number(v.heading) + " " + number(v.pitch) + " " + number(v.charge) + " " +
           std::to_string(v.chances) + " " + std::to_string(v.charges) + " " + std::to_string(Badguy::draws()) + "\n";
}

std::string endline(int ticks) { return "end " + std::to_string(ticks) + "\n"; }

// press and release pick their function by the direction index, in the order of directions above.
void apply(gamerec& g, const eventrec& e, controlsrec& c, reportrec& seen)
{
    using keyfn = void (*)(veskrec&);
    static const keyfn starts[] = {Vesk::startfwd, Vesk::startback, Vesk::startleft, Vesk::startright,
                                   Vesk::startjump};
    static const keyfn ends[] = {Vesk::endfwd, Vesk::endback, Vesk::endleft, Vesk::endright, Vesk::endjump};
    veskrec& v = g.vesk;
    switch (e.kind) {
    case eventrec::press: starts[e.a](v); break;
    case eventrec::release: ends[e.a](v); break;
    case eventrec::turn:
        // Sensitivity is set before every turn from the controls as they stand, so a mousespeed
        // record changes the turns after it.
        v.sensitivity = 0.15 * Vesk::speeds[c.mousespeed];
        // With invertmouse on, the vertical move is negated.
        Vesk::movemouse(v, e.a, c.invertmouse ? -e.b : e.b);
        break;
    case eventrec::fire: Game::pressbutton(g, seen); break;
    case eventrec::pause:
        // Releases that come while paused are lost, so a pause lets go of every key.
        v.movestate = movestate::still;
        v.jumping = false;
        break;
    case eventrec::resume: break;  // the clock is the window's; ticks carry the time
    case eventrec::reset: Game::newgame_in_place(g); break;
    case eventrec::mousespeed: c.mousespeed = e.a; break;
    case eventrec::invertmouse: c.invertmouse = e.a != 0; break;
    case eventrec::steadypace: Game::setpace(g, e.a != 0); break;
    // Ticks and results change nothing here: playtick plays them.
    case eventrec::tick:
    case eventrec::result: break;
    }
}

// Resets r and keeps a pointer to d, so d must outlive the replay.
void begin(replayrec& r, const demorec& d, gamerec& g)
{
    r = {};
    r.demo = &d;
    r.controls = {d.mousespeed, d.invertmouse};
    g.current = d.level;
    // levels.at throws for a level the dungeon lacks; fits refuses such a demo before begin.
    g.vesk = Game::freshplayer(g.levels.at(d.level));
    Game::newcount(g.times, d.level);
    g.times.wonlevel = -1;
    Game::setpace(g, d.steadypace);
    // Puts the guards' generator where the recording started it.
    Badguy::setdraws(d.draws);
}

// Scans forward from the next event past any inputs; -1 when no tick remains.
double nexttick(const replayrec& r)
{
    for (std::size_t i = r.next; i < r.demo->events.size(); ++i)
        if (r.demo->events[i].kind == eventrec::tick) return r.demo->events[i].t;
    return -1.0;
}

bool playtick(replayrec& r, gamerec& g, reportrec& seen, gameresult& result)
{
    const std::vector<eventrec>& ev = r.demo->events;
    result = gameresult::playing;
    while (r.next < ev.size() && ev[r.next].kind != eventrec::tick) apply(g, ev[r.next++], r.controls, seen);
    if (r.next == ev.size()) {
        // The final state is compared only when no divergence has yet been found, and only once,
        // since diverged is then set.
        if (r.demo->hasfinal && r.diverged.empty() && !samefinal(r.demo->final, g)) {
            const std::string line = finalline(g);
            // substr(6, size - 7) drops "final " (six characters) and the trailing '\n', leaving
            // only the values.
            r.diverged = "it ends elsewhere: " + line.substr(6, line.size() - 7);  // the values, not the line's end
        }
        return false;
    }
    // r.next moves past the tick here, so ev[r.next - 1] below is that tick.
    result = Game::advance(g, ev[r.next++].t, seen);
    r.ticks++;
    r.seconds += ev[r.next - 1].t;
    const bool recorded = r.next < ev.size() && ev[r.next].kind == eventrec::result;
    // A missing result record stands for playing (code 0).
    const int want = recorded ? ev[r.next++].a : 0;
    // Only the first difference is kept, e.g. "tick 57 gave lost, the recording playing".
    if (r.diverged.empty() && want != static_cast<int>(result))
        r.diverged = "tick " + std::to_string(r.ticks) + " gave " + results[static_cast<int>(result)] +
                     ", the recording " + results[want];
    return true;
}

}  // namespace Demo
