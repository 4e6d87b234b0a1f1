// pads_tk.cpp -- gamepads through SDL2's game-controller layer, polled by the frame tick
#include <SDL.h>

#include <algorithm>
#include <map>

#include "ui/pads.h"

namespace Pads {

namespace {

struct padrec {
    SDL_GameController* controller = nullptr;  // in SDL's database
    SDL_Joystick* joystick = nullptr;          // or read raw
    Pad::tracker tracker;
};

bool opened = false;
std::map<int, padrec> pads;  // by instance id

double stickvalue(Sint16 v) { return std::clamp(v / 32767.0, -1.0, 1.0); }

// Raw pads: axes 0/1 the left stick, 3/4 the right (2/3 with only four), 5 the right
// trigger (resting at -1), button 0 for A and 7 for Start, as most pads number them.
Pad::padstate raw(SDL_Joystick* j)
{
    Pad::padstate s;
    const int n = SDL_JoystickNumAxes(j), b = SDL_JoystickNumButtons(j);
    const auto ax = [j, n](int i) { return i < n ? stickvalue(SDL_JoystickGetAxis(j, i)) : 0.0; };
    s.axis[Pad::leftx] = ax(0);
    s.axis[Pad::lefty] = ax(1);
    s.axis[Pad::rightx] = ax(n >= 5 ? 3 : 2);
    s.axis[Pad::righty] = ax(n >= 5 ? 4 : 3);
    s.axis[Pad::righttrigger] = n >= 6 ? (ax(5) + 1) / 2 : 0.0;
    // A B X Y, the shoulders, Back and Start, as most pads number their first eight.
    const Pad::button order[8] = {
        Pad::a, Pad::b, Pad::x, Pad::y, Pad::leftshoulder, Pad::rightshoulder, Pad::backbutton, Pad::start};
    for (int i = 0; i < 8 && i < b; ++i) s.button[order[i]] = SDL_JoystickGetButton(j, i);
    return s;
}

Pad::padstate state(const padrec& p)
{
    if (!p.controller) return raw(p.joystick);
    Pad::padstate s;
    SDL_GameController* c = p.controller;
    s.axis[Pad::leftx] = stickvalue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
    s.axis[Pad::lefty] = stickvalue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    s.axis[Pad::rightx] = stickvalue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
    s.axis[Pad::righty] = stickvalue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    s.axis[Pad::lefttrigger] = stickvalue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    s.axis[Pad::righttrigger] = stickvalue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    // Pad::button is SDL's order.
    for (int i = 0; i < Pad::buttons; ++i)
        s.button[i] = SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(i));
    return s;
}

void plugged(int index)
{
    padrec p;
    if (SDL_IsGameController(index)) {
        p.controller = SDL_GameControllerOpen(index);
        if (!p.controller) return;
        p.joystick = SDL_GameControllerGetJoystick(p.controller);
    } else {
        p.joystick = SDL_JoystickOpen(index);
        if (!p.joystick) return;
    }
    const int id = SDL_JoystickInstanceID(p.joystick);
    if (pads.count(id)) {  // announced twice: keep the one open
        if (p.controller)
            SDL_GameControllerClose(p.controller);
        else
            SDL_JoystickClose(p.joystick);
        return;
    }
    // A stick or button already held when plugged in counts from the next change.
    p.tracker.last = state(p);
    pads[id] = p;
}

void closepad(padrec& p)
{
    if (p.controller)
        SDL_GameControllerClose(p.controller);
    else if (p.joystick)
        SDL_JoystickClose(p.joystick);
}

}  // namespace

bool open()
{
    if (opened) return true;
    // SDL would otherwise turn SIGINT and SIGTERM into a quit event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // There is no SDL window to have the focus: hear the pads whatever window has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    opened = SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    return opened;
}

void close()
{
    if (!opened) return;
    for (auto& [id, p] : pads) closepad(p);
    pads.clear();
    SDL_Quit();
    opened = false;
}

std::vector<padchanges> poll(double seconds, double lookspeed, bool invert, const Bindings::table& binds)
{
    std::vector<padchanges> out;
    if (!opened) return out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_JOYDEVICEADDED) plugged(e.jdevice.which);
        if (e.type == SDL_JOYDEVICEREMOVED) {
            const auto it = pads.find(e.jdevice.which);
            if (it == pads.end()) continue;
            padchanges gone{it->first, {}};
            gone.changes.released = Pad::letgo(it->second.tracker);
            if (!gone.changes.released.empty()) out.push_back(gone);
            closepad(it->second);
            pads.erase(it);
        }
    }
    for (auto& [id, p] : pads) {
        padchanges c{id, Pad::step(p.tracker, state(p), seconds, lookspeed, invert, binds)};
        const Pad::changes& ch = c.changes;
        if (!ch.pressed.empty() || !ch.released.empty() || !ch.inputs.empty() || ch.turnx || ch.turny)
            out.push_back(c);
    }
    return out;
}

void forget()
{
    for (auto& [id, p] : pads) Pad::letgo(p.tracker);
}

int count() { return static_cast<int>(pads.size()); }

}  // namespace Pads
