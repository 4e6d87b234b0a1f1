// language.h -- the player's language: the locale's messages and where the catalogues are
#pragma once

namespace Language {

// Takes LC_MESSAGES and LC_CTYPE from the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG as gettext reads them) and leaves LC_NUMERIC "C", so the
// numbers printf writes (traces, --timedemo's times) keep their point. The catalogue
// domain is looked up in locale/ beside the program when that exists (a build
// tree), else in installed (PREFIX/share/locale). Texts come out in UTF-8.
void init(const char* domain, const char* installed);

}  // namespace Language
