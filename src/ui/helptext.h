// helptext.h -- the words the game shows: help box texts and outcome messages
#pragma once

#include <string>

#include "main/game.h"

namespace Ui {

extern const char* const abouttext;  // each marked for translation: shown through _()
extern const char* const backgroundtext;
extern const char* const controlstext;
extern const char* const controlsadded;  // a paragraph shown after controlstext

// The title and message of the box shown when a frame's result interrupts
// play; both empty for gameresult::playing.
struct outcomemessage {
    std::string title;
    std::string message;
};
outcomemessage messagefor(gameresult result);

}  // namespace Ui
