// ui_tk.cpp -- the application window: drawing area, frame timer, Reset, Quit
#include "ui/ui.h"

#include <togl.h>

#include <algorithm>  // none_of
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "base/tr.h"
#include "main/game_gl.h"
#include "main/startup.h"
#include "main/timer_gl.h"
#include "main/times.h"
#include "sound/captions_gl.h"
#include "sound/sound.h"
#include "ui/bests.h"
#include "ui/heaptrim.h"
#include "ui/identity.h"
#include "ui/pads.h"
#include "ui/saving.h"
#include "ui/tkapp.h"
#include "ui/uistate.h"
#include "ui/windowplace.h"

namespace Ui {

namespace {

uistate thestate;
Heaptrim::clock trimclock;

const char* const drawingarea = ".togl";

Togl* togl()
{
    Togl* t = nullptr;
    if (!Tkapp::top() || Togl_GetToglFromName(Tkapp::interp(), drawingarea, &t) != TCL_OK) return nullptr;
    return t;
}

// VESK_EXIT_AFTER_FIRST_FRAME=1: the start-up benchmark's stop watch. The
// first frame is drawn as always, then the process ends once it is on screen.
bool exitafterfirstframe()
{
    static const bool on = [] {
        const char* e = std::getenv("VESK_EXIT_AFTER_FIRST_FRAME");
        return e && !std::strcmp(e, "1");
    }();
    return on;
}

void render(Togl* t)
{
    uistate& st = state();
    Togl_MakeCurrent(t);
    Heaptrim::drawn(trimclock, Game::now());
    const int w = Togl_Width(t), h = Togl_Height(t);
    // The captions go over the finished frame, once even in stereo; off, nothing is drawn.
    const auto finish = [t, w, h, &st] {
        if (st.settings.captions) Captions::render(Captions::lines(st.captions), w, h, w / 20);
        if (st.settings.timer) Timer::render(Times::clock(st.game->times.level.steps), w, h, w / 20);
        Togl_SwapBuffers(t);
    };
    Game::render(*st.game, w, h, finish, st.settings.lighting, st.settings.textures, st.settings.stereo,
                 st.settings.brightness);
    if (exitafterfirstframe()) {
        glFinish();
        std::fflush(stdout);
        std::exit(0);
    }
}

// Re-armed only after the work is done, so ticks never queue up or overlap,
// and none runs while an outcome box waits for its "OK".
void tick(ClientData)
{
    Tkapp::guarded([] {
        uistate& st = state();
        if (Heaptrim::due(trimclock, st.paused, Game::now())) Heaptrim::trim();
        if (!replaying()) pollpads();  // Start resumes from pause too
        if ((st.paused && !watching()) || !togl()) return;
        gameresult result = gameresult::playing;
        if (replaying()) {
            result = replayupdate(st.seen);
        } else {
            // Game::update, with the time and the result kept in a recording.
            const double elapsed = Game::measure(*st.game);
            record({Demo::eventrec::tick, 0, 0, elapsed});
            result = Game::advance(*st.game, elapsed, st.seen);
            if (result != gameresult::playing) record({Demo::eventrec::result, static_cast<int>(result)});
            st.keep.unsaved = true;
        }
        if (st.tracing) {
            char what[40];
            std::snprintf(what, sizeof what, "frame %.6f", st.game->pace.played);
            trace(what);
        }
        tracesounds(Sound::hear(st.seen, *st.game));
        caption(st.seen, replaying() ? gameresult::playing : result);  // a replay plays no outcome
        st.seen = {};
        if (result != gameresult::playing && !replaying()) {
            // After a win or a loss the record holds a new game, not yet played.
            if (result == gameresult::won || result == gameresult::lost) st.inprogress = false;
            // Before the pause below, which would begin the next level's run.
            const std::string times =
                result == gameresult::nextlevel || result == gameresult::won ? levelwon(result) : "";
            saveoutcome(result);
            makemenu(false);
            draw();  // the box stands over the frame that shows what it says
            if (st.tracing && !times.empty()) {
                std::string one = times;  // one trace line: the box's lines joined by " | "
                for (std::size_t at; (at = one.find('\n')) != std::string::npos;) one.replace(at, 1, " | ");
                trace(("times " + one).c_str());
            }
            // The box's own sound; it stops when the box goes.
            tracesounds(Sound::outcome(result));
            showoutcome(result, times);
            Sound::silence();
            Captions::pause(st.captions);
        }
        draw();
    });
    Tcl_CreateTimerHandler(11, tick, nullptr);
}

// Togl calls both with the widget's path; both just draw.
void configuretogl()
{
    Tkapp::command("vesk::display", [](int objc, Tcl_Obj* const objv[]) {
        Togl* t = nullptr;
        if (objc >= 2 && Togl_GetToglFromObj(Tkapp::interp(), objv[1], &t) == TCL_OK) render(t);
    });
    Tkapp::command("vesk::reshape", [](int objc, Tcl_Obj* const objv[]) {
        Togl* t = nullptr;
        if (objc >= 2 && Togl_GetToglFromObj(Tkapp::interp(), objv[1], &t) == TCL_OK) render(t);
    });
    Tkapp::evalv(
        {drawingarea, "configure", "-displaycommand", "vesk::display", "-reshapecommand", "vesk::reshape"});
    Tcl_CreateTimerHandler(11, tick, nullptr);
}

}  // namespace

uistate& state() { return thestate; }

void draw()
{
    if (Togl* t = togl()) render(t);
}

void tracesounds(const std::vector<Sound::soundname>& started)
{
    if (!state().tracing) return;
    for (Sound::soundname s : started) {
        char what[64];
        std::snprintf(what, sizeof what, "sound %s %.6f", Sound::name(s), Game::now());
        trace(what);
    }
}

void caption(const reportrec& seen, gameresult result)
{
    uistate& st = state();
    if (!st.settings.captions) return;
    // The lines before the tick are only wanted to trace the new ones.
    std::vector<Captions::linerec> before;
    if (st.tracing) before = Captions::lines(st.captions);
    Captions::hear(st.captions, seen, *st.game);
    if (result != gameresult::playing) Captions::outcome(st.captions, result);
    if (!st.tracing) return;
    for (const Captions::linerec& l : Captions::lines(st.captions))
        if (std::none_of(before.begin(), before.end(), [&l](const Captions::linerec& b) { return b.text == l.text; }))
            trace(("caption " + l.text).c_str());
}

void trace(const char* what)
{
    uistate& st = state();
    if (!st.tracing) return;
    const veskrec& v = st.game->vesk;
    std::fprintf(stderr, "vesk-trace: %s heading=%.6f pitch=%.6f x=%.6f y=%.6f z=%.6f charge=%.6f\n", what,
                 v.heading, v.pitch, v.box.x, v.box.y, v.box.z, v.charge);
    std::fflush(stderr);
}

void init(const char* argv0)
{
    Tkapp::open(argv0);
    Windowplace::keep();
    const char* t = std::getenv("VESK_TRACE");
    state().tracing = t && !std::strcmp(t, "1");
    Tkapp::evalv({"wm", "title", ".", _("Spaceman Vesk in Escape from Droon")});
    Tkapp::eval("wm aspect . 4 3 4 3");
    Identity::name();
    Tkapp::eval("set ::lightingvar On; set ::texturesvar On; set ::stereovar Off");
    loadsettings();
}

void startup(gamerec& game, keeprec keep)
{
    state().game = &game;
    state().keep = std::move(keep);
    // A game taken up from the save is one in progress: Escape resumes it.
    state().inprogress = state().keep.takenup;
    Startup::inwindow(game, state().settings.steadypace);
    begindemo(game);
    Tkapp::eval("package require Togl 2.0");
    Tkapp::evalv({"togl", drawingarea, "-width", "800", "-height", "600", "-rgba", "true", "-double", "true",
                  "-depth", "true"});
    // Togl makes its context when it creates the widget; make sure it is the
    // current one before the modules upload textures and compile lists.
    Togl* t = togl();
    if (!t) throw std::runtime_error("the drawing area was not created");
    Togl_MakeCurrent(t);
    Game::init();
    // Timing a demo times the drawing: no sound device is opened for it.
    if (!timingdemo()) usesound();
    makeboxes();
    configuretogl();
    Tkapp::evalv({"pack", drawingarea, "-side", "bottom", "-fill", "both", "-expand", "1"});
    if (replaying()) {
        startreplay();
        return;
    }
    makecommands();
    // No pad, or no device access: the game plays as it always has, saying nothing.
    Pads::open();
    quitways();
    makemenu(true);
}

void mainloop() { Tk_MainLoop(); }

void resetfun(gamerec& game)
{
    record({Demo::eventrec::reset});
    Game::newgame_in_place(game);
    state().inprogress = false;
    forgetsave();
}

void quitfun()
{
    if (!Tkapp::top()) return;
    savegame();  // quit in the middle of a game: it is there at the next start
    Tkapp::eval("destroy .");
}

}  // namespace Ui
