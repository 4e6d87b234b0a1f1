// crowdbench_tk.cpp -- guards packed into one cell: update and frame times in the game's 800 x 600 Togl area
//
//   crowdbench [FRAMES]     (run in a dungeon directory: Game::init loads its images)
//
// For 1,000 and 16,000 guards packed into one cell of a long hall
// (benchlevels::crowdhall) and three places of the player: four cells from the
// crowd facing it ("in view"), the same place facing away ("behind"), and
// 24 cells from it facing it, past the fog's reach ("past the fog"): FRAMES
// frames (a fifth of them for 16,000) after two to warm up, each the game's
// own Game::step (dt 0.011) and Game::render with the buffer swap and a
// glFinish, the player standing still. One line per case, medians in ms:
//   crowd GUARDS VIEW n=N update=MS frame=MS cpu=MS max=MS
// (frame: from before the step to after the finish; cpu: the process's CPU
// time per frame, all threads; max: the slowest frame).
#include <GL/gl.h>
#include <togl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "benchlevels.h"
#include "frametools.h"
#include "main/game.h"
#include "main/game_gl.h"
#include "ui/tkapp.h"

using namespace frametools;

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(5, std::atoi(argv[1])) : 30;
    Tkapp::open(argv[0]);
    Tkapp::guarded([&] {
        Togl* t = openarea();
        Game::init();
        std::printf("renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        std::fflush(stdout);
        struct place {
            const char* name;
            double z, heading;
        };
        const place places[3] = {{"in-view", 10.5, 0.0}, {"behind", 10.5, 180.0}, {"past-the-fog", 30.5, 0.0}};
        for (int guards : {1000, 16000})
            for (const place& p : places) {
                static gamerec g;
                g.levels.clear();
                g.levels.push_back(benchlevels::crowdhall(guards));
                g.current = 0;
                g.vesk = Game::freshplayer(g.levels[0]);
                g.vesk.box.z = p.z;
                g.vesk.heading = p.heading;
                const int n = guards > 1000 ? std::max(3, frames / 5) : frames;
                std::vector<double> update, frame, cpu;
                for (int f = 0; f < n + 2; ++f) {
                    const double c0 = cpums();
                    const auto t0 = clock_type::now();
                    Game::step(g, 0.011, [&] {
                        std::vector<levelrec> l;
                        l.push_back(benchlevels::crowdhall(guards));
                        return l;
                    });
                    const auto t1 = clock_type::now();
                    Game::render(g, Togl_Width(t), Togl_Height(t), [t] { Togl_SwapBuffers(t); glFinish(); }, true, true,
                                 false);
                    const auto t2 = clock_type::now();
                    if (f >= 2) {
                        update.push_back(ms(t1 - t0));
                        frame.push_back(ms(t2 - t0));
                        cpu.push_back(cpums() - c0);
                    }
                    while (Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_ALL_EVENTS)) {
                    }
                }
                std::printf("crowd %d %s n=%d update=%.3f frame=%.3f cpu=%.3f max=%.3f\n", guards, p.name, n,
                            percentile(update, 0.5), percentile(frame, 0.5), percentile(cpu, 0.5),
                            percentile(frame, 1.0));
                std::fflush(stdout);
            }
    });
    return 0;
}
