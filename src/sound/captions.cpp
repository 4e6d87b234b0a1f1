// captions.cpp -- the captions of the sounds heard, and where each comes from
#include "sound/captions.h"

#include <algorithm>  // find_if, stable_sort
#include <cmath>      // atan2, fabs, hypot, sin, cos

namespace Captions {

namespace {

// Degrees to radians: a heading of 90 becomes about 1.5708.
constexpr double deg = 0.017453293;

// caption() indexes this by the sound's value, so entry s holds the words for sound s.
const char* const words[Sound::soundcount] = {
    "shot",
    "shot into nothing",
    "matter swings back",
    "charge",
    "teleporter opens",
    "bribe",
    "teleporter",
    "footsteps",
    "landing",
    "jump",
    "guard",
    "caught",
    "level won",
    "game won",
    "game lost",
};

double distance(const placerec& a, const placerec& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A caption of one sound: the same words heard again stay on their line, from now.
void once(captionsrec& c, const std::string& text)
{
    // Only captions of one sound are matched; a guard's caption with the same words is left to the
    // guard loop in hear.
    auto it = std::find_if(c.items.begin(), c.items.end(),
                           [&text](const itemrec& i) { return !i.guard && i.text == text; });
    if (it != c.items.end())
        it->heard = c.clock;
    else
        c.items.push_back({text, c.clock, c.clock, nullptr});
}

// A guard's caption never times out here; it goes only when its guard is no longer heard.
bool gone(const itemrec& i, double clock) { return !i.guard && clock - i.heard >= lasting; }

}  // namespace

std::string where(const Vesk::eyerec& eye, const placerec& at, int walls)
{
    std::string out;
    const double dx = at.x - eye.x, dz = at.z - eye.z;
    // A sound almost straight above or below the eye gets no side, since its angle across the
    // floor would be meaningless.
    if (std::hypot(dx, dz) >= overhead) {
        // Heading h looks along (sin h, 0, -cos h); the right hand is (cos h, 0, sin h).
        const double h = eye.heading * deg;
        // Heading 0 and a sound at dx 1, dz 0 give ahead 0, right 1 and an angle of 90, so ",
        // right"; dz -2 instead gives ahead 2, an angle of 0, so ", ahead".
        const double ahead = dx * std::sin(h) - dz * std::cos(h), right = dx * std::cos(h) + dz * std::sin(h);
        const double angle = std::atan2(right, ahead) / deg;
        // Exactly 45 degrees counts as ahead and exactly 135 as behind.
        out += std::fabs(angle) <= 45.0    ? ", ahead"
               : std::fabs(angle) >= 135.0 ? ", behind"
               : angle > 0                 ? ", right"
                                           : ", left";
    }
    if (distance({eye.x, eye.y, eye.z}, at) < nearby) out += ", near";
    if (walls == 1) out += ", through a wall";
    if (walls > 1) out += ", through walls";
    return out;
}

std::string caption(Sound::soundname s, const std::string& place)
{
    if (s < 0 || s >= Sound::soundcount) return "";
    return std::string("[") + words[s] + place + "]";
}

void hear(captionsrec& c, const reportrec& r, const levelrec& level, const Vesk::eyerec& eye)
{
    // The clock moves on before old captions are dropped, so lasting is measured in seconds of
    // play, not of wall time.
    c.clock += r.played;
    c.items.erase(
        std::remove_if(c.items.begin(), c.items.end(), [&c](const itemrec& i) { return gone(i, c.clock); }),
        c.items.end());
    const placerec e{eye.x, eye.y, eye.z};
    for (const Sound::cuerec& q : Sound::cues(r, c.ear)) {
        // Only a swing of matter names where it came from; every other sound's caption is just its
        // name.
        if (q.sound == Sound::matterback)
            once(c, caption(q.sound, where(eye, q.place, Sound::walls(level, e, q.place))));
        else
            once(c, caption(q.sound));
    }
    // The guards heard now: each keeps its line, its words following it.
    const std::vector<Sound::voicerec> heard = Sound::voices(level, e);
    // Guards no longer heard lose their lines before the heard ones are matched to theirs.
    std::erase_if(c.items, [&heard](const itemrec& i) {
        return i.guard && std::none_of(heard.begin(), heard.end(),
                                       [&i](const Sound::voicerec& v) { return v.guard == i.guard; });
    });
    for (const Sound::voicerec& v : heard) {
        const box& b = v.guard->box;
        // The words are rebuilt every tick so the direction follows the guard, while since stays
        // put and keeps the line's place in the order.
        const std::string text = caption(Sound::guard, where(eye, {b.x, b.y, b.z}, v.walls));
        auto it = std::find_if(c.items.begin(), c.items.end(),
                               [&v](const itemrec& i) { return i.guard == v.guard; });
        if (it != c.items.end()) {
            it->text = text;
            it->heard = c.clock;
        } else {
            c.items.push_back({text, c.clock, c.clock, v.guard});
        }
    }
}

void hear(captionsrec& c, const reportrec& r, const gamerec& g)
{
    // With no valid current level nothing is heard and the clock does not advance.
    if (g.current < 0 || g.current >= static_cast<int>(g.levels.size())) return;
    hear(c, r, g.levels[g.current], Vesk::get_eye(Game::drawnplayer(g)));
}

void outcome(captionsrec& c, gameresult r)
{
    for (const Sound::cuerec& q : Sound::outcomecues(r)) once(c, caption(q.sound));
}

void pause(captionsrec& c)
{
    c.items.clear();
    // The footsteps' rhythm starts afresh after a pause.
    c.ear = {};
}

std::vector<linerec> lines(const captionsrec& c)
{
    std::vector<const itemrec*> shown;
    for (const itemrec& i : c.items) shown.push_back(&i);
    // The sort is stable, so captions first shown at the same moment keep the order they were
    // added in.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const itemrec* a, const itemrec* b) { return a->since < b->since; });
    std::vector<linerec> out;
    struct guardline {
        std::string text;
        std::size_t line;
    };
    std::vector<guardline> guardlines;  // the guards' words already on a line
    for (const itemrec* i : shown) {
        if (i->guard) {
            auto same = std::find_if(guardlines.begin(), guardlines.end(),
                                     [i](const guardline& g) { return g.text == i->text; });
            if (same == guardlines.end()) {
                guardlines.push_back({i->text, out.size()});
                out.push_back({i->text, 1.0});
            } else if (out[same->line].text == i->text) {
                out[same->line].text = "[guards" + i->text.substr(6);  // on the first one's line
            }
            continue;
        }
        // With lasting 3 and fading 1, a sound heard 2.5 s ago has 0.5 left and alpha 0.5; one
        // heard 1 s ago is clamped to 1.
        const double left = lasting - (c.clock - i->heard);
        out.push_back({i->text, std::clamp(left / fading, 0.0, 1.0)});
    }
    // The oldest lines are dropped from the front, so the newest mostlines remain.
    if (out.size() > static_cast<std::size_t>(mostlines)) out.erase(out.begin(), out.end() - mostlines);
    return out;
}

}  // namespace Captions
