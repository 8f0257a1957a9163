// KivoGateway::RoomAttendResponse: the reply to RoomAttendRequest, and
// RoomAttendInfo, the room information it carries.
//
// The reply's data holds four objects: "app_info", "room", "user" and
// "configs". The values read, each optional (a value that is absent or of
// another type stays unset; the strict readers of kivo_gateway_fields.h:
// whole numbers, JSON strings, JSON booleans for the flags):
//   room:    "room_type", "room_id", "subject", "start_time" (ms),
//            "host_name";
//   user:    "uid", "nick_name", "role", "wait" (2: the user must wait in the
//            waiting room; the gateway's on/off numbers);
//   configs: "allow_open_self_camera", "allow_open_self_mic",
//            "camera_resolution_level", "allow_control_all_mic",
//            "main_stream_codec", "allow_record", "allow_lock_room",
//            "aux_stream_codec", "track_member_list_events",
//            "max_assistant_count", "max_upload_file_size" (bytes),
//            "max_seat_columns", "max_seat_rows", "max_file_share_count",
//            "max_media_share_count", "media_share_resolution_level",
//            "screen_share_resolution_level", "max_screen_share_fps",
//            "max_whiteboard_count", "show_enter_exit_messages",
//            "record_start_type", "record_mode", "record_tool_enabled",
//            "kivo_stream_resource_mode", "im_type", "translate_enabled",
//            "host_camera_on_join", "host_mic_on_join",
//            "member_camera_on_join", "member_mic_on_join",
//            "waiting_handling".
// A successful reply is valid only when "room" and "user" are objects and
// "room_type" is a number above 0. Value type; any thread.
#pragma once

#include <optional>

#include <QString>

#include "platform/sdk_engine/kivo_gateway_response.h"

namespace KivoGateway {

struct RoomAttendInfo {
    // What the whiteboard library's engine initialises with.
    std::optional<QString> docsInitToken;

    std::optional<int> conferenceType;
    std::optional<QString> roomId;
    std::optional<QString> subject;
    std::optional<quint64> startTime;
    std::optional<QString> hostName;

    std::optional<quint64> userId;
    std::optional<QString> userName;
    std::optional<int> userRole;
    bool waiting = false;

    std::optional<bool> allowOpenSelfCamera;
    std::optional<bool> allowOpenSelfMicrophone;
    std::optional<int> cameraResolutionLevel;
    std::optional<bool> allowControlAllMicrophones;
    std::optional<bool> mainStreamCodecChoice;
    std::optional<bool> allowRecord;
    std::optional<bool> allowLockRoom;
    std::optional<bool> auxStreamCodecChoice;
    std::optional<bool> trackMemberListEvents;
    std::optional<int> maxAssistantCount;
    std::optional<quint64> maxUploadFileSize;
    std::optional<int> maxSeatColumns;
    std::optional<int> maxSeatRows;
    std::optional<int> maxFileShareCount;
    std::optional<int> maxMediaShareCount;
    std::optional<int> mediaShareResolutionLevel;
    std::optional<int> screenShareResolutionLevel;
    std::optional<int> maxScreenShareFps;
    std::optional<int> maxWhiteboardCount;
    std::optional<bool> showEnterExitMessages;
    std::optional<int> recordStartType;
    std::optional<int> recordMode;
    std::optional<bool> recordToolEnabled;
    std::optional<int> streamPlayMode;
    std::optional<int> imType;
    std::optional<bool> translateEnabled;
    std::optional<bool> allowOpenMemberCamera;
    std::optional<bool> hostCameraOnJoin;
    std::optional<bool> hostMicrophoneOnJoin;
    std::optional<bool> memberCameraOnJoin;
    std::optional<bool> memberMicrophoneOnJoin;
    std::optional<int> waitingHandling;
};

class RoomAttendResponse : public IKivoGatewayResponse {
  public:
    // Filled by a valid successful reply; all unset otherwise.
    const RoomAttendInfo& responseInfo() const { return m_info; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    RoomAttendInfo m_info;
};

}  // namespace KivoGateway
