/* startup_probe: starts a program on the X display of $DISPLAY, reports the
 * milliseconds until its first window is shown (the first viewable child of the
 * root window; the display is a fresh Xvfb without a window manager, so every
 * top-level window is such a child) and, after SIGTERM, until the process has ended.
 * Output: one line "startup_ms close_ms"; "-1" for a phase that timed out.
 *
 * usage: startup_probe TIMEOUT_MS PROGRAM [ARG...]
 */
#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int ignore_errors(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0; /* a window may vanish between the query and the look at it */
}

static int any_viewable(Display *d)
{
    Window root = DefaultRootWindow(d), parent, *children = NULL;
    unsigned int n = 0, i;
    int found = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n))
        return 0;
    for (i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            a.width > 1 && a.height > 1)
            found = 1;
    }
    if (children)
        XFree(children);
    return found;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s TIMEOUT_MS PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    const double timeout = atof(argv[1]);
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double shown = -1;
    while (now_ms() - start < timeout) {
        if (any_viewable(d)) {
            shown = now_ms() - start;
            break;
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            printf("-1 -1\n");
            return 1;
        }
        usleep(1000);
    }
    const double closing = now_ms();
    kill(pid, SIGTERM);
    double closed = -1;
    while (now_ms() - closing < timeout) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            closed = now_ms() - closing;
            break;
        }
        usleep(1000);
    }
    if (closed < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    printf("%.1f %.1f\n", shown, closed);
    XCloseDisplay(d);
    return 0;
}
