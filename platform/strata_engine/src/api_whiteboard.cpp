// Exported: the whiteboard module's calls of kivo_whiteboard.h. Each call
// is logged first; int results can be forced by the test header.
#include "platform/strata_engine/kivo_whiteboard.h"

#include <vector>

#include "platform/strata_engine/src/call_log.h"
#include "platform/strata_engine/src/text.h"
#include "platform/strata_engine/src/whiteboard_module.h"
#include "platform/strata_engine/src/whiteboard_records.h"
#include "platform/strata_engine/src/whiteboard_settings.h"

using kivo::strata::ArgList;
using kivo::strata::CallLog;
using kivo::strata::Text;
namespace wb = kivo::strata::whiteboard;

#define KIVO_WB_NOTE(args) CallLog::Get().Record(__func__, (args))
// Logs the call; returns the forced result when the test header queued one.
#define KIVO_WB_CALL(args)                                           \
    do {                                                             \
        int kivo_forced = 0;                                         \
        if (CallLog::Get().Record(__func__, (args), &kivo_forced)) { \
            return kivo_forced;                                      \
        }                                                            \
    } while (0)

namespace {

ArgList Id(KivoWhiteboardId id) {
    return ArgList().Int(static_cast<long long>(id));
}

// A text that lives until the same getter's next call on this thread.
template <int kSlot>
const char* Keep(const std::string& text) {
    thread_local std::string kept;
    kept = text;
    return kept.c_str();
}

}  // namespace

