// bests.cpp -- the records file and the best runs beside it, read, written and set aside
#include "save/bests.h"

#include <new>  // bad_alloc

#include "base/regularfile.h"
#include "base/store.h"
#include "base/tr.h"
#include "guards/badguy.h"

namespace Bests {

namespace {

// This returns the reason the file could not be read, or an empty string on success. text changes
// only on success, and running out of memory becomes a reason instead of an exception.
std::string readtext(const std::string& path, std::uint64_t most, std::string& text)
{
    try {
        std::vector<unsigned char> bytes;
        const std::string why = Regularfile::read(path, most, bytes);
        if (why.empty()) text.assign(bytes.begin(), bytes.end());
        return why;
    } catch (const std::bad_alloc&) {
        return "there is not memory enough to read it";
    }
}

// Lines end in a newline as they are gathered; the last one's goes on the way out.
std::string lines(std::string said)
{
    // Only one trailing newline is removed; earlier lines keep theirs.
    if (!said.empty() && said.back() == '\n') said.pop_back();
    return said;
}

std::string refuted(keeprec& k, int level, const std::string& why);

// Why a kept run cannot be the best of `level`, as far as reading it shows.
std::string unfit(const std::string& text, const keeprec& k, int level, int levels)
{
    // The checks run in order: parsing, fitting the dungeon, the level number, then the steady
    // pace. The first failing check's reason is returned.
    const Demo::readresult r = Demo::parse(text);
    if (!r.problem.empty()) return r.problem;
    const std::string fits = Demo::fits(r.demo, k.dungeon, levels);
    if (!fits.empty()) return fits;
    if (r.demo.level != level) return "it is a run of another level";
    if (!r.demo.steadypace) return "it was not played at the steady pace";
    return "";
}

// The whole records file is rewritten each time.
std::string writerecords(keeprec& k)
{
    const std::string text = Records::format(k.records, k.dungeon);
    const std::string why = Store::write(k.recordsfile, text.data(), text.size());
    if (why.empty()) {
        // Clearing the remembered failure means the next failure is reported again.
        k.recordsfailed.clear();
        return "";
    }
    const std::string line =
        Tr::format(_("vesk: records %s: %s; the best times are not kept"), k.recordsfile.c_str(), why.c_str()) + "\n";
    // A failure identical to the last one reported is silent, so repeated writes to a broken file
    // report it once until a write succeeds.
    if (line == k.recordsfailed) return "";
    k.recordsfailed = line;
    return line;
}

}  // namespace

std::string load(keeprec& k, int levels)
{
    k.records = {};
    // There is one record per level even when no file exists, so later .at(level) lookups find an
    // entry.
    k.records.levels.resize(static_cast<std::size_t>(levels));
    if (k.recordsfile.empty() || !Store::present(k.recordsfile)) return "";
    std::string text;
    std::string why = readtext(k.recordsfile, Records::longest(levels), text);
    if (why.empty()) why = Records::parse(text, levels, k.dungeon, k.records);
    // Records read only in part are dropped whole, and the file is set aside so the best times
    // start again.
    if (!why.empty()) {
        k.records = {};
        k.records.levels.resize(static_cast<std::size_t>(levels));
        return lines(Keep::aside(k, _("records"), k.recordsfile, why, _("the best times start again")) + "\n");
    }
    std::string said;
    for (int l = 0; l < levels; ++l) {
        const char run = k.records.levels[static_cast<std::size_t>(l)].run;
        // A run of '-' means no run is kept for that level.
        if (run == '-') continue;
        const std::string file = Records::runfile(k.recordsfile, l, run);
        std::string demo;
        why = Store::present(file) ? readtext(file, Demo::mostbytes, demo) : "it is missing";
        if (why.empty()) why = unfit(demo, k, l, levels);
        // refuted clears that level's best and may rewrite the records file while the loop goes
        // on.
        if (!why.empty()) said += refuted(k, l, why);
    }
    return lines(said);
}

std::string refute(keeprec& k, int level, const std::string& why) { return lines(refuted(k, level, why)); }

namespace {

std::string refuted(keeprec& k, int level, const std::string& why)
{
    // at throws for a level outside the records.
    bestrec& b = k.records.levels.at(static_cast<std::size_t>(level));
    const std::string file = Records::runfile(k.recordsfile, level, b.run);
    std::string said;
    // An existing run file is set aside; if the file is absent, the reason is only reported.
    if (Store::present(file))
        said = Keep::aside(k, _("best run"), file, why, Tr::format(_("level %d has no best time"), level + 1)) + "\n";
    else
        said = Tr::format(_("vesk: best run %s: %s; level %d has no best time"), file.c_str(), why.c_str(), level + 1) +
               "\n";
    // The level's best goes back to its default, so it no longer names a run file.
    b = {};
    // The records are not written when they are kept elsewhere or keeping is off.
    if (!k.elsewhere && !k.off) said += writerecords(k);
    return said;
}

}  // namespace

std::string offer(keeprec& k, int level, const statsrec& s, const std::string& run, std::int64_t game,
                  bool& newbest)
{
    // newbest is set before the early return, so the caller learns that a record was beaten even
    // when nothing is kept.
    newbest = Records::beats(k.records, level, s);
    // A game time of 0 or less is never a best, and a kept game time of 0 means none is kept yet.
    // For example, kept 5000 and game 4800 gives a game best.
    const bool gamebest = game > 0 && (k.records.game == 0 || game < k.records.game);
    if ((!newbest && !gamebest) || k.off || k.recordsfile.empty()) return "";
    std::string said;
    if (newbest) {
        bestrec& b = k.records.levels.at(static_cast<std::size_t>(level));
        char slot = '-';
        if (!run.empty()) {
            // The run alternates between slots a and b, so the current best's file is not
            // overwritten: 'a' gives 'b', and 'b' or '-' gives 'a'.
            slot = b.run == 'a' ? 'b' : 'a';
            const std::string why =
                Store::write(Records::runfile(k.recordsfile, level, slot), run.data(), run.size());
            if (!why.empty()) {
                said += Tr::format(_("vesk: best run %s: %s; not kept"),
                                   Records::runfile(k.recordsfile, level, slot).c_str(), why.c_str()) +
                        "\n";
                // The new time is still kept, but with no run ('-').
                slot = '-';
            }
        }
        b.stats = s;
        b.run = slot;
    }
    if (gamebest) k.records.game = game;
    // The records are written even when the run's file was not.
    return lines(said + writerecords(k));
}

std::string replays(const Demo::demorec& d, std::vector<levelrec> levels, std::int64_t steps)
{
    // The guards' draw count is saved here and restored after the replay, so checking a run leaves
    // the live game's count as it was.
    const std::uint64_t draws = Badguy::draws();
    gamerec g;
    g.levels = std::move(levels);
    Demo::replayrec r;
    Demo::begin(r, d, g);
    // This reason stands if playtick stops without a win, and also on a loss.
    std::string why = "it ends before the level is won";
    reportrec seen;
    gameresult result = gameresult::playing;
    while (Demo::playtick(r, g, seen, result)) {
        if (!r.diverged.empty()) {
            why = "it plays differently from its recording (" + r.diverged + ")";
            break;
        }
        if (result == gameresult::nextlevel || result == gameresult::won) {
            // The replay must win the recorded level in exactly the recorded number of steps, with
            // a timed win.
            why = g.times.wonlevel == d.level && g.times.won.steps == steps && !g.times.won.untimed
                      ? ""
                      : "it wins the level in " + std::to_string(g.times.won.steps) + " steps, not " +
                            std::to_string(steps);
            break;
        }
        if (result == gameresult::lost) break;
        // What was seen in one tick is cleared before the next.
        seen = {};
    }
    Badguy::setdraws(draws);
    return why;
}

}  // namespace Bests
