// Exported: the whiteboard part of the test control (kivo_strata_fake.h).
#include <algorithm>
#include <atomic>

#include "platform/strata_engine/kivo_strata_fake.h"
#include "platform/strata_engine/src/api_logger.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/text.h"
#include "platform/strata_engine/src/whiteboard_emit.h"
#include "platform/strata_engine/src/whiteboard_local_rooms.h"
#include "platform/strata_engine/src/whiteboard_module.h"

using namespace kivo::strata;
namespace wb = kivo::strata::whiteboard;

namespace {

constexpr uint64_t kRemoteClient = 2;
std::atomic<uint64_t> g_remote_counter{0};

bool Known(const std::string& room_id, KivoWhiteboardId id) {
    const std::vector<uint64_t> ids = wb::LocalRoomWhiteboards(room_id);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

int WidthOr(int width) {
    return width > 0 ? width : wb::kDefaultWidth;
}

// Sends a message as the other member to a whiteboard the room has.
int Remote(const char* room_id, KivoWhiteboardId id, const std::string& json) {
    if (!Known(Text(room_id), id)) {
        return KIVO_WHITEBOARD_ERROR_NO_SUCH_WHITEBOARD;
    }
    wb::LocalRoomRemoteMessage(Text(room_id), json);
    return 0;
}

std::string Head(const char* op, KivoWhiteboardId id) {
    return std::string("{\"op\":\"") + op + "\",\"seq\":0,\"id\":" + std::to_string(id);
}

// A whiteboard's text (content or h5 extra) set by the other member.
int RemoteText(const char* room_id,
               KivoWhiteboardId id,
               const char* op,
               const char* key,
               const char* text) {
    return Remote(room_id, id, Head(op, id) + ",\"" + key + "\":" + JsonQuote(Text(text)) + "}");
}

}  // namespace

extern "C" {

void kivo_strata_fake_whiteboard_fail_next(kivo_strata_fake_whiteboard_request request,
                                           int error_code) {
    wb::FailNext(static_cast<wb::Request>(request), error_code);
}

void kivo_strata_fake_whiteboard_set_answer_in_call(bool on) {
    wb::SetAnswerInCall(on);
}

void kivo_strata_fake_whiteboard_set_request_timeout(int timeout_ms) {
    wb::SetRequestTimeout(timeout_ms);
}

#define KIVO_FAKE_WB_FIRE_DEFINE(kind, lane_id, type, params, names)                              \
    void kivo_strata_fake_fire_##kind params {                                                    \
        EngineCore::Get().lane(Lane::lane_id).RunAndWait([&] { emit::kind KIVO_UNPACK(names); }); \
    }
KIVO_WHITEBOARD_CALLBACK_KINDS(KIVO_FAKE_WB_FIRE_DEFINE)
#undef KIVO_FAKE_WB_FIRE_DEFINE

kivo_whiteboard_model* kivo_strata_fake_whiteboard_model(KivoWhiteboardId id,
                                                         const char* name,
                                                         unsigned int aspect_width,
                                                         unsigned int aspect_height,
                                                         const char* content,
                                                         const char* h5_extra,
                                                         float horizontal_percent,
                                                         float vertical_percent,
                                                         unsigned int step,
                                                         unsigned long long create_time) {
    auto* model = new kivo_whiteboard_model();
    model->info.id = id;
    model->info.name = Text(name);
    model->info.aspect_width = aspect_width;
    model->info.aspect_height = aspect_height;
    model->info.content = Text(content);
    model->info.h5_extra = Text(h5_extra);
    model->info.horizontal = horizontal_percent;
    model->info.vertical = vertical_percent;
    model->info.step = step;
    model->info.create_time = create_time;
    return model;
}

void kivo_strata_fake_whiteboard_model_free(kivo_whiteboard_model* model) {
    delete model;
}

kivo_whiteboard_graphic_properties* kivo_strata_fake_graphic_properties(unsigned int color,
                                                                        unsigned int size,
                                                                        unsigned long long zorder,
                                                                        int x,
                                                                        int y,
                                                                        const char* operator_id,
                                                                        const char* operator_name,
                                                                        bool bold,
                                                                        bool italic) {
    auto* properties = new kivo_whiteboard_graphic_properties();
    properties->color = color;
    properties->size = size;
    properties->zorder = zorder;
    properties->pos = KivoWhiteboardPoint{x, y};
    properties->operator_id = Text(operator_id);
    properties->operator_name = Text(operator_name);
    properties->bold = bold;
    properties->italic = italic;
    return properties;
}

void kivo_strata_fake_graphic_properties_free(kivo_whiteboard_graphic_properties* properties) {
    delete properties;
}

KivoWhiteboardId kivo_strata_fake_whiteboard_remote_create(const char* room_id,
                                                           const char* name,
                                                           unsigned int aspect_width,
                                                           unsigned int aspect_height,
                                                           const char* content) {
    WhiteboardInfo info;
    info.name = Text(name);
    info.aspect_width = aspect_width;
    info.aspect_height = aspect_height;
    info.content = Text(content);
    const std::vector<std::string> answers = wb::LocalRoomRemoteMessage(
        Text(room_id),
        "{\"op\":\"wb_create\",\"seq\":0,\"whiteboard\":" + WhiteboardJson(info) + "}");
    for (const std::string& answer : answers) {
        rapidjson::Document message;
        message.Parse(answer.c_str(), answer.size());
        WhiteboardInfo made;
        if (!message.HasParseError() && message.IsObject() && message.HasMember("whiteboard") &&
            ReadWhiteboard(message["whiteboard"], &made)) {
            return made.id;
        }
    }
    return 0;
}

int kivo_strata_fake_whiteboard_remote_destroy(const char* room_id,
                                               KivoWhiteboardId whiteboard_id) {
    return Remote(room_id, whiteboard_id, Head("wb_destroy", whiteboard_id) + "}");
}

KivoWhiteboardGraphicId kivo_strata_fake_whiteboard_remote_item(const char* room_id,
                                                                KivoWhiteboardId whiteboard_id,
                                                                KivoWhiteboardGraphic type,
                                                                const KivoWhiteboardPoint* points,
                                                                int count,
                                                                int width,
                                                                const char* text,
                                                                const char* operator_id,
                                                                const char* operator_name) {
    if (!points || count <= 0) {
        return 0;
    }
    const double scale = WidthOr(width);
    ItemRecord item;
    item.gid = (kRemoteClient << 40) | ++g_remote_counter;
    item.type = type;
    item.color = 0xFF2953FFu;
    item.size = type == KIVO_WHITEBOARD_GRAPHIC_TEXT ? 24 : 4;
    item.zorder = item.gid & 0xFFFFFFFFFFull;
    item.operator_id = Text(operator_id);
    item.operator_name = Text(operator_name);
    item.text = Text(text);
    for (int i = 0; i < count; ++i) {
        item.points.push_back(FractionPoint{points[i].x / scale, points[i].y / scale});
    }
    if (!KnownItemType(type)) {
        // Sent as it is: the members drop what they do not know.
        std::string json = ItemJson(item);
        Remote(room_id, whiteboard_id, Head("wb_item", whiteboard_id) + ",\"item\":" + json + "}");
        return 0;
    }
    const int result = Remote(room_id, whiteboard_id,
                              Head("wb_item", whiteboard_id) + ",\"item\":" + ItemJson(item) + "}");
    return result == 0 ? item.gid : 0;
}

int kivo_strata_fake_whiteboard_remote_move(const char* room_id,
                                            KivoWhiteboardId whiteboard_id,
                                            KivoWhiteboardGraphicId graphic_id,
                                            int x,
                                            int y,
                                            int width) {
    const std::string room = Text(room_id);
    for (const wb::BoardSnapshot& board : wb::LocalRoomSnapshot(room)) {
        if (board.info.id != whiteboard_id) {
            continue;
        }
        for (ItemRecord item : board.items) {
            if (item.gid == graphic_id) {
                const double scale = WidthOr(width);
                item.pos = FractionPoint{x / scale, y / scale};
                return Remote(room_id, whiteboard_id,
                              Head("wb_item", whiteboard_id) + ",\"item\":" + ItemJson(item) + "}");
            }
        }
    }
    return KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER;
}

int kivo_strata_fake_whiteboard_remote_delete(const char* room_id,
                                              KivoWhiteboardId whiteboard_id,
                                              KivoWhiteboardGraphicId graphic_id,
                                              const char* operator_id,
                                              const char* operator_name) {
    return Remote(room_id, whiteboard_id,
                  Head("wb_delete", whiteboard_id) + ",\"gids\":[" + std::to_string(graphic_id) +
                      "],\"operator_id\":" + JsonQuote(Text(operator_id)) +
                      ",\"operator_name\":" + JsonQuote(Text(operator_name)) + "}");
}

int kivo_strata_fake_whiteboard_remote_clear(const char* room_id,
                                             KivoWhiteboardId whiteboard_id,
                                             const char* operator_id,
                                             const char* operator_name) {
    return Remote(room_id, whiteboard_id,
                  Head("wb_clear", whiteboard_id) +
                      ",\"operator_id\":" + JsonQuote(Text(operator_id)) +
                      ",\"operator_name\":" + JsonQuote(Text(operator_name)) + "}");
}

int kivo_strata_fake_whiteboard_remote_scroll(const char* room_id,
                                              KivoWhiteboardId whiteboard_id,
                                              float horizontal_percent,
                                              float vertical_percent,
                                              unsigned int step) {
    return Remote(room_id, whiteboard_id,
                  Head("wb_scroll", whiteboard_id) + ",\"h\":" + JsonNumber(horizontal_percent) +
                      ",\"v\":" + JsonNumber(vertical_percent) +
                      ",\"step\":" + std::to_string(step) + "}");
}

int kivo_strata_fake_whiteboard_remote_content(const char* room_id,
                                               KivoWhiteboardId whiteboard_id,
                                               const char* content) {
    return RemoteText(room_id, whiteboard_id, "wb_content", "content", content);
}

int kivo_strata_fake_whiteboard_remote_h5_extra(const char* room_id,
                                                KivoWhiteboardId whiteboard_id,
                                                const char* h5_extra) {
    return RemoteText(room_id, whiteboard_id, "wb_h5", "h5_extra", h5_extra);
}

int kivo_strata_fake_whiteboard_remote_zorder(const char* room_id,
                                              KivoWhiteboardId whiteboard_id,
                                              KivoWhiteboardGraphicId graphic_id,
                                              unsigned long long zorder) {
    return Remote(room_id, whiteboard_id,
                  Head("wb_zorder", whiteboard_id) + ",\"gid\":" + std::to_string(graphic_id) +
                      ",\"zorder\":" + std::to_string(zorder) + "}");
}

int kivo_strata_fake_whiteboard_remote_laser(const char* room_id,
                                             KivoWhiteboardId whiteboard_id,
                                             int x,
                                             int y,
                                             int width,
                                             const char* operator_id,
                                             const char* operator_name) {
    const double scale = WidthOr(width);
    ItemRecord item;
    item.gid = (kRemoteClient << 40) | ++g_remote_counter;
    item.type = KIVO_WHITEBOARD_GRAPHIC_LASER;
    item.color = 0xFFFF0000u;
    item.size = 8;
    item.operator_id = Text(operator_id);
    item.operator_name = Text(operator_name);
    item.points.push_back(FractionPoint{x / scale, y / scale});
    return Remote(room_id, whiteboard_id,
                  Head("wb_laser", whiteboard_id) + ",\"item\":" + ItemJson(item) + "}");
}

int kivo_strata_fake_whiteboard_room_ids(const char* room_id, KivoWhiteboardId* ids, int size) {
    const std::vector<uint64_t> known = wb::LocalRoomWhiteboards(Text(room_id));
    for (int i = 0; ids && i < size && i < static_cast<int>(known.size()); ++i) {
        ids[i] = known[i];
    }
    return static_cast<int>(known.size());
}

int kivo_strata_fake_api_log_count(int level, const char* needle) {
    return CountApiLogLines(level, Text(needle));
}

}  // extern "C"
