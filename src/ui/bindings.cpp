// bindings.cpp -- the action table and its "bind" lines, standard library only
#include "ui/bindings.h"

#include "base/tr.h"

#include <cctype>

namespace Bindings {

namespace {

// Bind lines name actions by these words, and parseline and lines index them by the action's
// number, so their order must follow the action enum.
const char* const names[actions] = {"forward", "back", "left",  "right",
                                    "jump",    "fire", "pause", "fullscreen"};
// Marked with N_ only; title translates the chosen one each time it is called.
const char* const titles[actions] = {N_("Walk forward"), N_("Walk back"), N_("Step left"), N_("Step right"),
                                     N_("Jump"),         N_("Fire"),      N_("Pause"),     N_("Full screen")};

// A line longer than this is not one we wrote.
constexpr std::size_t maxinputs = 8;

// The four makers each fill one field and leave the rest empty or zero; kindof and operator==
// depend on at most one field being set.
input code(int c) { return {c, "", "", 0}; }
input sym(const char* s) { return {0, s, "", 0}; }
input pad(const char* p) { return {0, "", p, 0}; }
input click(int b) { return {0, "", "", b}; }

const char* const kindnames[kinds] = {"key", "mouse", "pad"};

// Compares ASCII letters without regard to case. The cast to unsigned char keeps tolower defined
// for bytes above 127.
bool sameletters(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Splits on spaces and tabs and drops empty words, so a blank or all-space rest gives an empty
// vector.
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

const char* const padnames[] = {"a",
                                "b",
                                "x",
                                "y",
                                "back",
                                "start",
                                "leftshoulder",
                                "rightshoulder",
                                "leftstick",
                                "rightstick",
                                "lefttrigger",
                                "righttrigger",
                                "dpad-up",
                                "dpad-down",
                                "dpad-left",
                                "dpad-right",
                                "leftstick-up",
                                "leftstick-down",
                                "leftstick-left",
                                "leftstick-right"};
const int padinputs = sizeof padnames / sizeof padnames[0];

bool input::operator==(const input& o) const
{
    // Code, pad and mouse must match exactly. The symbol is compared, ignoring case, only when
    // there is no key code, so code(25) equals code(25) whatever their symbols.
    return code == o.code && pad == o.pad && mouse == o.mouse && (code != 0 || sameletters(sym, o.sym));
}

// A pad name wins over a mouse button, and a mouse button wins over a key. An input with neither
// counts as a key.
kind kindof(const input& in) { return !in.pad.empty() ? padkind : in.mouse ? mousekind : keykind; }

// Allows 1 to 3 and 8 to 31, leaving out the wheel's 4 to 7: 8 passes, 5 fails.
bool mousebutton(int button) { return button >= 1 && button <= 31 && (button < 4 || button > 7); }

const char* name(action a) { return names[a]; }
const char* title(action a) { return _(titles[a]); }

// Any mouse button but the wheel's fires, as it always has (X numbers the side
// buttons 8 and 9). W, S, A, D are key codes 25, 39, 38, 40 (the same on evdev and the older
// XFree86 key maps); the rest stay symbols, as the game has always bound them.
const table& defaults()
{
    // Built once, on the first call. Each row follows the order of the action enum.
    static const table t = {{
        {sym("Up"), code(25), pad("leftstick-up")},
        {sym("Down"), code(39), pad("leftstick-down")},
        {sym("Left"), code(38), pad("leftstick-left")},
        {sym("Right"), code(40), pad("leftstick-right")},
        {sym("KP_Insert"), sym("space"), sym("Insert"), sym("KP_0"), pad("a")},
        {click(1), click(2), click(3), click(8), click(9), pad("righttrigger")},
        {sym("Escape"), pad("start")},
        {sym("F11")},
    }};
    return t;
}

bool parseinput(const std::string& text, input& out)
{
    if (text.rfind("mouse:", 0) == 0) {
        const std::string n = text.substr(6);
        // At most two digits with no leading zero, so stoi cannot overflow and "mouse:07" is
        // rejected.
        if (n.empty() || n.size() > 2 || n[0] == '0' || n.find_first_not_of("0123456789") != std::string::npos)
            return false;
        if (!mousebutton(std::stoi(n))) return false;
        out = click(std::stoi(n));
        return true;
    }
    if (text.rfind("pad:", 0) == 0) {
        for (int i = 0; i < padinputs; ++i)
            if (text.substr(4) == padnames[i]) {
                out = pad(padnames[i]);
                return true;
            }
        return false;
    }
    // Anything with no known prefix, such as "Up" alone, is not an input.
    if (text.rfind("key:", 0) != 0) return false;
    const std::string k = text.substr(4);
    if (k.empty() || k.size() > 32) return false;
    // "code" and digits is a key code or nothing: never a symbol's name.
    if (k.rfind("code", 0) == 0 && k.find_first_not_of("0123456789", 4) == std::string::npos) {
        // "key:code" alone, or more than three digits, is rejected. "key:code25" gives k "code25",
        // so c is 25. "key:codeX" fails the digit test and is read below as a symbol.
        if (k.size() == 4 || k.size() > 7) return false;
        const int c = std::stoi(k.substr(4));
        if (c < 8 || c > 255) return false;
        out = code(c);
        return true;
    }
    // A symbol is letters, digits and underscores only, so it can never hold the space or tab that
    // words splits on.
    for (char ch : k)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
    out = sym(k.c_str());
    return true;
}

std::string text(const input& in)
{
    // Writes what parseinput reads, with the same precedence as kindof.
    if (!in.pad.empty()) return "pad:" + in.pad;
    if (in.mouse) return "mouse:" + std::to_string(in.mouse);
    return in.code ? "key:code" + std::to_string(in.code) : "key:" + in.sym;
}

std::string parseline(const std::string& rest, table& t)
{
    const std::vector<std::string> w = words(rest);
    if (w.empty()) return _("no action named");
    int a = 0;
    while (a < actions && w[0] != names[a]) ++a;
    // The echoed word is cut to 32 characters.
    if (a == actions) return Tr::format(_("no action \"%s\""), w[0].substr(0, 32).c_str());
    if (w.size() == 1) return Tr::format(_("no key for %s (\"none\" for none)"), w[0].c_str());
    // The action's name plus at most maxinputs inputs.
    if (w.size() > 1 + maxinputs)
        return Tr::format(_("more than %d keys for %s"), static_cast<int>(maxinputs), w[0].c_str());
    std::vector<input> ins;
    // A kind the line names nothing of keeps its defaults (keys excepted):
    // "mouse:none" and "pad:none" say none.
    bool named[kinds] = {true, false, false};
    // "none" first, alone or with "mouse:none" and "pad:none": no key.
    const bool none = w[1] == "none";
    // Skips "none" itself. Any further word other than the two kind-level nones is an error, and
    // that error quotes "none".
    for (std::size_t i = none ? 2 : 1; i < w.size(); ++i) {
        if (w[i] == "mouse:none" || w[i] == "pad:none") {
            // The first letter tells "mouse:none" from "pad:none".
            named[w[i][0] == 'm' ? mousekind : padkind] = true;
            continue;
        }
        input in;
        const std::string& bad = none ? w[1] : w[i];  // "none" with a key is not none
        if (none || !parseinput(w[i], in))
            return Tr::format(_("\"%s\" is not a key (key:NAME or key:codeN), a mouse button (mouse:N) nor a "
                                "pad's input (pad:NAME)"),
                              bad.substr(0, 32).c_str());
        named[kindof(in)] = true;
        bool seen = false;
        // A repeated input is kept once, in the place it first appeared.
        for (const input& o : ins) seen = seen || o == in;
        if (!seen) ins.push_back(in);
    }
    // Example: "fire mouse:1" names a mouse button but no pad input, so fire becomes click(1) then
    // pad("righttrigger"). The default keys are dropped because named[keykind] starts true.
    for (const input& in : defaults()[a])
        if (!named[kindof(in)]) ins.push_back(in);
    // t is written only here, after every check has passed, so a rejected line leaves it
    // unchanged.
    t[a] = ins;
    return "";
}

std::string lines(const table& t)
{
    std::string out;
    for (int a = 0; a < actions; ++a) {
        // The comparison depends on order, so the same inputs in a different order still produce a
        // line.
        if (t[a] == defaults()[a]) continue;
        std::vector<input> now[kinds], before[kinds];
        for (const input& in : t[a]) now[kindof(in)].push_back(in);
        for (const input& in : defaults()[a]) before[kindof(in)].push_back(in);
        // A mouse button's or pad's inputs as they were go without saying; none at all is said.
        std::string rest;
        // Keys are always written out, since parseline never keeps default keys. A mouse or pad
        // list equal to its default is left out, and parseline restores it from the defaults.
        bool any = !now[keykind].empty();
        for (const input& in : now[keykind]) rest += " " + text(in);
        for (int k = mousekind; k < kinds; ++k) {
            if (now[k] == before[k]) continue;
            if (now[k].empty()) rest += std::string(" ") + kindnames[k] + ":none";
            for (const input& in : now[k]) rest += " " + text(in);
            any = any || !now[k].empty();
        }
        // With nothing to list, the line says "none". Example: fire with no keys and its default
        // mouse and pad inputs gives "bind fire none", which parseline reads back as the same
        // inputs.
        out += std::string("bind ") + names[a] + (any ? "" : " none") + rest + "\n";
    }
    return out;
}

bool matches(const input& in, int code, const std::string& sym)
{
    if (kindof(in) != keykind) return false;
    // A code-bound input matches by the event's code alone, a symbol-bound one by the layout's
    // symbol.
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


std::vector<action> actionsformouse(const table& t, int button) { return actionswith(t, click(button)); }

std::vector<action> actionswith(const table& t, const input& in, const std::string& sym)
{
    // A key with a code is looked up by that code and the symbol the caller gives. A key named by
    // symbol uses its own symbol, and its code of 0 matches no event code.
    if (kindof(in) == keykind) return actionsfor(t, in.code, in.code ? sym : in.sym);
    std::vector<action> out;
    for (int a = 0; a < actions; ++a)
        for (const input& o : t[a])
            if (o == in) {
                out.push_back(static_cast<action>(a));
                break;
            }
    return out;
}

}  // namespace Bindings
