// times.cpp -- a level's time and statistics as the player reads them
#include "main/times.h"

#include <cstdio>

namespace Times {

namespace {

template <class... Args>
std::string format(const char* f, Args... args)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, f, args...);
    return buf;
}

}  // namespace

const char* const untimedline = "No time is kept: Steady pace was off.";

std::string clock(std::int64_t steps)
{
    const long long hundredths = static_cast<long long>(steps) * 2;
    return format("%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

std::string levelline(int level, std::int64_t steps, std::int64_t best)
{
    if (best <= 0) return format("Level %d in %s", level + 1, clock(steps).c_str());
    return format("Level %d in %s (best %s)", level + 1, clock(steps).c_str(), clock(best).c_str());
}

std::string gameline(std::int64_t steps, std::int64_t best)
{
    if (best <= 0) return format("The whole game in %s", clock(steps).c_str());
    return format("The whole game in %s (best %s)", clock(steps).c_str(), clock(best).c_str());
}

std::string withbest(const std::string& label, std::int64_t best)
{
    return format("%s (best %s)", label.c_str(), clock(best).c_str());
}

std::string statsline(const statsrec& s)
{
    return format("Shots %d, of which %d swung matter out; caught %d, bribes %d, charges %d", s.fired,
                  s.swung, s.caught, s.bribes, s.charges);
}

}  // namespace Times
