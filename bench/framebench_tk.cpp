// framebench_tk.cpp -- frame times of the real drawing: the game's own step and render in an 800 x 600 Togl area
//
//   framebench DUNGEON [FRAMES] [PROFILED] [LEVEL...]   (levels from 1; "hall"; all when none)
//
// First the bare frame: FRAMES frames of clearing, the status panels, the
// buffer swap and a glFinish, no level, the baseline the levels' times are
// set against. Then, for every level of the dungeon and a pillared hall of
// 100 x 12 x 100 cells (bench/benchlevels.h), mono and then stereo: FRAMES
// frames of a scripted walk (keys and turns), each Game::step with dt 0.011 and
// Game::render with the buffer swap and a glFinish, timed from before the
// step to after the finish. Then PROFILED more frames with the render path's
// probe set, which finishes the GL work at the end of each section (setup,
// visibility search, opaque pass, translucent pass, overlay, status panels),
// for the share of each. The walk restarts at the level's start whenever the
// player is caught or leaves the level. One line per level and mode:
//   frame LEVEL MODE n=N median=MS p95=MS p99=MS max=MS update=MS setup=% visibility=% ...
// (LEVEL is "hall" for the hall), and first the lines "renderer STRING" and
//   bare n=N median=MS p95=MS p99=MS max=MS cpu=MS
// (cpu: the median of the process's CPU time per frame, all threads), then
//   floor n=N median=MS p95=MS p99=MS max=MS cpu=MS
// for the floor frame: what no frame of the game on this renderer can go
// below, the bare frame plus every pixel of the 3D view touched once with the
// game's shading (one quad, textured with trilinear mipmaps, lit, fogged,
// depth-tested, as the walls are drawn).
#include <GL/gl.h>
#include <togl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchlevels.h"
#include "frametools.h"
#include "main/game.h"
#include "main/game_gl.h"
#include "player/view.h"
#include "render/texhelp.h"
#include "ui/tkapp.h"
#include "world/levelfile.h"
#include "world/render_gl.h"

namespace {

using namespace frametools;

// The probe: finish the GL work of the section that just ended and charge it.
std::array<double, 6> sections{};
clock_type::time_point mark;
void probe(Level::framesection s)
{
    glFinish();
    auto t = clock_type::now();
    sections[s] += ms(t - mark);
    mark = t;
}

// The walk, a 480-frame cycle: ahead, turn right while walking, strafe left
// and look down, back up, turn left and look up, a jump.
void script(veskrec& v, int f)
{
    int c = f % 480;
    if (c == 0) Vesk::startfwd(v);
    if (c >= 120 && c < 180) Vesk::movemouse(v, 6, 0);
    if (c == 200) Vesk::startleft(v);
    if (c >= 200 && c < 240) Vesk::movemouse(v, 0, 3);
    if (c == 260) Vesk::endleft(v), Vesk::endfwd(v), Vesk::startback(v);
    if (c == 320) Vesk::endback(v);
    if (c >= 320 && c < 400) Vesk::movemouse(v, -5, -1);
    if (c == 400) Vesk::startfwd(v), Vesk::startjump(v);
    if (c == 402) Vesk::endjump(v);
    if (c == 479) Vesk::endfwd(v);
}

// The floor frame: clear, the 3D view's viewport, projection, light and fog as
// Level::render sets them, one stone quad 2 units ahead filling the view, then
// the status panels, the swap and the finish.
void floorframe(Togl* t, const veskrec& v, unsigned long stone)
{
    const int width = Togl_Width(t), height = Togl_Height(t), border = width / 20;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, border, width - border, height - border);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    Level::lights();
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, 0.4f);
    glEnable(GL_FOG);
    glShadeModel(GL_SMOOTH);
    const double top = 0.029 * height / width;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.029, 0.029, -top, top, 0.03, 90.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat behind[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, behind);
    const GLfloat grey[4] = {0.8f, 0.8f, 0.8f, 1.0f}, spec[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glMaterialf(GL_FRONT, GL_SHININESS, 10.0f);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, grey);
    glMaterialfv(GL_FRONT, GL_SPECULAR, spec);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    bind2dTexture(stone);
    // 2 units ahead the view is 2 / 0.03 times the near plane's size; a little more.
    const double d = 2.0, hw = 0.029 * d / 0.03 * 1.05, hh = top * d / 0.03 * 1.05;
    glBegin(GL_QUADS);
    glNormal3d(0.0, 0.0, 1.0);
    glTexCoord2d(0.0, 0.0), glVertex3d(-hw, -hh, -d);
    glTexCoord2d(4.0, 0.0), glVertex3d(hw, -hh, -d);
    glTexCoord2d(4.0, 3.0), glVertex3d(hw, hh, -d);
    glTexCoord2d(0.0, 3.0), glVertex3d(-hw, hh, -d);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    Vesk::render(v, width, height, border, false);
    Togl_SwapBuffers(t);
    glFinish();
}

// The open hall, walked through from its middle.
levelrec pillaredhall()
{
    levelrec l = benchlevels::pillaredhall(100, 12, 100);
    l.startx = 50.5;
    l.startz = 50.5;
    return l;
}

struct bench {
    gamerec& g;
    Togl* togl;
    int level;

    int files;   // levels read from the dungeon; the one after them is the hall

    void restart()
    {
        g.current = level;
        g.levels[level] = level < files ? Level::load_level("level" + std::to_string(level)) : pillaredhall();
        g.vesk = Game::freshplayer(g.levels[level]);
    }