extern "C" {

KivoSeq kivo_whiteboard_init(void) {
    KIVO_WB_NOTE(ArgList());
    return wb::Init();
}

void kivo_whiteboard_uninit(void) {
    KIVO_WB_NOTE(ArgList());
    wb::Uninit();
}

KivoSeq kivo_whiteboard_get_list(void) {
    KIVO_WB_NOTE(ArgList());
    return wb::GetList();
}

kivo_whiteboard_model* kivo_whiteboard_model_make(int kind) {
    KIVO_WB_NOTE(ArgList().Int(kind));
    return kind == 1 ? wb::MakeModel() : nullptr;
}

void kivo_whiteboard_model_set_name(kivo_whiteboard_model* model, const char* name) {
    KIVO_WB_NOTE(ArgList().Pointer(model).Text(name));
    if (model) {
        model->info.name = Text(name);
    }
}

void kivo_whiteboard_model_set_aspect_ratio(kivo_whiteboard_model* model,
                                            unsigned int width,
                                            unsigned int height) {
    KIVO_WB_NOTE(ArgList().Pointer(model).Int(width).Int(height));
    if (model) {
        model->info.aspect_width = width;
        model->info.aspect_height = height;
    }
}

void kivo_whiteboard_model_set_content(kivo_whiteboard_model* model, const char* content) {
    KIVO_WB_NOTE(ArgList().Pointer(model).Text(content));
    if (model) {
        model->info.content = Text(content);
    }
}

KivoSeq kivo_whiteboard_create(kivo_whiteboard_model* model) {
    KIVO_WB_NOTE(model ? ArgList()
                             .Str(model->info.name)
                             .Int(model->info.aspect_width)
                             .Int(model->info.aspect_height)
                             .Str(model->info.content)
                       : ArgList().Pointer(nullptr));
    return wb::Create(model);
}

KivoSeq kivo_whiteboard_destroy(KivoWhiteboardId whiteboard_id) {
    KIVO_WB_NOTE(Id(whiteboard_id));
    return wb::Destroy(whiteboard_id);
}

KivoWhiteboardId kivo_whiteboard_model_get_id(const kivo_whiteboard_model* model) {
    return model ? model->info.id : 0;
}

const char* kivo_whiteboard_model_get_name(const kivo_whiteboard_model* model) {
    return model ? Keep<0>(model->info.name) : nullptr;
}

void kivo_whiteboard_model_get_aspect_ratio(const kivo_whiteboard_model* model,
                                            unsigned int* width,
                                            unsigned int* height) {
    if (width) {
        *width = model ? model->info.aspect_width : 0;
    }
    if (height) {
        *height = model ? model->info.aspect_height : 0;
    }
}

unsigned long long kivo_whiteboard_model_get_create_time(const kivo_whiteboard_model* model) {
    return model ? model->info.create_time : 0;
}

const char* kivo_whiteboard_model_get_h5_extra(const kivo_whiteboard_model* model) {
    return model ? Keep<1>(model->info.h5_extra) : nullptr;
}

const char* kivo_whiteboard_model_get_content(const kivo_whiteboard_model* model) {
    return model ? Keep<2>(model->info.content) : nullptr;
}

void kivo_whiteboard_model_get_scroll_percent(const kivo_whiteboard_model* model,
                                              float* horizontal_percent,
                                              float* vertical_percent,
                                              unsigned int* step) {
    if (horizontal_percent) {
        *horizontal_percent = model ? model->info.horizontal : 0;
    }
    if (vertical_percent) {
        *vertical_percent = model ? model->info.vertical : 0;
    }
    if (step) {
        *step = model ? model->info.step : 0;
    }
}

int kivo_whiteboard_set_size(KivoWhiteboardId whiteboard_id, int width, int height) {
    KIVO_WB_CALL(Id(whiteboard_id).Int(width).Int(height));
    return wb::SetSize(whiteboard_id, width, height);
}

int kivo_whiteboard_set_viewport_size(KivoWhiteboardId whiteboard_id, int width, int height) {
    KIVO_WB_CALL(Id(whiteboard_id).Int(width).Int(height));
    return wb::SetViewportSize(whiteboard_id, width, height);
}

int kivo_whiteboard_load_current_graphics(KivoWhiteboardId whiteboard_id,
                                          float horizontal_percent,
                                          float vertical_percent) {
    KIVO_WB_CALL(Id(whiteboard_id).Double(horizontal_percent).Double(vertical_percent));
    return wb::LoadCurrentGraphics(whiteboard_id);
}

KivoSeq kivo_whiteboard_scroll_canvas(KivoWhiteboardId whiteboard_id,
                                      float horizontal_percent,
                                      float vertical_percent,
                                      unsigned int step) {
    KIVO_WB_NOTE(Id(whiteboard_id).Double(horizontal_percent).Double(vertical_percent).Int(step));
    return wb::Scroll(whiteboard_id, horizontal_percent, vertical_percent, step);
}

KivoSeq kivo_whiteboard_set_content(KivoWhiteboardId whiteboard_id, const char* content) {
    KIVO_WB_NOTE(Id(whiteboard_id).Text(content));
    return wb::SetContent(whiteboard_id, Text(content));
}

KivoSeq kivo_whiteboard_append_h5_extra(KivoWhiteboardId whiteboard_id, const char* h5_extra) {
    KIVO_WB_NOTE(Id(whiteboard_id).Text(h5_extra));
    return wb::AppendH5Extra(whiteboard_id, Text(h5_extra));
}

const char* kivo_whiteboard_get_h5_extra(KivoWhiteboardId whiteboard_id) {
    KIVO_WB_NOTE(Id(whiteboard_id));
    std::string h5_extra;
    return wb::H5Extra(whiteboard_id, &h5_extra) ? Keep<3>(h5_extra) : nullptr;
}

KivoWhiteboardGraphicId kivo_whiteboard_canvas_begin_draw(KivoWhiteboardId whiteboard_id,
                                                          KivoWhiteboardGraphic type,
                                                          int x,
                                                          int y) {
    KIVO_WB_NOTE(Id(whiteboard_id).Int(type).Int(x).Int(y));
    return wb::BeginDraw(whiteboard_id, type, x, y);
}

int kivo_whiteboard_canvas_draw_path(KivoWhiteboardId whiteboard_id, int x, int y) {
    KIVO_WB_CALL(Id(whiteboard_id).Int(x).Int(y));
    return wb::DrawPoint(whiteboard_id, KIVO_WHITEBOARD_GRAPHIC_PATH, x, y);
}

int kivo_whiteboard_canvas_draw_line(KivoWhiteboardId whiteboard_id, int x, int y) {
    KIVO_WB_CALL(Id(whiteboard_id).Int(x).Int(y));
    return wb::DrawPoint(whiteboard_id, KIVO_WHITEBOARD_GRAPHIC_LINE, x, y);
}

int kivo_whiteboard_canvas_draw_rect(KivoWhiteboardId whiteboard_id, int x, int y) {
    KIVO_WB_CALL(Id(whiteboard_id).Int(x).Int(y));
    return wb::DrawPoint(whiteboard_id, KIVO_WHITEBOARD_GRAPHIC_RECT, x, y);
}

int kivo_whiteboard_canvas_draw_ellipse(KivoWhiteboardId whiteboard_id, int x, int y) {
    KIVO_WB_CALL(Id(whiteboard_id).Int(x).Int(y));
    return wb::DrawPoint(whiteboard_id, KIVO_WHITEBOARD_GRAPHIC_ELLIPSE, x, y);
}

int kivo_whiteboard_canvas_draw_text(KivoWhiteboardId whiteboard_id, const char* text) {
    KIVO_WB_CALL(Id(whiteboard_id).Text(text));
    return wb::DrawText(whiteboard_id, Text(text));
}

int kivo_whiteboard_canvas_end_draw(KivoWhiteboardId whiteboard_id) {
    KIVO_WB_CALL(Id(whiteboard_id));
    return wb::EndDraw(whiteboard_id);
}

int kivo_whiteboard_canvas_begin_update(KivoWhiteboardId whiteboard_id) {
    KIVO_WB_CALL(Id(whiteboard_id));
    return wb::BeginUpdate(whiteboard_id);
}

int kivo_whiteboard_canvas_end_update(KivoWhiteboardId whiteboard_id) {
    KIVO_WB_CALL(Id(whiteboard_id));
    return wb::EndUpdate(whiteboard_id);
}

int kivo_whiteboard_canvas_edit_text(KivoWhiteboardId whiteboard_id,
                                     KivoWhiteboardGraphicId graphic_id,
                                     const char* text) {
    KIVO_WB_CALL(Id(whiteboard_id).Int(static_cast<long long>(graphic_id)).Text(text));
    return wb::EditText(whiteboard_id, graphic_id, Text(text));
}

int kivo_whiteboard_canvas_move_item(KivoWhiteboardId whiteboard_id,
                                     KivoWhiteboardGraphicId graphic_id,
                                     int x,
                                     int y) {
    KIVO_WB_CALL(Id(whiteboard_id).Int(static_cast<long long>(graphic_id)).Int(x).Int(y));
    return wb::Move(whiteboard_id, {KivoWhiteboardMoveInfo{graphic_id, x, y}});
}

int kivo_whiteboard_canvas_move_items(KivoWhiteboardId whiteboard_id,
                                      const KivoWhiteboardMoveInfo* moves,
                                      int count) {
    std::string list = "[";
    for (int i = 0; moves && i < count; ++i) {
        list += (i ? "," : "") + std::string("[") + std::to_string(moves[i].gid) + "," +
                std::to_string(moves[i].x) + "," + std::to_string(moves[i].y) + "]";
    }
    KIVO_WB_CALL(Id(whiteboard_id).Raw(list + "]"));
    if (!moves || count <= 0) {
        return KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER;
    }
    return wb::Move(whiteboard_id, std::vector<KivoWhiteboardMoveInfo>(moves, moves + count));
}

int kivo_whiteboard_canvas_delete_item(KivoWhiteboardId whiteboard_id,
                                       KivoWhiteboardGraphicId graphic_id) {
    KIVO_WB_CALL(Id(whiteboard_id).Int(static_cast<long long>(graphic_id)));
    return wb::Delete(whiteboard_id, {graphic_id});
}

int kivo_whiteboard_canvas_delete_items(KivoWhiteboardId whiteboard_id,
                                        const KivoWhiteboardGraphicId* graphic_ids,
                                        int count) {
    std::string list = "[";
    for (int i = 0; graphic_ids && i < count; ++i) {
        list += (i ? "," : "") + std::to_string(graphic_ids[i]);
    }
    KIVO_WB_CALL(Id(whiteboard_id).Raw(list + "]"));
    if (!graphic_ids || count <= 0) {
        return KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER;
    }
    return wb::Delete(whiteboard_id,
                      std::vector<KivoWhiteboardGraphicId>(graphic_ids, graphic_ids + count));
}

int kivo_whiteboard_canvas_clear(KivoWhiteboardId whiteboard_id) {
    KIVO_WB_CALL(Id(whiteboard_id));
    return wb::Clear(whiteboard_id);
}

int kivo_whiteboard_canvas_undo(KivoWhiteboardId whiteboard_id) {
    KIVO_WB_CALL(Id(whiteboard_id));
    return wb::Undo(whiteboard_id);
}

int kivo_whiteboard_canvas_redo(KivoWhiteboardId whiteboard_id) {
    KIVO_WB_CALL(Id(whiteboard_id));
    return wb::Redo(whiteboard_id);
}

unsigned int kivo_whiteboard_graphic_item_get_color(
    const kivo_whiteboard_graphic_properties* properties) {
    return properties ? properties->color : 0;
}

unsigned int kivo_whiteboard_graphic_item_get_size(
    const kivo_whiteboard_graphic_properties* properties) {
    return properties ? properties->size : 0;
}

unsigned long long kivo_whiteboard_graphic_item_get_zorder(
    const kivo_whiteboard_graphic_properties* properties) {
    return properties ? properties->zorder : 0;
}

void kivo_whiteboard_graphic_item_get_pos(const kivo_whiteboard_graphic_properties* properties,
                                          KivoWhiteboardPoint* pos) {
    if (pos) {
        *pos = properties ? properties->pos : KivoWhiteboardPoint{0, 0};
    }
}

const char* kivo_whiteboard_graphic_item_get_operator_id(
    const kivo_whiteboard_graphic_properties* properties) {
    return properties ? Keep<4>(properties->operator_id) : nullptr;
}

const char* kivo_whiteboard_graphic_item_get_operator_name(
    const kivo_whiteboard_graphic_properties* properties) {
    return properties ? Keep<5>(properties->operator_name) : nullptr;
}

bool kivo_whiteboard_graphic_item_get_bold(const kivo_whiteboard_graphic_properties* properties) {
    return properties && properties->bold;
}

bool kivo_whiteboard_graphic_item_get_italic(const kivo_whiteboard_graphic_properties* properties) {
    return properties && properties->italic;
}

unsigned int kivo_whiteboard_settings_get_graphic_size(KivoWhiteboardGraphic type) {
    return wb::GetGraphicSetting(type).size;
}

unsigned int kivo_whiteboard_settings_get_graphic_color(KivoWhiteboardGraphic type) {
    return wb::GetGraphicSetting(type).color;
}

bool kivo_whiteboard_settings_get_graphic_bold(KivoWhiteboardGraphic type) {
    return wb::GetGraphicSetting(type).bold;
}

bool kivo_whiteboard_settings_get_graphic_italic(KivoWhiteboardGraphic type) {
    return wb::GetGraphicSetting(type).italic;
}

void kivo_whiteboard_settings_set_graphic_size(KivoWhiteboardGraphic type, unsigned int size) {
    KIVO_WB_NOTE(ArgList().Int(type).Int(size));
    wb::SetGraphicSize(type, size);
}

void kivo_whiteboard_settings_set_graphic_color(KivoWhiteboardGraphic type, unsigned int color) {
    KIVO_WB_NOTE(ArgList().Int(type).Int(color));
    wb::SetGraphicColor(type, color);
}

void kivo_whiteboard_settings_set_graphic_bold(KivoWhiteboardGraphic type, bool bold) {
    KIVO_WB_NOTE(ArgList().Int(type).Bool(bold));
    wb::SetGraphicBold(type, bold);
}

void kivo_whiteboard_settings_set_graphic_italic(KivoWhiteboardGraphic type, bool italic) {
    KIVO_WB_NOTE(ArgList().Int(type).Bool(italic));
    wb::SetGraphicItalic(type, italic);
}

}  // extern "C"
