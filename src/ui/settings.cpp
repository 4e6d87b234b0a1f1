// settings.cpp -- reading and writing the settings file, standard library only
#include "ui/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/onoff.h"
#include "base/regularfile.h"
#include "base/store.h"
#include "base/tr.h"
#include "player/vesk.h"  // speedindex, speednames

namespace fs = std::filesystem;

namespace Settings {

namespace {

// Far more than any settings file; a bigger one is not ours.
constexpr std::size_t maxbytes = 64 * 1024;

bool onoff(const std::string& v, bool& out) { return Onoff::read(v, out); }

// Vesk::speedindex gives a negative index for a name it does not know; out is written only on
// success, so a bad value leaves the default or an earlier line's value.
bool speed(const std::string& v, int& out)
{
    const int i = Vesk::speedindex(v);
    if (i < 0) return false;
    out = i;
    return true;
}

// Accepts exactly one digit below brightnesses: with 3 that is "0", "1" or "2"; "3", "01" and ""
// are refused.
bool level(const std::string& v, int& out)
{
    if (v.size() != 1 || v[0] < '0' || v[0] >= '0' + brightnesses) return false;
    out = v[0] - '0';
    return true;
}

// Checking for one to three digits first means std::stoi never sees an empty string and cannot
// overflow: "100" gives 100, "007" gives 7, "101" and "-5" are refused.
bool percent(const std::string& v, int& out)
{
    if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::stoi(v);
    if (n > 100) return false;
    out = n;
    return true;
}

// A whole number of at most five digits after an optional '-', from text at `at`.
bool number(const std::string& text, std::size_t& at, int& out)
{
    // The loop stops after counting six digits, so a sixth digit makes end - from equal 6 and is
    // refused; at most "99999" reaches std::stoi. A lone "-" has no digits and fails, and at moves
    // only on success.
    const bool minus = at < text.size() && text[at] == '-';
    const std::size_t from = at + (minus ? 1 : 0);
    std::size_t end = from;
    while (end < text.size() && end - from < 6 && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == from || end - from > 5) return false;
    out = std::stoi(text.substr(from, end - from)) * (minus ? -1 : 1);
    at = end;
    return true;
}

// Applies one "name value" line; false when it cannot be used.
bool apply(settingsrec& s, const std::string& name, const std::string& value)
{
    // Each parser writes its field only when the value is good, so a refused line keeps what was
    // there. A name given twice takes the last good value.
    if (name == "lighting") return onoff(value, s.lighting);
    if (name == "textures") return onoff(value, s.textures);
    if (name == "stereo") return onoff(value, s.stereo);
    if (name == "invertmouse") return onoff(value, s.invertmouse);
    if (name == "mousespeed") return speed(value, s.mousespeed);
    if (name == "invertpad") return onoff(value, s.invertpad);
    if (name == "padspeed") return speed(value, s.padspeed);
    if (name == "brightness") return level(value, s.brightness);
    if (name == "fullscreen") return onoff(value, s.fullscreen);
    if (name == "steadypace") return onoff(value, s.steadypace);
    if (name == "sound") return onoff(value, s.sound);
    if (name == "volume") return percent(value, s.volume);
    if (name == "captions") return onoff(value, s.captions);
    if (name == "timer") return onoff(value, s.timer);
    if (name == "window") return geometry(value, s.window);
    return false;
}

std::string warning(const std::string& path, const std::string& why)
{
    return Tr::format(_("vesk: settings file %s: %s; the defaults stand for what could not be used"),
                      path.c_str(), why.c_str());
}

std::string writewarning(const std::string& path, const std::string& why)
{
    return Tr::format(_("vesk: settings file %s: %s; changes are not kept"), path.c_str(), why.c_str());
}

// Printable for the warning line: junk from the file must not reach the terminal raw.
std::string shown(const std::string& s, std::size_t most = 40)
{
    std::string out;
    for (char c : s.substr(0, most)) out += (c >= 32 && c < 127) ? c : '?';
    return out;
}

}  // namespace

std::string path(const char* xdgconfighome, const char* home)
{
    // Only absolute values count: XDG_CONFIG_HOME "config" falls through to HOME, and HOME
    // "relative" gives "".
    if (xdgconfighome && xdgconfighome[0] == '/') return std::string(xdgconfighome) + "/vesk/settings";
    if (home && home[0] == '/') return std::string(home) + "/.config/vesk/settings";
    return "";
}

bool geometry(const std::string& text, windowplacerec& out)
{
    // The fields go into a local record first, so out is left untouched when any part fails. For
    // "800x600+-5+20": 800, 'x', 600, '+', -5, '+', 20, and at ends at the text's size.
    // "800x600+5" fails at the second sep because nothing is left.
    windowplacerec w;
    std::size_t at = 0;
    auto sep = [&](char c) { return at < text.size() && text[at++] == c; };
    if (!number(text, at, w.width) || !sep('x') || !number(text, at, w.height) || !sep('+') ||
        !number(text, at, w.x) || !sep('+') || !number(text, at, w.y) || at != text.size())
        return false;
    constexpr int far = 16384;
    if (w.width < 100 || w.width > far || w.height < 100 || w.height > far || std::abs(w.x) > far ||
        std::abs(w.y) > far)
        return false;
    out = w;
    return true;
}

std::string geometry(const windowplacerec& w)
{
    return std::to_string(w.width) + "x" + std::to_string(w.height) + "+" + std::to_string(w.x) + "+" +
           std::to_string(w.y);
}

readresult parse(const std::string& text, const std::string& path)
{
    readresult r;
    std::string problem;
    int lineno = 0;
    std::size_t at = 0;
    // A last line without '\n' is still read; a final '\n' leaves at equal to the size, so no
    // empty line follows it.
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(at, nl - at);
        at = nl + 1;
        ++lineno;
        // Only trailing blanks and '\r' go, which lets CRLF files parse; a leading space makes the
        // name empty, and that line is not a setting.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The name ends at the first space and the value is all the rest, spaces included. With no
        // space the value is empty, which every value parser refuses.
        const std::size_t sp = line.find(' ');
        const std::string name = line.substr(0, sp);
        const std::string value = sp == std::string::npos ? "" : line.substr(sp + 1);
        const std::string why = name == "bind" ? Bindings::parseline(value, r.settings.binds)
                                : apply(r.settings, name, value) ? ""
                                                                 : _("is not a setting");
        // Only the first bad line is reported, but every later line is still applied.
        if (!why.empty() && problem.empty())
            problem = Tr::format(
                _("line %d \"%s\" %s"), lineno, shown(line).c_str(),
                (name == "bind" ? Tr::format(_("cannot be used: %s"), shown(why, 120).c_str()) : why)
                    .c_str());
    }
    if (!problem.empty()) r.warning = warning(path, problem);
    return r;
}

