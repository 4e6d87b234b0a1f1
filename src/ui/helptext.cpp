// helptext.cpp -- the help box texts and the outcome messages, to the character
#include "ui/helptext.h"

#include "base/tr.h"

namespace Ui {

// The string is only marked for translation here and is translated where it is shown; the leading
// spaces on its first two lines are part of the text.
const char* const abouttext =
    N_(" Spaceman Vesk\n"
       "            in\n"
       "Escape from Droon!\n\n"
       "by the Droon Escape team\n"
       "written for a course on computer graphics\n"
       "dedicated to everyone who ever got lost underground\n");

// Adjacent literals join into one string, so translators get the whole story as one unit, with
// "\n\n" between its paragraphs.
const char* const backgroundtext =
    N_("You are the fearless Spaceman Vesk, held captive in the dungeons of "
       "Droon after crashlanding (yet again) on the hostile desert planet. After "
       "a fierce battle with the evil Droonoids, you were overcome, only to wake "
       "up later in a smelly prison cell with nothing more than your clothes "
       "... and your carefully hidden Dematterizer.\n\n"
       "The Dematterizer, when fired, swings a chunk of matter into the Fifth "
       "Dimension --- temporarily. It soon swings back into reality, so it's a "
       "good idea to not be in the space it occupied. In particular be careful "
       "about falling into dematterized pits, since in your weakened condition "
       "you won't be able to jump out.\n\n"
       "Beware of guards patrolling the dungeons, who will "
       "easily overcome your puny Earthling physique and lock you up again if they "
       "can catch you. The Droonoids have a limited patience for escape attempts; "
       "get caught too many times and they will freeze you in carbonated scum "
       "forever (a.k.a. Game Over). However, you may find the occasional treasure "
       "chest, with which you can bribe the guards into giving you another "
       "chance.\n\n"
       "To advance from the depths of the dungeon to the surface though the "
       "intermediate levels, you will need to "
       "use the teleporters. To activate a "
       "teleporter, you need to collect 9 charges (they look like batteries).");

// The key column is padded to line up in a proportional font.
const char* const controlstext =
    N_("The screen is divided into the world view (what Vesk is seeing), a "
       "display of the remaining chances for escape on the right, an indicator "
       "showing the remaining charge in the dematterizer on the bottom, and a "
       "panel in the bottom right showing teleporter charges collected so far.\n\n"
       "While in game mode (entered by selecting 'Start' or 'Resume' in the Game "
       "menu) the following controls are active:\n\n"
       "   mouse movement - rotate Vesk\n"
       "   mouse button -       fire dematterizer\n"
       "   cursor keys -          walk around\n"
       "   0/Insert -                jump\n"
       "   Escape -                 pause game\n");

// Shown after the text above, which stays as it was: the keys added since.
const char* const controlsadded =
    N_("\nAlso: W A S D walk like the cursor keys; Space, Insert and keypad 0 jump; "
       "F11 switches full screen on and off; in pause mode Escape resumes a game in "
       "progress; Return, Space or Escape close a message; Return or Escape close a help box; "
       "before the first game Return starts it, or resumes a game taken up from the save. "
       "Keys go by their place, so W A S D are Z Q S D on AZERTY; Options > Controls... gives "
       "an action other keys, mouse buttons or pad buttons. A gamepad plays too: the left stick walks, the right stick "
       "looks, A jumps, the right trigger fires, Start pauses and resumes (and starts the "
       "first game); A or Start closes a message.");

// Each case builds the pair as title, then message, and translates both through _() at the time of
// the call, so the current language applies. For example, gameresult::caught gives the title
// "Uh-oh" and the message "Go back to jail - with one less chance".
outcomemessage messagefor(gameresult result)
{
    // There is no default, so a compiler that checks enum switches can warn when an enumerator is
    // left out here.
    switch (result) {
        case gameresult::won:
            return {_("You win!"), _("Hooray! You escaped!")};
        case gameresult::lost:
            return {_("You lose"), _("Sorry... you lost")};
        case gameresult::caught:
            return {_("Uh-oh"), _("Go back to jail - with one less chance")};
        case gameresult::nextlevel:
            return {_("You're getting there!"), _("You made it to the next level!")};
        // Play goes on, so there is nothing to show; playing falls through to the empty pair
        // below.
        case gameresult::playing:
            break;
    }
    // Reached for playing, and for any value outside the listed enumerators; both strings are
    // empty.
    return {};
}

}  // namespace Ui
