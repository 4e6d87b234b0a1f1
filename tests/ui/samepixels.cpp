// samepixels.cpp -- the game's drawing against drawing by the letter, pixel for pixel
//
// Run in a dungeon directory (Game::init loads its Data images) on an X display:
//     samepixels DUNGEON [VIEWS] [OUTDIR]
// For every level of the dungeon, VIEWS random views (default 30) plus views
// close to each grid of bars, each drawn into an 800 x 600 GLX window by
// Game::render twice: with Level::literaldrawing on (the queue search, every
// listed cube, six faces one at a time) and off (the game's own shortcuts and
// batches). The two pictures, read back with glReadPixels, must be equal.
// Eyes go into open cells, into dematterized cubes and exactly onto cell
// planes; a few cubes near the eye are dematterized and objects made to fade;
// lighting, textures and stereo are drawn at random. A hall of our own holds
// guards and objects in most cells, seen where many lie partly or wholly
// outside the view or past the fog, and at headings of 1e12 degrees and more.
// Prints one line per view
// that differs (level, view, settings, pixels that differ, the first one) and
// writes its two pictures as PPM to OUTDIR when given; the last line says how
// many views were compared. Exit status 1 when any differs.
#include <GL/gl.h>

#include <cmath>  // nextafter, fmod
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "glxwindow.h"
#include "main/game.h"
#include "main/game_gl.h"
#include "world/render_gl.h"

