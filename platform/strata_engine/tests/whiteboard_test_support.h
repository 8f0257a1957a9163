// Shared by the whiteboard tests: every whiteboard callback written as a
// line into Events, with a check that each ran on the module's lane.
#pragma once

#include <pthread.h>

#include <cstdio>
#include <string>

#include "platform/strata_engine/kivo_strata_fake.h"
#include "platform/strata_engine/kivo_whiteboard.h"
#include "platform/strata_engine/tests/strata_test_support.h"

namespace strata_test {

inline std::string Num(unsigned long long value) {
    return std::to_string(value);
}

inline std::string Fraction(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

inline std::string Str(const char* text) {
    return text ? text : "(null)";
}

inline std::string Point(const KivoWhiteboardPoint& point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

// "op=<id> z=<zorder> pos=<x,y> c=<color> s=<size>"
inline std::string Properties(const kivo_whiteboard_graphic_properties* properties) {
    if (!properties) {
        return "(no properties)";
    }
    KivoWhiteboardPoint pos{0, 0};
    kivo_whiteboard_graphic_item_get_pos(properties, &pos);
    return "op=" + Str(kivo_whiteboard_graphic_item_get_operator_id(properties)) +
           " z=" + Num(kivo_whiteboard_graphic_item_get_zorder(properties)) + " pos=" + Point(pos);
}

inline std::string Board(kivo_whiteboard_model* model) {
    unsigned int width = 0;
    unsigned int height = 0;
    float h = 0;
    float v = 0;
    unsigned int step = 0;
    kivo_whiteboard_model_get_aspect_ratio(model, &width, &height);
    kivo_whiteboard_model_get_scroll_percent(model, &h, &v, &step);
    return Num(kivo_whiteboard_model_get_id(model)) + " " +
           Str(kivo_whiteboard_model_get_name(model)) + " " + Num(width) + "x" + Num(height) + " " +
           Fraction(h) + "," + Fraction(v) + "," + Num(step) +
           " content=" + Str(kivo_whiteboard_model_get_content(model)) +
           " h5=" + Str(kivo_whiteboard_model_get_h5_extra(model));
}

// Records every whiteboard callback of this test program into `events`;
// "wrong thread <kind>" for one that did not run on "strata_wb".
class WhiteboardRecorder {
  public:
    explicit WhiteboardRecorder(Events* events) : events_(events) {}

    void Register() {
        kivo_whiteboard_reg_init_callback(
            [](KivoSeq seq, KivoError error, void* c) {
                Add(c, "init", "init " + Num(seq) + " " + std::to_string(error));
            },
            this);
        kivo_whiteboard_reg_get_list_callback(
            [](KivoSeq seq, KivoError error, kivo_whiteboard_model** models, unsigned int count,
               void* c) {
                std::string line = "list " + Num(seq) + " " + std::to_string(error);
                for (unsigned int i = 0; models && i < count; ++i) {
                    line += " [" + Board(models[i]) + "]";
                }
                Add(c, "list", line);
            },
            this);
        kivo_whiteboard_reg_create_callback(
            [](KivoSeq seq, KivoError error, kivo_whiteboard_model* model, void* c) {
                Add(c, "create",
                    "create " + Num(seq) + " " + std::to_string(error) + " " +
                        Num(kivo_whiteboard_model_get_id(model)));
            },
            this);
        kivo_whiteboard_reg_added_notify(
            [](kivo_whiteboard_model* model, void* c) { Add(c, "added", "added " + Board(model)); },
            this);
        kivo_whiteboard_reg_destroy_callback(
            [](KivoSeq seq, KivoError error, KivoWhiteboardId id, void* c) {
                Add(c, "destroy",
                    "destroy " + Num(seq) + " " + std::to_string(error) + " " + Num(id));
            },
            this);
        kivo_whiteboard_reg_removed_notify(
            [](KivoWhiteboardId id, void* c) { Add(c, "removed", "removed " + Num(id)); }, this);
        kivo_whiteboard_reg_scroll_canvas_callback(
            [](KivoSeq seq, KivoError error, KivoWhiteboardId id, float h, float v,
               unsigned int step, void* c) {
                Add(c, "scroll",
                    "scroll " + Num(seq) + " " + std::to_string(error) + " " + Num(id) + " " +
                        Fraction(h) + "," + Fraction(v) + "," + Num(step));
            },
            this);
        kivo_whiteboard_reg_canvas_scrolled_notify(
            [](KivoWhiteboardId id, float h, float v, unsigned int step, void* c) {
                Add(c, "scrolled",
                    "scrolled " + Num(id) + " " + Fraction(h) + "," + Fraction(v) + "," +
                        Num(step));
            },
            this);
        kivo_whiteboard_reg_set_content_callback(
            [](KivoSeq seq, KivoError error, KivoWhiteboardId id, void* c) {
                Add(c, "set_content",
                    "set_content " + Num(seq) + " " + std::to_string(error) + " " + Num(id));
            },
            this);
        kivo_whiteboard_reg_content_changed_notify(
            [](KivoWhiteboardId id, const char* content, void* c) {
                Add(c, "content", "content " + Num(id) + " " + Str(content));
            },
            this);
        kivo_whiteboard_reg_append_h5_extra_callback(
            [](KivoSeq seq, KivoError error, KivoWhiteboardId id, void* c) {
                Add(c, "append_h5",
                    "append_h5 " + Num(seq) + " " + std::to_string(error) + " " + Num(id));
            },
            this);
        kivo_whiteboard_reg_h5_extra_appended_notify(
            [](KivoWhiteboardId id, const char* h5, void* c) {
                Add(c, "h5", "h5 " + Num(id) + " " + Str(h5));
            },
            this);
        kivo_whiteboard_canvas_reg_draw_notify(
            [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
               const kivo_whiteboard_graphic_properties* p, const KivoWhiteboardPoint* points,
               unsigned int count, void* c) {
                std::string line = "path " + Num(id) + " " + Num(gid) + " " + Properties(p);
                for (unsigned int i = 0; points && i < count; ++i) {
                    line += " " + Point(points[i]);
                }
                Add(c, "path", line);
            },
            [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
               const kivo_whiteboard_graphic_properties* p, const KivoWhiteboardPoint* point,
               const char* text, void* c) {
                Add(c, "text",
                    "text " + Num(id) + " " + Num(gid) + " " + Properties(p) + " " +
                        (point ? Point(*point) : "(null)") + " " + Str(text));
            },
            [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
               const kivo_whiteboard_graphic_properties* p, const KivoWhiteboardPoint* start,
               const KivoWhiteboardPoint* end, void* c) {
                Add(c, "line",
                    "line " + Num(id) + " " + Num(gid) + " " + Properties(p) + " " + Point(*start) +
                        " " + Point(*end));
            },
            [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
               const kivo_whiteboard_graphic_properties* p, const KivoWhiteboardPoint* start,
               const KivoWhiteboardPoint* end, void* c) {
                Add(c, "rect",
                    "rect " + Num(id) + " " + Num(gid) + " " + Properties(p) + " " + Point(*start) +
                        " " + Point(*end));
            },
            [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
               const kivo_whiteboard_graphic_properties* p, const KivoWhiteboardPoint* start,
               const KivoWhiteboardPoint* end, void* c) {
                Add(c, "ellipse",
                    "ellipse " + Num(id) + " " + Num(gid) + " " + Properties(p) + " " +
                        Point(*start) + " " + Point(*end));
            },
            [](KivoWhiteboardId id, KivoWhiteboardGraphicId,
               const kivo_whiteboard_graphic_properties* p, const KivoWhiteboardPoint* point,
               void* c) {
                Add(c, "laser", "laser " + Num(id) + " " + Properties(p) + " " + Point(*point));
            },
            this);
        kivo_whiteboard_canvas_reg_item_deleted_notify(
            [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid, const char* op, const char*,
               void* c) {
                Add(c, "deleted", "deleted " + Num(id) + " " + Num(gid) + " " + Str(op));
            },
            this);
        kivo_whiteboard_canvas_reg_cleared_notify(
            [](KivoWhiteboardId id, const char* op, const char*, void* c) {
                Add(c, "cleared", "cleared " + Num(id) + " " + Str(op));
            },
            this);
        kivo_whiteboard_canvas_reg_item_zorder_changed_notify(
            [](KivoWhiteboardId id, KivoWhiteboardGraphicId gid, unsigned long long z, void* c) {
                Add(c, "zorder", "zorder " + Num(id) + " " + Num(gid) + " " + Num(z));
            },
            this);
    }

    // A marker through the lane: everything queued before it has run.
    void Drain() { kivo_strata_fake_fire_whiteboard_removed(0); }

  private:
    static void Add(void* context, const char* kind, const std::string& line) {
        auto* self = static_cast<WhiteboardRecorder*>(context);
        char name[16] = {0};
        pthread_getname_np(pthread_self(), name, sizeof name);
        if (std::string(name) != "strata_wb") {
            self->events_->Add(std::string("wrong thread ") + kind);
        }
        self->events_->Add(line);
    }

    Events* events_;
};

}  // namespace strata_test