readresult read(const std::string& path)
{
    readresult r;
    // An empty path means neither variable gave a place: defaults, with no warning.
    if (path.empty()) return r;
    std::error_code ec;
    (void)fs::status(path, ec);
    // Other errors from fs::status fall through, so Regularfile::read meets them and gives the
    // reason.
    if (ec == std::errc::no_such_file_or_directory) return r;  // never written: the defaults, silently
    // A directory, a fifo or a device in its place is refused without blocking.
    std::vector<unsigned char> bytes;
    const std::string why = Regularfile::read(path, maxbytes, bytes);
    if (!why.empty()) {
        r.warning = warning(path, why);
        return r;
    }
    return parse(std::string(bytes.begin(), bytes.end()), path);
}

std::string format(const settingsrec& s)
{
    auto oo = Onoff::word;
    std::string t;
    t += std::string("lighting ") + oo(s.lighting) + "\n";
    t += std::string("textures ") + oo(s.textures) + "\n";
    t += std::string("stereo ") + oo(s.stereo) + "\n";
    t += std::string("invertmouse ") + oo(s.invertmouse) + "\n";
    // parse only ever sets mousespeed and padspeed from Vesk::speedindex, whose result indexes
    // Vesk::speednames.
    t += std::string("mousespeed ") + Vesk::speednames[s.mousespeed] + "\n";
    t += std::string("invertpad ") + oo(s.invertpad) + "\n";
    t += std::string("padspeed ") + Vesk::speednames[s.padspeed] + "\n";
    t += "brightness " + std::to_string(s.brightness) + "\n";
    t += std::string("fullscreen ") + oo(s.fullscreen) + "\n";
    t += std::string("steadypace ") + oo(s.steadypace) + "\n";
    t += std::string("sound ") + oo(s.sound) + "\n";
    t += "volume " + std::to_string(s.volume) + "\n";
    t += std::string("captions ") + oo(s.captions) + "\n";
    t += std::string("timer ") + oo(s.timer) + "\n";
    // A width of 0 marks no window kept. geometry only accepts widths of 100 or more, so a kept
    // window is always written.
    if (s.window.width > 0) t += "window " + geometry(s.window) + "\n";
    t += Bindings::lines(s.binds);
    return t;
}

std::string write(const std::string& path, const settingsrec& s)
{
    if (path.empty()) return _("vesk: settings cannot be kept: neither XDG_CONFIG_HOME nor HOME is set");
    const std::string text = format(s);
    // Store::write returns an empty reason on success, which becomes the empty warning.
    const std::string why = Store::write(path, text.data(), text.size());
    return why.empty() ? "" : writewarning(path, why);
}

}  // namespace Settings