    // One frame as the timer's tick does it; the time of the step alone in *update.
    void frame(int f, bool stereo, double* update)
    {
        script(g.vesk, f);
        auto t0 = clock_type::now();
        gameresult r = Game::step(g, 0.011, [this] {
            std::vector<levelrec> l;
            for (int i = 0; i < files; ++i) l.push_back(Level::load_level("level" + std::to_string(i)));
            l.push_back(pillaredhall());
            return l;
        });
        auto t1 = clock_type::now();
        if (update) *update = ms(t1 - t0);
        mark = t1;
        Game::render(g, Togl_Width(togl), Togl_Height(togl), [this] { Togl_SwapBuffers(togl); glFinish(); }, true,
                     true, stereo);
        if (r != gameresult::playing || g.current != level) restart();
        while (Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_ALL_EVENTS)) {
        }
    }
};

void printtimes(const std::vector<double>& times)
{
    std::printf("n=%zu median=%.3f p95=%.3f p99=%.3f max=%.3f", times.size(), percentile(times, 0.5),
                percentile(times, 0.95), percentile(times, 0.99), percentile(times, 1.0));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: framebench DUNGEON [FRAMES] [PROFILED] [LEVEL...]\n");
        return 2;
    }
    const int frames = argc > 2 ? std::atoi(argv[2]) : 3000;
    const int profiled = argc > 3 ? std::atoi(argv[3]) : 500;
    Tkapp::open(argv[0]);
    Tkapp::guarded([&] {
        static gamerec g = Game::load_newgame({argv[1]});
        Togl* t = openarea();
        Game::init();
        std::printf("renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        std::printf("area %dx%d\n", Togl_Width(t), Togl_Height(t));
        std::fflush(stdout);

        // The bare frame, as the game would draw it with no level.
        std::vector<double> bare, barecpu;
        for (int f = 0; f < 60 + frames; ++f) {
            auto t0 = clock_type::now();
            const double c0 = cpums();
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            Vesk::render(g.vesk, Togl_Width(t), Togl_Height(t), Togl_Width(t) / 20, false);
            Togl_SwapBuffers(t);
            glFinish();
            if (f >= 60) bare.push_back(ms(clock_type::now() - t0)), barecpu.push_back(cpums() - c0);
            while (Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_ALL_EVENTS)) {
            }
        }
        std::printf("bare ");
        printtimes(bare);
        std::printf(" cpu=%.3f\n", percentile(barecpu, 0.5));
        std::fflush(stdout);

        const unsigned long stone = loadPPMTexture("Data/stone.ppm");
        std::vector<double> floor, floorcpu, floormain;
        for (int f = 0; f < 60 + frames; ++f) {
            auto t0 = clock_type::now();
            const double c0 = cpums(), m0 = threadms();
            floorframe(t, g.vesk, stone);
            if (f >= 60)
                floor.push_back(ms(clock_type::now() - t0)), floorcpu.push_back(cpums() - c0),
                    floormain.push_back(threadms() - m0);
            while (Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_ALL_EVENTS)) {
            }
        }
        std::printf("floor ");
        printtimes(floor);
        std::printf(" cpu=%.3f main=%.3f\n", percentile(floorcpu, 0.5), percentile(floormain, 0.5));
        std::fflush(stdout);

        const int files = static_cast<int>(g.levels.size());
        g.levels.push_back(pillaredhall());
        // Only the levels named, to look at one closely (perf, say).
        const auto chosen = [&](int level) {
            if (argc <= 4) return true;
            for (int i = 4; i < argc; ++i)
                if (level == (std::string(argv[i]) == "hall" ? files : std::atoi(argv[i]) - 1)) return true;
            return false;
        };
        for (int level = 0; level < static_cast<int>(g.levels.size()); ++level)
            for (bool stereo : {false, true}) {
                if (!chosen(level)) continue;
                bench b{g, t, level, files};
                b.restart();
                for (int f = 0; f < 60; ++f) b.frame(f, stereo, nullptr);   // warm caches and lists
                b.restart();
                std::vector<double> times, updates, cpu, main;
                for (int f = 0; f < frames; ++f) {
                    double u = 0.0;
                    auto t0 = clock_type::now();
                    const double c0 = cpums(), m0 = threadms();
                    b.frame(f, stereo, &u);
                    times.push_back(ms(clock_type::now() - t0));
                    cpu.push_back(cpums() - c0);
                    main.push_back(threadms() - m0);
                    updates.push_back(u);
                }
                b.restart();
                sections.fill(0.0);
                Level::frameprobe = probe;
                double total = 0.0;
                for (int f = 0; f < profiled; ++f) {
                    double u = 0.0;
                    auto t0 = clock_type::now();
                    b.frame(f, stereo, &u);
                    total += ms(clock_type::now() - t0) - u;
                }
                Level::frameprobe = nullptr;
                const char* names[] = {"setup", "visibility", "opaque", "translucent", "overlay", "panels"};
                const std::string name = level < files ? std::to_string(level) : "hall";
                std::printf("frame %s %s ", name.c_str(), stereo ? "stereo" : "mono");
                printtimes(times);
                std::printf(" cpu=%.3f main=%.3f update=%.3f", percentile(cpu, 0.5), percentile(main, 0.5),
                            percentile(updates, 0.5));
                double parts = 0.0;
                for (int s = 0; s < 6; ++s) {
                    std::printf(" %s=%.1f", names[s], 100.0 * sections[s] / total);
                    parts += sections[s];
                }
                std::printf(" swap=%.1f\n", 100.0 * (total - parts) / total);
                std::fflush(stdout);
            }
    });
    return 0;
}