namespace {

constexpr int width = 800, height = 600;

std::vector<unsigned char> draw(gamerec& g, bool literal, bool lighting, bool textured, bool grey)
{
    // Both drawings start from the same current attributes.
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glNormal3d(0.0, 0.0, 1.0);
    glTexCoord2d(0.5, 0.5);
    Level::literaldrawing = literal;
    Game::render(g, width, height, [] {}, lighting, textured, grey);
    Level::literaldrawing = false;
    std::vector<unsigned char> rgb(width * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

void saveppm(const std::string& path, const std::vector<unsigned char>& rgb)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (int y = height - 1; y >= 0; --y) std::fwrite(&rgb[y * width * 3], 1, width * 3, f);
    std::fclose(f);
}

// What a view changes in the level, put back after it.
struct changes {
    std::vector<cuberec*> cubes;
    std::vector<double*> dms;
    void dm(levelrec& l, cuberec& c, double v)
    {
        cubes.push_back(&c);
        c.dm = v;
        Level::touchcell(l, Level::indexof(l, &c));
    }
    void undo(levelrec& l)
    {
        for (cuberec* c : cubes) {
            c->dm = 0.0;
            Level::touchcell(l, Level::indexof(l, c));
        }
        for (double* d : dms) *d = 0.0;
        cubes.clear();
        dms.clear();
    }
};

struct runner {
    gamerec& g;
    const char* outdir;
    int compared = 0, failed = 0;

    void compare(int level, const std::string& name, bool lighting, bool textured, bool grey)
    {
        same(level, name, draw(g, true, lighting, textured, grey), draw(g, false, lighting, textured, grey), lighting,
             textured, grey);
    }

    // Two pictures of one view that must be equal: by the letter (a) and another way (b).
    void same(int level, const std::string& name, const std::vector<unsigned char>& a,
              const std::vector<unsigned char>& b, bool lighting, bool textured, bool grey)
    {
        ++compared;
        int differ = 0, first = -1;
        for (int i = 0; i < width * height; ++i)
            if (a[3 * i] != b[3 * i] || a[3 * i + 1] != b[3 * i + 1] || a[3 * i + 2] != b[3 * i + 2]) {
                if (first < 0) first = i;
                ++differ;
            }
        if (!differ) return;
        ++failed;
        const Vesk::eyerec e = Vesk::get_eye(g.vesk);
        std::printf("level %d view %s: eye %.4f %.4f %.4f heading %.2f pitch %.2f lighting %d textured %d stereo %d: "
                    "%d pixels differ, first at %d,%d: literal %d %d %d, fast %d %d %d\n",
                    level, name.c_str(), e.x, e.y, e.z, e.heading, e.pitch, lighting, textured, grey, differ,
                    first % width, height - 1 - first / width, a[3 * first], a[3 * first + 1], a[3 * first + 2],
                    b[3 * first], b[3 * first + 1], b[3 * first + 2]);
        if (outdir) {
            const std::string base = std::string(outdir) + "/level" + std::to_string(level) + "_" + name;
            saveppm(base + "_literal.ppm", a);
            saveppm(base + "_fast.ppm", b);
        }
    }
};

// Puts the player so that the eye, 0.22 above the box's centre, is exactly at (ex, ey, ez).
void place(veskrec& v, double ex, double ey, double ez)
{
    v.box.x = ex;
    v.box.z = ez;
    v.box.y = ey - 0.22;
    for (int i = 0; i < 8 && v.box.y + 0.22 != ey; ++i)
        v.box.y = std::nextafter(v.box.y, v.box.y + 0.22 < ey ? 1e9 : -1e9);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: samepixels DUNGEON [VIEWS] [OUTDIR]\n");
        return 2;
    }
    const int views = argc > 2 ? std::atoi(argv[2]) : 30;
    glxwindow gw = openglxwindow("samepixels", width, height);
    if (!gw.dpy) return 2;

    static gamerec g = Game::load_newgame({argv[1]});
    Game::init();
    runner r{g, argc > 3 ? argv[3] : nullptr};
    std::mt19937 rng(16);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

    for (int level = 0; level < static_cast<int>(g.levels.size()); ++level) {
        g.current = level;
        levelrec& l = g.levels[level];
        std::vector<int> open, solid;
        for (int i = 0; i < static_cast<int>(l.cubes.size()); ++i) {
            const int x = i % l.xsize, y = i / l.xsize % l.ysize, z = i / l.xsize / l.ysize;
            const bool inner = x > 0 && y > 0 && z > 0 && x < l.xsize - 1 && y < l.ysize - 1 && z < l.zsize - 1;
            if (!inner) continue;
            (l.cubes[i].walls ? solid : open).push_back(i);
        }
        changes undo;
        for (int v = 0; v < views; ++v) {
            // The eye: in an open cell, in a dematterized cube, or on cell planes.
            const int where = v % 3;
            const std::vector<int>& from = (where == 1 && !solid.empty()) ? solid : open;
            const int cell = from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
            const int cx = cell % l.xsize, cy = cell / l.xsize % l.ysize, cz = cell / l.xsize / l.ysize;
            double ex = cx + uniform(0.05, 0.95), ey = cy + uniform(0.05, 0.95), ez = cz + uniform(0.05, 0.95);
            if (where == 1 && l.cubes[cell].walls) undo.dm(l, l.cubes[cell], uniform(0.05, 0.95));
            if (where == 2) {
                // Exactly on one, two or three planes (the eye is 0.22 above the box's centre).
                const int planes = 1 + below(7);
                if (planes & 1) ex = cx;
                if (planes & 2) ez = cz;
                if (planes & 4) ey = cy;
            }
            // Cubes and objects near the eye going and coming back.
            for (int k = 0; k < 6 && !solid.empty(); ++k) {
                const int c = solid[static_cast<std::size_t>(below(static_cast<int>(solid.size())))];
                const int x = c % l.xsize, y = c / l.xsize % l.ysize, z = c / l.xsize / l.ysize;
                if (std::abs(x - cx) + std::abs(y - cy) + std::abs(z - cz) < 8)
                    undo.dm(l, l.cubes[c], uniform(0.05, 0.95));
            }
            for (auto& o : l.fixedstore)
                if (below(4) == 0) undo.dms.push_back(&o->dm), o->dm = uniform(0.05, 0.95);
            for (auto& o : l.freestore)
                if (below(4) == 0) undo.dms.push_back(&o->dm), o->dm = uniform(0.05, 0.95);
            Level::touchall(l);
            place(g.vesk, ex, ey, ez);
            g.vesk.heading = uniform(0.0, 360.0);
            g.vesk.pitch = uniform(-70.0, 70.0);
            r.compare(level, std::to_string(v), below(2), below(4) != 0, below(3) == 0);
            undo.undo(l);
            Level::touchall(l);
        }

        // Close to each grid of bars, textured, with a charge in the eye's cell: the
        // grid's first cap takes its texture coordinates from what was drawn before.
        int n = 0;
        for (auto& o : l.fixedstore) {
            if (o->kind == step) continue;
            const fixedobjrec& b = *o;
            for (int side : {-1, 1}) {
                double ex = b.box.x, ey = b.box.y + uniform(-0.2, 0.2), ez = b.box.z, heading = 0.0;
                if (b.kind == barsxy) ez += 0.08 * side, heading = side > 0 ? 0.0 : 180.0;
                if (b.kind == barszy) ex += 0.08 * side, heading = side > 0 ? 270.0 : 90.0;
                if (b.kind == barsxz) ey += 0.08 * side;
                if (!(ex > 0 && ey > 0 && ez > 0 && ex < l.xsize && ey < l.ysize && ez < l.zsize)) continue;
                cuberec& here = Level::getcube(l, int(ex), int(ey), int(ez));
                if (here.walls) continue;
                freeobjrec* c = Level::addfree(l, Freeobj::newfree(charge_kind, ex, int(ey) + 0.075, ez));
                Level::pushfront(here.freeobjs, c);
                Level::touchall(l);
                place(g.vesk, ex, ey, ez);
                g.vesk.heading = heading + uniform(-20.0, 20.0);
                g.vesk.pitch = b.kind == barsxz ? (side > 0 ? 60.0 : -60.0) : uniform(-30.0, 30.0);
                r.compare(level, "bars" + std::to_string(n++), true, true, false);
                here.freeobjs.erase(here.freeobjs.begin());
                Level::touchall(l);
            }
        }
    }
    // A room of our own with a grating at the top of its middle cell and the
    // eye 0.08 above it, in the next cell, with a charge: between the charge
    // and the grating in the draw list come only cubes out of sight. The
    // grating's first bar starts with a cap that takes the texture
    // coordinates left before it, a cube's when drawn by the letter.
    {
        levelrec room = fixture::room(5, 4, 5);
        fixture::put_fixed(room, barsxz, 2.5, 1.975, 2.5);
        struct look {
            double ex, ez, heading;
        };
        const look looks[] = {{2.125, 1.7, 180.0}, {2.875, 1.7, 180.0}, {2.125, 3.3, 0.0}, {2.875, 3.3, 0.0},
                              {1.7, 2.125, 270.0}, {3.3, 2.125, 90.0}, {1.7, 2.875, 270.0}, {3.3, 2.875, 90.0}};
        const int level = static_cast<int>(g.levels.size());
        g.levels.push_back(std::move(room));
        g.current = level;
        levelrec& l = g.levels.back();
        int n = 0;
        for (const look& k : looks) {
            freeobjrec* c = fixture::put_free(l, charge_kind, k.ex + 0.2 * (k.ex < 2.5 ? -1 : 1), 2.075, k.ez);
            place(g.vesk, k.ex, 2.055, k.ez);
            g.vesk.heading = k.heading;
            for (double pitch : {10.0, 15.0, 25.0}) {
                g.vesk.pitch = pitch;
                r.compare(level, "cap" + std::to_string(n++), true, true, false);
            }
            cuberec& cell = Level::getcube(l, int(c->box.x), int(c->box.y), int(c->box.z));
            cell.freeobjs.erase(cell.freeobjs.begin());
            l.freeobjs.erase(l.freeobjs.begin());
            Level::touchall(l);
        }
    }
    // A hall of our own, a guard or an object in most cells (some fading), seen
    // from where many are partly or wholly outside the view or past the fog's
    // reach (a depth of 17): the game skips those, and each one skipped must
    // leave the texture coordinate its drawing would, since a textured grid of
    // bars drawn next takes its first cap's from it. Then the same hall at
    // headings play can reach after hours of turning one way: by the letter at
    // 1e12 degrees it must look as at the same heading within one turn, and the
    // game's drawing, which culls by the heading, must agree with it.
    {
        levelrec hall = fixture::room(40, 6, 40);
        std::mt19937 put(27);
        auto at = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(put); };
        for (int z = 1; z < 39; ++z)
            for (int x = 1; x < 39; ++x) {
                const double cx = x + 0.5, cz = z + 0.5;
                const bool fading = put() % 6 == 0;
                switch (put() % 10) {
                case 0:
                case 1: {
                    badguyrec* b = fixture::put_guard(hall, cx, 1.499, cz, at(0.0, 360.0));
                    b->phase = at(0.0, 5.0);
                    break;
                }
                case 2: fixture::put_free(hall, charge_kind, cx, 1.075, cz)->dm = fading ? at(0.1, 0.9) : 0.0; break;
                case 3: fixture::put_free(hall, bribe_kind, cx, 1.1, cz)->dm = fading ? at(0.1, 0.9) : 0.0; break;
                case 4: fixture::put_free(hall, teleporter_kind, cx, 1.48, cz); break;
                case 5: fixture::put_fixed(hall, barsxy, cx, 1.5, cz)->dm = fading ? at(0.1, 0.9) : 0.0; break;
                case 6: fixture::put_fixed(hall, barszy, cx, 1.5, cz); break;
                case 7: fixture::put_fixed(hall, barsxz, cx, 1.975, cz)->dm = fading ? at(0.1, 0.9) : 0.0; break;
                case 8: fixture::put_fixed(hall, step, cx, 1.25, cz)->dm = fading ? at(0.1, 0.9) : 0.0; break;
                default: break;
                }
            }
        Level::touchall(hall);
        const int level = static_cast<int>(g.levels.size());
        g.levels.push_back(std::move(hall));
        g.current = level;
        for (int v = 0; v < 16; ++v) {
            // From the edges and the middle, low and high, looking every way.
            const double ex = v % 4 == 0 ? 1.3 : at(1.2, 38.8), ez = v % 4 == 1 ? 38.7 : at(1.2, 38.8);
            place(g.vesk, ex, at(1.3, 4.7), ez);
            g.vesk.heading = at(0.0, 360.0);
            g.vesk.pitch = at(-40.0, 40.0);
            r.compare(level, "hall" + std::to_string(v), v % 3 != 0, v % 4 != 3, v % 5 == 0);
        }
        for (int v = 0; v < 6; ++v) {
            place(g.vesk, at(1.2, 38.8), at(1.3, 3.0), at(1.2, 38.8));
            const double turned = (v % 2 ? -1e12 : 1e12) * (1 + v) + at(0.0, 360.0);
            g.vesk.pitch = at(-30.0, 30.0);
            const bool lighting = v % 2, textured = v != 3;
            g.vesk.heading = turned;
            const std::string name = "turned" + std::to_string(v);
            r.compare(level, name, lighting, textured, false);
            const std::vector<unsigned char> far = draw(g, true, lighting, textured, false);
            g.vesk.heading = std::fmod(turned, 360.0);
            r.same(level, name + "-within-a-turn", far, draw(g, true, lighting, textured, false), lighting, textured, false);
        }
    }
    std::printf("%d views compared, %d differ\n", r.compared, r.failed);
    closeglxwindow(gw);
    return r.failed ? 1 : 0;
}
