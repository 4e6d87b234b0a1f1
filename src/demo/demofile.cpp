// demofile.cpp -- demo files: read whole before play, written as play goes
#include "demo/demofile.h"

#include "base/regularfile.h"

namespace Demofile {

namespace {

// The final and end lines, at most, after the most a recording writes.
constexpr std::uint64_t room = 1024;

void stop(recorderrec& r, const std::string& why)
{
    r.problem = why;
    r.pending.clear();
    // What part of the last lines got out goes again: the demo ends on whole lines.
    if (const std::string cut = Regularfile::cut(r.out, r.written); !cut.empty()) r.problem += "; " + cut;
    r.out = {};
}

void flush(recorderrec& r)
{
    if (r.out.fd < 0 || r.pending.empty()) return;
    if (const std::string problem = Regularfile::writeall(r.out, r.pending.data(), r.pending.size()); !problem.empty())
        return stop(r, problem);
    r.written += r.pending.size();
    r.pending.clear();
}

}  // namespace

std::string read(const std::string& path, std::string& text)
{
    text.clear();
    Regularfile::file f = Regularfile::open(path);
    if (f.fd < 0) return f.problem;
    if (f.size > Demo::mostbytes) return "bigger than " + std::to_string(Demo::mostbytes >> 20) + " MB";
    text.resize(static_cast<std::size_t>(f.size));
    std::size_t got = text.size();
    const std::string problem = Regularfile::readall(f, reinterpret_cast<unsigned char*>(text.data()), got);
    text.resize(got);
    return problem;
}

std::string open(recorderrec& r, const std::string& path)
{
    r = {};
    r.path = path;
    r.out = Regularfile::create(path);
    return r.out.problem;
}

bool recording(const recorderrec& r) { return r.out.fd >= 0; }

void header(recorderrec& r, const Demo::demorec& d)
{
    if (r.out.fd < 0) return;
    r.pending += Demo::headerlines(d);
    flush(r);
}

void note(recorderrec& r, const Demo::eventrec& e)
{
    if (r.out.fd < 0) return;
    const bool tick = e.kind == Demo::eventrec::tick;
    if (tick) flush(r);
    const std::string line = Demo::eventline(e);
    // Whatever the game writes, it reads back.
    if ((tick && r.ticks == Demo::mostticks) || r.events == Demo::mostevents ||
        r.written + r.pending.size() + line.size() + room > Demo::mostbytes) {
        flush(r);
        if (r.out.fd >= 0) stop(r, "has grown to the most a demo may hold");
        return;
    }
    r.pending += line;
    r.events++;
    if (tick) r.ticks++;
}

void finish(recorderrec& r, const gamerec& g)
{
    if (r.out.fd < 0) return;
    r.pending += Demo::finalline(g) + Demo::endline(r.ticks);
    flush(r);
    r.out = {};
}

}  // namespace Demofile
