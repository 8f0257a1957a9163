/*
 * Builds the two tables through which the fuzz targets and the seed tool turn an index into a
 * fresh reader object. The reply table is derived by probing a command table filled with the
 * built-in rows, while the notification table is written out by hand. Both are built on first use
 * and then kept. A row holds a factory instead of an object, so each make() call starts from an
 * unread reader. The index is what a stored input refers to, so reordering rows changes which
 * class an old input selects.
 */
#include "platform/sdk_engine/fuzz/reply_rows.h"

#include <QSet>

#include "platform/sdk_engine/base/kivo_base_error_notify.h"
#include "platform/sdk_engine/im/kivo_im_messages.h"
#include "platform/sdk_engine/kivo_gateway_command_rows.h"
#include "platform/sdk_engine/kivo_gateway_command_table.h"
#include "platform/sdk_engine/large_room/kivo_large_room_member_notifications.h"
#include "platform/sdk_engine/large_room/kivo_large_room_stage.h"
#include "platform/sdk_engine/large_room/kivo_large_room_status_fields.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_notifications.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_room_status_changed_notify.h"
#include "platform/sdk_engine/room/kivo_room_notifies.h"
#include "platform/sdk_engine/share/kivo_share_notifications.h"

namespace kivo_fuzz {
namespace {

// Above every request key the rows use.
constexpr int kMaxCommandKey = 2000;

std::vector<ReplyRow> makeReplyRows() {
    using namespace KivoGateway;
    CommandTable table;
    addBuiltInRows(table);
    std::vector<ReplyRow> rows;
    QSet<QString> seen;
    const ConferenceType types[] = {kConferenceTypeNone, kConferenceTypeMeeting,
                                    kConferenceTypeOneToOneClass, kConferenceTypeLargeClass};
    // The end is exclusive, so 1999 is the last key probed; a command with a higher key would
    // silently get no row until the limit is raised.
    for (int key = 0; key < kMaxCommandKey; ++key) {
        for (ConferenceType type : types) {
            const CommandRoute* route = table.find(static_cast<RequestCommandKey>(key), type);
            if (!route || !route->makeResponse)
                continue;
            const QString api = resolveApi(*route, type);
            // Keys and conference types can resolve to one API path. The first hit in key order,
            // then type order, gives the row, and a later route to that path is skipped even if it
            // names another factory.
            if (api.isEmpty() || seen.contains(api))
                continue;
            seen.insert(api);
            // The rows outlive the local table, so the lambda holds a copy of the factory and not
            // the route pointer.
            const ResponseFactory factory = route->makeResponse;
            rows.push_back({api, [factory] { return createResponse(factory); }});
        }
    }
    return rows;
}

template <class T>
NotifyRow notifyRow(const char* name) {
    // The row keeps the bare name pointer, so callers must pass text that lives as long as the
    // table, as string literals do.
    return {name, [] { return std::unique_ptr<KivoGateway::IKivoGatewayNotify>(new T()); }};
}

}  // namespace

const std::vector<ReplyRow>& replyRows() {
    static const std::vector<ReplyRow> rows = makeReplyRows();
    return rows;
}

const std::vector<NotifyRow>& notifyRows() {
    using namespace KivoGateway;
    // Eighteen rows: an input whose first byte is 20 picks 20 % 18 = 2, the "im_message" row.
    // Appending at the end keeps the indexes of existing seeds.
    static const std::vector<NotifyRow> rows = {
        notifyRow<IKivoGatewayNotify>("plain"),
        notifyRow<Base::ErrorNotify>("base_error"),
        notifyRow<MessageReceiveNotify>("im_message"),
        notifyRow<LargeRoom::UserListStatusNotify>("large_user_list"),
        notifyRow<LargeRoom::OnStageOperatorNotify>("large_onstage_operator"),
        notifyRow<LargeRoom::OnStageRespondNotify>("large_onstage_respond"),
        notifyRow<LargeRoom::RoomStatusChangedNotify>("large_room_status"),
        notifyRow<Meeting::UserStatusNotify>("meeting_user_status"),
        notifyRow<Meeting::UserListStatusNotify>("meeting_user_list"),
        notifyRow<Meeting::RoomStatusChangedNotify>("meeting_room_status"),
        notifyRow<RoomNotifyBase>("room"),
        notifyRow<RoomKickOutNotify>("room_kick_out"),
        notifyRow<RoomDisconnectNotify>("room_disconnect"),
        notifyRow<Share::ShareListNotify>("share_list"),
        notifyRow<Share::ShareSwitchNotify>("share_switch"),
        notifyRow<Share::ShareStatusNotify>("share_status"),
        notifyRow<Share::OpenShareSuccessNotify>("share_open_success"),
        notifyRow<Share::ReceiveSEINotify>("share_sei"),
    };
    return rows;
}

}  // namespace kivo_fuzz
