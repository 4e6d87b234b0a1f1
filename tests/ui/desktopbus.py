#!/usr/bin/python3
# desktopbus.py -- what the desktop tests ask GNOME's and KDE's compositors over D-Bus
#
#   desktopbus.py mutter [STEP...]   the pointer moved and clicked through mutter's
#       remote desktop (relative motion, as a player's mouse): the same steps as
#       fakeinput.cpp's, but "to X Y" (mutter takes absolute motion only on a
#       screen cast stream) goes first to the top-left corner, where the pointer
#       stops, then on by X Y. With no steps, line by line from standard input, "ok"
#       written after each, all through one session (one virtual device)
#   desktopbus.py kwin-shot OUT.ppm   kwin's picture of its whole screen (ScreenShot2;
#       xwd of an Xwayland window fails with BadMatch under kwin and mutter)
#
# Runs on the compositor's own session bus (DBUS_SESSION_BUS_ADDRESS).
import os
import sys
import time

import dbus

BUTTONS = {"1": 0x110, "2": 0x112, "3": 0x111}


def mutter(steps):
    bus = dbus.SessionBus()
    remote = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
    path = remote.CreateSession(dbus_interface="org.gnome.Mutter.RemoteDesktop")
    session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                             "org.gnome.Mutter.RemoteDesktop.Session")
    session.Start()
    if steps:
        run(session, steps)
    else:
        for line in sys.stdin:
            run(session, line.split())
            print("ok", flush=True)
    session.Stop()


def run(session, steps):
    i = 0
    while i < len(steps):
        step, args = steps[i], steps[i + 1:]
        if step == "move":
            session.NotifyPointerMotionRelative(float(args[0]), float(args[1]))
            i += 3
        elif step == "to":
            session.NotifyPointerMotionRelative(-100000.0, -100000.0)
            session.NotifyPointerMotionRelative(float(args[0]), float(args[1]))
            i += 3
        elif step == "button":
            session.NotifyPointerButton(BUTTONS[args[0]], args[1] != "0")
            i += 3
        elif step == "click":
            session.NotifyPointerButton(BUTTONS[args[0]], True)
            session.NotifyPointerButton(BUTTONS[args[0]], False)
            i += 2
        elif step == "wait":
            time.sleep(int(args[0]) / 1000)
            i += 2
        else:
            sys.exit("desktopbus: unknown step '%s'" % step)


def kwin_shot(out):
    bus = dbus.SessionBus()
    shot = bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
    r, w = os.pipe()
    meta = shot.CaptureWorkspace({"native-resolution": True}, dbus.types.UnixFd(w),
                                 dbus_interface="org.kde.KWin.ScreenShot2")
    os.close(w)
    data = b""
    while True:
        chunk = os.read(r, 1 << 20)
        if not chunk:
            break
        data += chunk
    width, height, stride = int(meta["width"]), int(meta["height"]), int(meta["stride"])
    # QImage's 32-bit formats: one little-endian 0xAARRGGBB word a pixel.
    rgb = bytearray()
    for y in range(height):
        row = data[y * stride:y * stride + 4 * width]
        line = bytearray(3 * width)
        line[0::3], line[1::3], line[2::3] = row[2::4], row[1::4], row[0::4]
        rgb += line
    with open(out + ".new", "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + bytes(rgb))
    os.rename(out + ".new", out)


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "mutter":
        mutter(sys.argv[2:])
    elif len(sys.argv) == 3 and sys.argv[1] == "kwin-shot":
        kwin_shot(sys.argv[2])
    else:
        sys.exit("usage: desktopbus.py mutter STEP... | kwin-shot OUT.ppm")
