// The numbers the room services and the gateway manager share: request
// command keys, notification keys and room types.
//
// Each area adds its keys here beside the rows that route them
// (kivo_gateway_command_rows.cpp). Plain enums: any number may be cast in.
#pragma once

#include <QMetaType>

namespace KivoGateway {

enum RequestCommandKey : int {
    // Base.
    kRequestBaseTestBuildControl = 0,
    kRequestBaseSetLocalData = 1,
    kRequestBaseGetLocalData = 2,
    kRequestBaseSetDefaultUserInfo = 3,
    kRequestBaseSetAppInfo = 4,

    // Meeting room members.
    kRequestMeetingGetAttendeeList = 403,
    kRequestMeetingSetUserInfo = 404,
    kRequestMeetingGetUserInfo = 405,
    kRequestMeetingSetAssistant = 406,
    kRequestMeetingKickout = 407,

    // Room.
    kRequestRoomAttend = 501,
    kRequestRoomQuit = 502,
    kRequestRoomEnd = 503,
    // Room login: the family's login, then the engine room's.
    kRequestRoomLogin = 504,
    kRequestRoomGetServerRoomId = 505,

    // Meeting room status.
    kRequestMeetingGetRoomInfo = 401,
    kRequestMeetingSetRoomInfo = 402,

    kRequestLargeRoomUpdateStream = 811,

    // Large class status and stage.
    kRequestLargeRoomGetRoomInfo = 801,
    kRequestLargeRoomSetRoomInfo = 802,
    kRequestLargeRoomInviteOnStage = 806,
    kRequestLargeRoomResponseOnStageInvite = 807,
    kRequestLargeRoomAskLeaveStage = 808,

    // Large class members. 407 to 409 have rows for large classes only (407
    // is the meeting room's kick-out in the other rooms).
    kRequestLargeRoomGetAttendeeList = 803,
    kRequestLargeRoomSetUserInfo = 804,
    kRequestLargeRoomGetUserInfo = 805,
    kRequestLargeRoomGetSearchList = 810,
    kRequestLargeRoomKickout = 407,
    kRequestLargeRoomDisableChat = 408,
    kRequestLargeRoomEnableChat = 409,

    // Chat.
    kRequestImSendMessage = 101,
    kRequestImTranslate = 104,
    kRequestImGetUserSig = 105,
    kRequestImGetHistoryMessage = 106,
    kRequestImWithdraw = 107,

    // Cloud disk.
    kRequestCloudDiskCreateFolder = 701,
    kRequestCloudDiskListFiles = 702,
    kRequestCloudDiskListFilesRecursively = 703,
    kRequestCloudDiskRename = 704,
    kRequestCloudDiskMove = 705,
    kRequestCloudDiskDelete = 706,
    kRequestCloudDiskCreateFile = 707,

    // Server recording.
    kRequestRecordStart = 1001,
    kRequestRecordStop = 1002,

    // Teaching-tool plug-ins.
    kRequestPluginRequest = 901,
    kRequestPluginGetOpenedPlugins = 902,

    // Shares. 608 and 609 have no row: no operation of theirs is known.
    kRequestShareGetList = 601,
    kRequestShareCreate = 602,
    kRequestShareSwitch = 603,
    kRequestShareClose = 604,
    kRequestShareSetState = 605,
    kRequestShareOpenSuccess = 606,
    kRequestShareGetCurrent = 607,
    kRequestShareMainStreamPublished = 608,
    kRequestShareMainStreamUnpublished = 609,
};

enum NotifyCommandKey : int {
    // Base.
    kNotifyBaseError = 1101,

    // Room of the family (meeting room, one-to-one class).
    kNotifyRoomStatus = 1201,
    kNotifyUserStatus = 1202,
    kNotifyUserListStatus = 1203,

    // Engine room.
    kNotifyStrataKickOut = 1301,
    kNotifyStrataTempBroken = 1302,
    kNotifyStrataReconnect = 1303,
    kNotifyStrataDisconnect = 1304,
    kNotifyStrataReceiveSei = 1305,

    // Large class status and stage.
    kNotifyLargeRoomOnStageInvite = 1604,
    kNotifyLargeRoomOnStageRespond = 1605,

    // Large class: room and members.
    kNotifyLargeRoomStatus = 1601,
    kNotifyLargeUserStatus = 1602,
    kNotifyLargeUserListStatus = 1603,

    // Chat: other members' messages.
    kNotifyImMessage = 1501,

    // Teaching-tool plug-ins: what another member's plug-in did.
    kNotifyPluginNotify = 1701,

    // Shares.
    kNotifyShareList = 1401,
    kNotifyShareSwitch = 1402,
    kNotifyShareStatus = 1403,
    kNotifyShareOpenSuccess = 1404,
};

enum ConferenceType : int {
    kConferenceTypeNone = 0,
    kConferenceTypeMeeting = 1,
    kConferenceTypeOneToOneClass = 3,
    kConferenceTypeLargeClass = 5,
};

}  // namespace KivoGateway

Q_DECLARE_METATYPE(KivoGateway::NotifyCommandKey)
