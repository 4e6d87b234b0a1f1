// boxes_tk.cpp -- the help boxes and the outcome box, opened centred over the game window
#include <tcl.h>

#include <stdexcept>
#include <string>

#include "base/tr.h"
#include "ui/helptext.h"
#include "ui/pads.h"
#include "ui/tkapp.h"
#include "ui/ui.h"
#include "ui/uistate.h"

namespace Ui {

namespace {

int helpboxes = 0;  // names the next help box; boxes are never tracked

// The outcome box is built as Tk's tk_dialog builds it (no bitmap, one "OK"
// that is not the default, input grabbed until it is closed), with two
// changes: it is centred over the game window instead of the screen, and
// Return, space or Escape close it as "OK" does, so the player's hands stay
// on the keys. Being the box's own bindings, they never reach the game's
// bindings on ".". A key held since play (Space to jump, say) repeats into the
// box as a release and a press at one time stamp: such a press does not close
// it, or the box would flash by unread. Tk's commands are named in full:
// inside namespace vesk, "button" would be the game's own vesk::button.
const char* const outcomebox = R"tcl(
option add *Dialog.msg.wrapLength 3i widgetDefault
option add *Dialog.msg.font TkCaptionFont widgetDefault
proc vesk::outcomebox {w title text ok} {
    ::destroy $w
    ::toplevel $w -class Dialog
    ::wm title $w $title
    ::wm iconname $w Dialog
    ::wm protocol $w WM_DELETE_WINDOW { }
    ::wm transient $w .
    ::wm attributes $w -type dialog
    ::frame $w.bot -relief raised -bd 1
    ::frame $w.top -relief raised -bd 1
    ::pack $w.bot -side bottom -fill both
    ::pack $w.top -side top -fill both -expand 1
    ::grid anchor $w.bot center
    ::label $w.msg -justify left -text $text
    ::pack $w.msg -in $w.top -side right -expand 1 -fill both -padx 3m -pady 3m
    ::button $w.button0 -text $ok -default normal -command {::set ::vesk::outcomeanswer 0}
    ::grid $w.button0 -in $w.bot -column 0 -row 0 -sticky ew -padx 10 -pady 4
    ::grid columnconfigure $w.bot 0
    ::set ::vesk::outcomereleased 0
    ::foreach key {Return KP_Enter space Escape} {
        ::bind $w <KeyRelease-$key> {::set ::vesk::outcomereleased %t}
        ::bind $w <KeyPress-$key> "if {%t != \$::vesk::outcomereleased} {$w.button0 invoke}"
    }
    ::bind $w <Destroy> {::set ::vesk::outcomeanswer -1}
    ::tk::PlaceWindow $w widget .
    ::tkwait visibility $w
    ::tk::SetFocusGrab $w $w
    ::vwait ::vesk::outcomeanswer
    ::catch {::bind $w <Destroy> {}}
    ::tk::RestoreFocusGrab $w $w
}
)tcl";

// The frame tick waits for the box: a pad's A or Start closes it as "OK"
// does. Only a fresh press counts, so A held for a jump does not close it unread.
Tcl_TimerToken boxpoll = nullptr;

void pollbox(ClientData)
{
    boxpoll = nullptr;
    for (const Pads::padchanges& p : Pads::poll(0))
        if (p.changes.a || p.changes.start) Tkapp::eval("catch {.outcome.button0 invoke}");
    Pads::forget();  // play was paused: nothing is held
    boxpoll = Tcl_CreateTimerHandler(20, pollbox, nullptr);
}

}  // namespace

void makeboxes() { Tkapp::eval(outcomebox); }

// Closed with the main window (the window manager's close button), the box
// fails on its way out because the application is gone; that is the player
// quitting, not a fault.
void showoutcome(gameresult result, const std::string& lines)
{
    outcomemessage m = messagefor(result);
    if (!lines.empty()) m.message += "\n" + lines;
    const auto stoppolling = [] {
        if (boxpoll) Tcl_DeleteTimerHandler(boxpoll);
        boxpoll = nullptr;
    };
    if (!replaying()) boxpoll = Tcl_CreateTimerHandler(20, pollbox, nullptr);
    if (state().tracing) {
        // One trace line: the message's lines joined by " | ".
        std::string said = m.message;
        for (std::size_t at = said.find('\n'); at != std::string::npos; at = said.find('\n', at))
            said.replace(at, 1, " | ");
        trace(("outcome " + m.title + ": " + said).c_str());
    }
    try {
        Tkapp::evalv({"vesk::outcomebox", ".outcome", m.title, m.message, _("OK")});
    } catch (const std::runtime_error&) {
        stoppolling();
        if (Tkapp::top()) throw;
    }
    stoppolling();
}

// Not modal; transient to the game window, so a window manager keeps it over
// the game instead of wherever it puts new windows. It takes the keyboard, so
// Return and Escape close it (as they close the outcome box) instead of
// reaching the game window, where Return would start the game.
void helpbox(const std::string& name, const std::string& text)
{
    std::string box = ".help" + std::to_string(helpboxes++);
    Tkapp::evalv({"toplevel", box});
    Tkapp::evalv({"wm", "title", box, name});
    Tkapp::evalv({"message", box + ".text", "-text", text});
    Tkapp::evalv({"button", box + ".close", "-text", _("Close"), "-default", "active", "-command",
                  "::destroy " + box});
    Tkapp::evalv({"pack", box + ".text"});
    Tkapp::evalv({"pack", box + ".close", "-pady", "4"});
    for (const char* key : {"Return", "KP_Enter", "Escape"})
        Tkapp::evalv({"bind", box, std::string("<KeyPress-") + key + ">", box + ".close invoke"});
    Tkapp::evalv({"wm", "transient", box, "."});
    Tkapp::evalv({"::tk::PlaceWindow", box, "widget", "."});
    Tkapp::evalv({"focus", box + ".close"});
}

}  // namespace Ui
