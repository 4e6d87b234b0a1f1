// scenario.cpp -- a headless runner: a dungeon in memory, inputs on a frame timeline, the game's own frame step
#include "scenario.h"

#include "world/levelwriter.h"
#include "player/vesk.h"
#include "world/levelfile.h"

namespace scenario {

Demo::eventrec demoevent(const input& in)
{
    // The cast relies on key's enumerators being declared in the same order as the demo's
    // directions.
    const int dir = static_cast<int>(in.key);  // up, down, left, right, jump: the demo's order
    switch (in.kind) {
    case input::press: return {Demo::eventrec::press, dir};
    case input::release: return {Demo::eventrec::release, dir};
    case input::pointer: return {Demo::eventrec::turn, in.dx, in.dy};
    case input::shoot: break;
    }
    // A shoot input leaves the switch by its break and becomes a fire event with no direction.
    return {Demo::eventrec::fire};
}

void apply(gamerec& g, const input& in)
{
    // Fresh controls and a report that nothing reads are made for each input, so no setting
    // carries over from one input to the next.
    Demo::controlsrec normal;
    reportrec unheard;
    Demo::apply(g, demoevent(in), normal, unheard);
}

runner start(std::function<std::vector<levelrec>()> dungeon, timing t)
{
    runner r;
    r.dungeon = std::move(dungeon);
    r.times = t;
    // The generator is seeded even for fixed timing, but step only draws from it when times.ragged
    // is set.
    r.rng.seed(t.seed);
    r.game.levels = r.dungeon();
    // at(0) throws when dungeon returns no levels.
    r.game.vesk = Game::freshplayer(r.game.levels.at(0));
    r.game.current = 0;
    return r;
}

gameresult step(runner& r)
{
    // Every input is scanned on each frame, so an input whose frame has already passed is never
    // applied.
    for (const input& in : r.inputs)
        if (in.frame == r.frame) {
            if (r.demo) *r.demo += Demo::eventline(demoevent(in));
            apply(r.game, in);
        }
    double dt = r.times.dt;
    if (r.times.ragged) dt = std::uniform_real_distribution<double>(r.times.lo, r.times.hi)(r.rng);
    const gameresult res = Game::step(r.game, dt, r.dungeon);
    if (r.demo) {
        *r.demo += Demo::eventline({Demo::eventrec::tick, 0, 0, dt});
        if (res != gameresult::playing) *r.demo += Demo::eventline({Demo::eventrec::result, static_cast<int>(res)});
    }
    if (res != gameresult::playing) r.events.emplace_back(r.frame, res);
    r.frame = r.frame + 1;
    r.elapsed = r.elapsed + dt;
    r.lastdt = dt;
    return res;
}

int run(runner& r, int frames, const std::function<bool(runner&, gameresult)>& until)
{
    for (int i = 0; i < frames; ++i) {
        const gameresult res = step(r);
        // The frame that satisfies until is counted, so stopping after the first frame returns 1.
        if (until && until(r, res)) return i + 1;
    }
    return frames;
}

levelrec roundtrip(const levelrec& level)
{
    const std::vector<unsigned char> bytes = Levelwriter::encode_level(level);
    return Level::decode_level(bytes.data(), bytes.size());
}

}  // namespace scenario
