// controls_tk.cpp -- Options > Controls...: every action with its keys, rebound with the keyboard alone
#include <string>
#include <vector>

#include "base/tr.h"
#include "ui/bindings.h"
#include "ui/keylabel.h"
#include "ui/tkapp.h"
#include "ui/ui.h"
#include "ui/uistate.h"

namespace Ui {

namespace {

const std::string dialog = ".controls";
const std::string rows = dialog + ".rows";
const std::string choice = dialog + ".choice";

// The action whose button was chosen, waiting for an input; and an input that is
// already another action's, waiting for the player's choice.
int capturing = -1;
Bindings::input pending;
std::string pendingsym;

// "Up, W, Pad leftstick-up"; mouse buttons side by side share one "Mouse"
// ("Mouse left/middle/right"), so fire's row fits.
std::string keysof(const std::vector<Bindings::input>& ins)
{
    std::string out, buttons;  // buttons: the mouse buttons of the run being read
    const auto endbuttons = [&] {
        if (!buttons.empty()) out += (out.empty() ? "" : ", ") + Tr::format(_("Mouse %s"), buttons.c_str());
        buttons.clear();
    };
    for (const Bindings::input& in : ins) {
        if (in.mouse) {
            buttons += (buttons.empty() ? "" : "/") + Keylabel::mousename(in.mouse);
            continue;
        }
        endbuttons();
        out += (out.empty() ? "" : ", ") + Keylabel::of(in);
    }
    endbuttons();
    return out.empty() ? _("none") : out;
}

std::string button(int a) { return rows + ".keys" + std::to_string(a); }

void status(const std::string& text)
{
    Tkapp::evalv({dialog + ".status", "configure", "-text", text});
    if (!text.empty()) trace(("controls say " + text).c_str());
}

void refresh()
{
    const settingsrec& s = state().settings;
    for (int a = 0; a < Bindings::actions; ++a)
        Tkapp::evalv({button(a), "configure", "-text", keysof(s.binds[a])});
}

void changed(int a)
{
    refresh();
    savesettings();
    if (!state().tracing) return;
    std::string what = std::string("controls ") + Bindings::name(static_cast<Bindings::action>(a));
    for (const Bindings::input& in : state().settings.binds[a]) what += " " + Bindings::text(in);
    trace(what.c_str());
}

void endcapture()
{
    if (Tkapp::exists(choice)) Tkapp::evalv({"destroy", choice});
    if (capturing >= 0) Tkapp::evalv({"focus", button(capturing)});
    capturing = -1;
}

// The player's answer to "X is also Y": keep it on both, move it here, or leave all as it was.
void choose(const std::string& how)
{
    if (capturing < 0) return;
    Bindings::table& t = state().settings.binds;
    const int a = capturing;
    trace(("controls chose " + how).c_str());
    if (how != "cancel") {
        const auto same = [](const Bindings::input& in) {
            return Bindings::kindof(pending) == Bindings::keykind ? Bindings::matches(in, pending.code, pendingsym)
                                                              : in == pending;
        };
        if (how == "move")
            for (int o = 0; o < Bindings::actions; ++o)
                if (o != a && std::erase_if(t[o], same)) changed(o);
        // A key replaces the action's keys, a button its buttons, a pad's input its
        // pad inputs; the other kinds stay.
        std::erase_if(t[a], [](const Bindings::input& in) { return Bindings::kindof(in) == Bindings::kindof(pending); });
        t[a].insert(t[a].begin(), pending);
        status(Tr::format(_("%s is %s"), Keylabel::of(pending).c_str(),
                          Bindings::title(static_cast<Bindings::action>(a))));
        changed(a);
    } else {
        status("");
    }
    endcapture();
}

void captured(const Bindings::input& in, const std::string& sym)
{
    // Waiting for the player's choice, a second input changes nothing.
    if (capturing < 0 || Tkapp::exists(choice)) return;
    if (sym == "Escape") {
        status("");
        endcapture();
        return;
    }
    pending = in;
    pendingsym = sym;
    std::string others;
    for (Bindings::action o : Bindings::actionswith(state().settings.binds, in, sym))
        if (o != capturing) others += std::string(others.empty() ? "" : _(" and ")) + Bindings::title(o);
    if (others.empty()) {
        choose("both");
        return;
    }
    status(Tr::format(_("%s is also %s"), Keylabel::of(pending).c_str(), others.c_str()));
    Tkapp::evalv({"frame", choice});
    Tkapp::evalv({"button", choice + ".both", "-text", _("Both"), "-command", "vesk::controls choose both"});
    Tkapp::evalv(
        {"button", choice + ".move", "-text", _("Move here"), "-command", "vesk::controls choose move"});
    Tkapp::evalv(
        {"button", choice + ".cancel", "-text", _("Cancel"), "-command", "vesk::controls choose cancel"});
    Tkapp::evalv(
        {"pack", choice + ".both", choice + ".move", choice + ".cancel", "-side", "left", "-padx", "4"});
    for (const char* b : {".both", ".move", ".cancel"})
        Tkapp::evalv({"bindtags", choice + b, choice + b + " Button VeskControls " + dialog + " all"});
    Tkapp::evalv({"pack", choice, "-after", dialog + ".status", "-pady", "4"});
    Tkapp::evalv({"focus", choice + ".move"});
}

// Chosen with Return, space or a click: the next key pressed is the action's.
void capture(int a)
{
    capturing = a;
    Tkapp::evalv({button(a), "configure", "-text", _("Press a key, a mouse button or a pad's (Escape: cancel)")});
    status("");
    Tkapp::evalv({"focus", dialog + ".catcher"});
}

void defaults()
{
    state().settings.binds = Bindings::defaults();
    for (int a = 0; a < Bindings::actions; ++a) changed(a);
    status(_("Defaults restored"));
}

// Keys that work anywhere in the dialog, on top of Tab: arrows between the
// buttons, Return to press the one with the focus, Escape to close.
const char* const dialogkeys = R"tcl(
bind VeskControls <Return> {%W invoke}
bind VeskControls <KP_Enter> {%W invoke}
bind VeskControls <Down> {focus [tk_focusNext %W]}
bind VeskControls <Right> {focus [tk_focusNext %W]}
bind VeskControls <Up> {focus [tk_focusPrev %W]}
bind VeskControls <Left> {focus [tk_focusPrev %W]}
bind VeskControls <Escape> {vesk::controls close}
bind VeskCatch <KeyPress> {vesk::controls key %k %K}
bind VeskClick <ButtonPress> {if {[vesk::controls button %b]} break}
)tcl";

void close()
{
    capturing = -1;
    Tkapp::eval("catch {grab release .controls}");
    if (Tkapp::exists(dialog)) Tkapp::evalv({"destroy", dialog});
    Tkapp::evalv({"focus", "."});
}

}  // namespace

