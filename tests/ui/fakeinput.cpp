// fakeinput.cpp -- the pointer moved and clicked through kwin's fake-input protocol,
// which goes where a player's mouse goes: into kwin, which passes it on to Xwayland
// as a real seat's moves (XTest on Xwayland never reaches the compositor).
//
//   fakeinput move DX DY     relative motion
//   fakeinput to X Y         absolute motion, on the screen
//   fakeinput button N 1|0   press or release (N: 1 left, 2 middle, 3 right)
//   fakeinput click N        press and release
//   fakeinput wait MS        a pause between the steps
//
// Steps run in order on one connection: from the arguments, or with none, line by line
// from standard input, "ok" written to standard output when each line's steps have
// reached kwin. A fake device comes and goes with each connection, so a test moves
// through one of them all along, as a player's mouse stays plugged in.
// Needs a kwin that lets unknown clients in (KWIN_WAYLAND_NO_PERMISSION_CHECKS=1).
// Built by tests/ui/lib.sh, with the protocol's code made by wayland-scanner from
// plasma-wayland-protocols.
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fake-input-client-protocol.h"

namespace {

org_kde_kwin_fake_input* input = nullptr;

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3)
        input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 3));
}

void removed(void*, wl_registry*, uint32_t) {}

const wl_registry_listener listener = {global, removed};

// Linux's codes for the buttons X calls 1, 2 and 3.
uint32_t code(int n) { return n == 2 ? 0x112 : n == 3 ? 0x111 : 0x110; }

// Runs STEPS; false at the first it does not know.
bool run(wl_display* display, const std::vector<std::string>& steps)
{
    const int n = static_cast<int>(steps.size());
    for (int i = 0; i < n; ++i) {
        const std::string& step = steps[i];
        const auto arg = [&](int k) { return i + k < n ? std::atoi(steps[i + k].c_str()) : 0; };
        if (step == "move") {
            org_kde_kwin_fake_input_pointer_motion(input, wl_fixed_from_int(arg(1)),
                                                   wl_fixed_from_int(arg(2)));
            i += 2;
        } else if (step == "to") {
            org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_int(arg(1)),
                                                            wl_fixed_from_int(arg(2)));
            i += 2;
        } else if (step == "button") {
            org_kde_kwin_fake_input_button(input, code(arg(1)), arg(2) ? 1 : 0);
            i += 2;
        } else if (step == "click") {
            org_kde_kwin_fake_input_button(input, code(arg(1)), 1);
            org_kde_kwin_fake_input_button(input, code(arg(1)), 0);
            i += 1;
        } else if (step == "wait") {
            wl_display_roundtrip(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(arg(1)));
            i += 1;
        } else {
            std::fprintf(stderr, "fakeinput: unknown step '%s'\n", step.c_str());
            return false;
        }
    }
    // Whatever was sent has reached kwin when this returns.
    return wl_display_roundtrip(display) >= 0;
}

}  // namespace

int main(int argc, char** argv)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "fakeinput: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, nullptr);
    wl_display_roundtrip(display);
    if (!input) {
        std::fprintf(stderr, "fakeinput: the compositor offers no org_kde_kwin_fake_input 3\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "vesk tests", "moves the pointer as a player does");
    if (argc > 1) return run(display, std::vector<std::string>(argv + 1, argv + argc)) ? 0 : 2;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::vector<std::string> steps;
        for (std::string w; words >> w;) steps.push_back(w);
        if (!run(display, steps)) return 2;
        std::cout << "ok" << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
