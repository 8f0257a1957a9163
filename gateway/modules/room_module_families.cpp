// The record tables and the module constructors of the four room families.
#include "gateway/modules/sv_gateway_room_modules.h"

#include "gateway/core/sv_gateway_impl.h"

namespace KIVO {
namespace {
// Function-local tables: the modules are built while the library loads.
using K = RecordFieldKind;

const std::vector<RecordField>* TwinRoomFields() {
    static const std::vector<RecordField> fields = {
        {"room_mode", K::kInt32, 1},
        {"allow_turn_on_mic", K::kInt32, 1},
        {"allow_turn_on_camera", K::kInt32, 1},
        {"allow_chat", K::kInt32, 1},
        {"camera", K::kInt32, 1},
        {"mic", K::kInt32, 1},
        {"sync_video_layout", K::kInt32, 1},
        {"video_layout_type", K::kInt32, 1},
        {"speaker_uid", K::kUint64, 0},
        {"locked", K::kInt32, 1},
        {"status", K::kInt32, 2},
    };
    return &fields;
}

const std::vector<RecordField>* LargeRoomFields() {
    static const std::vector<RecordField> fields = {
        {"room_mode", K::kInt32, 1},
        {"allow_turn_on_mic", K::kInt32, 1},
        {"allow_turn_on_camera", K::kInt32, 1},
        {"allow_chat", K::kInt32, 1},
        {"allow_raise_hand", K::kInt32, 1},
        {"camera", K::kInt32, 1},
        {"mic", K::kInt32, 1},
        {"sync_video_layout", K::kInt32, 1},
        {"video_layout_type", K::kInt32, 1},
        {"speaker_uid", K::kInt64, 0},
        {"locked", K::kInt32, 1},
        {"status", K::kInt32, 1},
        {"status_ch_time", K::kInt64, 0},
    };
    return &fields;
}

const std::vector<RecordField>* LiveRoomFields() {
    static const std::vector<RecordField> fields = {
        {"room_mode", K::kInt32, 1},       {"enable_raise_hand", K::kInt32, 1},
        {"enable_chat", K::kInt32, 1},     {"live_state", K::kInt32, 1},
        {"live_start_time", K::kInt64, 0}, {"live_duration", K::kInt32, 0},
        {"online_count", K::kInt32, 0},
    };
    return &fields;
}

const std::vector<RecordField>* MeetingUserFields() {
    static const std::vector<RecordField> fields = {
        {"uid", K::kUint64, 0},      {"nick_name", K::kText, 0},
        {"role", K::kInt32, 1},      {"camera", K::kInt32, 1},
        {"mic", K::kInt32, 1},       {"wait", K::kInt32, 1},
        {"can_share", K::kInt32, 1}, {"login_timestamp", K::kInt64, 0},
    };
    return &fields;
}

const std::vector<RecordField>* Edu1v1UserFields() {
    static const std::vector<RecordField> fields = {
        {"uid", K::kUint64, 0},
        {"nick_name", K::kText, 0},
        {"role", K::kInt32, 1},
        {"camera", K::kInt32, 1},
        {"mic", K::kInt32, 1},
        {"can_share", K::kInt32, 1},
        {"login_timestamp", K::kInt64, 0},
        {"can_draw", K::kInt32, 1},
    };
    return &fields;
}

const RoomFamily& MeetingRoomFamily() {
    static const RoomFamily family = {
        "meeting_room", "GatewayZizizuvAzer", TwinRoomFields(), MeetingUserFields(), false, ""};
    return family;
}
const RoomFamily& Edu1v1RoomFamily() {
    static const RoomFamily family = {
        "edu_1v1_room", "GatewayEdu1v1Room", TwinRoomFields(), Edu1v1UserFields(), false, ""};
    return family;
}
const RoomFamily& LargeRoomFamily() {
    static const RoomFamily family = {
        "large_room", "GatewayLargeroom", LargeRoomFields(), MeetingUserFields(), true, ""};
    return family;
}
const RoomFamily& LiveRoomFamily() {
    static const RoomFamily family = {"live_room", "GatewayLiveRoom", LiveRoomFields(), nullptr,
                                      false,       "notify "};
    return family;
}

}  // namespace

SVGatewayZizizuvAzer::SVGatewayZizizuvAzer() : SVGatewayRoomModule(MeetingRoomFamily()) {}
SVGatewayEdu1v1Room::SVGatewayEdu1v1Room() : SVGatewayRoomModule(Edu1v1RoomFamily()) {}
SVGatewayLargeRoom::SVGatewayLargeRoom() : SVGatewayRoomModule(LargeRoomFamily()) {}

SVGatewayLiveRoom::SVGatewayLiveRoom() : SVGatewayRoomModule(LiveRoomFamily()) {
    localMethods["respond_invite_join_live"] = [this](const GatewayApiContextPtr& c) {
        RespondInvite(c);
    };
    localMethods["set_login_room"] = [this](const GatewayApiContextPtr& c) { SetLoginRoom(c); };
    // The room information passes through as received.
    resultHooks["/live_room/get_room_info"] = [](const GatewayApiContextPtr& c) {
        SVGatewayImpl::Get()->ExecuteCallback(c);
    };
}

}  // namespace KIVO
