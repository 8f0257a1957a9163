/*
 * kivo_viewable_time: how long a program takes to show its first window.
 *
 *   kivo_viewable_time PROGRAM [ARG...]
 *
 * Starts the program and polls the X server ($DISPLAY) every millisecond
 * until a window of it (its _NET_WM_PID, a top-level window or a window
 * manager's frame's child) is viewable, then prints one line
 *   seconds S cpu C rss_mb R pss_mb P
 * with the time from just before the start, the program's CPU time and its
 * resident and proportional sizes (/proc) at that moment, and ends it. Exit
 * status 1 when the program ended or showed nothing within 60 s.
 */
#define _POSIX_C_SOURCE 200809L
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static xcb_connection_t* connection;
static xcb_atom_t pid_atom;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t found = reply ? reply->atom : XCB_NONE;
    free(reply);
    return found;
}

static int viewable(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), NULL);
    int shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return shown;
}

static int owned_by(xcb_window_t window, pid_t pid) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pid_atom, XCB_ATOM_CARDINAL, 0, 1),
        NULL);
    int mine = reply && xcb_get_property_value_length(reply) == 4 &&
               *(uint32_t*)xcb_get_property_value(reply) == (uint32_t)pid;
    free(reply);
    return mine;
}

/* Whether a viewable window of `pid` is among `parent`'s children (and,
 * for a frame of a window manager, their children). */
static int shows_window(xcb_window_t parent, pid_t pid, int depth) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), NULL);
    if (!tree)
        return 0;
    int found = 0;
    xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        if (!viewable(children[i]))
            continue;
        found =
            owned_by(children[i], pid) || (depth < 2 && shows_window(children[i], pid, depth + 1));
    }
    free(tree);
    return found;
}

/* The value of `key` (in kB) in /proc/PID/smaps_rollup. */
static long rollup_kb(pid_t pid, const char* key) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    FILE* file = fopen(path, "r");
    char line[256];
    long value = 0;
    size_t length = strlen(key);
    while (file && fgets(line, sizeof line, file)) {
        if (strncmp(line, key, length) == 0)
            value = atol(line + length);
    }
    if (file)
        fclose(file);
    return value;
}

static double cpu_seconds(pid_t pid) {
    char path[64];
    char text[4096] = {0};
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* file = fopen(path, "r");
    if (!file)
        return 0;
    size_t read = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[read] = '\0';
    /* "pid (name) state ..." : the name may hold spaces and brackets. */
    const char* rest = strrchr(text, ')');
    unsigned long user = 0, system = 0;
    if (rest)
        sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system);
    return (double)(user + system) / (double)sysconf(_SC_CLK_TCK);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: kivo_viewable_time PROGRAM [ARG...]\n");
        return 2;
    }
    connection = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "kivo_viewable_time: no X display\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    pid_atom = atom("_NET_WM_PID");

    const double start = now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 1;
    for (;;) {
        if (shows_window(root, pid, 0)) {
            const double seconds = now() - start;
            printf("seconds %.3f cpu %.2f rss_mb %.1f pss_mb %.1f\n", seconds, cpu_seconds(pid),
                   (double)rollup_kb(pid, "Rss:") / 1024.0,
                   (double)rollup_kb(pid, "Pss:") / 1024.0);
            status = 0;
            break;
        }
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "kivo_viewable_time: %s ended without a window\n", argv[1]);
            return 1;
        }
        if (now() - start > 60) {
            fprintf(stderr, "kivo_viewable_time: no window of %s within 60 s\n", argv[1]);
            break;
        }
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, NULL);
    }
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    xcb_disconnect(connection);
    return status;
}
