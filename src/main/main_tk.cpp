// main_tk.cpp -- the program's entry: window, dungeon, game record, event loop
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "base/language.h"
#include "base/tr.h"
#include "main/game.h"
#include "save/takeup.h"
#include "sound/sound.h"
#include "ui/saving.h"
#include "ui/tkapp.h"
#include "ui/ui.h"

int main(int argc, char** argv)
{
    Language::init("vesk", VESK_LOCALEDIR);
    // The command line first, so that --help and a mistyped option need no display.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    const Startup::argsrec a = Startup::parseargs(args);
    if (!a.problem.empty()) {
        std::fprintf(stderr, "vesk: %s\n", a.problem.c_str());
        return 1;
    }
    if (a.help || a.version) {
        std::fputs(a.help ? _(Startup::usage) : "vesk " VESK_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Then the window: without a display nothing else is worth trying.
    Ui::init(argc > 0 ? argv[0] : "vesk");
    int status = 0;
    Tkapp::guarded([&] {
        Ui::opendemo(a);
        // A new game, a demo's own game, at --level N if asked, or the game kept from the last run.
        keeprec keep;
        static gamerec game = Startup::begin(a, keep, [](const std::string& line) {
            std::fprintf(stderr, "%s\n", line.c_str());
            std::fflush(stderr);
        });
        Ui::startup(game, std::move(keep));
        Ui::mainloop();
        status = Ui::exitstatus();
        Ui::enddemo(game);
        Sound::close();  // a recording's length is written when the device closes
    });
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}
