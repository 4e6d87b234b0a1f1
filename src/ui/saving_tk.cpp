// saving_tk.cpp -- when the game is kept: pauses, outcomes, Reset, the Levels menu, and quitting by a signal
#include "ui/saving.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "base/tr.h"
#include "save/keep.h"
#include "save/levellist.h"
#include "ui/bests.h"
#include "ui/tkapp.h"
#include "ui/ui.h"
#include "ui/uistate.h"

namespace Ui {

namespace {

void say(const std::string& line)
{
    if (line.empty()) return;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// The signal handler only writes a byte here; the event loop reads it and quits.
int quitpipe[2] = {-1, -1};

void onsignal(int)
{
    const int saved = errno;
    const char b = 'q';
    (void)!::write(quitpipe[1], &b, 1);
    errno = saved;
}

void readquit(ClientData, int)
{
    char b[16];
    while (::read(quitpipe[0], b, sizeof b) > 0) {
    }
    Tkapp::guarded([] { quitfun(); });
}

// The display is gone (its server ended): no window and no event loop any
// more, but the game is still whole in memory. Xlib ends the process when this
// returns, so it keeps the game and ends it here, without the exit handlers
// that would talk to the lost display again.
int onxlost(Display*)
{
    savegame();
    say(_("vesk: the connection to the display was lost"));
    std::_Exit(1);
}

}  // namespace

void savegame()
{
    putback();  // the game, never a best run being watched
    say(Keep::save(state().keep, *state().game));
}

void saveoutcome(gameresult result) { say(Keep::outcome(state().keep, *state().game, result)); }

void forgetsave() { say(Keep::reset(state().keep)); }

int exitstatus() { return Keep::kept(state().keep) ? 0 : 3; }

void addlevelsmenu(const std::string& gamemenu)
{
    const keeprec& k = state().keep;
    const std::string levels = gamemenu + ".levels";
    Tkapp::evalv({gamemenu, "add", "separator"});
    Tkapp::evalv({"menu", levels, "-tearoff", "0"});
    Tkapp::evalv({gamemenu, "add", "cascade", "-label", _("Levels"), "-menu", levels});
    std::string labels;  // for the trace: "levels LABEL|LABEL"
    for (int l : k.reached) {
        const std::string title = l < static_cast<int>(k.titles.size()) ? k.titles[static_cast<std::size_t>(l)] : "";
        const std::string label = levellabel(l, title);
        Tkapp::evalv({levels, "add", "command", "-label", label, "-command", "vesk::level " + std::to_string(l)});
        labels += (labels.empty() ? "" : "|") + label;
    }
    if (state().tracing) trace(("levels " + labels).c_str());
    addwatchmenu(gamemenu);
}

void quitways()
{
    Tkapp::command("vesk::level", [](int objc, Tcl_Obj* const objv[]) {
        int level = -1;
        if (objc != 2 || Tcl_GetIntFromObj(Tkapp::interp(), objv[1], &level) != TCL_OK) return;
        uistate& st = state();
        if (level < 0 || level >= static_cast<int>(st.game->levels.size())) return;
        // Chosen from the menu, so paused, and listed already.
        say(Keep::choose(st.keep, *st.game, level));
        st.inprogress = false;  // a new game waits for the menu's Resume
        trace(("level " + std::to_string(level)).c_str());
        draw();
    });
    Tkapp::command("vesk::watch", [](int objc, Tcl_Obj* const objv[]) {
        int level = -1;
        if (objc == 2 && Tcl_GetIntFromObj(Tkapp::interp(), objv[1], &level) == TCL_OK) watch(level);
    });
    Tkapp::eval("wm protocol . WM_DELETE_WINDOW vesk::quit");
    if (::pipe2(quitpipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    Tcl_CreateFileHandler(quitpipe[0], TCL_READABLE, readquit, nullptr);
    struct sigaction sa {};
    sa.sa_handler = onsignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);  // Ctrl-C in the terminal that started it
    XSetIOErrorHandler(onxlost);
}

}  // namespace Ui
