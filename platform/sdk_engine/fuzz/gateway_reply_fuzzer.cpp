// libFuzzer target of the gateway manager's reply readers, one harness for
// every typed response of the built-in command rows: the first byte picks
// the row, the rest is the reply text. A reader answers the same for the
// same text; what it accepts, written back with the wire writer, reads back
// the same; and the attendee list reads alike through its parsed and its
// map path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QString>
#include <QVariantMap>

#include "platform/sdk_engine/fuzz/reply_rows.h"
#include "platform/sdk_engine/kivo_json_text.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"

namespace {

using KivoGateway::IKivoGatewayResponse;

// The attendee list read as every other reply is.
class MapReadAttendeeList : public KivoGateway::Meeting::GetAttendeeListResponse {
  protected:
    bool readsParsedData() const override { return false; }
};

bool sameUsers(const QVector<KivoGateway::Room::UserParam>& a,
               const QVector<KivoGateway::Room::UserParam>& b) {
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const auto& x = a[i];
        const auto& y = b[i];
        if (x.userId != y.userId || x.nickName != y.nickName || x.role != y.role ||
            x.microphoneEnabled != y.microphoneEnabled || x.cameraEnabled != y.cameraEnabled ||
            x.shareEnabled != y.shareEnabled || x.drawEnabled != y.drawEnabled ||
            x.isWait != y.isWait || x.joinTime != y.joinTime || x.chatEnabled != y.chatEnabled ||
            x.onStage != y.onStage || x.onStageTime != y.onStageTime)
            return false;
    }
    return true;
}

QString rewritten(const IKivoGatewayResponse& response) {
    QVariantMap ret;
    ret.insert("code", response.errorCode());
    QVariantMap reply;
    reply.insert("ret", ret);
    reply.insert("data", response.params());
    return QString::fromUtf8(KivoGateway::toJsonText(reply));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<kivo_fuzz::ReplyRow>& rows = kivo_fuzz::replyRows();
    if (size == 0 || rows.empty())
        return 0;
    const kivo_fuzz::ReplyRow& row = rows[data[0] % rows.size()];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1,
                                           static_cast<int>(size - 1));

    auto first = row.make();
    const bool valid = first->fromResponse(text);
    if (valid != first->isValid())
        std::abort();
    auto again = row.make();
    if (again->fromResponse(text) != valid || again->errorCode() != first->errorCode() ||
        again->params() != first->params())
        std::abort();

    if (auto* parsed = first->convert<KivoGateway::Meeting::GetAttendeeListResponse>()) {
        MapReadAttendeeList mapped;
        if (mapped.fromResponse(text) != valid || mapped.errorCode() != first->errorCode() ||
            !sameUsers(parsed->users(), mapped.users()))
            std::abort();
    }

    if (!valid)
        return 0;
    // Written back once, the reply is a fixed point of reading and writing.
    const QString once = rewritten(*first);
    auto reread = row.make();
    if (!reread->fromResponse(once) || reread->errorCode() != first->errorCode())
        std::abort();
    if (rewritten(*reread) != once)
        std::abort();
    return 0;
}
