// levelsource.cpp -- reading level sources (see docs/levels.md)
#include "levelsource.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "base/regularfile.h"

namespace Levelsource {

// line and col are kept apart from the text for callers. parsefile passes 0 and 0 when the file
// cannot be read, and finish passes 1 and 1 for a problem with no single place.
error::error(const std::string& f, int l, int c, const std::string& msg)
    : std::runtime_error(f + ":" + std::to_string(l) + ":" + std::to_string(c) + ": " + msg), file(f), line(l), col(c)
{
}

namespace {

// Caps every dimension, so a level has at most 200 * 200 * 200 = 8,000,000 cells and each int grid
// index stays in range.
constexpr int maxsize = 200;

struct token {
    std::string text;
    // Counted from 1, so errors can point at the word.
    int col;
};

// Spaces, tabs and carriage returns all separate words, so CRLF files read the same as LF ones.
// The line "  size 10 5" gives "size" at column 3, "10" at 8 and "5" at 11.
std::vector<token> tokens(const std::string& line)
{
    std::vector<token> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        out.push_back({line.substr(i, j - i), static_cast<int>(i) + 1});
        i = j;
    }
    return out;
}

// One parser lives for a whole text. A directive can depend on earlier ones: cubes must exist
// before layers use them, and size must come before layers and objects.
struct parser {
    std::string file;
    int lineno = 0;
    source src;
    std::map<char, wallsrec> cubes;            // solid cell characters
    std::vector<int> layerline;                // line of each layer's directive, 0 if not given
    std::vector<std::array<int, 2>> cellpos;   // line and column where each cell was written

    [[noreturn]] void fail(int col, const std::string& msg) const { throw error(file, lineno, col, msg); }

