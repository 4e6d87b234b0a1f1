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
