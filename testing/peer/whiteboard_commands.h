// The peer's whiteboard commands (engine mode), so that a test in another
// process can draw against it:
//   wb_init; wb_size <id> <width> <height>; wb_create <name> <aspect w> <aspect h> [content];
//   wb_list; wb_draw <id> <x,y> <x,y>... (a path, press to release; replies
//   its graphic ID); wb_erase <id> <gid>; wb_clear <id>; wb_undo <id>;
//   wb_redo <id>; wb_scroll <id> <h> <v> <step>; wb_load <id>.
// Events: wb_init <seq> <error>; wb_create <seq> <error> <id>; wb_list <seq>
// <error> <id>...; wb_added <id> <name> <aspect w> <aspect h>; wb_removed
// <id>; wb_path|wb_line|wb_rect|wb_ellipse <id> <gid> <operator> <x,y>...;
// wb_text <id> <gid> <operator> <x,y> <text>; wb_deleted <id> <gid>
// <operator>; wb_cleared <id> <operator>; wb_scroll <seq> <error> <id> <h>
// <v> <step>; wb_scrolled <id> <h> <v> <step>.
#pragma once

#include "testing/peer/peer_io.h"

namespace kivo {
namespace peer {

void RegisterWhiteboardEvents();
void RegisterWhiteboardCommands(CommandTable* table);

}  // namespace peer
}  // namespace kivo
