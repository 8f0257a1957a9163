#include "platform/sdk_engine/kivo_gateway_command_rows.h"

#include "platform/sdk_engine/base/kivo_base_responses.h"
#include "platform/sdk_engine/cloud_disk/kivo_cloud_disk_responses.h"
#include "platform/sdk_engine/im/kivo_im_messages.h"
#include "platform/sdk_engine/large_room/kivo_large_room_member_responses.h"
#include "platform/sdk_engine/large_room/kivo_large_room_status_fields.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_get_room_info_response.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"
#include "platform/sdk_engine/plugin/kivo_gateway_plugin_rows.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"
#include "platform/sdk_engine/room/kivo_room_server_room_id.h"
#include "platform/sdk_engine/share/kivo_share_responses.h"

namespace KivoGateway {

// One row per command, grouped by area; the parameter keys are the members
// the gateway and data-centre modules read.
void addBuiltInRows(CommandTable& table) {
    // Base.
    table.add(
        kRequestBaseTestBuildControl,
        {"/base/test_build_control", {"target_bit"}, responseOf<Base::TestBuildControlResponse>()});
    table.add(kRequestBaseSetLocalData, {"/base/set_local_data", {"key", "value"}});
    table.add(kRequestBaseGetLocalData,
              {"/base/get_local_data", {"key"}, responseOf<Base::GetLocalDataResponse>()});
    table.add(kRequestBaseSetDefaultUserInfo, {"/base/set_default_user_info", {"name"}});
    table.add(kRequestBaseSetAppInfo,
              {"/base/set_app_info",
               {"device_name", "product_id", "language", "system_version", "storage_info", "imei",
                "idfa", "androidid", "oaid", "mac", "ip", "ua", "distribution_number"}});
    table.addNotify("/base/notify_error", kNotifyBaseError);

    // Room login: the family's login is answered under "/room/attend", the
    // engine room's when the engine reports the room state.
    table.add(kRequestRoomLogin, {"/{family}/login_room", {}, {}, "/strata_room/login_room"});

    // Room of the family.
    table.addNotify("/{family}/notify_room_status", kNotifyRoomStatus);
    table.addNotify("/{family}/notify_user_status", kNotifyUserStatus);
    table.addNotify("/{family}/notify_user_list_status", kNotifyUserListStatus);

    // Engine room.
    table.addNotify("/strata_room/notify_kickout", kNotifyStrataKickOut);
    table.addNotify("/strata_room/notify_tempbroken", kNotifyStrataTempBroken);
    table.addNotify("/strata_room/notify_reconnect", kNotifyStrataReconnect);
    table.addNotify("/strata_room/notify_disconnect", kNotifyStrataDisconnect);
    table.addNotify("/strata_room/notify_receive_sei", kNotifyStrataReceiveSei);

    // Meeting room status.
    table.add(kRequestMeetingGetRoomInfo,
              {"/{family}/get_room_info", {}, responseOf<Meeting::GetRoomInfoResponse>()});
    table.add(kRequestMeetingSetRoomInfo,
              {"/{family}/set_room_info",
               {"type", "mic", "allow_turn_on_mic", "camera", "allow_turn_on_camera", "allow_chat",
                "locked", "room_mode", "video_layout_type", "speaker_uid", "sync_video_layout"}});

    // Meeting room members.
    table.add(kRequestMeetingGetAttendeeList,
              {"/{family}/get_attendee_list", {}, responseOf<Meeting::GetAttendeeListResponse>()});
    table.add(kRequestMeetingSetUserInfo,
              {"/{family}/set_user_info",
               {"target_uid", "type", "camera", "mic", "can_share", "can_draw", "wait"},
               {}});
    table.add(kRequestMeetingGetUserInfo,
              {"/{family}/get_user_info", {}, responseOf<Meeting::GetUserInfoResponse>()});
    table.add(kRequestMeetingSetAssistant,
              {"/room/set_assistant", {"type", "assistant_id", "assistant_nickname"}, {}});
    table.add(kRequestMeetingKickout, {"/room/kickout", {"target_uid"}, {}});

    // Room: attend, quit, end and the server's room ID.
    table.add(kRequestRoomAttend,
              {"/room/attend",
               {"pid", "app_id", "sdk_token", "room_id", "uid", "nick_name", "role", "attend_type"},
               responseOf<RoomAttendResponse>()});
    table.add(kRequestRoomQuit, {"/room/quit", {}, {}});
    table.add(kRequestRoomEnd, {"/room/end", {"room_id"}, {}});
    table.add(kRequestRoomGetServerRoomId,
              {"/room/get_server_room_id", {}, responseOf<RoomGetServerRoomIdResponse>()});

    // Large class.
    table.add(kRequestLargeRoomUpdateStream,
              {"/large_room/update_stream", {"stream_id", "stream_type", "operate_type"}});

    // Large class status and stage.
    table.add(kRequestLargeRoomGetRoomInfo,
              {"/large_room/get_room_info", {}, responseOf<LargeRoom::GetRoomInfoResponse>()});
    table.add(kRequestLargeRoomSetRoomInfo,
              {"/large_room/set_room_info",
               {"type", "allow_chat", "room_mode", "status", "video_layout_type", "speaker_uid",
                "sync_video_layout"}});
    table.add(kRequestLargeRoomInviteOnStage, {"/large_room/invite_onstage", {"target_uid"}});
    table.add(kRequestLargeRoomResponseOnStageInvite,
              {"/large_room/response_onstage_invite",
               {"response", "uid", "nick_name", "time", "expiry"}});
    table.add(kRequestLargeRoomAskLeaveStage, {"/large_room/ask_leave_stage", {"target_uid"}});
    table.addNotify("/large_room/notify_onstage_invite", kNotifyLargeRoomOnStageInvite);
    table.addNotify("/large_room/notify_onstage_respond", kNotifyLargeRoomOnStageRespond);

    // Large class members. Exact names: they win over the family rows above.
    table.addNotify("/large_room/notify_room_status", kNotifyLargeRoomStatus);
    table.addNotify("/large_room/notify_user_status", kNotifyLargeUserStatus);
    table.addNotify("/large_room/notify_user_list_status", kNotifyLargeUserListStatus);
    table.add(
        kRequestLargeRoomGetAttendeeList,
        {"/large_room/get_attendee_list", {}, responseOf<Meeting::GetAttendeeListResponse>()});
    table.add(kRequestLargeRoomSetUserInfo,
              {"/large_room/set_user_info",
               {"target_uid", "type", "camera", "mic", "can_share", "can_draw", "wait"}});
    table.add(kRequestLargeRoomGetUserInfo, {"/large_room/get_user_info",
                                             {"target_uids"},
                                             responseOf<LargeRoom::GetUserInfoResponse>()});
    table.add(kRequestLargeRoomGetSearchList, {"/large_room/get_search_list",
                                               {"name", "type", "maxSize"},
                                               responseOf<LargeRoom::GetSearchListResponse>()});
    // 407 is the meeting room's kick-out too: these rows serve large classes.
    table.add(kRequestLargeRoomKickout, {"/large_room/kickout", {"target_uid"}},
              kConferenceTypeLargeClass);
    table.add(kRequestLargeRoomDisableChat, {"/large_room/disable_chat", {"target_uid"}},
              kConferenceTypeLargeClass);
    table.add(kRequestLargeRoomEnableChat, {"/large_room/enable_chat", {"target_uid"}},
              kConferenceTypeLargeClass);

    // Chat of every room type.
    table.add(kRequestImSendMessage,
              {"/im/send_message",
               {"message_category", "message_type", "message_content"},
               responseOf<MessageSendResponse>()});
    table.add(kRequestImTranslate,
              {"/im/translate",
               {"message_id", "message_content", "translate_param1", "translate_param2"},
               responseOf<MessageTranslateResponse>()});
    table.add(kRequestImGetUserSig,
              {"/im/get_usersig", {"uid"}, responseOf<GetUserSigResponse>()});
    table.add(kRequestImGetHistoryMessage,
              {"/im/get_history_message", {"offset", "count"},
               responseOf<GetHistroyMessageResponse>()});
    table.add(kRequestImWithdraw, {"/im/withdraw", {"target_uid", "msg_seq"}});
    table.addNotify("/im/notify_message", kNotifyImMessage);

    // Cloud disk. The data-centre module adds the session's room and, when
    // the request carries none, its token; "get_folder_content" walks the
    // tree below "file_id".
    table.add(kRequestCloudDiskCreateFolder,
              {"/cloud_disk/create_folder",
               {"sdk_token", "parent_file_id", "file_name", "zoom_type", "list_option"},
               responseOf<CreateFolderResponse>()});
    table.add(kRequestCloudDiskListFiles,
              {"/cloud_disk/list_folder",
               {"sdk_token", "file_id", "page", "page_size", "list_option", "sort_category",
                "sort_order", "zoom_type"},
               responseOf<ListFilesResponse>()});
    table.add(kRequestCloudDiskListFilesRecursively,
              {"/cloud_disk/get_folder_content",
               {"sdk_token", "file_id", "sort_category", "sort_order", "zoom_type"},
               responseOf<ListFilesRecursivelyResponse>()});
    table.add(kRequestCloudDiskRename, {"/cloud_disk/rename",
                                        {"sdk_token", "file_id", "file_name", "zoom_type"},
                                        responseOf<RenameFileOrFolderResponse>()});
    table.add(kRequestCloudDiskMove,
              {"/cloud_disk/move", {"sdk_token", "target_file_id", "file_ids", "zoom_type"}});
    table.add(kRequestCloudDiskDelete,
              {"/cloud_disk/delete", {"sdk_token", "file_ids", "zoom_type"}});
    table.add(kRequestCloudDiskCreateFile,
              {"/cloud_disk/bind_file",
               {"sdk_token", "parent_file_id", "file_name", "kivodocs_file_id", "file_type",
                "file_size", "is_ppt_animation", "zoom_type", "list_option"},
               responseOf<CreateFileResponse>()});

    // Server recording: "streams" is the stream IDs joined by ",".
    table.add(kRequestRecordStart, {"/record/start", {"streams"}});
    table.add(kRequestRecordStop, {"/record/stop", {"streams"}});

    addPluginRows(table);

    // Shares: the data-centre module keeps the room's list and current share.
    table.add(kRequestShareGetList,
              {"/share/get_share_list", {}, responseOf<Share::GetShareListResponse>()});
    table.add(kRequestShareGetCurrent,
              {"/share/get_current_share", {}, responseOf<Share::GetCurrentShareResponse>()});
    table.add(kRequestShareCreate,
              {"/share/create_share", {"title", "type", "meta_data", "video_play_state"}});
    table.add(kRequestShareSwitch, {"/share/switch_share", {"id"}});
    table.add(kRequestShareClose, {"/share/close_share", {"ids"}});
    table.add(kRequestShareSetState,
              {"/share/set_share_state", {"id", "sheet_index", "video_play_state"}});
    table.add(kRequestShareOpenSuccess,
              {"/share/open_share_success", {"share_id", "target_user_id"}});
    table.addNotify("/share/notify_share_list", kNotifyShareList);
    table.addNotify("/share/notify_share_switch", kNotifyShareSwitch);
    table.addNotify("/share/notify_share_status", kNotifyShareStatus);
    table.addNotify("/share/notify_open_share_success", kNotifyShareOpenSuccess);
}

}  // namespace KivoGateway
