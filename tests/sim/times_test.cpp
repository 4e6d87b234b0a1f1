// times_test.cpp -- a level's time counted to the step, the records file, best runs kept and checked
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/digest.h"
#include "base/regularfile.h"
#include "base/store.h"
#include "demo/demo.h"
#include "fixture.h"
#include "guards/badguy.h"
#include "main/game.h"
#include "main/times.h"
#include "save/bests.h"
#include "save/records.h"
#include "save/savegame.h"
#include "world/dungeondigest.h"
#include "world/levelfile.h"
#include "world/levelwriter.h"

namespace fs = std::filesystem;

namespace {

using Demo::eventrec;

// Nine charges on the way to a teleporter, a guard's path crossing it: walking
// ahead wins the level in a number of steps the world alone decides.
levelrec makelevel()
{
    levelrec l = fixture::room(5, 4, 9);
    for (int i = 0; i < 9; ++i) fixture::put_free(l, charge_kind, 2.5, 1.075, 6.0 - 0.4 * i);
    fixture::put_free(l, teleporter_kind, 2.5, 1.48, 1.5);
    l.startx = 2.5, l.starty = 1.306, l.startz = 6.5, l.startheading = 0;
    return l;
}

// A dungeon of two such levels on disk, the working directory meanwhile.
class Times : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = fs::current_path();
        char tmpl[] = "/tmp/vesk-times-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        for (int i = 0; i < 2; ++i) Levelwriter::write_level((dir / ("level" + std::to_string(i))).string(), makelevel());
        fs::current_path(dir);
        Badguy::setdraws(0);
    }
    void TearDown() override
    {
        fs::current_path(old);
        fs::remove_all(dir);
    }
    fs::path old, dir;
};

// Play as the window plays it: inputs through Demo::apply, ticks through
// Game::advance, all of it written down as a demo.
struct live {
    gamerec g;
    Demo::demorec header;
    std::string text;
    Demo::controlsrec c{2, false};
    reportrec seen;
    int ticks = 0;
    gameresult last = gameresult::playing;

    live()
    {
        g.levels = Level::load_newgame();
        g.vesk = Game::freshplayer(g.levels.at(0));
        Game::setpace(g, true);
        header.dungeon = Digest::dungeon(".");
        header.mousespeed = 2;
        text = Demo::headerlines(header);
    }
    void input(const eventrec& e)
    {
        text += Demo::eventline(e);
        Demo::apply(g, e, c, seen);
    }
    gameresult tick(double t)
    {
        text += Demo::eventline({eventrec::tick, 0, 0, t});
        ticks++;
        last = Game::advance(g, t, seen);
        if (last != gameresult::playing) text += Demo::eventline({eventrec::result, static_cast<int>(last)});
        return last;
    }
    // Ticks of ragged length until play ends.
    gameresult until_end(std::mt19937& rng)
    {
        for (int i = 0; i < 20000; ++i)
            if (tick(std::uniform_real_distribution<double>(0.004, 0.035)(rng)) != gameresult::playing) return last;
        return last;
    }
    std::string run() const { return text + Demo::endline(ticks); }
};

// The steps the level takes when nothing but the world's own steps are played.
std::int64_t plainsteps()
{
    gamerec g;
    g.levels = Level::load_newgame();
    g.vesk = Game::freshplayer(g.levels.at(0));
    Vesk::startfwd(g.vesk);
    Game::pressbutton(g);
    std::int64_t n = 0;
    while (Game::step(g, Game::steptime) == gameresult::playing && n < 20000) ++n;
    return n + 1;
}

