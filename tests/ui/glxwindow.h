// glxwindow.h -- the test viewers' GLX window: double-buffered RGBA with a depth
// buffer, mapped on the default display, its GL context current
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>

struct glxwindow {
    Display* dpy = nullptr;
    GLXContext ctx = nullptr;
};

// Opens it, w x h, named name; on failure says why on stderr as "name: ..." and
// leaves dpy null.
inline glxwindow openglxwindow(const char* name, int w, int h)
{
    glxwindow g;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "%s: no display\n", name);
        return g;
    }
    int attrs[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 16, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                   GLX_BLUE_SIZE, 8, None};
    XVisualInfo* vi = glXChooseVisual(dpy, DefaultScreen(dpy), attrs);
    if (!vi) {
        std::fprintf(stderr, "%s: no visual\n", name);
        XCloseDisplay(dpy);
        return g;
    }
    XSetWindowAttributes swa{};
    swa.colormap = XCreateColormap(dpy, RootWindow(dpy, vi->screen), vi->visual, AllocNone);
    Window win = XCreateWindow(dpy, RootWindow(dpy, vi->screen), 0, 0, w, h, 0, vi->depth, InputOutput,
                               vi->visual, CWColormap, &swa);
    XStoreName(dpy, win, name);
    XMapWindow(dpy, win);
    XSync(dpy, False);
    g.ctx = glXCreateContext(dpy, vi, nullptr, True);
    glXMakeCurrent(dpy, win, g.ctx);
    g.dpy = dpy;
    return g;
}

inline void closeglxwindow(glxwindow& g)
{
    glXMakeCurrent(g.dpy, None, nullptr);
    glXDestroyContext(g.dpy, g.ctx);
    XCloseDisplay(g.dpy);
}
