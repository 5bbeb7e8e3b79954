/* startup_probe: starts a program on the X display of $DISPLAY, reports the
 * milliseconds until its first window is shown (the first viewable child of the
 * root window; the display is a fresh Xvfb without a window manager, so every
 * top-level window is such a child), its resident memory 3 s after the start, and the
 * milliseconds from the close until the process has ended and until the window that
 * was shown is gone from the screen. The close is the one a window manager sends
 * (WM_DELETE_WINDOW to the window that was shown) or, with PROBE_CLOSE=term, SIGTERM;
 * it comes 3 s after the start, or PROBE_CLOSE_AFTER_MS.
 * Output: one line "startup_ms close_ms rss_kb gone_ms"; "-1" for a phase that timed
 * out.
 *
 * usage: startup_probe TIMEOUT_MS PROGRAM [ARG...]
 */
#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <X11/Xatom.h>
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

static Window shownWindow;

static long rss_kb(pid_t pid)
{
    char path[64], line[256];
    long kb = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmRSS:", 6) == 0)
            kb = atol(line + 6);
    fclose(f);
    return kb;
}

/* Sends the window manager's close request to the window that was shown. */
static void send_delete(Display *d, Window w)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

static int is_viewable(Display *d, Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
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
            a.width > 1 && a.height > 1) {
            found = 1;
            shownWindow = children[i];
        }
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
    long rss = -1;
    const char *after = getenv("PROBE_CLOSE_AFTER_MS");
    const double closeAfter = after ? atof(after) : 3000;
    if (shown >= 0) {
        while (now_ms() - start < 3000)
            usleep(10000);
        rss = rss_kb(pid);
        while (now_ms() - start < closeAfter)
            usleep(10000);
    }
    const char *mode = getenv("PROBE_CLOSE");
    const int term = shown < 0 || (mode && strcmp(mode, "term") == 0);
    const double closing = now_ms();
    if (term)
        kill(pid, SIGTERM);
    else
        send_delete(d, shownWindow);
    double closed = -1, gone = -1;
    while (now_ms() - closing < timeout) {
        int status;
        if (gone < 0 && shown >= 0 && !is_viewable(d, shownWindow))
            gone = now_ms() - closing;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            closed = now_ms() - closing;
            if (gone < 0)
                gone = closed;
            break;
        }
        usleep(1000);
    }
    if (closed < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    printf("%.1f %.1f %ld %.1f\n", shown, closed, rss, gone);
    XCloseDisplay(d);
    return 0;
}