void controlsdialog()
{
    if (Tkapp::exists(dialog)) return;
    Tkapp::eval(dialogkeys);
    Tkapp::evalv({"toplevel", dialog});
    Tkapp::evalv({"wm", "title", dialog, _("Controls")});
    Tkapp::evalv({"frame", rows});
    for (int a = 0; a < Bindings::actions; ++a) {
        const std::string n = std::to_string(a);
        Tkapp::evalv({"label", rows + ".name" + n, "-text", Bindings::title(static_cast<Bindings::action>(a)),
                      "-anchor", "w"});
        Tkapp::evalv({"button", button(a), "-width", "56", "-command", "vesk::controls capture " + n});
        Tkapp::evalv({"grid", rows + ".name" + n, button(a), "-sticky", "ew", "-padx", "4", "-pady", "1"});
    }
    Tkapp::evalv({"label", dialog + ".status", "-text", ""});
    Tkapp::evalv({"frame", dialog + ".bot"});
    Tkapp::evalv(
        {"button", dialog + ".bot.defaults", "-text", _("Defaults"), "-command", "vesk::controls defaults"});
    Tkapp::evalv({"button", dialog + ".bot.close", "-text", _("Close"), "-command", "vesk::controls close"});
    Tkapp::evalv({"pack", dialog + ".bot.defaults", dialog + ".bot.close", "-side", "left", "-padx", "8"});
    // Takes the keys while one is being chosen, so none of them works a button.
    Tkapp::evalv({"frame", dialog + ".catcher", "-width", "1", "-height", "1", "-takefocus", "0"});
    Tkapp::evalv({"bindtags", dialog + ".catcher", "VeskCatch"});
    Tkapp::evalv({"pack", rows, dialog + ".status", dialog + ".bot", dialog + ".catcher",
                  "-padx", "8", "-pady", "4"});
    Tkapp::evalv({"apply", R"tcl({d} {
        foreach w [concat [winfo children $d.rows] [winfo children $d.bot]] {
            if {[winfo class $w] eq "Button"} { bindtags $w [linsert [bindtags $w] 1 VeskControls] }
        }
        # While an input is awaited, a click anywhere in the dialog is the input.
        foreach w [concat $d [winfo children $d] [winfo children $d.rows] [winfo children $d.bot]] {
            bindtags $w [linsert [bindtags $w] 0 VeskClick]
        }
        bind $d <Destroy> {if {"%W" eq ".controls"} {vesk::controls gone}}
    })tcl",
                  dialog});
    refresh();
    Tkapp::evalv({"wm", "transient", dialog, "."});
    Tkapp::evalv({"::tk::PlaceWindow", dialog, "widget", "."});
    Tkapp::evalv({"tkwait", "visibility", dialog});
    Tkapp::evalv({"grab", "set", dialog});
    Tkapp::evalv({"focus", button(0)});
    trace("controls open");
}

bool controlsopen() { return Tkapp::exists(dialog); }

void controlspad(const std::string& input)
{
    if (capturing >= 0) captured({0, "", input, 0}, "");
}

void makecontrolscommands()
{
    Tkapp::command("vesk::controls", [](int objc, Tcl_Obj* const objv[]) {
        if (objc < 2) return;
        const std::string what = Tcl_GetString(objv[1]);
        if (what == "capture" && objc == 3) capture(std::stoi(Tcl_GetString(objv[2])));
        if (what == "key" && objc == 4) captured({std::stoi(Tcl_GetString(objv[2])), "", "", 0}, Tcl_GetString(objv[3]));
        if (what == "button" && objc == 3) {
            // The wheel is no input; a click while nothing is awaited works the dialog.
            const int b = std::stoi(Tcl_GetString(objv[2]));
            const bool taken = capturing >= 0;
            if (taken && Bindings::mousebutton(b)) captured({0, "", "", b}, "");
            Tcl_SetObjResult(Tkapp::interp(), Tcl_NewBooleanObj(taken));
        }
        if (what == "choose" && objc == 3) choose(Tcl_GetString(objv[2]));
        if (what == "defaults") defaults();
        if (what == "close") close();
        if (what == "gone") capturing = -1;
    });
}

}  // namespace Ui