TEST_F(Times, ALevelsTimeIsItsStepsWhateverTheTicksAndPausesAndBoxes)
{
    const std::int64_t want = plainsteps();
    ASSERT_GT(want, 50);
    std::mt19937 rng(5);
    live p;
    p.input({eventrec::fire});
    p.input({eventrec::press, 0});
    for (int i = 0; i < 40; ++i) p.tick(0.013);
    // A pause: keys let go, no ticks; then on, the first tick after it short.
    p.input({eventrec::pause});
    p.input({eventrec::resume});
    p.input({eventrec::press, 0});
    ASSERT_EQ(p.until_end(rng), gameresult::nextlevel);
    const timesrec& t = p.g.times;
    EXPECT_EQ(t.wonlevel, 0);
    // The pause left the player standing for no step, so the count is the same.
    EXPECT_EQ(t.won.steps, want);
    EXPECT_EQ(t.won.fired, 1);
    EXPECT_EQ(t.won.swung, 1) << "the first charge, swung out for a while";
    EXPECT_EQ(t.won.charges, 9);
    EXPECT_EQ(t.won.caught, 0);
    EXPECT_FALSE(t.won.untimed);
    EXPECT_EQ(t.level.steps, 0) << "the next level starts its own count";
    EXPECT_EQ(t.game, want);
    EXPECT_EQ(t.wongame, -1) << "the game is not over";

    // The box: no step is played while it stands, whatever time passes (the
    // tick after it is the time since Resume).
    p.input({eventrec::pause});
    p.input({eventrec::resume});
    p.input({eventrec::press, 0});
    ASSERT_EQ(p.until_end(rng), gameresult::won);
    EXPECT_EQ(p.g.times.wonlevel, 1);
    EXPECT_EQ(p.g.times.won.steps, want);
    EXPECT_EQ(p.g.times.wongame, 2 * want) << "the whole game";
    EXPECT_EQ(p.g.times.level.steps, 0) << "a new game, a new count";
    EXPECT_EQ(::Times::clock(want), ::Times::clock(p.g.times.won.steps));
}

