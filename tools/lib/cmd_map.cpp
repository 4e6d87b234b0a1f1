// cmd_map.cpp -- vesk-dungeon map LEVEL OUT.png: a top-down picture of every inner layer
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dungeontool.h"
#include "png.h"

namespace dungeontool {

namespace {

struct colour {
    std::uint8_t r, g, b;
};

// The canvas wraps an image. Every shape ends in dot, which drops pixels off the image, so shapes
// may run past the edges.
struct canvas {
    Images::image im;
    void dot(int x, int y, colour c)
    {
        if (x < 0 || y < 0 || x >= im.width || y >= im.height) return;
        // Pixels are row-major at three bytes each. The y value is widened before multiplying.
        auto* p = &im.rgb[(static_cast<size_t>(y) * im.width + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void rect(double x0, double y0, double x1, double y1, colour c)
    {
        // Corners are rounded and the far edges excluded: rect(0, 0, 2.4, 2) fills x 0–1 and y
        // 0–1.
        for (int y = static_cast<int>(std::lround(y0)); y < std::lround(y1); ++y)
            for (int x = static_cast<int>(std::lround(x0)); x < std::lround(x1); ++x) dot(x, y, c);
    }
    void disc(double cx, double cy, double r, colour c)
    {
        // A pixel is filled when its centre lies within r. The loops reach one pixel past the disc
        // on each side so that no edge pixel is missed.
        for (int y = static_cast<int>(cy - r - 1); y <= cy + r + 1; ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= cx + r + 1; ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) dot(x, y, c);
    }
    // A filled triangle pointing along (dx, dy) from its centre.
    void arrow(double cx, double cy, double dx, double dy, double r, colour c)
    {
        // The tip lies r along (dx, dy), and the two base corners lie 0.7 r back and 0.7 r to
        // either side. With direction (0, -1), r 10 and centre (0, 0), the corners are (0, -10),
        // (7, 7) and (-7, 7).
        double ax = cx + dx * r, ay = cy + dy * r;
        double bx = cx - dx * r * 0.7 - dy * r * 0.7, by = cy - dy * r * 0.7 + dx * r * 0.7;
        double qx = cx - dx * r * 0.7 + dy * r * 0.7, qy = cy - dy * r * 0.7 - dx * r * 0.7;
        // This is the cross product of edge and point. A pixel is inside when all three signs
        // agree, whichever way the corners wind.
        auto side = [](double px, double py, double x0, double y0, double x1, double y1) {
            return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
        };
        for (int y = static_cast<int>(cy - r - 1); y <= cy + r + 1; ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= cx + r + 1; ++x) {
                double px = x + 0.5, py = y + 0.5;
                double s1 = side(px, py, ax, ay, bx, by), s2 = side(px, py, bx, by, qx, qy), s3 = side(px, py, qx, qy, ax, ay);
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) dot(x, y, c);
            }
    }
    // Digits in a 3 x 5 font, `scale` pixels per dot.
    void number(int x, int y, int n, int scale, colour c)
    {
        // Each glyph reads three characters per row, top row first, five rows in all.
        static const char* glyphs[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                         "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                         "111101111101111", "111101111001111"};
        std::string s = std::to_string(n);
        for (char ch : s) {
            const char* g = glyphs[ch - '0'];
            for (int i = 0; i < 15; ++i)
                if (g[i] == '1') rect(x + (i % 3) * scale, y + (i / 3) * scale, x + (i % 3 + 1) * scale, y + (i / 3 + 1) * scale, c);
            // The next digit starts four dots on: three columns of glyph and one of gap.
            x += 4 * scale;
        }
    }
};

// Wall colour is picked by the low two bits of a solid cube's third wall entry.
const colour wallcolour[4] = {{96, 96, 100}, {150, 128, 96}, {120, 170, 172}, {80, 124, 64}};
const colour floorcolour{236, 232, 218}, aircolour{176, 188, 212}, gridcolour{210, 204, 190};
const colour brass{200, 150, 40}, stepcolour{140, 92, 48}, chargecolour{30, 70, 230}, boltcolour{255, 220, 40},
    goldcolour{240, 190, 30}, telecolour{190, 40, 220}, guardcolour{220, 30, 30}, startcolour{20, 170, 40};

}  // namespace

int cmd_map(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vesk-dungeon map LEVEL OUT.png   (LEVEL: a level file or a .lvl source)\n");
        return 2;
    }
    levelrec l;
    try {
        l = loadlevel(args[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-dungeon map: %s: %s\n", args[0].c_str(), e.what());
        return 1;
    }
    // One panel per inner layer, bottom layer first, in rows of up to three.
    const int layers = std::max(1, l.ysize - 2);
    // The cell size aims at 480 pixels across the larger side, clamped to 6–24. A 20 × 30 level
    // gives 16, and a 100-wide level gives 4, which is raised to 6.
    const int cs = std::clamp(480 / std::max(l.xsize, l.zsize), 6, 24);
    const int margin = 12, label = 22;
    // With 5 layers this gives 3 columns and 2 rows; the rows are rounded up.
    const int cols = std::min(layers, 3), rows = (layers + cols - 1) / cols;
    const int pw = l.xsize * cs, ph = l.zsize * cs;
    canvas cv;
    cv.im.width = margin + cols * (pw + margin);
    cv.im.height = margin + rows * (ph + label + margin);
    // Every byte starts at 250, a near-white background.
    cv.im.rgb.assign(static_cast<size_t>(cv.im.width) * cv.im.height * 3, 250);

    for (int k = 0; k < layers; ++k) {
        // Panel k shows layer k + 1, skipping the bottom layer. The cap keeps a level of height 1
        // or 2 within range, drawing layer 0 or 1 respectively.
        int y = std::min(k + 1, l.ysize - 1);
        // Each panel is offset by its column and row, with the label strip above its grid.
        int ox = margin + (k % cols) * (pw + margin), oy = margin + (k / cols) * (ph + label + margin) + label;
        cv.number(ox, oy - label + 2, y, 3, {60, 60, 60});
        for (int z = 0; z < l.zsize; ++z)
            for (int x = 0; x < l.xsize; ++x) {
                const cuberec& c = Level::getcube(l, x, y, z);
                double x0 = ox + x * cs, y0 = oy + z * cs;
                if (c.walls) {
                    cv.rect(x0, y0, x0 + cs, y0 + cs, wallcolour[(*c.walls)[2] & 3]);
                    continue;
                }
                // open: pale over a floor, blue-grey over a drop
                bool floor = y > 0 && Level::getcube(l, x, y - 1, z).walls;
                // The grid colour is laid first and the fill inset by one pixel, leaving a grid
                // line on each cell's top and left.
                cv.rect(x0, y0, x0 + cs, y0 + cs, gridcolour);
                cv.rect(x0 + 1, y0 + 1, x0 + cs, y0 + cs, floor ? floorcolour : aircolour);
                for (const fixedobjrec* f : c.fixedobjs) {
                    switch (f->kind) {
                    case step: cv.rect(x0 + cs * 0.15, y0 + cs * 0.15, x0 + cs * 0.85, y0 + cs * 0.85, stepcolour); break;
                    case barsxy: cv.rect(x0, y0 + cs * 0.4, x0 + cs, y0 + cs * 0.6, brass); break;
                    case barszy: cv.rect(x0 + cs * 0.4, y0, x0 + cs * 0.6, y0 + cs, brass); break;
                    // Any other fixed object is drawn as a lattice of three brass lines each way.
                    default:
                        for (int i = 1; i < 4; ++i) {
                            cv.rect(x0 + cs * i / 4.0 - 1, y0, x0 + cs * i / 4.0 + 1, y0 + cs, brass);
                            cv.rect(x0, y0 + cs * i / 4.0 - 1, x0 + cs, y0 + cs * i / 4.0 + 1, brass);
                        }
                    }
                }
            }
        // objects filed in this layer, at their centres
        for (const freeobjrec* o : l.freeobjs) {
            // Objects are placed on a layer by the integer part of their y. Their x and z are in
            // cell units, so they are scaled by cs.
            if (static_cast<int>(o->box.y) != y) continue;
            double px = ox + o->box.x * cs, pz = oy + o->box.z * cs;
            if (o->kind == charge_kind) {
                cv.disc(px, pz, cs * 0.3, chargecolour);
                cv.disc(px, pz, cs * 0.12, boltcolour);
            } else if (o->kind == bribe_kind) {
                cv.rect(px - cs * 0.3, pz - cs * 0.22, px + cs * 0.3, pz + cs * 0.22, goldcolour);
            } else {
                cv.disc(px, pz, cs * 0.45, telecolour);
                cv.disc(px, pz, cs * 0.25, {120, 240, 255});
            }
        }
        for (const badguyrec* g : l.badguys) {
            if (static_cast<int>(g->box.y) != y) continue;
            // The heading in degrees becomes radians. Heading 0 points up the picture (toward −z),
            // and 90 points right: sin 1 and −cos 0.
            double h = g->heading * 0.017453293;
            cv.arrow(ox + g->box.x * cs, oy + g->box.z * cs, std::sin(h), -std::cos(h), cs * 0.45, guardcolour);
        }
        if (static_cast<int>(l.starty) == y) {
            double h = l.startheading * 0.017453293, sx = ox + l.startx * cs, sz = oy + l.startz * cs;
            cv.disc(sx, sz, cs * 0.4, startcolour);
            // The white arrow sits 0.15 cell ahead of the disc's centre, facing the start heading.
            cv.arrow(sx + std::sin(h) * cs * 0.15, sz - std::cos(h) * cs * 0.15, std::sin(h), -std::cos(h), cs * 0.3, {255, 255, 255});
        }
    }
    try {
        // Png::write reports failure by throwing, which becomes exit code 1.
        Png::write(args[1], cv.im);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-dungeon map: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace dungeontool
