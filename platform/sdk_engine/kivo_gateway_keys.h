// The numbers the room services and the gateway manager share: request
// command keys, notification keys and room types.
//
// Each area adds its keys here beside the rows that route them
// (kivo_gateway_command_rows.cpp). Plain enums: any number may be cast in.
#pragma once

#include <QMetaType>

namespace KivoGateway {

enum RequestCommandKey : int {
    // Meeting room status.
    kRequestMeetingGetRoomInfo = 401,
    kRequestMeetingSetRoomInfo = 402,

    kRequestLargeRoomUpdateStream = 811,
};

// Filled by the areas whose notifications the room services receive.
enum NotifyCommandKey : int {};

enum ConferenceType : int {
    kConferenceTypeNone = 0,
    kConferenceTypeMeeting = 1,
    kConferenceTypeOneToOneClass = 3,
    kConferenceTypeLargeClass = 5,
};

}  // namespace KivoGateway

Q_DECLARE_METATYPE(KivoGateway::NotifyCommandKey)
