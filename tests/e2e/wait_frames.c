/* wait_frames.c -- waits until an X window has been drawn a given number of times from now, seen
   through the DAMAGE extension: every frame the program presents damages its window. The real
   program runs at least one update between two presents, and polls its events before each
   update, so input sent before this starts has been seen by an update once two frames came.
   Usage: e2e_wait_frames WINDOW-ID COUNT [SECONDS]   (default limit 60 s)
   Exit code 0 when COUNT frames came; otherwise a line on standard error and exit code 3 when the
   window went away first, 1 when the limit passed. */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int g_lost = 0;   /* the window (and so its damage object) is gone */

static int OnError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    g_lost = 1;
    return 0;
}

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + t.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: %s WINDOW-ID COUNT [SECONDS]\n", argv[0]);
        return 2;
    }
    Window window = (Window)strtoul(argv[1], NULL, 0);
    long count = strtol(argv[2], NULL, 10);
    double limit = argc > 3 ? strtod(argv[3], NULL) : 60.0;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "wait_frames: cannot open display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0, major = 1, minor = 1;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase) || !XDamageQueryVersion(display, &major, &minor)) {
        fprintf(stderr, "wait_frames: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(OnError);
    XSelectInput(display, window, StructureNotifyMask);
    /* One event each time the damage goes from none to some; taking it away re-arms it. */
    Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XDamageSubtract(display, damage, None, None);
    XSync(display, False);

    long seen = 0;
    double end = Now() + limit;
    while (seen < count && !g_lost) {
        while (XPending(display) && seen < count) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == eventBase + XDamageNotify) {
                ++seen;
                XDamageSubtract(display, damage, None, None);
                XFlush(display);
            } else if (event.type == DestroyNotify) {
                g_lost = 1;
            }
        }
        if (seen >= count || g_lost) break;
        double left = end - Now();
        if (left <= 0) break;
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, left > 0.1 ? 100 : (int)(left * 1000) + 1);
        XSync(display, False);   /* reads what arrived and notices a vanished window */
    }
    if (g_lost) {
        fprintf(stderr, "wait_frames: window %s went away after %ld of %ld frames\n", argv[1], seen, count);
        return 3;
    }
    if (seen < count) {
        fprintf(stderr, "wait_frames: %ld of %ld frames of window %s in %.0f s\n", seen, count, argv[1], limit);
        return 1;
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}
