/*
 * Turns text commands into calls of the whiteboard library, and the library's callbacks into event
 * lines. A command replies the sequence number, return code or graphic ID that its call gave, and
 * what the library reports by callback is printed as an event. The callbacks capture nothing, so
 * they work from their arguments alone and write through Emit. Small helpers shared by both
 * directions fix how IDs, points and missing texts look.
 */
#include "testing/peer/whiteboard_commands.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/strata_engine/kivo_whiteboard.h"

namespace kivo {
namespace peer {
namespace {

// A null or empty text becomes a dash, so the field keeps its place when a reader splits the line
// at spaces.
std::string Shown(const char* text) {
    return text && *text ? text : "-";
}

std::string Id(unsigned long long id) {
    return std::to_string(id);
}

std::string Point(const KivoWhiteboardPoint& point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

// Three decimals give a test a fixed form to compare: 0.5 prints as 0.500.
std::string Percent(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string Operator(const kivo_whiteboard_graphic_properties* properties) {
    return Shown(kivo_whiteboard_graphic_item_get_operator_id(properties));
}

// Lines, rectangles and ellipses share this form, with the start and end points after the
// operator. Both pointers are dereferenced here, so no event is written unless both are set.
void EmitShape(const char* kind,
               KivoWhiteboardId id,
               KivoWhiteboardGraphicId gid,
               const kivo_whiteboard_graphic_properties* properties,
               const KivoWhiteboardPoint* start,
               const KivoWhiteboardPoint* end) {
    if (start && end) {
        Emit(std::string("event ") + kind + " " + Id(id) + " " + Id(gid) + " " +
             Operator(properties) + " " + Point(*start) + " " + Point(*end));
    }
}

bool ParsePoint(const std::string& word, KivoWhiteboardPoint* point) {
    int x = 0;
    int y = 0;
    char tail = 0;
    // The extra %c catches trailing characters: "3,4" converts two items and passes, while "3,4x"
    // converts three and "3" only one, so both fail. The caller's point is written only on
    // success.
    if (std::sscanf(word.c_str(), "%d,%d%c", &x, &y, &tail) != 2) {
        return false;
    }
    *point = KivoWhiteboardPoint{x, y};
    return true;
}

// A missing word, or one that is no number, reads as 0 and goes to the library as that ID.
KivoWhiteboardId IdWord(const CommandLine& command, size_t index) {
    return std::strtoull(command.Word(index).c_str(), nullptr, 10);
}

// Zero is success here. The code is replied either way, so an undo that returns 0 gives "ok
// wb_undo 0" and another code follows "error wb_undo".
bool Result(int code, std::string* reply) {
    *reply = std::to_string(code);
    return code == 0;
}

// The reverse of Result: 0 means that the call failed, and another value is the sequence number of
// a call that was accepted.
bool Seq(KivoSeq seq, std::string* reply) {
    *reply = std::to_string(seq);
    return seq != 0;
}

bool Draw(const CommandLine& command, std::string* reply) {
    const KivoWhiteboardId id = IdWord(command, 1);
    // Every point is parsed before the library is called, so a bad word late in the line leaves no
    // half-drawn path on the canvas.
    std::vector<KivoWhiteboardPoint> points;
    for (size_t i = 2; i < command.words.size(); ++i) {
        KivoWhiteboardPoint point{0, 0};
        if (!ParsePoint(command.words[i], &point)) {
            *reply = "bad point " + command.words[i];
            return false;
        }
        points.push_back(point);
    }
    // The first point starts the path. Reading points[0] relies on the minimum of three words
    // given at registration: the command, the ID and one point.
    const KivoWhiteboardGraphicId gid = kivo_whiteboard_canvas_begin_draw(
        id, KIVO_WHITEBOARD_GRAPHIC_PATH, points[0].x, points[0].y);
    if (gid == 0) {
        *reply = "refused";
        return false;
    }
    // The index starts at 1 because the begin call took the first point: 0,0 10,10 20,5 makes one
    // begin, two path steps and one end. A single point makes a begin and an end alone.
    for (size_t i = 1; i < points.size(); ++i) {
        kivo_whiteboard_canvas_draw_path(id, points[i].x, points[i].y);
    }
    kivo_whiteboard_canvas_end_draw(id);
    *reply = Id(gid);
    return true;
}

}  // namespace

void RegisterWhiteboardEvents() {
    kivo_whiteboard_reg_init_callback(
        [](KivoSeq seq, KivoError error, void*) {
            Emit("event wb_init " + std::to_string(seq) + " " + std::to_string(error));
        },
        nullptr);
    kivo_whiteboard_reg_create_callback(
        [](KivoSeq seq, KivoError error, kivo_whiteboard_model* model, void*) {
            Emit("event wb_create " + std::to_string(seq) + " " + std::to_string(error) + " " +
                 Id(kivo_whiteboard_model_get_id(model)));
        },
        nullptr);
    kivo_whiteboard_reg_get_list_callback(
        [](KivoSeq seq, KivoError error, kivo_whiteboard_model** models, unsigned int count,
           void*) {
            std::string line = "event wb_list " + std::to_string(seq) + " " + std::to_string(error);
            // A null array counts as an empty list whatever count says; the line then ends after
            // the error code.
            for (unsigned int i = 0; models && i < count; ++i) {
                line += " " + Id(kivo_whiteboard_model_get_id(models[i]));
            }
            Emit(line);
        },
        nullptr);
    kivo_whiteboard_reg_added_notify(
        [](kivo_whiteboard_model* model, void*) {
            unsigned int width = 0;
            unsigned int height = 0;
            kivo_whiteboard_model_get_aspect_ratio(model, &width, &height);
            Emit("event wb_added " + Id(kivo_whiteboard_model_get_id(model)) + " " +
                 Shown(kivo_whiteboard_model_get_name(model)) + " " + std::to_string(width) + " " +
                 std::to_string(height));
        },
        nullptr);
    kivo_whiteboard_reg_removed_notify(
        [](KivoWhiteboardId id, void*) { Emit("event wb_removed " + Id(id)); }, nullptr);
    kivo_whiteboard_reg_scroll_canvas_callback(
        [](KivoSeq seq, KivoError error, KivoWhiteboardId id, float h, float v, unsigned int step,
           void*) {
            Emit("event wb_scroll " + std::to_string(seq) + " " + std::to_string(error) + " " +
                 Id(id) + " " + Percent(h) + " " + Percent(v) + " " + std::to_string(step));
        },
        nullptr);
    kivo_whiteboard_reg_canvas_scrolled_notify(
        [](KivoWhiteboardId id, float h, float v, unsigned int step, void*) {
            Emit("event wb_scrolled " + Id(id) + " " + Percent(h) + " " + Percent(v) + " " +
                 std::to_string(step));
        },
        nullptr);
    // The handlers go by position: path, text, line, rectangle, ellipse. The last three have the
    // same signature, so swapping them would still compile and only print the wrong event name.
    kivo_whiteboard_canvas_reg_draw_notify(
        [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
           const kivo_whiteboard_graphic_properties* properties, const KivoWhiteboardPoint* points,
           unsigned int count, void*) {
            std::string line =
                "event wb_path " + Id(id) + " " + Id(gid) + " " + Operator(properties);
            // Points keep the order the library gives them; a null array leaves the line with just
            // its IDs and operator.
            for (unsigned int i = 0; points && i < count; ++i) {
                line += " " + Point(points[i]);
            }
            Emit(line);
        },
        [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
           const kivo_whiteboard_graphic_properties* properties, const KivoWhiteboardPoint* point,
           const char* text, void*) {
            if (point) {
                // The text comes last because it may hold spaces, which would otherwise shift the
                // fields after it.
                Emit("event wb_text " + Id(id) + " " + Id(gid) + " " + Operator(properties) + " " +
                     Point(*point) + " " + Shown(text));
            }
        },
        [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
           const kivo_whiteboard_graphic_properties* properties, const KivoWhiteboardPoint* start,
           const KivoWhiteboardPoint* end,
           void*) { EmitShape("wb_line", id, gid, properties, start, end); },
        [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
           const kivo_whiteboard_graphic_properties* properties, const KivoWhiteboardPoint* start,
           const KivoWhiteboardPoint* end,
           void*) { EmitShape("wb_rect", id, gid, properties, start, end); },
        [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
           const kivo_whiteboard_graphic_properties* properties, const KivoWhiteboardPoint* start,
           const KivoWhiteboardPoint* end,
           void*) { EmitShape("wb_ellipse", id, gid, properties, start, end); },
        nullptr, nullptr);
    kivo_whiteboard_canvas_reg_item_deleted_notify(
        [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid, const char* operator_id, const char*,
           void*) {
            Emit("event wb_deleted " + Id(id) + " " + Id(gid) + " " + Shown(operator_id));
        },
        nullptr);
    kivo_whiteboard_canvas_reg_cleared_notify(
        [](KivoWhiteboardId id, const char* operator_id, const char*, void*) {
            Emit("event wb_cleared " + Id(id) + " " + Shown(operator_id));
        },
        nullptr);
}

// The number beside each name is the least count of words, the command itself included: wb_size
// has 4 for the command, an ID, a width and a height. A handler that reads a further word must
// raise it, unless the word is optional.
void RegisterWhiteboardCommands(CommandTable* table) {
    table->Add("wb_init", 1, [](const CommandLine&, std::string* reply) {
        return Seq(kivo_whiteboard_init(), reply);
    });
    table->Add("wb_size", 4, [](const CommandLine& command, std::string* reply) {
        return Result(
            kivo_whiteboard_set_size(IdWord(command, 1), std::atoi(command.Word(2).c_str()),
                                     std::atoi(command.Word(3).c_str())),
            reply);
    });
    table->Add("wb_create", 4, [](const CommandLine& command, std::string* reply) {
        kivo_whiteboard_model* model = kivo_whiteboard_model_make(1);
        kivo_whiteboard_model_set_name(model, command.Word(1).c_str());
        kivo_whiteboard_model_set_aspect_ratio(
            model, static_cast<unsigned int>(std::strtoul(command.Word(2).c_str(), nullptr, 10)),
            static_cast<unsigned int>(std::strtoul(command.Word(3).c_str(), nullptr, 10)));
        // The content is all that follows the height, so it may hold spaces and is empty when left
        // out; the name is a single word.
        kivo_whiteboard_model_set_content(model, command.Rest(4).c_str());
        return Seq(kivo_whiteboard_create(model), reply);
    });
    table->Add("wb_list", 1, [](const CommandLine&, std::string* reply) {
        return Seq(kivo_whiteboard_get_list(), reply);
    });
    table->Add("wb_draw", 3, Draw);
    table->Add("wb_erase", 3, [](const CommandLine& command, std::string* reply) {
        // The first ID is the whiteboard, the second the graphic, as replied by wb_draw or printed
        // in a drawing event.
        return Result(kivo_whiteboard_canvas_delete_item(IdWord(command, 1), IdWord(command, 2)),
                      reply);
    });
    table->Add("wb_clear", 2, [](const CommandLine& command, std::string* reply) {
        return Result(kivo_whiteboard_canvas_clear(IdWord(command, 1)), reply);
    });
    table->Add("wb_undo", 2, [](const CommandLine& command, std::string* reply) {
        return Result(kivo_whiteboard_canvas_undo(IdWord(command, 1)), reply);
    });
    table->Add("wb_redo", 2, [](const CommandLine& command, std::string* reply) {
        return Result(kivo_whiteboard_canvas_redo(IdWord(command, 1)), reply);
    });
    table->Add("wb_scroll", 5, [](const CommandLine& command, std::string* reply) {
        return Seq(
            kivo_whiteboard_scroll_canvas(
                IdWord(command, 1), std::strtof(command.Word(2).c_str(), nullptr),
                std::strtof(command.Word(3).c_str(), nullptr),
                static_cast<unsigned int>(std::strtoul(command.Word(4).c_str(), nullptr, 10))),
            reply);
    });
    table->Add("wb_load", 2, [](const CommandLine& command, std::string* reply) {
        return Result(kivo_whiteboard_load_current_graphics(IdWord(command, 1), 0, 0), reply);
    });
}

}  // namespace peer
}  // namespace kivo
