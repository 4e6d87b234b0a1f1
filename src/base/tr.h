// tr.h -- the texts in the player's language: gettext's _() and N_(), and printf into a string
#pragma once

#include <libintl.h>  // gettext, ngettext (glibc's own)

#include <string>

// _() looks a text up in the catalogue Language::init chose; N_() only marks a
// text for xgettext, for tables translated where they are shown.
#define _(text) gettext(text)
#define N_(text) text

namespace Tr {

// A translated format filled in: the words around the values move with the
// language, so messages are whole sentences with %s and %d, never pieces.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Tr
