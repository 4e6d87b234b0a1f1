// menu_tk.cpp -- the menu bar, pause and game modes, the game keys and the options
#include <cstdio>
#include <cstdlib>  // getenv
#include <set>
#include <string>
#include <vector>

#include "base/tr.h"
#include "player/vesk.h"
#include "sound/sound.h"
#include "ui/bests.h"
#include "ui/bindings.h"
#include "ui/helptext.h"
#include "ui/keylabel.h"
#include "ui/mouse.h"
#include "ui/pads.h"
#include "ui/saving.h"
#include "ui/tkapp.h"
#include "ui/ui.h"
#include "ui/uistate.h"
#include "ui/windowkeep.h"

namespace Ui {

namespace {

const char* const gametitle = N_("Spaceman Vesk in Escape from Droon (press Escape for pause and game menu)");
const char* const pausedtitle = N_("Spaceman Vesk in Escape from Droon (paused)");
const char* const menubarpath = ".menubar";  // made by makemenu

// The game's directions, numbered as Demo::direction (and Bindings::action);
// Demo::apply does what each does to the player when pressed and when let go.
enum direction { d_fwd, d_back, d_left, d_right, d_jump, directions };

// The physical keys (X key codes) held down per direction: a direction ends
// only when its last key is let go. Key codes, not key symbols, because
// Shift or NumLock changing between press and release changes the symbol.
std::set<int> held[directions];

void keyevent(bool press, int dir, int keycode)
{
    if (dir < 0 || dir >= directions) return;
    if (press) {
        held[dir].insert(keycode);
        play({Demo::eventrec::press, dir});
    } else if (held[dir].erase(keycode) && held[dir].empty()) {
        play({Demo::eventrec::release, dir});
    }
}

// While the keys are bound to nothing their releases are lost, so a pause
// lets go of everything (Demo::apply): nobody walks on after it.
void letgo()
{
    for (std::set<int>& h : held) h.clear();
    play({Demo::eventrec::pause});
}

int intarg(Tcl_Obj* obj)
{
    int v = -1;
    Tcl_GetIntFromObj(Tkapp::interp(), obj, &v);
    return v;
}

void anybutton(bool press, int button, unsigned long time);

// Enter game mode from the menu bar that offered "Start" or "Resume".
void startfun(const std::string& menubar)
{
    uistate& st = state();
    if (Tkapp::exists(menubar)) Tkapp::evalv({"destroy", menubar});
    // Both act on whatever player and game the record holds when they run.
    Mouse::game_mode_on(
        [](int dx, int dy) {
            play({Demo::eventrec::turn, dx, dy});
            if (state().tracing) trace(("move " + std::to_string(dx) + " " + std::to_string(dy)).c_str());
        },
        anybutton);
    st.started = true;
    Tkapp::evalv({"wm", "title", ".", _(gametitle)});
    // The paused time must not count as elapsed time in the next frame.
    Game::resumeplaying(*st.game);
    record({Demo::eventrec::resume});
    st.paused = false;
    st.inprogress = true;
    trace("game");
}

// Escape pauses, and in pause mode resumes a game in progress as "Resume"
// does; a new game (at start, after a win, a loss or Reset) waits for the
// menu, so a second Escape after "You lose" does not capture the pointer. A
// held key repeats as a release and a press at the same time stamp: only a
// fresh press counts, or holding Escape would flip in and out of pause.
unsigned long escapereleased = 0;

void escape(bool press, unsigned long time)
{
    if (!press) {
        escapereleased = time;
        return;
    }
    if (time == escapereleased) return;
    if (watching()) {
        stopwatching();
        return;
    }
    uistate& st = state();
    if (!st.paused)
        makemenu(false);
    else if (st.inprogress && Tkapp::exists(menubarpath))
        startfun(menubarpath);
}

// Return, until the first game of the run starts: the menu's first entry
// (Start, or Resume on a game taken up from the save), so the first minute
// needs no mouse. Later pauses keep Return for nothing, as the menu had it.
void enter()
{
    const uistate& st = state();
    if (st.paused && !st.started && Tkapp::exists(menubarpath)) startfun(menubarpath);
}

void togglefullscreen();

// Start pauses, and resumes a game in progress as Escape does; in the start
// screen it starts the first game as Return does.
void padstart()
{
    const uistate& st = state();
    if (!st.paused)
        makemenu(false);
    else if ((st.inprogress || !st.started) && Tkapp::exists(menubarpath))
        startfun(menubarpath);
}

// A pad holds its directions in held[] under a code of its own, below every
// key code, so a direction ends only when neither key nor pad holds it.
int padcode(int id) { return -1 - id; }

double lastpoll = 0;

// Every key on the game window comes here, pressed or let go, with its code,
// the symbol the layout gives it and its time stamp: the bindings say what it
// does (ui/bindings.h). A key let go ends its direction by code, whatever
// symbol Shift or NumLock give it by then. A held key repeats as a release
// and a press at one time stamp: such a press fires no second shot.
unsigned long keyreleased = 0;

// What an input's actions do, pressed or let go; code is what holds its
// directions in held[] (a key's code, mousecode, padcode).
void act(const std::vector<Bindings::action>& as, bool press, int code, unsigned long time, bool repeat)
{
    const uistate& st = state();
    for (Bindings::action a : as) {
        if (a < static_cast<int>(directions)) {
            if (press && !st.paused) keyevent(true, a, code);
        } else if (a == Bindings::fire) {
            if (press && !repeat && !st.paused) play({Demo::eventrec::fire});
        } else if (a == Bindings::pause) {
            escape(press, time);
        } else if (a == Bindings::fullscreen && press) {
            togglefullscreen();
        }
    }
    if (!press && !st.paused)
        for (int d = 0; d < directions; ++d)
            if (held[d].count(code)) keyevent(false, d, code);
}

// "key 25 Z for:forward": not " pause ", which tests count as pauses.
void traceinput(const std::string& what, const std::vector<Bindings::action>& as)
{
    if (!state().tracing || as.empty()) return;
    std::string line = what + " for:";
    for (Bindings::action a : as) line += std::string(a == as.front() ? "" : ",") + Bindings::name(a);
    trace(line.c_str());
}

void anykey(bool press, int code, const std::string& sym, unsigned long time)
{
    if (press && (sym == "Return" || sym == "KP_Enter")) enter();
    const std::vector<Bindings::action> as = Bindings::actionsfor(state().settings.binds, code, sym);
    if (press) traceinput("key " + std::to_string(code) + " " + Keylabel::of({code, "", "", 0}), as);
    const bool repeat = time == keyreleased;
    if (!press) keyreleased = time;
    act(as, press, code, time, repeat);
}

// Mouse buttons hold directions under codes above every key code.
int mousecode(int button) { return 1000 + button; }

void anybutton(bool press, int button, unsigned long time)
{
    const std::vector<Bindings::action> as = Bindings::actionsformouse(state().settings.binds, button);
    if (press) traceinput("button " + std::to_string(button), as);
    act(as, press, mousecode(button), time, false);
}

// Losing the keyboard in game mode would leave the pointer caught in a window
// that no longer hears Escape, so that pauses too. Focus moving between our
// own widgets, and the focus events of grabs, are not a loss.
void focusout(const std::string& window, const std::string& mode, const std::string& detail)
{
    uistate& st = state();
    if (st.paused || window != ".") return;
    if (st.tracing)
        std::fprintf(stderr, "vesk-trace: focusout %s %s %s\n", window.c_str(), mode.c_str(), detail.c_str());
    if (mode == "NotifyGrab" || mode == "NotifyUngrab") return;
    if (detail == "NotifyInferior" || detail == "NotifyPointer") return;
    makemenu(false);
}

void addmenu(const std::string& menubar, const std::string& name, const std::string& label)
{
    std::string button = menubar + "." + name;
    Tkapp::evalv({"menubutton", button, "-text", label, "-menu", button + ".menu"});
    Tkapp::evalv({"menu", button + ".menu", "-tearoff", "0"});
}

void addcommand(const std::string& menu, const std::string& label, const std::string& script)
{
    Tkapp::evalv({menu, "add", "command", "-label", label, "-command", script});
}

void addcheck(const std::string& menu, const std::string& label, const std::string& var,
              const std::string& option)
{
    Tkapp::evalv({menu, "add", "checkbutton", "-label", label, "-variable", var, "-onvalue", "On",
                  "-offvalue", "Off", "-indicatoron", "1", "-command", "vesk::option " + option});
}

void addradio(const std::string& menu, const std::string& label, const std::string& var, int value,
              const std::string& option)
{
    Tkapp::evalv({menu, "add", "radiobutton", "-label", label, "-variable", var, "-value",
                  std::to_string(value), "-command", "vesk::option " + option});
}

void addcascade(const std::string& menu, const std::string& label, const std::string& name)
{
    Tkapp::evalv({"menu", menu + "." + name, "-tearoff", "0"});
    Tkapp::evalv({menu, "add", "cascade", "-label", label, "-menu", menu + "." + name});
}

const char* const speedlabels[5] = {N_("Half"), N_("Slower"), N_("Normal"), N_("Faster"), N_("Double")};
const char* const brightnesslabels[Settings::brightnesses] = {N_("Normal"), N_("Brighter"), N_("Brightest")};
const char* const volumelabels[4] = {"25%", "50%", "75%", "100%"};

const char* onoff(bool on) { return on ? "On" : "Off"; }

// VESK_TRACE: "options E1|E2|..." with the entries of the menu as Tk holds
// them, "---" for a separator.
void traceentries(const std::string& menu)
{
    if (!state().tracing) return;
    Tkapp::evalv({"apply", R"tcl({m} {
        set entries {}
        for {set i 0} {$i <= [$m index end]} {incr i} {
            lappend entries [expr {[$m type $i] eq "separator" ? "---" : [$m entrycget $i -label]}]
        }
        set ::vesk::traced [join $entries |]
    })tcl", menu});
    trace(("options " + Tkapp::getvar("::vesk::traced")).c_str());
}

// Without a window manager that knows full screen (EWMH) Tk leaves the window
// as it is: what the manager did is kept, in the menu and the file, not what
// was asked. Asked by the player, it is written whatever came of it.
void applyfullscreen(bool byplayer)
{
    Windowkeep::askfullscreen(state().settings.fullscreen, [byplayer](bool now) {
        uistate& st = state();
        const bool changed = now != st.settings.fullscreen;
        st.settings.fullscreen = now;
        Tkapp::evalv({"set", "::fullscreenvar", onoff(now)});
        if (st.tracing) trace(now ? "fullscreen on" : "fullscreen off");
        if ((changed || byplayer) && !replaying()) savesettings();
    });
}

// The window manager changed the window by itself, or the player moved or
// resized it: kept as it is now (a replay changes no setting).
void windowchanged(bool fullscreen, const windowplacerec& w)
{
    uistate& st = state();
    if (replaying()) return;
    const bool changed = fullscreen != st.settings.fullscreen || (!fullscreen && !(w == st.settings.window));
    st.settings.fullscreen = fullscreen;
    Tkapp::evalv({"set", "::fullscreenvar", onoff(fullscreen)});
    if (!fullscreen) st.settings.window = w;
    if (changed) savesettings();
}

// Switched while paused: whatever the old pace had waiting is not played.
void applypace()
{
    uistate& st = state();
    if (st.game) Game::setpace(*st.game, st.settings.steadypace);
}

// A menu entry changed the variable of option name: take its value.
void setoption(const std::string& name)
{
    uistate& st = state();
    settingsrec& s = st.settings;
    const std::string value = Tkapp::getvar(name + "var");
    const bool on = value == "On";
    if (name == "lighting")
        s.lighting = on;
    else if (name == "textures")
        s.textures = on;
    else if (name == "stereo")
        s.stereo = on;
    else if (name == "invertmouse") {
        s.invertmouse = on;
        record({Demo::eventrec::invertmouse, on});
    }
    else if (name == "fullscreen") {
        s.fullscreen = on;
        applyfullscreen(true);
        return;  // written once the window manager has answered
    } else if (name == "steadypace") {
        s.steadypace = on;
        applypace();
        record({Demo::eventrec::steadypace, on});
    } else if (name == "sound") {
        s.sound = on;
        usesound();
    } else if (name == "timer") {
        s.timer = on;
        draw();
    } else if (name == "captions") {
        s.captions = on;
        Captions::pause(st.captions);  // on, they start with the next tick of play
    } else if (name == "volume" && (value == "25" || value == "50" || value == "75" || value == "100")) {
        s.volume = std::stoi(value);
        Sound::setvolume(s.volume);
    } else if (name == "mousespeed" && value.size() == 1 && value[0] >= '0' && value[0] <= '4') {
        s.mousespeed = value[0] - '0';
        record({Demo::eventrec::mousespeed, s.mousespeed});
    }
    // The pad's look is in the turns it makes: a demo needs no record of either.
    else if (name == "invertpad")
        s.invertpad = on;
    else if (name == "padspeed" && value.size() == 1 && value[0] >= '0' && value[0] <= '4')
        s.padspeed = value[0] - '0';
    else if (name == "brightness" && value.size() == 1 && value[0] >= '0' &&
             value[0] < '0' + Settings::brightnesses) {
        s.brightness = value[0] - '0';
        // Shown at once, so the player can pick it while paused.
        draw();
    } else
        return;
    savesettings();
}

// F11 by default; works in both modes, like the menu entry it stands for.
void togglefullscreen()
{
    Tkapp::evalv({"set", "::fullscreenvar", onoff(!state().settings.fullscreen)});
    setoption("fullscreen");
}

// A key named by a symbol the server does not know would never do anything:
// its action keeps its default, and the file is named as for any line it could not use.
std::string unknownkeys(Bindings::table& binds, const std::string& file)
{
    for (int a = 0; a < Bindings::actions; ++a)
        for (const Bindings::input& in : binds[a])
            if (!in.code && Bindings::kindof(in) == Bindings::keykind && !Keylabel::known(in.sym)) {
                const std::string why = Tr::format(
                    _("vesk: settings file %s: bind %s: no key is named \"%s\"; the defaults "
                      "stand for what could not be used"),
                    file.c_str(), Bindings::name(static_cast<Bindings::action>(a)), in.sym.c_str());
                binds[a] = Bindings::defaults()[a];  // in goes with it
                return why;
            }
    return "";
}

}  // namespace

void savesettings()
{
    uistate& st = state();
    const std::string w = Settings::write(st.settingsfile, st.settings);
    if (!w.empty() && !st.writewarned) {
        st.writewarned = true;
        std::fprintf(stderr, "%s\n", w.c_str());
        std::fflush(stderr);
    }
}

void loadsettings()
{
    uistate& st = state();
    st.settingsfile = Settings::path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    Settings::readresult r = Settings::read(st.settingsfile);
    const std::string unknown = unknownkeys(r.settings.binds, st.settingsfile);
    if (r.warning.empty()) r.warning = unknown;
    if (!r.warning.empty()) {
        std::fprintf(stderr, "%s\n", r.warning.c_str());  // what could not be read; a change not kept is said apart
    }
    const settingsrec& s = st.settings = r.settings;
    Tkapp::evalv({"set", "::lightingvar", onoff(s.lighting)});
    Tkapp::evalv({"set", "::texturesvar", onoff(s.textures)});
    Tkapp::evalv({"set", "::stereovar", onoff(s.stereo)});
    Tkapp::evalv({"set", "::invertmousevar", onoff(s.invertmouse)});
    Tkapp::evalv({"set", "::fullscreenvar", onoff(s.fullscreen)});
    Tkapp::evalv({"set", "::mousespeedvar", std::to_string(s.mousespeed)});
    Tkapp::evalv({"set", "::invertpadvar", onoff(s.invertpad)});
    Tkapp::evalv({"set", "::padspeedvar", std::to_string(s.padspeed)});
    Tkapp::evalv({"set", "::brightnessvar", std::to_string(s.brightness)});
    Tkapp::evalv({"set", "::steadypacevar", onoff(s.steadypace)});
    Tkapp::evalv({"set", "::soundvar", onoff(s.sound)});
    Tkapp::evalv({"set", "::volumevar", std::to_string(s.volume)});
    Tkapp::evalv({"set", "::captionsvar", onoff(s.captions)});
    Tkapp::evalv({"set", "::timervar", onoff(s.timer)});
    Windowkeep::restore(s.window);
    if (s.fullscreen) applyfullscreen(false);
    Windowkeep::follow(windowchanged);
}

// Sound off closes the device: with it off the game is as it was without sound.
void usesound()
{
    uistate& st = state();
    if (!st.settings.sound) {
        Sound::close();
        return;
    }
    Sound::setvolume(st.settings.volume);
    if (Sound::isopen() || !Sound::open() || !st.tracing) return;
    char what[40];
    std::snprintf(what, sizeof what, "sound open %.6f", Game::now());
    trace(what);
}

void pollpads()
{
    uistate& st = state();
    const double now = Game::now(), seconds = now - lastpoll;
    lastpoll = now;
    const settingsrec& s = st.settings;
    for (const Pads::padchanges& p : Pads::poll(seconds, Vesk::speeds[s.padspeed], s.invertpad, s.binds)) {
        const Pad::changes& c = p.changes;
        if (st.tracing)
            for (const std::string& in : c.inputs) trace(("pad " + std::to_string(p.id) + " " + in).c_str());
        // With Options > Controls... open, a pad only names an input to bind.
        if (controlsopen()) {
            if (!c.inputs.empty()) controlspad(c.inputs.front());
            continue;
        }
        if (c.fullscreen) togglefullscreen();
        if (c.start)
            padstart();
        else if (c.a)
            enter();
        if (st.paused) continue;
        for (Pad::direction d : c.released) keyevent(false, d, padcode(p.id));
        for (Pad::direction d : c.pressed) keyevent(true, d, padcode(p.id));
        if (c.fire) play({Demo::eventrec::fire});
        if (c.turnx || c.turny) play({Demo::eventrec::turn, c.turnx, c.turny});
    }
    // Paused, every direction was let go: held ones press again in play.
    if (st.paused) Pads::forget();
}

void makecommands()
{
    Tkapp::command("vesk::start", [](int objc, Tcl_Obj* const objv[]) {
        if (objc == 2) startfun(Tcl_GetString(objv[1]));
    });
    Tkapp::command("vesk::anykey", [](int objc, Tcl_Obj* const objv[]) {
        long time = 0;
        if (objc == 5 && Tcl_GetLongFromObj(Tkapp::interp(), objv[4], &time) == TCL_OK)
            anykey(intarg(objv[1]) == 1, intarg(objv[2]), Tcl_GetString(objv[3]),
                   static_cast<unsigned long>(time));
    });
    Tkapp::eval("bind . <KeyPress> {vesk::anykey 1 %k %K %t}; bind . <KeyRelease> {vesk::anykey 0 %k %K %t}");
    Tkapp::command("vesk::focusout", [](int objc, Tcl_Obj* const objv[]) {
        if (objc == 4) focusout(Tcl_GetString(objv[1]), Tcl_GetString(objv[2]), Tcl_GetString(objv[3]));
    });
    Tkapp::command("vesk::reset", [](int, Tcl_Obj* const*) { resetfun(*state().game); });
    Tkapp::command("vesk::quit", [](int, Tcl_Obj* const*) { quitfun(); });
    Tkapp::command("vesk::option", [](int objc, Tcl_Obj* const objv[]) {
        if (objc == 2) setoption(Tcl_GetString(objv[1]));
    });
    // F11 works in both modes, like the menu entry it stands for.
    Tkapp::command("vesk::help", [](int objc, Tcl_Obj* const objv[]) {
        if (objc != 2) return;
        std::string name = Tcl_GetString(objv[1]);
        if (name == "About") helpbox(_("About"), _(abouttext));
        if (name == "Background") helpbox(_("Background"), _(backgroundtext));
        if (name == "Controls") helpbox(_("Controls"), std::string(_(controlstext)) + _(controlsadded));
    });
    Tkapp::eval("bind . <FocusOut> {vesk::focusout %W %m %d}");
    Tkapp::command("vesk::controlsdialog", [](int, Tcl_Obj* const*) { controlsdialog(); });
    makecontrolscommands();
}

void makemenu(bool first)
{
    uistate& st = state();
    // A game taken up from the save is a paused game: it says so, and resumes.
    const bool resume = !first || st.inprogress;
    if (first && resume) Tkapp::evalv({"wm", "title", ".", _(pausedtitle)});
    if (!first) {
        st.paused = true;
        Mouse::game_mode_off();
        letgo();
        Sound::silence();
        // Paused, no caption shows; Resume brings back the guards' with the next tick.
        Captions::pause(st.captions);
        if (st.settings.captions) draw();
        Tkapp::evalv({"wm", "title", ".", _(pausedtitle)});
        trace("pause");
        savegame();
    }
    const std::string menubar = menubarpath;
    if (Tkapp::exists(menubar)) Tkapp::evalv({"destroy", menubar});
    Tkapp::evalv({"frame", menubar, "-borderwidth", "2", "-relief", "raised"});

    addmenu(menubar, "game", _("Game"));
    const std::string game = menubar + ".game.menu";
    addcommand(game, resume ? _("Resume") : _("Start"), "vesk::start " + menubar);
    // Start and Resume take the mouse's press, not its release: kwin gives the pointer to
    // the window under it only at a release or a move, and at the release that would be
    // this menu's, gone a moment later; the grab then held nothing until the pointer moved
    // and a flick out of the window was lost (docs/DESIGN.md, Departures).
    Tkapp::evalv({"bind", game, "<ButtonPress-1>", "if {[%W index @%y] == 0} {tk::MenuUnpost %W; %W invoke 0; break}"});
    addcommand(game, _("Reset"), "vesk::reset");
    addcommand(game, _("Quit"), "vesk::quit");
    addlevelsmenu(game);

    addmenu(menubar, "options", _("Options"));
    const std::string options = menubar + ".options.menu";
    addcheck(options, _("Lighting"), "lightingvar", "lighting");
    addcheck(options, _("Textures"), "texturesvar", "textures");
    addcheck(options, _("Stereo"), "stereovar", "stereo");
    Tkapp::evalv({options, "add", "separator"});
    addcheck(options, _("Invert mouse"), "invertmousevar", "invertmouse");
    addcascade(options, _("Mouse speed"), "speed");
    for (int i = 0; i < 5; ++i)
        addradio(options + ".speed", _(speedlabels[i]), "mousespeedvar", i, "mousespeed");
    addcascade(options, _("Brightness"), "brightness");
    for (int i = 0; i < Settings::brightnesses; ++i)
        addradio(options + ".brightness", _(brightnesslabels[i]), "brightnessvar", i, "brightness");
    addcheck(options, _("Full screen"), "fullscreenvar", "fullscreen");
    Tkapp::evalv({options, "entryconfigure", "last", "-accelerator", "F11"});
    addcheck(options, _("Steady pace"), "steadypacevar", "steadypace");
    Tkapp::evalv({options, "add", "separator"});
    addcheck(options, _("Sound"), "soundvar", "sound");
    addcascade(options, _("Volume"), "volume");
    for (int i = 0; i < 4; ++i)
        addradio(options + ".volume", volumelabels[i], "volumevar", 25 * (i + 1), "volume");
    addcheck(options, _("Captions"), "captionsvar", "captions");
    addcommand(options, _("Controls..."), "vesk::controlsdialog");
    addcheck(options, _("Invert pad look"), "invertpadvar", "invertpad");
    addcascade(options, _("Pad look speed"), "padspeed");
    for (int i = 0; i < 5; ++i)
        addradio(options + ".padspeed", _(speedlabels[i]), "padspeedvar", i, "padspeed");
    // Last, so that the entries before keep their places.
    addcheck(options, _("Show timer"), "timervar", "timer");
    traceentries(options);

    addmenu(menubar, "help", _("Help"));
    const std::string help = menubar + ".help.menu";
    addcommand(help, _("About..."), "vesk::help About");
    addcommand(help, _("Background..."), "vesk::help Background");
    addcommand(help, _("Controls..."), "vesk::help Controls");

    Tkapp::evalv({"pack", menubar + ".game", menubar + ".options", menubar + ".help", "-side", "left"});
    if (st.tracing) {
        // "menubar Game|Options|Help|Start", as Tk holds the buttons' and the first entry's words.
        Tkapp::evalv({"apply", R"tcl({b g} {
            set ::vesk::traced [join [list [$b.game cget -text] [$b.options cget -text] [$b.help cget -text] \
                [$g entrycget 0 -label]] |]
        })tcl",
                      menubar, game});
        trace(("menubar " + Tkapp::getvar("::vesk::traced")).c_str());
    }
    // The first minute's hint, in the bar over the view until the first game starts.
    if (!st.started) {
        Tkapp::evalv({"label", menubar + ".hint", "-text",
                      resume ? _("Press Return to resume") : _("Press Return to start")});
        Tkapp::evalv({"pack", menubar + ".hint", "-side", "right", "-padx", "8"});
    }
    Tkapp::evalv({"place", menubar, "-x", "0", "-y", "0", "-relwidth", "1.0", "-height", "32"});
    trace(resume ? "menu Resume" : "menu Start");
}

}  // namespace Ui
