/*
 * Fills the member records from a reply, the single record from "data" itself and the list from
 * its "attendee_list".
 */
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"

#include "platform/sdk_engine/kivo_reply_json.h"

namespace KivoGateway {
namespace Meeting {

bool GetUserInfoResponse::readParams(const QVariantMap& params) {
    return Room::UserParam::fromVariant(params, &m_user);
}

bool GetAttendeeListResponse::readParams(const QVariantMap& params) {
    return Room::UserParam::listFromVariant(params.value(QStringLiteral("attendee_list")),
                                            &m_users);
}

// The counterpart of readParams on the parsed JSON; both must look for the same key. A missing
// list fails here before the pointer is dereferenced.
bool GetAttendeeListResponse::readParsedData(const rapidjson::Value& data) {
    const rapidjson::Value* list = lastMember(data, "attendee_list");
    return list && Room::UserParam::listFromJson(*list, &m_users);
}

}  // namespace Meeting
}  // namespace KivoGateway
