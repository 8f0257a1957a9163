/*
 * kivo_test_window: one top-level X window of one colour, for tests of
 * screen capture and window tracking. The server paints it (its background
 * pixel), so it needs no event loop.
 *
 *   kivo_test_window [--colour RRGGBB] [--title TEXT] [--geometry WxH+X+Y]
 *
 * Prints the window's XID (0x...) once it is mapped and painted, then reads
 * commands from standard input, one a line, and answers each with
 * "done <command>" once the server has carried it out ("error <line>" for
 * one it does not know):
 *   move X Y | resize W H | unmap | map | iconify | raise | destroy |
 *   colour RRGGBB | title TEXT | hole X Y W H | netstate [ATOM...]
 * "hole" shapes the window (X Shape) to all of it but that rectangle.
 * "netstate" sets _NET_WM_STATE to the named atoms, as a window manager
 * would; "map" clears it.
 * "iconify" asks a window manager (WM_CHANGE_STATE) and, for a desktop
 * without one, marks the window iconic (WM_STATE) and unmaps it itself.
 * The end of the input ends the program.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

enum { kWithdrawn = 0, kNormal = 1, kIconic = 3 };

static xcb_connection_t* connection;
static xcb_screen_t* screen;
static xcb_window_t window;

static void sync_with_server(void) {
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), NULL));
}

static xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return value;
}

static int parse_colour(const char* text, uint32_t* colour) {
    char* end = NULL;
    unsigned long value = strtoul(text, &end, 16);
    if (end == text || *end != '\0' || value > 0xFFFFFFul) {
        return 0;
    }
    *colour = (uint32_t)value;
    return 1;
}

static void set_title(const char* title) {
    const uint32_t length = (uint32_t)strlen(title);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, length, title);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"),
                        atom("UTF8_STRING"), 8, length, title);
}

static void set_wm_state(uint32_t state) {
    const xcb_atom_t wm_state = atom("WM_STATE");
    const uint32_t value[2] = {state, XCB_NONE};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, wm_state, wm_state, 32, 2, value);
}

static void set_colour(uint32_t colour) {
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &colour);
    xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
}

static void iconify(void) {
    xcb_client_message_event_t message;
    memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_CHANGE_STATE");
    message.data.data32[0] = kIconic;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   (const char*)&message);
    set_wm_state(kIconic);
    xcb_unmap_window(connection, window);
}

/* The window's bounding shape: all of it but (x, y, w, h). */
static int make_hole(int x, int y, int w, int h) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), NULL);
    if (!geometry) {
        return 0;
    }
    const int width = geometry->width, height = geometry->height;
    free(geometry);
    if (x < 0 || y < 0 || x + w > width || y + h > height) {
        return 0;
    }
    const xcb_rectangle_t parts[4] = {
        {0, 0, (uint16_t)width, (uint16_t)y},                                   /* above */
        {0, (int16_t)(y + h), (uint16_t)width, (uint16_t)(height - y - h)},      /* below */
        {0, (int16_t)y, (uint16_t)x, (uint16_t)h},                               /* left */
        {(int16_t)(x + w), (int16_t)y, (uint16_t)(width - x - w), (uint16_t)h},  /* right */
    };
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                         window, 0, 0, 4, parts);
    return 1;
}

/* _NET_WM_STATE as the names in `names` (separated by spaces) give it. */
static void set_net_state(const char* names) {
    char copy[512];
    snprintf(copy, sizeof copy, "%s", names);  /* the line is echoed whole */
    xcb_atom_t atoms[16];
    uint32_t count = 0;
    for (char* name = strtok(copy, " "); name != NULL && count < 16; name = strtok(NULL, " ")) {
        atoms[count++] = atom(name);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
                        32, count, atoms);
}

/* One command; 0 when it is not known. */
static int run(char* line) {
    int a = 0, b = 0, w = 0, h = 0;
    char text[256];
    uint32_t colour = 0;
    if (sscanf(line, "move %d %d", &a, &b) == 2) {
        const uint32_t values[2] = {(uint32_t)a, (uint32_t)b};
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    } else if (sscanf(line, "resize %d %d", &a, &b) == 2 && a > 0 && b > 0) {
        const uint32_t values[2] = {(uint32_t)a, (uint32_t)b};
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
    } else if (strcmp(line, "unmap") == 0) {
        xcb_unmap_window(connection, window);
    } else if (strcmp(line, "map") == 0) {
        set_wm_state(kNormal);
        xcb_delete_property(connection, window, atom("_NET_WM_STATE"));
        xcb_map_window(connection, window);
    } else if (strcmp(line, "iconify") == 0) {
        iconify();
    } else if (strcmp(line, "raise") == 0) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    } else if (strcmp(line, "destroy") == 0) {
        xcb_destroy_window(connection, window);
    } else if (sscanf(line, "colour %255s", text) == 1 && parse_colour(text, &colour)) {
        set_colour(colour);
    } else if (sscanf(line, "hole %d %d %d %d", &a, &b, &w, &h) == 4 && w > 0 && h > 0) {
        if (!make_hole(a, b, w, h)) {
            return 0;
        }
    } else if (strcmp(line, "netstate") == 0 || strncmp(line, "netstate ", 9) == 0) {
        set_net_state(line + 8);
    } else if (strncmp(line, "title ", 6) == 0) {
        set_title(line + 6);
    } else {
        return 0;
    }
    sync_with_server();
    return 1;
}

int main(int argc, char** argv) {
    uint32_t colour = 0xFF0000;
    const char* title = "kivo test window";
    int x = 100, y = 100, width = 320, height = 240;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--colour") == 0) {
            if (!parse_colour(argv[i + 1], &colour)) {
                fprintf(stderr, "kivo_test_window: bad colour %s\n", argv[i + 1]);
                return 2;
            }
        } else if (strcmp(argv[i], "--title") == 0) {
            title = argv[i + 1];
        } else if (strcmp(argv[i], "--geometry") == 0) {
            if (sscanf(argv[i + 1], "%dx%d+%d+%d", &width, &height, &x, &y) != 4 || width <= 0 ||
                height <= 0) {
                fprintf(stderr, "kivo_test_window: bad geometry %s\n", argv[i + 1]);
                return 2;
            }
        } else {
            fprintf(stderr, "kivo_test_window: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    connection = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "kivo_test_window: no X display\n");
        return 1;
    }
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window = xcb_generate_id(connection);
    const uint32_t values[1] = {colour};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, (int16_t)x, (int16_t)y,
                      (uint16_t)width, (uint16_t)height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    set_title(title);
    set_wm_state(kNormal);
    xcb_map_window(connection, window);
    sync_with_server();
    printf("0x%08x\n", (unsigned)window);
    fflush(stdout);

    char line[512];
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\r\n")] = '\0';
        if (run(line)) {
            printf("done %s\n", line);
        } else {
            printf("error %s\n", line);
        }
        fflush(stdout);
    }
    xcb_disconnect(connection);
    return 0;
}
