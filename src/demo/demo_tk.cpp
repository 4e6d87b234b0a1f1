// demo_tk.cpp -- demos in the window: recording live play, replaying it, timing its drawing
#include <GL/gl.h>  // glFinish: a timed frame is a finished one
#include <time.h>   // clock_gettime: the process's CPU time

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/tr.h"
#include "guards/badguy.h"
#include "demo/demofile.h"
#include "save/savefile.h"
#include "world/dungeondigest.h"
#include "sound/sound.h"
#include "ui/bests.h"
#include "ui/tkapp.h"
#include "ui/ui.h"
#include "ui/uistate.h"

namespace Ui {

namespace {

using Startup::demomode;

struct demostate {
    demomode mode = demomode::none;
    std::string file;
    std::string target;                // record: the file it names, links followed
    Demo::demorec demo;                // the demo replayed
    Demo::replayrec replay;
    Demofile::recorderrec recorder;   // the demo recorded
    bool started = false;              // replay: the clock below is set
    double clock0 = 0.0;               // replay: the time of day its time counts from
    std::vector<double> frames;        // timedemo: each frame's time, seconds
    double cpu0 = 0.0;
};
demostate ds;

[[noreturn]] void refuse(const std::string& why)
{
    std::fprintf(stderr, "%s\n",
                 Tr::format(_("Problem reading demo %s: %s"), ds.file.c_str(), why.c_str()).c_str());
    std::fflush(stderr);
    std::exit(1);
}

double cputime()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The demo has been played to its end: a play that went another way is a
// fault worth a line and status 1; otherwise the window closes, status 0.
void finished()
{
    if (watching()) {
        ds.mode = demomode::none;
        watched_end(ds.replay.diverged, false);
        return;
    }
    if (!ds.replay.diverged.empty()) {
        std::fprintf(stderr, "%s\n",
                     Tr::format(_("vesk: demo %s played differently from its recording: %s"), ds.file.c_str(),
                                ds.replay.diverged.c_str())
                         .c_str());
        std::fflush(stderr);
        std::exit(1);
    }
    trace("demo end");
    quitfun();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// One demo tick per frame, each frame drawn and finished before the next starts.
void timedemotick(ClientData)
{
    bool more = false;
    Tkapp::guarded([&more] {
        uistate& st = state();
        if (!Tkapp::top()) return;
        if (!ds.started) {
            // A frame first, untimed: the window mapped, the renderer's code compiled.
            Tkapp::eval("update");
            draw();
            glFinish();
            ds.started = true;
            ds.cpu0 = cputime();
        }
        const double t0 = Game::now();
        gameresult result;
        st.seen = {};
        if (!Demo::playtick(ds.replay, *st.game, st.seen, result)) {
            const double cpu = cputime() - ds.cpu0;
            const std::size_t n = ds.frames.size();
            std::printf("timedemo: %zu frames, median %.3f ms, p95 %.3f ms, p99 %.3f ms, cpu %.3f ms per frame\n", n,
                        1000 * percentile(ds.frames, 0.5), 1000 * percentile(ds.frames, 0.95),
                        1000 * percentile(ds.frames, 0.99), n ? 1000 * cpu / static_cast<double>(n) : 0.0);
            std::fflush(stdout);
            finished();
            return;
        }
        draw();
        glFinish();
        ds.frames.push_back(Game::now() - t0);
        more = true;
    });
    if (more) Tcl_CreateTimerHandler(0, timedemotick, nullptr);
}

}  // namespace

void opendemo(const Startup::argsrec& args)
{
    ds.mode = args.mode;
    ds.file = args.demofile;
    if (ds.mode == demomode::none) return;
    // Before the dungeon becomes the working directory, which a relative name would miss.
    if (ds.mode == demomode::record) {
        ds.target = Demofile::target(ds.file);
        return;
    }
    std::string text;
    std::string problem = Demofile::read(ds.file, text);
    if (!problem.empty()) refuse(problem);
    Demo::readresult r = Demo::parse(text);
    if (!r.problem.empty()) refuse(r.problem);
    ds.demo = std::move(r.demo);
}

bool replaying() { return ds.mode == demomode::replay || ds.mode == demomode::timedemo; }
bool timingdemo() { return ds.mode == demomode::timedemo; }

void begindemo(gamerec& g)
{
    if (ds.mode == demomode::none) return;
    const int levels = static_cast<int>(g.levels.size());
    const std::string dungeon = Digest::dungeon(".");
    if (ds.mode == demomode::record) {
        // Nothing is made before the target is known to be no file of the game's.
        const std::string statefolder = Savefile::folder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
        std::string problem = Demofile::forbidden(ds.target, ".", statefolder);
        if (problem.empty()) problem = Demofile::open(ds.recorder, ds.target);
        if (!problem.empty()) {
            std::fprintf(
                stderr, "%s\n",
                Tr::format(_("vesk: cannot record the demo %s: %s"), ds.file.c_str(), problem.c_str())
                    .c_str());
            std::exit(1);
        }
        const settingsrec& s = state().settings;
        Demo::demorec header;
        header.dungeon = dungeon;
        header.level = g.current;
        header.mousespeed = s.mousespeed;
        header.invertmouse = s.invertmouse;
        header.steadypace = g.pace.steady;
        header.draws = Badguy::draws();
        Demofile::header(ds.recorder, header);
        return;
    }
    const std::string problem = Demo::fits(ds.demo, dungeon, levels);
    if (!problem.empty()) refuse(problem);
    Demo::begin(ds.replay, ds.demo, g);
    Game::settle(g);
}

// Replay: the recorded ticks whose time has come by the clock, so the play
// goes at the pace it was recorded at; the frame shows the last of them.
gameresult replayupdate(reportrec& seen)
{
    const double now = Game::now();
    if (!ds.started) {
        ds.started = true;
        ds.clock0 = now;
    }
    gameresult first = gameresult::playing;
    for (int n = 0; n < 20 && Game::now() - now < 0.05; ++n) {
        const double t = Demo::nexttick(ds.replay);
        if (t >= 0.0 && ds.replay.seconds + t > now - ds.clock0) break;
        gameresult r;
        if (!Demo::playtick(ds.replay, *state().game, seen, r)) {
            // A run watched gives the game back: what its last tick did is no outcome of the game's.
            const bool watched = watching();
            finished();
            return watched ? gameresult::playing : first;
        }
        if (first == gameresult::playing) first = r;
    }
    // Far behind (a slow machine, a stop in the debugger): go on from here, not race.
    if (now - ds.clock0 - ds.replay.seconds > 0.25) ds.clock0 = now - ds.replay.seconds;
    return first;
}

void startreplay()
{
    uistate& st = state();
    Tkapp::command("vesk::stopdemo", [](int, Tcl_Obj* const*) { quitfun(); });
    // The player's own keys and pointer do nothing to a replay; Escape stops it.
    Tkapp::eval("bind . <KeyPress-Escape> vesk::stopdemo");
    Tkapp::evalv({"wm", "title", ".", "Spaceman Vesk in Escape from Droon (demo: press Escape to stop)"});
    if (ds.mode == demomode::timedemo) {
        Tcl_CreateTimerHandler(0, timedemotick, nullptr);
        return;
    }
    st.paused = false;
}

void startwatching(Demo::demorec d, gamerec& g)
{
    ds.demo = std::move(d);
    ds.file.clear();
    Demo::begin(ds.replay, ds.demo, g);
    Game::settle(g);
    ds.mode = demomode::replay;
    ds.started = false;
    Tkapp::evalv({"wm", "title", ".", "Spaceman Vesk in Escape from Droon (demo: press Escape to stop)"});
}

void stopwatching()
{
    if (!watching()) return;
    ds.mode = demomode::none;
    watched_end("", true);
}

void record(const Demo::eventrec& e)
{
    if (ds.mode == demomode::none || ds.mode == demomode::record) noterun(e);
    const bool was = ds.recorder.problem.empty();
    Demofile::note(ds.recorder, e);
    // The game plays on without the recording.
    if (was && !ds.recorder.problem.empty())
        std::fprintf(stderr, "vesk: the demo %s %s; recording stopped\n", ds.file.c_str(), ds.recorder.problem.c_str());
}

void play(const Demo::eventrec& e)
{
    uistate& st = state();
    record(e);
    Demo::controlsrec c{st.settings.mousespeed, st.settings.invertmouse};
    Demo::apply(*st.game, e, c, st.seen);
}

void enddemo(const gamerec& g)
{
    if (ds.mode != demomode::record) return;
    const bool was = ds.recorder.problem.empty();
    const std::string problem = Demofile::finish(ds.recorder, g);
    if (was && !ds.recorder.problem.empty())
        std::fprintf(stderr, "vesk: the demo %s %s\n", ds.file.c_str(), ds.recorder.problem.c_str());
    if (!problem.empty()) std::fprintf(stderr, "vesk: the demo %s %s\n", ds.file.c_str(), problem.c_str());
}

}  // namespace Ui