    // The token is accepted only if stol consumed all of it, so "12x" fails even though it starts
    // with 12. The bound of ±1,000,000 lets the value be cast to int without overflow.
    int integer(const token& t, const char* what) const
    {
        size_t used = 0;
        long v = 0;
        try {
            v = std::stol(t.text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != t.text.size() || v < -1000000 || v > 1000000)
            fail(t.col, std::string("expected a whole number for ") + what + ", found '" + t.text + "'");
        return static_cast<int>(v);
    }

    // stod accepts "inf" and "nan", and isfinite rejects them here.
    double number(const token& t, const char* what) const
    {
        size_t used = 0;
        double v = 0;
        try {
            v = std::stod(t.text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != t.text.size() || !std::isfinite(v))
            fail(t.col, std::string("expected a number for ") + what + ", found '" + t.text + "'");
        return v;
    }

    // A zero xsize means no size has been read, since size demands at least 3.
    void needsize(int col) const
    {
        if (src.xsize == 0) fail(col, "'size' must come first");
    }

    // tk includes the directive word, so n arguments means n + 1 tokens. When there are too many,
    // the error points at the first extra one; otherwise it points at the word.
    void args(const std::vector<token>& tk, size_t n, const char* usage) const
    {
        if (tk.size() != n + 1)
            fail(tk.size() > n + 1 ? tk[n + 1].col : tk[0].col, std::string("usage: ") + usage);
    }

    // A name and its digit give the same kind, so "tiles" and "2" both yield 2. These are the
    // kinds parse gives to 'T' and the other built-in cubes.
    int wallkind(const token& t) const
    {
        static const std::map<std::string, int> names = {
            {"stone", 0}, {"blocks", 1}, {"tiles", 2}, {"slimepuddle", 3}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}};
        auto it = names.find(t.text);
        if (it == names.end())
            fail(t.col, "unknown wall kind '" + t.text + "' (stone, blocks, tiles, slimepuddle or 0..3)");
        return it->second;
    }

    // The object a cell character stands for, if any.
    static bool objectchar(char c, thing& what, double& heading)
    {
        // Reset first, so every non-guard item carries heading 0.
        heading = 0.0;
        switch (c) {
        case 'c': what = thing::charge; return true;
        case 'b': what = thing::bribe; return true;
        case 't': what = thing::teleporter; return true;
        case 's': what = thing::step; return true;
        case '-': what = thing::barsxy; return true;
        case '|': what = thing::barszy; return true;
        case '=': what = thing::barsxz; return true;
        case '^': what = thing::guard; heading = 0.0; return true;
        case '>': what = thing::guard; heading = 90.0; return true;
        case 'v': what = thing::guard; heading = 180.0; return true;
        case '<': what = thing::guard; heading = 270.0; return true;
        default: return false;
        }
    }

    // x varies fastest, then y, then z. With xsize 10 and ysize 5, cell (2, 1, 3) is 2 + 10 * (1 +
    // 5 * 3) = 162.
    int index(int x, int y, int z) const { return x + src.xsize * (y + src.ysize * z); }

    void cell(int x, int y, int z, char c, int col)
    {
        int i = index(x, y, z);
        // Recorded for every character, solid ones too, so finish can point at the row that left
        // an outer cell open.
        cellpos[i] = {lineno, col};
        auto solid = cubes.find(c);
        if (solid != cubes.end()) {
            src.walls[i] = solid->second;
            return;
        }
        // A start or an object opens its cell; it never sits inside a wall.
        src.walls[i] = std::nullopt;
        thing what;
        double heading;
        if (c == '.') return;
        if (c == '@') {
            // The message names the first start's y, which is its layer.
            if (src.startx >= 0) fail(col, "a second start '@' (the first is in layer " + std::to_string(src.starty) + ")");
            src.startx = x;
            src.starty = y;
            src.startz = z;
            return;
        }
        if (objectchar(c, what, heading)) {
            src.items.push_back({what, x, y, z, heading, lineno, col});
            return;
        }
        fail(col, std::string("unknown cell character '") + c + "'");
    }

    // Takes the stream so that a layer can read its own rows; lineno advances for each row it
    // consumes.
    void directive(const std::vector<token>& tk, std::istream& in)
    {
        const std::string& d = tk[0].text;
        if (d == "title") {
            // everything after the word, as written
            src.title.clear();
            // Words are rejoined with single spaces, so runs of spaces collapse. A later title
            // replaces an earlier one.
            for (size_t i = 1; i < tk.size(); ++i) src.title += (i > 1 ? " " : "") + tk[i].text;
        } else if (d == "size") {
            args(tk, 3, "size XSIZE YSIZE ZSIZE");
            if (src.xsize) fail(tk[0].col, "a second 'size'");
            int s[3];
            for (int a = 0; a < 3; ++a) {
                s[a] = integer(tk[a + 1], "a size");
                if (s[a] < 3 || s[a] > maxsize) fail(tk[a + 1].col, "each size must be 3 to " + std::to_string(maxsize));
            }
            src.xsize = s[0];
            src.ysize = s[1];
            src.zsize = s[2];
            size_t n = static_cast<size_t>(s[0]) * s[1] * s[2];
            // Every cell starts as the '#' cube, so any layer never written stays solid.
            src.walls.assign(n, cubes.at('#'));
            cellpos.assign(n, {0, 0});
            layerline.assign(s[1], 0);
        } else if (d == "heading") {
            args(tk, 1, "heading DEGREES");
            src.heading = number(tk[1], "the heading");
        } else if (d == "cube") {
            if (tk.size() != 3 && tk.size() != 8) fail(tk[0].col, "usage: cube CHAR KIND, or cube CHAR with six kinds (+x -x top bottom +z -z)");
            if (tk[1].text.size() != 1) fail(tk[1].col, "a cube is named by one character");
            char c = tk[1].text[0];
            thing w;
            double h;
            // ';' is refused because it starts a comment. '#', 'B', 'T' and 'S' may be redefined,
            // but cells already written keep the faces they were copied with.
            if (c == '.' || c == '@' || c == ';' || objectchar(c, w, h))
                fail(tk[1].col, std::string("'") + c + "' already means something else");
            std::array<std::uint8_t, 6> k;
            // With three tokens, one kind covers all six faces; with eight, the faces are given in
            // the order +x -x top bottom +z -z.
            for (int f = 0; f < 6; ++f) k[f] = static_cast<std::uint8_t>(wallkind(tk[tk.size() == 3 ? 2 : 2 + f]));
            cubes[c] = k;
        } else if (d == "layer") {
            needsize(tk[0].col);
            if (tk.size() != 2 && !(tk.size() == 4 && tk[2].text == "fill"))
                fail(tk[0].col, "usage: layer Y, then one row per z; or layer Y fill CHAR");
            int y = integer(tk[1], "the layer");
            if (y < 0 || y >= src.ysize) fail(tk[1].col, "layer outside 0.." + std::to_string(src.ysize - 1));
            // layerline holds 0 for a layer not yet given, so each y can be defined only once.
            if (layerline[y]) fail(tk[1].col, "layer " + std::to_string(y) + " again (first at line " + std::to_string(layerline[y]) + ")");
            layerline[y] = lineno;
            if (tk.size() == 4) {
                if (tk[3].text.size() != 1 || !cubes.count(tk[3].text[0]))
                    fail(tk[3].col, "fill takes one solid cube character");
                for (int z = 0; z < src.zsize; ++z)
                    for (int x = 0; x < src.xsize; ++x) cell(x, y, z, tk[3].text[0], tk[3].col);
                return;
            }
            int z = 0;
            std::string row;
            // Blank and comment-only lines are skipped without counting, and the first real row is
            // z = 0. The starter room's layers each take 8 rows of 10 characters.
            while (z < src.zsize) {
                if (!std::getline(in, row)) fail(1, "layer " + std::to_string(y) + " ends after " + std::to_string(z) + " of " + std::to_string(src.zsize) + " rows");
                ++lineno;
                std::vector<token> rt = tokens(row.substr(0, row.find(';')));
                if (rt.empty()) continue;
                if (rt.size() > 1) fail(rt[1].col, "a row is one word of cell characters");
                if (static_cast<int>(rt[0].text.size()) != src.xsize)
                    fail(rt[0].col, "row of " + std::to_string(rt[0].text.size()) + " cells, the level is " + std::to_string(src.xsize) + " wide");
                for (int x = 0; x < src.xsize; ++x) cell(x, y, z, rt[0].text[x], rt[0].col + x);
                ++z;
            }
        } else if (d == "charge" || d == "bribe" || d == "teleporter" || d == "step" || d == "guard" || d == "bars") {
            needsize(tk[0].col);
            item it{};
            size_t first = 1;
            // Bars put their orientation word before the coordinates, so the coordinates start at
            // token 2 instead of 1.
            if (d == "bars") {
                args(tk, 4, "bars xy|zy|xz X Y Z");
                const std::string& o = tk[1].text;
                if (o == "xy") it.what = thing::barsxy;
                else if (o == "zy") it.what = thing::barszy;
                else if (o == "xz") it.what = thing::barsxz;
                else fail(tk[1].col, "bars are xy, zy or xz");
                first = 2;
            } else if (d == "guard") {
                args(tk, 4, "guard X Y Z HEADING");
                it.what = thing::guard;
                it.heading = number(tk[4], "the heading");
            } else {
                args(tk, 3, (d + " X Y Z").c_str());
                it.what = d == "charge" ? thing::charge : d == "bribe" ? thing::bribe : d == "teleporter" ? thing::teleporter : thing::step;
            }
            it.x = integer(tk[first], "x");
            it.y = integer(tk[first + 1], "y");
            it.z = integer(tk[first + 2], "z");
            int size[3] = {src.xsize, src.ysize, src.zsize}, at[3] = {it.x, it.y, it.z};
            for (int a = 0; a < 3; ++a)
                if (at[a] < 0 || at[a] >= size[a]) fail(tk[first + a].col, "outside the level");
            // Recorded for finish: a cell can still become solid through a later layer, so a solid
            // cell under an object is checked only there.
            it.line = lineno;
            it.col = tk[first].col;
            src.items.push_back(it);
        } else {
            fail(tk[0].col, "unknown word '" + d + "'");
        }
    }

    void finish()
    {
        // Errors found here name their own line and column, because no line is current any more.
        lineno = 0;
        if (src.xsize == 0) throw error(file, 1, 1, "no 'size'");
        for (int z = 0; z < src.zsize; ++z)
            for (int y = 0; y < src.ysize; ++y)
                for (int x = 0; x < src.xsize; ++x) {
                    // Cells on any of the six boundary faces must be solid. Cells that were never
                    // written are still '#', so every error found here points to a real written
                    // position.
                    bool outer = x == 0 || y == 0 || z == 0 || x == src.xsize - 1 || y == src.ysize - 1 || z == src.zsize - 1;
                    int i = index(x, y, z);
                    if (outer && !src.walls[i])
                        throw error(file, cellpos[i][0], cellpos[i][1],
                                    "cell (" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ") is on the outside and must be solid");
                }
        if (src.startx < 0) throw error(file, 1, 1, "no start '@' in any layer");
        for (const item& it : src.items)
            if (src.walls[index(it.x, it.y, it.z)])
                throw error(file, it.line, it.col, "object in the solid cell (" + std::to_string(it.x) + ", " + std::to_string(it.y) + ", " + std::to_string(it.z) + ")");
    }
};

}  // namespace

// A source is read directive by directive; a layer directive also consumes its rows. Afterwards
// finish checks the whole grid.
source parse(const std::string& text, const std::string& file)
{
    parser p;
    p.file = file;
    p.src.file = file;
    // Each built-in cube gets one kind on all six faces: '#' gets 0, 'B' 1, 'T' 2 and 'S' 3,
    // matching wallkind's numbering.
    for (int k = 0; k < 4; ++k) {
        std::array<std::uint8_t, 6> w;
        w.fill(static_cast<std::uint8_t>(k));
        p.cubes["#BTS"[k]] = w;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++p.lineno;
        // Everything from the first ';' on is dropped before splitting into words.
        std::vector<token> tk = tokens(line.substr(0, line.find(';')));
        if (!tk.empty()) p.directive(tk, in);
    }
    p.finish();
    return p.src;
}

std::vector<std::string> sourcefiles(const std::string& dir)
{
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code form of directory_iterator turns a missing or unreadable directory into an
    // empty list.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".lvl") out.push_back(e.path().string());
    // The sort compares full path strings, so "10-x.lvl" comes before "2-y.lvl".
    std::sort(out.begin(), out.end());
    return out;
}

// Far more than any level's source; a longer file is not one.
constexpr std::uint64_t maxsource = 64u << 20;

source parsefile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    // Reads at most maxsource, 64 << 20 = 67,108,864 bytes.
    const std::string why = Regularfile::read(path, maxsource, bytes);
    if (!why.empty()) throw error(path, 0, 0, "cannot read the file: " + why);
    return parse(std::string(bytes.begin(), bytes.end()), path);
}

}  // namespace Levelsource
