// times.cpp -- a level's time and statistics as the player reads them
#include "main/times.h"

#include "base/tr.h"

namespace Times {

using Tr::format;

const char* const untimedline = N_("No time is kept: Steady pace was off.");

// Each step is 2 hundredths. For example, 4173 steps are 8346 hundredths: 1 minute (8346 / 6000),
// 23 seconds (83 % 60) and 46 hundredths, giving "1:23.46". Minutes are not capped at 59.
std::string clock(std::int64_t steps)
{
    // Widened to long long so it matches the %lld conversions, whatever type std::int64_t is.
    const long long hundredths = static_cast<long long>(steps) * 2;
    return format("%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

std::string levelline(int level, std::int64_t steps, std::int64_t best)
{
    // A best of 0 or less means there is no best yet. The level is shown 1-based, so level 0 reads
    // "Level 1".
    if (best <= 0) return format(_("Level %d in %s"), level + 1, clock(steps).c_str());
    return format(_("Level %d in %s (best %s)"), level + 1, clock(steps).c_str(), clock(best).c_str());
}

std::string gameline(std::int64_t steps, std::int64_t best)
{
    if (best <= 0) return format(_("The whole game in %s"), clock(steps).c_str());
    return format(_("The whole game in %s (best %s)"), clock(steps).c_str(), clock(best).c_str());
}

std::string withbest(const std::string& label, std::int64_t best)
{
    return format(_("%s (best %s)"), label.c_str(), clock(best).c_str());
}

std::string statsline(const statsrec& s)
{
    return format(_("Shots %d, of which %d swung matter out; caught %d, bribes %d, charges %d"), s.fired,
                  s.swung, s.caught, s.bribes, s.charges);
}

}  // namespace Times
