// The numbers the room services and the gateway manager share: request
// command keys, notification keys and room types.
//
// Each area adds its keys here beside the rows that route them
// (kivo_gateway_command_rows.cpp). Plain enums: any number may be cast in.
#pragma once

#include <QMetaType>

namespace KivoGateway {

enum RequestCommandKey : int {
    // Meeting room members.
    kRequestMeetingGetAttendeeList = 403,
    kRequestMeetingSetUserInfo = 404,
    kRequestMeetingGetUserInfo = 405,
    kRequestMeetingSetAssistant = 406,
    kRequestMeetingKickout = 407,
    kRequestLargeRoomUpdateStream = 811,
};

// Filled by the areas whose notifications the room services receive.
enum NotifyCommandKey : int {
    // Meeting room members.
    kNotifyMeetingUserStatus = 1202,
    kNotifyMeetingUserListStatus = 1203,
};

enum ConferenceType : int {
    kConferenceTypeNone = 0,
    kConferenceTypeMeeting = 1,
    kConferenceTypeOneToOneClass = 3,
    kConferenceTypeLargeClass = 5,
};

}  // namespace KivoGateway

Q_DECLARE_METATYPE(KivoGateway::NotifyCommandKey)
