// bests_tk.cpp -- times in the window: each level's run, new bests, the box's time lines, Watch best run
#include "ui/bests.h"

#include <cstdio>
#include <string>

#include "base/tr.h"
#include "demo/demofile.h"
#include "guards/badguy.h"
#include "main/times.h"
#include "save/bests.h"
#include "save/levellist.h"
#include "ui/tkapp.h"
#include "ui/ui.h"
#include "ui/uistate.h"
#include "world/levelfile.h"

namespace Ui {

namespace {

// Nothing is written for empty lines; the flush puts the line out at once.
void say(const std::string& lines)
{
    if (lines.empty()) return;
    std::fprintf(stderr, "%s\n", lines.c_str());
    std::fflush(stderr);
}

// The level under way as a demo from its start, kept in memory until it is won.
struct runrec {
    // Grows with each event noted; its tick count feeds the end line and the length limit.
    Demo::demorec demo;
    bool open = false;   // recording: the level was begun in this run of the game, at the steady pace
    bool fresh = false;  // begun, and no step played yet
};
// One run at a time: cleared by a reset, by a level won, by a run grown too long, and whenever a
// new run begins.
runrec run;

// What is watched, and the game put away meanwhile.
struct watchrec {
    bool on = false;
    int level = 0;
    // The player's game while a best run is watched, moved back by putback.
    gamerec game;
    // The guards' draw count at the moment watching began, so putback can restore it.
    std::uint64_t draws = 0;
};
watchrec watched;

// Records only at the steady pace and with the keep on; otherwise run stays closed and noterun
// drops every event. The header carries the mouse settings and the guards' draw count so the
// replay starts as play did.
void beginrun()
{
    const uistate& st = state();
    const gamerec& g = *st.game;
    run = {};
    if (!g.pace.steady || st.keep.off) return;
    Demo::demorec& d = run.demo;
    d.dungeon = st.keep.dungeon;
    d.level = g.current;
    d.mousespeed = st.settings.mousespeed;
    d.invertmouse = st.settings.invertmouse;
    d.steadypace = true;
    d.draws = Badguy::draws();
    run.open = run.fresh = true;
}

// Header lines, one line per event, then the end line with the tick count.
std::string runtext()
{
    std::string t = Demo::headerlines(run.demo);
    for (const Demo::eventrec& e : run.demo.events) t += Demo::eventline(e);
    return t + Demo::endline(run.demo.ticks);
}

}  // namespace

// A result event never begins a run. Any other event at step 0 of a timed level begins one, unless
// the run is still fresh, so the inputs before the first step do not restart it again and again.
// Once a step is played, fresh clears, so a return to step 0 begins a new run.
void noterun(const Demo::eventrec& e)
{
    const gamerec& g = *state().game;
    if (e.kind == Demo::eventrec::reset) {
        run = {};  // the next input begins the new game's run
        return;
    }
    if (e.kind != Demo::eventrec::result) {
        const statsrec& l = g.times.level;
        if (l.steps == 0 && !l.untimed && !run.fresh) beginrun();
        if (l.steps > 0) run.fresh = false;
    }
    if (!run.open) return;
    // A run longer than a demo may be is no run.
    if (run.demo.events.size() >= Demo::mostevents || run.demo.ticks >= Demo::mostticks) {
        run = {};
        return;
    }
    run.demo.events.push_back(e);
    if (e.kind == Demo::eventrec::tick) ++run.demo.ticks;
}

// The run goes with the offer only when the time beats the record, the run is of the won level,
// and a replay from a new game reaches the same step count; otherwise an empty text is offered,
// the time alone.
std::string levelwon(gameresult result)
{
    uistate& st = state();
    const timesrec& t = st.game->times;
    // Negative wonlevel means no level was won this frame: no lines.
    if (t.wonlevel < 0) return "";
    // An untimed win offers nothing and shows one line.
    if (t.won.untimed) return _(Times::untimedline);
    keeprec& k = st.keep;
    std::string text;
    if (Records::beats(k.records, t.wonlevel, t.won) && run.open && run.demo.level == t.wonlevel) {
        // Kept only if it plays from a fresh player as it went: a level begun
        // with a shot's charge spent or the view tilted may play otherwise.
        try {
            if (Bests::replays(run.demo, Level::load_newgame(), t.won.steps).empty()) text = runtext();
        } catch (const std::exception&) {
        }
    }
    bool newbest = false;
    // The game time goes with the offer only when the whole game was won; -1 otherwise.
    say(Bests::offer(k, t.wonlevel, t.won, text, result == gameresult::won ? t.wongame : -1, newbest));
    run = {};
    std::string lines = Times::levelline(t.wonlevel, t.won.steps, Records::best(k.records, t.wonlevel)) +
                        "\n" + Times::statsline(t.won);
    if (result == gameresult::won && t.wongame > 0)
        lines += "\n" + Times::gameline(t.wongame, k.records.game);
    return lines;
}

// The best time is added only when one is recorded, best above 0.
std::string levellabel(int level, const std::string& title)
{
    const std::string label = Levellist::label(level, title);
    const std::int64_t best = Records::best(state().keep.records, level);
    return best > 0 ? Times::withbest(label, best) : label;
}

// One command per level whose run is not '-'; a level beyond the titles list gets an empty title.
void addwatchmenu(const std::string& gamemenu)
{
    const keeprec& k = state().keep;
    const std::string runs = gamemenu + ".runs";
    Tkapp::evalv({"menu", runs, "-tearoff", "0"});
    Tkapp::evalv({gamemenu, "add", "cascade", "-label", _("Watch best run"), "-menu", runs});
    bool any = false;
    for (std::size_t l = 0; l < k.records.levels.size(); ++l) {
        if (k.records.levels[l].run == '-') continue;
        const std::string title = l < k.titles.size() ? k.titles[l] : "";
        Tkapp::evalv({runs, "add", "command", "-label", levellabel(static_cast<int>(l), title), "-command",
                      "vesk::watch " + std::to_string(l)});
        any = true;
    }
    // "last" is the cascade just added; it is disabled when no level has a run.
    if (!any) Tkapp::evalv({gamemenu, "entryconfigure", "last", "-state", "disabled"});
}

bool watching() { return watched.on; }

void watch(int level)
{
    uistate& st = state();
    keeprec& k = st.keep;
    // A second watch while one is under way, or a level out of range, does nothing.
    if (watched.on || level < 0 || level >= static_cast<int>(k.records.levels.size())) return;
    const bestrec& b = k.records.levels[static_cast<std::size_t>(level)];
    if (b.run == '-') return;
    const std::string file = Records::runfile(k.recordsfile, level, b.run);
    std::string text;
    // Each check runs only while why is empty, so the first problem found is the one refuted.
    std::string why = Demofile::read(file, text);
    Demo::readresult r;
    if (why.empty()) {
        r = Demo::parse(text);
        why = r.problem;
    }
    if (why.empty()) why = Demo::fits(r.demo, k.dungeon, static_cast<int>(st.game->levels.size()));
    if (why.empty() && r.demo.level != level) why = "it is a run of another level";
    std::vector<levelrec> levels;
    if (why.empty()) {
        try {
            levels = Level::load_newgame();
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    // Any problem is passed to Bests::refute and printed, and the menu is rebuilt; the game is
    // left as it was.
    if (!why.empty()) {
        say(Bests::refute(k, level, why));
        makemenu(false);
        return;
    }
    watched.on = true;
    watched.level = level;
    // The player's game is moved aside whole; the watched run plays on the freshly loaded levels.
    watched.game = std::move(*st.game);
    watched.draws = Badguy::draws();
    st.game->levels = std::move(levels);
    // The menu bar is taken down while watching; makemenu rebuilds it when watching ends.
    if (Tkapp::exists(".menubar")) Tkapp::evalv({"destroy", ".menubar"});
    trace(("watch " + std::to_string(level)).c_str());
    startwatching(std::move(r.demo), *st.game);
}

void putback()
{
    // Clearing watched makes a second call do nothing.
    if (!watched.on) return;
    uistate& st = state();
    *st.game = std::move(watched.game);
    Badguy::setdraws(watched.draws);
    watched = {};
}

void watched_end(const std::string& diverged, bool stopped)
{
    uistate& st = state();
    const int level = watched.level;
    // Copied before putback, which puts the player's game back in place of the watched one.
    const timesrec t = st.game->times;
    putback();
    keeprec& k = st.keep;
    const std::int64_t steps = Records::best(k.records, level);
    std::string why;
    // A divergence is always refuted; otherwise a run played through must win its level in exactly
    // the recorded best steps, and a run stopped by Escape is not refuted.
    if (!diverged.empty())
        why = "it plays differently from its recording (" + diverged + ")";
    else if (!stopped && !(t.wonlevel == level && t.won.steps == steps))
        why = "it does not win the level in its recorded time";
    if (!why.empty()) say(Bests::refute(k, level, why));
    trace("watch end");
    makemenu(false);
}

}  // namespace Ui
