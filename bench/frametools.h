// frametools.h -- what the frame benchmarks share: the game's Togl area, CPU time, percentiles
#pragma once

#include <togl.h>

#include <algorithm>
#include <chrono>
#include <ctime>  // clock_gettime
#include <stdexcept>
#include <vector>

#include "ui/tkapp.h"

namespace frametools {

using clock_type = std::chrono::steady_clock;

inline double ms(clock_type::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the whole process (the renderer's threads too), in ms: the work
// a frame costs, which other load on a shared machine does not stretch.
inline double cpums()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// CPU time of the calling thread alone, in ms: the game's own code and Mesa's
// front end (state, vertices), without llvmpipe's rasterizing threads.
inline double threadms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    std::size_t i = static_cast<std::size_t>(p * (v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// The game's 800 x 600 drawing area, its GL context made current. Needs
// Tkapp::open first; call inside Tkapp::guarded.
inline Togl* openarea()
{
    Tkapp::eval("package require Togl 2.0");
    Tkapp::evalv({"togl", ".togl", "-width", "800", "-height", "600", "-rgba", "true", "-double", "true", "-depth",
                  "true"});
    Tkapp::evalv({"pack", ".togl", "-side", "bottom", "-fill", "both", "-expand", "1"});
    Tkapp::eval("update");
    Togl* t = nullptr;
    if (Togl_GetToglFromName(Tkapp::interp(), ".togl", &t) != TCL_OK) throw std::runtime_error("no Togl area");
    Togl_MakeCurrent(t);
    return t;
}

}  // namespace frametools
