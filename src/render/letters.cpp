// letters.cpp -- the strokes of each letter: small letters, figures, brackets and a few marks
#include "render/letters.h"

#include <array>

namespace Letters {

namespace {

constexpr double gap = 1.6;  // between one letter's strokes and the next

using line = std::vector<pointrec>;

// The round part of a, b, d, g, o, p, q: an octagon 4 wide and 4 high, closed or open at
// the right.
const line bowl = {{4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}, {3, 0}, {4, 1}};
// The full octagon, closed by returning to its starting corner; only 'o' uses it.
const line ring = {{1, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}};
// The mirror of bowl, open at the left, where the stem of b and p at x 0 closes it.
const line leftbowl = {{0, 3}, {1, 4}, {3, 4}, {4, 3}, {4, 1}, {3, 0}, {1, 0}, {0, 1}};

// The advance is the width plus the gap. For example, 'a' at width 4 advances 5.6, and 'i' at
// width 0 advances 1.6.
glyphrec letter(double w, std::vector<line> strokes) { return {w + gap, std::move(strokes)}; }

std::array<glyphrec, 128> make()
{
    std::array<glyphrec, 128> t;
    // Every character starts blank with advance 4.6. Characters not set below, such as space and
    // the capital letters, draw nothing and take a space's width.
    for (glyphrec& g : t) g.advance = 3.0 + gap;
    // bowl is open at the right; the stem at x 4 closes it for a, d, g and q, and c keeps it open.
    t['a'] = letter(4, {bowl, {{4, 4}, {4, 0}}});
    t['b'] = letter(4, {leftbowl, {{0, 6}, {0, 0}}});
    t['c'] = letter(4, {bowl});
    t['d'] = letter(4, {bowl, {{4, 6}, {4, 0}}});
    t['e'] = letter(4, {{{0, 2}, {4, 2}, {4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}, {4, 0}}});
    t['f'] = letter(3, {{{3, 6}, {2, 6}, {1, 5}, {1, 0}}, {{0, 4}, {3, 4}}});
    t['g'] = letter(4, {bowl, {{4, 4}, {4, -1}, {3, -2}, {0, -2}}});
    t['h'] = letter(4, {{{0, 6}, {0, 0}}, {{0, 3}, {1, 4}, {3, 4}, {4, 3}, {4, 0}}});
    // The dot is a short stroke from 5.4 to 6, so with the stroke's thickness it reads as a point.
    t['i'] = letter(0, {{{0, 4}, {0, 0}}, {{0, 5.4}, {0, 6}}});
    t['j'] = letter(2, {{{2, 4}, {2, -1}, {1, -2}, {0, -2}}, {{2, 5.4}, {2, 6}}});
    t['k'] = letter(4, {{{0, 6}, {0, 0}}, {{4, 4}, {0, 1.4}}, {{1.4, 2.4}, {4, 0}}});
    t['l'] = letter(1, {{{0, 6}, {0, 1}, {1, 0}}});
    t['m'] = letter(6, {{{0, 4}, {0, 0}},
                        {{0, 3}, {1, 4}, {2, 4}, {3, 3}, {3, 0}},
                        {{3, 3}, {4, 4}, {5, 4}, {6, 3}, {6, 0}}});
    t['n'] = letter(4, {{{0, 4}, {0, 0}}, {{0, 3}, {1, 4}, {3, 4}, {4, 3}, {4, 0}}});
    t['o'] = letter(4, {ring});
    t['p'] = letter(4, {leftbowl, {{0, 4}, {0, -2}}});
    t['q'] = letter(4, {bowl, {{4, 4}, {4, -2}}});
    t['r'] = letter(3, {{{0, 4}, {0, 0}}, {{0, 3}, {1, 4}, {3, 4}}});
    t['s'] = letter(4, {{{4, 4}, {1, 4}, {0, 3}, {1, 2}, {3, 2}, {4, 1}, {3, 0}, {0, 0}}});
    t['t'] = letter(3, {{{1, 6}, {1, 1}, {2, 0}, {3, 0}}, {{0, 4}, {3, 4}}});
    t['u'] = letter(4, {{{0, 4}, {0, 1}, {1, 0}, {3, 0}, {4, 1}}, {{4, 4}, {4, 0}}});
    t['v'] = letter(4, {{{0, 4}, {2, 0}, {4, 4}}});
    t['w'] = letter(6, {{{0, 4}, {1.5, 0}, {3, 3}, {4.5, 0}, {6, 4}}});
    t['x'] = letter(4, {{{0, 4}, {4, 0}}, {{0, 0}, {4, 4}}});
    t['y'] = letter(4, {{{0, 4}, {2, 0}}, {{4, 4}, {1, -2}}});
    t['z'] = letter(4, {{{0, 4}, {4, 4}, {0, 0}, {4, 0}}});
    // The brackets reach from -2 to 6.5, the same range as Letters::bottom and Letters::top.
    t['['] = letter(1.5, {{{1.5, 6.5}, {0, 6.5}, {0, -2}, {1.5, -2}}});
    t[']'] = letter(1.5, {{{0, 6.5}, {1.5, 6.5}, {1.5, -2}, {0, -2}}});
    t[','] = letter(1, {{{1, 0.6}, {1, 0}, {0, -1.5}}});
    t['.'] = letter(0, {{{0, 0}, {0, 0.6}}});
    t['-'] = letter(3, {{{0, 2}, {3, 2}}});
    // Figures are as tall as the tall letters, for the timer.
    t['0'] = letter(4, {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}});
    t['1'] = letter(3, {{{1, 5}, {2, 6}, {2, 0}}, {{1, 0}, {3, 0}}});
    t['2'] = letter(4, {{{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {0, 0}, {4, 0}}});
    t['3'] = letter(4, {{{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {1.5, 3}},
                        {{3, 3}, {4, 2}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}});
    t['4'] = letter(4, {{{3, 0}, {3, 6}, {0, 2}, {4, 2}}});
    t['5'] = letter(4, {{{4, 6}, {0, 6}, {0, 3.5}, {3, 3.5}, {4, 2.5}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}});
    t['6'] = letter(4, {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2.5}, {3, 3.5}, {0, 3.5}}});
    t['7'] = letter(4, {{{0, 6}, {4, 6}, {1.5, 0}}});
    t['8'] = letter(4, {{{1, 3}, {0, 4}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {1, 3}, {0, 2}, {0, 1},
                         {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}}});
    t['9'] = letter(4, {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 3.5}, {1, 2.5}, {4, 2.5}}});
    t[':'] = letter(0, {{{0, 0}, {0, 0.6}}, {{0, 3.4}, {0, 4}}});
    return t;
}

}  // namespace

const glyphrec& glyph(char c)
{
    // The table is built once, on the first call; C++ makes this static initialisation happen
    // exactly once, even across threads.
    static const std::array<glyphrec, 128> table = make();
    const unsigned char u = static_cast<unsigned char>(c);
    // A byte of 128 or above, which is negative when char is signed, becomes 128 to 255 after the
    // cast and is drawn as a space. For example, 0xE9 gives 233, which gives ' '.
    return table[u < 128 ? u : ' '];
}

double width(const std::string& text)
{
    double w = 0.0;
    for (char c : text) w += glyph(c).advance;
    // Only the last letter's trailing gap is dropped. For example, "ab" gives 5.6 + 5.6 - 1.6 =
    // 9.6, from the origin to the right edge of b. An empty text gives 0, not -1.6.
    return text.empty() ? 0.0 : w - gap;
}

}  // namespace Letters
