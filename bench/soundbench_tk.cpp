// soundbench_tk.cpp -- what sound costs a frame: the game's tick (advance, render, buffer swap)
// in an 800 x 600 Togl area, sound off against sound on, on levels with seven guards
//
//   soundbench DUNGEON [FRAMES] [ROUNDS]
//
// Two levels: the dungeon's level 11 (the city, seven guards, walked as in play) and a crowd
// (seven guards within eight cells of Vesk in a 30 x 4 x 30 room). On each, ROUNDS rounds of
// a block of FRAMES frames with the sound device closed (as "sound off" leaves it) and a block
// with it open, the report of every tick handed to Sound::hear. Frames are paced as the game
// paces them: the 11 ms timer after each frame's work, the time measured handed to
// Game::advance. Per block, the process's CPU time per frame (every thread: Mesa's and
// OpenAL's mixer too), the wall time per frame, and sound's own CPU time per frame: the
// calls of Sound::hear and the threads OpenAL made when the device opened. A shared
// machine's load moves the whole frame's CPU time by more than sound costs, so sound's own
// time against the frame with sound off is the figure to hold to 3 %. One line per level:
//   sound LEVEL off=MS on=MS ratio=R wall_off=MS wall_on=MS own=MS share=S guards=N
// (medians over the rounds; ratio the median of each round's on / off, share own / off).
// Needs a sound device: bench/run.sh gives OpenAL Soft's null driver, which mixes and drops
// the result.
#include <GL/gl.h>
#include <dirent.h>
#include <togl.h>
#include <unistd.h>  // sysconf

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "frametools.h"
#include "main/game.h"
#include "main/game_gl.h"
#include "sound/hearing.h"
#include "sound/sound.h"
#include "ui/tkapp.h"
#include "world/levelfile.h"

namespace {

using frametools::clock_type;
using frametools::cpums;

// The threads of the process, by id.
std::set<int> tasks()
{
    std::set<int> ids;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ids.insert(std::atoi(e->d_name));
        closedir(d);
    }
    return ids;
}

