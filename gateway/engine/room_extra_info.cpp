// Room extra information: the newest record of a report is taken, old and
// repeated values dropped, and each new value goes to the handler of its key.
#include <memory>

#include "base/json/kivo_json_parser.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/decimal_text.h"
#include "gateway/engine/engine_text_fields.h"
#include "gateway/engine/gateway_calls.h"
#include "gateway/engine/room_notices.h"
#include "gateway/engine/sv_gateway_room_event.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_meeting.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayRoomEvent";

// The texts are shared and immutable, so copying the job that carries them copies only pointers
// and no thread can change them.
std::shared_ptr<const std::string> Shared(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

}  // namespace

// Picks one record from the report on the engine's thread, compares its stamp with the meeting
// model's and posts it to "gateway_mt". The other records of the report are only logged.
void SVGatewayRoomEvent::RoomExtraInfoUpdate(const char* room_id,
                                             const kivo_room_extra_info* list,
                                             unsigned int count) {
    const std::string room = GATEWAY::CallbackText(room_id);
    if (!list)
        count = 0;
    GW_INFO(kTag, "[%s], roomId: %s, room_extra_info_count: %u", __func__, room.c_str(), count);
    if (count == 0) {
        GW_WARN(kTag, "[%s], room_extra_info_count is zero !", __func__);
        return;
    }
    unsigned best = 0;
    unsigned long long best_timestamp = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::string value = GATEWAY::FieldText(list[i].value);
        GW_INFO(kTag, "[%s], i=%d, key: %s, value: %s", __func__, static_cast<int>(i),
                GATEWAY::FieldText(list[i].key).c_str(), value.c_str());
        UTILS::KivoJsonParser json(value.c_str());
        if (!json.IsValid()) {
            GW_ERROR(kTag, "[%s], json invalid", __func__);
            continue;
        }
        const unsigned long long timestamp = json["timestamp"];
        if (timestamp == 0) {
            GW_ERROR(kTag, "[%s], trans don't have timestamp", __func__);
            continue;
        }
        // Equal stamps keep the earlier record.
        if (timestamp > best_timestamp) {
            // With stamps 100, 300 and 300 the second record is taken, index 1.
            best = i;
            best_timestamp = timestamp;
        }
    }
    // The engine's thread takes its own reference: the model may be replaced meanwhile.
    SVGatewayMeetingModelPtr model = SVGatewayImpl::Get()->meeting().GetMeetingModel();
    // Without a model the limit is 0, and no unsigned stamp is below that, so nothing counts as
    // expired.
    const unsigned long long server_timestamp = model ? model->timestamp : 0;
    // An equal stamp passes: with 300 on the server, 300 goes on and 299 is dropped.
    if (best_timestamp < server_timestamp) {
        GW_WARN(kTag, "[%s], expired extra info, trans timestamp:%llu, server timestamp:%llu !",
                __func__, best_timestamp, server_timestamp);
        return;
    }
    // Key and value are copied out of the engine's list here, because the job runs after this
    // callback may have returned.
    auto key = Shared(GATEWAY::FieldText(list[best].key));
    auto value = Shared(GATEWAY::FieldText(list[best].value));
    GW_INFO(kTag, "[%s], max_idx=%d, key: %s, value: %s", __func__, static_cast<int>(best),
            key->c_str(), value->c_str());
    auto shared_room = Shared(room);
    const int index = static_cast<int>(best);
    // The job holds a plain pointer to this object, which must still exist when the job runs.
    SVGatewayImpl::Get()->AsyncRunInMainTask([this, key, value, index, shared_room] {
        DispatchExtraInfo(key, value, index, shared_room);
    });
}

void SVGatewayRoomEvent::DispatchExtraInfo(const SharedText& key,
                                           const SharedText& value,
                                           int index,
                                           const SharedText& room_id) {
    auto last = lastExtraInfo_.find(*key);
    // The whole text is compared per key, so a record that differs only in its timestamp counts as
    // new.
    if (last != lastExtraInfo_.end() && last->second == *value) {
        GW_INFO(kTag, "[RoomExtraInfoUpdate], drop the same trans : i=%d, key: %s, value: %s",
                index, key->c_str(), value->c_str());
        return;
    }
    // Stored before the handler is looked up, so an unsupported value that repeats is dropped as a
    // duplicate the next time.
    lastExtraInfo_[*key] = *value;
    auto handler = extraInfoHandlers_.find(*key);
    if (handler == extraInfoHandlers_.end()) {
        GW_WARN(kTag, "[RoomExtraInfoUpdate], drop the Unsupport trans : i=%d, key: %s, value: %s",
                index, key->c_str(), value->c_str());
        return;
    }
    GW_INFO(kTag, "[RoomExtraInfoUpdate], exec the diff trans : i=%d, key: %s, value: %s", index,
            key->c_str(), value->c_str());
    handler->second(value, room_id);
}

// Ends the room for this user: builds the notice, uninitialises the room, queues the quit call and
// tells the application. A number that cannot be read only costs a warning; it stays 0 and the
// room is ended all the same.
void SVGatewayRoomEvent::RoomCtrlChanged(const SharedText& value, const SharedText& room_id) {
    int64_t end_type = 0;
    if (!GATEWAY::ReadDecimal(*value, &end_type))
        GW_WARN(kTag, "[%s], end flag is not a decimal number: %s", __func__, value->c_str());
    uint64_t room = 0;
    if (!GATEWAY::ReadDecimal(*room_id, &room))
        GW_WARN(kTag, "[%s], room id is not a decimal number: %s", __func__, room_id->c_str());
    const std::string text = GATEWAY::RoomEndNotice(room, GATEWAY::RoomEndReason(end_type));
    GW_INFO(kTag, "[%s] %s", __func__, text.c_str());
    room_->UnInit();
    // Goes through the posted dispatch, unlike the direct UnInit above, and its result is reported
    // to nobody.
    GATEWAY::RunInternally("/room/quit", std::string());
    GATEWAY::Notify(GATEWAY::kNotifyKickout, text);
}

// Passes a changed live state to the live room module and to the application; an invalid text
// reaches neither. The room ID is unused and is there because all handlers share one signature.
void SVGatewayRoomEvent::LiveStateChanged(const SharedText& value, const SharedText&) {
    UTILS::KivoJsonParser json(value->c_str());
    if (!json.IsValid()) {
        GW_WARN(kTag, "[%s], json invalid: %s", __func__, value->c_str());
        return;
    }
    const unsigned live_state = json["live_state"];
    // Only the number is passed on, so a state of 2 becomes {"live_state":2}, whereas the notice
    // below wraps the entire value under "data".
    GATEWAY::RunInternally("/live_room/set_live_state",
                           "{\"live_state\":" + std::to_string(static_cast<int>(live_state)) + "}");
    // The value as read: the reader stops after the first value, and text
    // behind it would break the notice.
    GATEWAY::Notify("/live_room/notify_live_state", "{\"data\":" + json.GetContent() + "}");
}

}  // namespace KIVO
