// bindings.cpp -- the action table and its "bind" lines, standard library only
#include "ui/bindings.h"

#include <cctype>

namespace Bindings {

namespace {

const char* const names[actions] = {"forward", "back", "left",  "right",
                                    "jump",    "fire", "pause", "fullscreen"};
const char* const titles[actions] = {"Walk forward", "Walk back", "Step left", "Step right",
                                     "Jump",         "Fire",      "Pause",     "Full screen"};

// A line longer than this is not one we wrote.
constexpr std::size_t maxinputs = 8;

input code(int c) { return {c, ""}; }
input sym(const char* s) { return {0, s}; }

bool sameletters(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (true) {
        at = s.find_first_not_of(" \t", at);
        if (at == std::string::npos) break;
        const std::size_t end = s.find_first_of(" \t", at);
        out.push_back(s.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end;
    }
    return out;
}

}  // namespace

bool input::operator==(const input& o) const
{
    return code == o.code && (code != 0 || sameletters(sym, o.sym));
}

const char* name(action a) { return names[a]; }
const char* title(action a) { return titles[a]; }

// W, S, A, D are key codes 25, 39, 38, 40 (the same on evdev and the older
// XFree86 key maps); the rest stay symbols, as the game has always bound them.
const table& defaults()
{
    static const table t = {{
        {sym("Up"), code(25)},
        {sym("Down"), code(39)},
        {sym("Left"), code(38)},
        {sym("Right"), code(40)},
        {sym("KP_Insert"), sym("space"), sym("Insert"), sym("KP_0")},
        {},
        {sym("Escape")},
        {sym("F11")},
    }};
    return t;
}

bool parseinput(const std::string& text, input& out)
{
    if (text.rfind("key:", 0) != 0) return false;
    const std::string k = text.substr(4);
    if (k.empty() || k.size() > 32) return false;
    // "code" and digits is a key code or nothing: never a symbol's name.
    if (k.rfind("code", 0) == 0 && k.find_first_not_of("0123456789", 4) == std::string::npos) {
        if (k.size() == 4 || k.size() > 7) return false;
        const int c = std::stoi(k.substr(4));
        if (c < 8 || c > 255) return false;
        out = code(c);
        return true;
    }
    for (char ch : k)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
    out = {0, k};
    return true;
}

std::string text(const input& in) { return in.code ? "key:code" + std::to_string(in.code) : "key:" + in.sym; }

std::string parseline(const std::string& rest, table& t)
{
    const std::vector<std::string> w = words(rest);
    if (w.empty()) return "no action named";
    int a = 0;
    while (a < actions && w[0] != names[a]) ++a;
    if (a == actions) return "no action \"" + w[0].substr(0, 32) + "\"";
    if (w.size() == 1) return "no key for " + w[0] + " (\"none\" for none)";
    if (w.size() > 1 + maxinputs) return "more than " + std::to_string(maxinputs) + " keys for " + w[0];
    std::vector<input> ins;
    if (!(w.size() == 2 && w[1] == "none")) {
        for (std::size_t i = 1; i < w.size(); ++i) {
            input in;
            if (!parseinput(w[i], in))
                return "\"" + w[i].substr(0, 32) + "\" is not a key (key:NAME or key:codeN)";
            bool seen = false;
            for (const input& o : ins) seen = seen || o == in;
            if (!seen) ins.push_back(in);
        }
    }
    t[a] = ins;
    return "";
}

std::string lines(const table& t)
{
    std::string out;
    for (int a = 0; a < actions; ++a) {
        if (t[a] == defaults()[a]) continue;
        out += std::string("bind ") + names[a];
        if (t[a].empty()) out += " none";
        for (const input& in : t[a]) out += " " + text(in);
        out += "\n";
    }
    return out;
}

bool matches(const input& in, int code, const std::string& sym)
{
    return in.code ? in.code == code : sameletters(in.sym, sym);
}

std::vector<action> actionsfor(const table& t, int code, const std::string& sym)
{
    std::vector<action> out;
    for (int a = 0; a < actions; ++a)
        for (const input& in : t[a])
            if (matches(in, code, sym)) {
                out.push_back(static_cast<action>(a));
                break;
            }
    return out;
}

}  // namespace Bindings