// CPU time of some threads in ms (user and system, from /proc: 10 ms steps).
double taskcpu(const std::set<int>& ids)
{
    double ticks = 0.0;
    for (int id : ids) {
        std::ifstream in("/proc/self/task/" + std::to_string(id) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string f;
        for (int i = 3; i <= 15 && fields >> f; ++i)
            if (i == 14 || i == 15) ticks += std::atof(f.c_str());  // utime, stime
    }
    return ticks * 1000.0 / sysconf(_SC_CLK_TCK);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Seven guards round Vesk in a room, walking off along +z as guards with no
// scent do, back at their homes when caught in anything.
levelrec crowd()
{
    levelrec l = fixture::room(30, 4, 30);
    l.startx = 15.5;
    l.starty = 1.306;
    l.startz = 10.5;
    const int at[7][2] = {{11, 8}, {19, 8}, {13, 13}, {17, 13}, {15, 6}, {10, 12}, {20, 12}};
    for (const auto& a : at) fixture::put_guard(l, a[0] + 0.5, 1.5, a[1] + 0.5, 180.0);
    return l;
}

// The player's hands over a 300-frame cycle: walk, turn, fire, jump.
void script(veskrec& v, gamerec& g, reportrec& seen, int f)
{
    const int c = f % 300;
    if (c == 0) Vesk::startfwd(v);
    if (c == 60) Vesk::endfwd(v), Vesk::startback(v);
    if (c == 120) Vesk::endback(v);
    if (c >= 120 && c < 180) Vesk::movemouse(v, 5, 0);
    if (c == 100 || c == 250) Game::pressbutton(g, seen);
    if (c == 200) Vesk::startjump(v);
    if (c == 203) Vesk::endjump(v);
}

struct blockrec {
    double cpu, wall;  // ms per frame
    double sound;      // ms per frame of sound's own work: Sound::hear and OpenAL's threads
};

// One block of frames as the game's timer runs them.
blockrec block(gamerec& g, Togl* togl, int level, const std::function<levelrec()>& fresh, int frames, bool sound)
{
    Sound::close();
    const std::set<int> before = tasks();
    if (sound) Sound::open();
    // OpenAL's threads: the mixer and its helpers, made by opening the device.
    std::set<int> openal;
    for (int id : tasks())
        if (!before.count(id)) openal.insert(id);
    g.current = level;
    g.levels[level] = fresh();
    g.vesk = Game::freshplayer(g.levels[level]);
    g.pace.steady = true;
    g.pace.leftover = 0.0;
    Game::settle(g);
    reportrec seen;
    double hearing = 0.0;
    auto last = clock_type::now();
    const double c0 = cpums(), m0 = taskcpu(openal);
    const auto w0 = last;
    for (int f = 0; f < frames; ++f) {
        script(g.vesk, g, seen, f);
        const auto t = clock_type::now();
        const gameresult r = Game::advance(g, std::chrono::duration<double>(t - last).count(), seen);
        last = t;
        if (sound) {
            const double h0 = cpums();
            Sound::hear(seen, g);
            hearing += cpums() - h0;
        }
        seen = {};
        Game::render(g, Togl_Width(togl), Togl_Height(togl), [togl] { Togl_SwapBuffers(togl); }, true, true, false);
        if (r != gameresult::playing || g.current != level) {
            g.current = level;
            g.levels[level] = fresh();
            g.vesk = Game::freshplayer(g.levels[level]);
            Game::settle(g);
        }
        while (Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_ALL_EVENTS)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(11));  // the timer, re-armed after the work
    }
    glFinish();
    const double wall = std::chrono::duration<double, std::milli>(clock_type::now() - w0).count();
    const double mixing = taskcpu(openal) - m0;
    return {(cpums() - c0) / frames, wall / frames, (hearing + mixing) / frames};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundbench DUNGEON [FRAMES] [ROUNDS]\n");
        return 2;
    }
    const int frames = argc > 2 ? std::atoi(argv[2]) : 250;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 6;
    Tkapp::open(argv[0]);
    int status = 0;
    Tkapp::guarded([&] {
        static gamerec g = Game::load_newgame({argv[1]});
        Togl* t = frametools::openarea();
        Game::init();
        if (!Sound::open()) {
            std::fprintf(stderr, "soundbench: no sound device\n");
            status = 1;
            return;
        }
        struct benchlevel {
            std::string name;
            int index;
            std::function<levelrec()> level;
        };
        std::vector<benchlevel> levels;
        if (g.levels.size() > 11) levels.push_back({"city", 11, [] { return Level::load_level("level11"); }});
        g.levels.push_back(crowd());
        levels.push_back({"crowd", static_cast<int>(g.levels.size()) - 1, crowd});
        for (const benchlevel& b : levels) {
            block(g, t, b.index, b.level, frames / 4, true);  // warm caches, lists and the mixer
            std::vector<double> off, on, walloff, wallon, ratio, own;
            for (int r = 0; r < rounds; ++r) {
                const blockrec a = block(g, t, b.index, b.level, frames, false);
                const blockrec s = block(g, t, b.index, b.level, frames, true);
                off.push_back(a.cpu);
                on.push_back(s.cpu);
                walloff.push_back(a.wall);
                wallon.push_back(s.wall);
                ratio.push_back(s.cpu / a.cpu);
                own.push_back(s.sound);
            }
            const levelrec l = b.level();
            const placerec start{l.startx, l.starty, l.startz};
            std::printf("sound %s off=%.3f on=%.3f ratio=%.4f wall_off=%.3f wall_on=%.3f own=%.4f share=%.4f guards=%zu\n",
                        b.name.c_str(), median(off), median(on), median(ratio), median(walloff), median(wallon),
                        median(own), median(own) / median(off), Sound::voices(l, start).size());
            std::fflush(stdout);
        }
        Sound::close();
    });
    return status;
}
