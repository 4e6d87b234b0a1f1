// main_tk.cpp -- the program's entry: window, dungeon, game record, event loop
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "main/game.h"
#include "main/startargs.h"
#include "sound/sound.h"
#include "ui/tkapp.h"
#include "ui/ui.h"

int main(int argc, char** argv)
{
    // The window comes first: without a display nothing else is worth trying.
    Ui::init(argc > 0 ? argv[0] : "vesk");
    Tkapp::guarded([&] {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        const Startargs::startargsrec start = Startargs::parse(args);
        if (!start.problem.empty()) {
            std::fprintf(stderr, "%s\n", start.problem.c_str());
            std::exit(1);
        }
        Ui::opendemo(start);
        static gamerec game = Game::load_newgame(start.dungeon);
        Ui::startup(game);
        Ui::mainloop();
        Ui::enddemo(game);
        Sound::close();  // a recording's length is written when the device closes
    });
    std::fflush(stdout);
    std::fflush(stderr);
    return 0;
}