TEST_F(Times, TakenUpTheCountGoesOnAndResetStartsAnew)
{
    std::mt19937 rng(9);
    live a;
    a.input({eventrec::press, 0});
    for (int i = 0; i < 60; ++i) a.tick(0.017);
    const std::int64_t sofar = a.g.times.level.steps;
    ASSERT_GT(sofar, 40);
    a.input({eventrec::pause});
    const std::vector<unsigned char> save = Savegame::encode(a.g, a.header.dungeon);
    const std::uint64_t draws = Badguy::draws();

    gamerec b;
    Savegame::apply(Savegame::decode(save.data(), save.size()), Level::load_newgame(), b);
    EXPECT_EQ(b.times.level.steps, sofar);
    EXPECT_FALSE(b.times.level.untimed);
    EXPECT_TRUE(b.times.wholegame);
    Vesk::startfwd(b.vesk);
    Vesk::startfwd(a.g.vesk);
    gameresult ra = gameresult::playing, rb = gameresult::playing;
    while (ra == gameresult::playing) ra = Game::advance(a.g, 0.02);
    Badguy::setdraws(draws);
    while (rb == gameresult::playing) rb = Game::advance(b, 0.02);
    EXPECT_EQ(b.times.won.steps, a.g.times.won.steps) << "the time goes on where it was";

    // A save from before times were kept: the level goes on untimed, no best.
    std::string text(save.begin(), save.end());
    const std::size_t at = text.find("\ntimes ");
    ASSERT_NE(at, std::string::npos);
    text.erase(at + 1, text.find('\n', at + 1) - at);
    const std::string body = text.substr(0, text.rfind("check "));
    text = body + "check " + Digest::hex(Digest::bytes(body.data(), body.size())) + "\n";
    const saverec old = Savegame::decode(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    EXPECT_EQ(old.times.level.steps, 0);
    EXPECT_TRUE(old.times.level.untimed);
    EXPECT_FALSE(old.times.wholegame);

    Game::newgame_in_place(b);
    EXPECT_EQ(b.times.level.steps, 0);
    EXPECT_EQ(b.times.game, 0);
    EXPECT_TRUE(b.times.wholegame);
    Game::newgame_in_place(b, 1);
    EXPECT_FALSE(b.times.wholegame) << "a game begun at level 2 is no whole game";
}

TEST_F(Times, WithoutTheSteadyPaceNothingIsTimed)
{
    live p;
    Game::setpace(p.g, false);
    p.input({eventrec::press, 0});
    for (int i = 0; i < 5000 && p.last == gameresult::playing; ++i) p.tick(0.02);
    ASSERT_EQ(p.last, gameresult::nextlevel);
    EXPECT_TRUE(p.g.times.won.untimed);
    recordsrec r;
    r.levels.resize(2);
    EXPECT_FALSE(Records::beats(r, 0, p.g.times.won));
}

TEST(TimesText, ClockAndLines)
{
    EXPECT_EQ(::Times::clock(0), "0:00.00");
    EXPECT_EQ(::Times::clock(4173), "1:23.46");
    EXPECT_EQ(::Times::clock(30000), "10:00.00");
    EXPECT_EQ(::Times::levelline(2, 4173, 3501), "Level 3 in 1:23.46 (best 1:10.02)");
    EXPECT_EQ(::Times::levelline(0, 50, 0), "Level 1 in 0:01.00");
    EXPECT_EQ(::Times::withbest("3. The wall", 3501), "3. The wall (best 1:10.02)");
}

TEST(RecordsFile, WrittenAndReadBackAndDamageRefused)
{
    recordsrec r;
    r.levels.resize(3);
    r.levels[0] = {{120, 3, 2, 1, 0, 9, false}, 'a'};
    r.levels[2] = {{4000, 0, 0, 0, 2, 9, false}, '-'};
    r.game = 9999;
    const std::string text = Records::format(r, "0123456789abcdef");
    recordsrec back;
    ASSERT_EQ(Records::parse(text, 3, "0123456789abcdef", back), "");
    EXPECT_EQ(Records::format(back, "0123456789abcdef"), text);
    EXPECT_EQ(back.levels[0].run, 'a');
    EXPECT_EQ(back.levels[0].stats.charges, 9);
    EXPECT_EQ(back.levels[1].stats.steps, 0);
    EXPECT_EQ(back.game, 9999);

    std::string flipped = text;
    flipped[text.find("120")] = '9';
    const struct {
        std::string text;
        int levels;
        std::string dungeon;
        const char* why;
    } cases[] = {
        {"", 3, "0123456789abcdef", "it is empty"},
        {text.substr(0, text.size() - 1), 3, "0123456789abcdef", "it is cut short (its last line has no end)"},
        {flipped, 3, "0123456789abcdef", "it is damaged (its check does not match its contents)"},
        {text, 3, "fedcba9876543210", "they were made for another dungeon, or another build of this one"},
        {text, 2, "0123456789abcdef", "line 4 names a level this dungeon has not"},
        {"vesk records 2\n", 3, "0123456789abcdef", "it is not a records file of this version"},
    };
    for (const auto& c : cases) {
        recordsrec got = back;
        EXPECT_EQ(Records::parse(c.text, c.levels, c.dungeon, got), c.why) << c.text;
        EXPECT_EQ(Records::format(got, "0123456789abcdef"), text) << "nothing taken from a refused file";
    }

    // First, slower, faster; untimed never.
    recordsrec none;
    none.levels.resize(3);
    EXPECT_TRUE(Records::beats(none, 1, {500}));
    EXPECT_FALSE(Records::beats(back, 0, {120}));
    EXPECT_FALSE(Records::beats(back, 0, {121}));
    EXPECT_TRUE(Records::beats(back, 0, {119}));
    statsrec untimed{10};
    untimed.untimed = true;
    EXPECT_FALSE(Records::beats(back, 0, untimed));
}

// The state folder of a test: records, runs, and what load says.
struct folder {
    fs::path root;
    keeprec k;
    std::vector<std::string> said;
    explicit folder(const fs::path& dungeon)
    {
        root = dungeon.parent_path() / (dungeon.filename().string() + "-state");
        fs::create_directories(root);
        k.dungeon = Digest::dungeon(".");
        k.recordsfile = (root / "D.records").string();
    }
    ~folder() { fs::remove_all(root); }
    void load()
    {
        said.clear();
        const std::string lines = Bests::load(k, 2);
        if (!lines.empty()) said.push_back(lines);
    }
};

std::string contents(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A win of level 1 at a given slowness: ticks until the first one holding the
// key, then walking on. Returns the run and its count.
std::pair<std::string, statsrec> win(int idle, std::mt19937& rng)
{
    live p;
    for (int i = 0; i < idle; ++i) p.tick(0.02);
    p.input({eventrec::press, 0});
    EXPECT_EQ(p.until_end(rng), gameresult::nextlevel);
    return {p.run(), p.g.times.won};
}

TEST_F(Times, BestsFirstSlowerFasterAndTheRunReplaysToTheWin)
{
    std::mt19937 rng(3);
    folder f(dir);
    f.load();
    EXPECT_TRUE(f.said.empty());
    const auto [run1, s1] = win(30, rng);
    bool newbest = false;
    EXPECT_EQ(Bests::offer(f.k, 0, s1, run1, -1, newbest), "");
    EXPECT_TRUE(newbest);
    EXPECT_EQ(contents(Records::runfile(f.k.recordsfile, 0, 'a')), run1);

    const auto [run2, s2] = win(60, rng);
    EXPECT_EQ(Bests::offer(f.k, 0, s2, run2, -1, newbest), "");
    EXPECT_FALSE(newbest) << "slower";
    EXPECT_EQ(Records::best(f.k.records, 0), s1.steps);
    EXPECT_FALSE(Store::present(Records::runfile(f.k.recordsfile, 0, 'b')));

    const auto [run3, s3] = win(5, rng);
    EXPECT_EQ(Bests::offer(f.k, 0, s3, run3, -1, newbest), "");
    EXPECT_TRUE(newbest) << "faster";
    EXPECT_EQ(f.k.records.levels[0].run, 'b');
    EXPECT_EQ(contents(Records::runfile(f.k.recordsfile, 0, 'b')), run3);

    // What is on disk is what the next start reads; the run replays to the win at its time.
    f.k.records = {};
    f.load();
    EXPECT_TRUE(f.said.empty());
    EXPECT_EQ(Records::best(f.k.records, 0), s3.steps);
    const Demo::readresult r = Demo::parse(run3);
    ASSERT_EQ(r.problem, "");
    EXPECT_EQ(Bests::replays(r.demo, Level::load_newgame(), s3.steps), "");
    EXPECT_NE(Bests::replays(r.demo, Level::load_newgame(), s3.steps - 1), "") << "another time is no match";
    EXPECT_EQ(Badguy::draws(), 0u) << "the generator is put back";

    // A run edited by hand (a key held longer) plays otherwise: set aside, its best gone.
    std::string edited = run3;
    const std::size_t press = edited.find("press forward\n");
    edited.insert(press, "tick 0.02\ntick 0.02\n");
    edited.replace(edited.rfind("end "), std::string::npos, Demo::endline(r.demo.ticks + 2));
    const Demo::readresult e = Demo::parse(edited);
    ASSERT_EQ(e.problem, "");
    const std::string why = Bests::replays(e.demo, Level::load_newgame(), s3.steps);
    EXPECT_NE(why, "");
    const std::string line = Bests::refute(f.k, 0, why);
    EXPECT_NE(line.find("best run " + Records::runfile(f.k.recordsfile, 0, 'b')), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(Records::best(f.k.records, 0), 0);
    EXPECT_FALSE(Store::present(Records::runfile(f.k.recordsfile, 0, 'b')));
    f.k.records = {};
    f.load();
    EXPECT_EQ(Records::best(f.k.records, 0), 0) << "and so on disk";

    // A run whose digest is another dungeon's is set aside at the start.
    EXPECT_EQ(Bests::offer(f.k, 0, s1, run1, -1, newbest), "");
    std::string other = run1;
    other.replace(other.find("dungeon ") + 8, 16, "0123456789abcdef");
    std::ofstream(Records::runfile(f.k.recordsfile, 0, f.k.records.levels[0].run)) << other;
    f.load();
    ASSERT_EQ(f.said.size(), 1u);
    EXPECT_NE(f.said[0].find("another dungeon"), std::string::npos) << f.said[0];
    EXPECT_EQ(Records::best(f.k.records, 0), 0);

    // The whole game's best.
    EXPECT_EQ(Bests::offer(f.k, 1, s1, "", 2 * s1.steps, newbest), "");
    EXPECT_EQ(f.k.records.game, 2 * s1.steps);
    EXPECT_EQ(f.k.records.levels[1].run, '-') << "a best without a run";
    EXPECT_EQ(Bests::offer(f.k, 1, s2, "", 3 * s1.steps, newbest), "");
    EXPECT_EQ(f.k.records.game, 2 * s1.steps);
}

TEST_F(Times, RecordsThatCannotBeUsedAreSetAsideAndNothingElseIsLost)
{
    folder f(dir);
    const std::string path = f.k.recordsfile;
    std::ofstream(f.root / "D.levels") << "level0\n";
    const struct {
        const char* name;
        std::function<void()> make;
        const char* says;
    } cases[] = {
        {"damaged", [&] { std::ofstream(path) << "vesk records 1\ndungeon x\ngame 0\ncheck 0000000000000000\n"; }, "damaged"},
        {"empty", [&] { std::ofstream{path}; }, "it is empty"},
        {"a directory", [&] { fs::create_directory(path); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        c.make();
        f.load();
        ASSERT_EQ(f.said.size(), 1u) << c.name;
        EXPECT_NE(f.said[0].find(c.says), std::string::npos) << c.name << ": " << f.said[0];
        EXPECT_NE(f.said[0].find("moved to " + path + ".aside-"), std::string::npos) << f.said[0];
        EXPECT_EQ(f.said[0].find('\n'), std::string::npos);
        EXPECT_FALSE(Store::present(path)) << c.name;
        EXPECT_EQ(f.k.records.levels.size(), 2u) << "the game plays with no records";
        EXPECT_EQ(contents((f.root / "D.levels").string()), "level0\n") << "nothing else touched";
    }
    // A folder that cannot be written: the best is said once, and the game plays on.
    if (::geteuid() != 0) {
        ::chmod(f.root.c_str(), 0555);
        std::mt19937 rng(1);
        const auto [run, s] = win(0, rng);
        bool newbest = false;
        const std::string said = Bests::offer(f.k, 0, s, run, -1, newbest);
        EXPECT_NE(said.find("the best times are not kept"), std::string::npos) << said;
        EXPECT_EQ(Records::best(f.k.records, 0), s.steps) << "kept for this run";
        EXPECT_EQ(Bests::offer(f.k, 1, s, "", -1, newbest).find("records"), std::string::npos) << "said once";
        ::chmod(f.root.c_str(), 0755);
    }
}

// A new best written again and again by a child killed at random moments: the
// records left always name a run that is whole and theirs.
TEST_F(Times, KilledWhileKeepingABestLeavesARecordAndItsRun)
{
    folder f(dir);
    std::mt19937 rng(11);
    const auto [slow, s1] = win(40, rng);
    const auto [fast, s2] = win(0, rng);
    ASSERT_LT(s2.steps, s1.steps);
    const std::pair<std::string, std::int64_t> runs[] = {{slow, s1.steps}, {fast, s2.steps}};
#ifdef __SANITIZE_ADDRESS__
    const int kills = 30;
#else
    const int kills = 120;
#endif
    // How long keeping a best takes here, so that the kills fall across writes.
    const auto t0 = std::chrono::steady_clock::now();
    bool newbest = false;
    for (int n = 0; n < 4; ++n) {
        f.k.records.levels.assign(2, {});
        Bests::offer(f.k, 0, s1, slow, -1, newbest);
    }
    const double write = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 4;
    int changed = 0;
    std::int64_t last = 0;
    for (int i = 0; i < kills; ++i) {
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            const char go = 1;
            bool b = false;
            for (int n = 0;; ++n) {  // each a new best: the slow one after the records are cleared
                const char ondisk = f.k.records.levels[0].run;
                f.k.records.levels.assign(2, {});
                f.k.records.levels[0].run = ondisk;
                if (n % 2) f.k.records.levels[0].stats = s1;
                Bests::offer(f.k, 0, n % 2 ? s2 : s1, n % 2 ? fast : slow, -1, b);
                // Said once the first records are whole: a forked child under the sanitizer
                // is slow to get going, and kills before that would test nothing.
                if (n == 0 && ::write(started[1], &go, 1) != 1) ::_exit(1);
            }
        }
        ::close(started[1]);
        char go = 0;
        ASSERT_EQ(::read(started[0], &go, 1), 1);
        ::close(started[0]);
        ::usleep(static_cast<useconds_t>(std::uniform_real_distribution<double>(0.0, 4.0 * write)(rng) * 1e6));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        f.load();
        ASSERT_TRUE(f.said.empty()) << "after kill " << i << ": " << f.said[0];
        const bestrec& b = f.k.records.levels[0];
        if (b.stats.steps == 0) continue;  // killed before the first records
        const std::string run = contents(Records::runfile(f.k.recordsfile, 0, b.run));
        ASSERT_TRUE((run == slow && b.stats.steps == s1.steps) || (run == fast && b.stats.steps == s2.steps))
            << "after kill " << i << ": the records and their run do not belong together";
        changed += b.stats.steps != last;
        last = b.stats.steps;
    }
    EXPECT_GT(changed, kills / 10) << "the kills should fall across writes";
}

}  // namespace
