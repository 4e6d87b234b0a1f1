// language.cpp -- the player's language: the locale's messages and where the catalogues are
#include "base/language.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>  // readlink

#include <clocale>
#include <string>

namespace Language {

namespace {

// locale/ beside the program (/proc/self/exe), or "" when there is none.
std::string besideprogram()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    std::string dir(path, static_cast<std::size_t>(n));
    dir = dir.substr(0, dir.rfind('/') + 1) + "locale";
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? dir : "";
}

}  // namespace

void init(const char* domain, const char* installed)
{
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    const std::string here = besideprogram();
    ::bindtextdomain(domain, here.empty() ? installed : here.c_str());
    ::bind_textdomain_codeset(domain, "UTF-8");
    ::textdomain(domain);
}

}  // namespace Language
