// demofile.cpp -- demo files: read whole before play, written as play goes
#include "demo/demofile.h"

#include "base/regularfile.h"

namespace Demofile {

namespace {

void flush(recorderrec& r)
{
    if (r.out.fd < 0 || r.pending.empty()) return;
    if (const std::string problem = Regularfile::writeall(r.out, r.pending.data(), r.pending.size()); !problem.empty()) {
        r.problem = problem;
        r.out = {};
    }
    r.pending.clear();
}

}  // namespace

std::string read(const std::string& path, std::string& text)
{
    text.clear();
    return Regularfile::read(path, Demo::mostbytes, text, [](std::uint64_t, std::uint64_t most) {
        return "bigger than " + std::to_string(most >> 20) + " MB";
    });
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
    r.pending += Demo::eventline(e);
    if (e.kind == Demo::eventrec::tick) r.ticks++;
    if (e.kind == Demo::eventrec::tick || e.kind == Demo::eventrec::result) flush(r);
}

void finish(recorderrec& r, const gamerec& g)
{
    if (r.out.fd < 0) return;
    r.pending += Demo::finalline(g) + Demo::endline(r.ticks);
    flush(r);
    r.out = {};
}

}  // namespace Demofile
