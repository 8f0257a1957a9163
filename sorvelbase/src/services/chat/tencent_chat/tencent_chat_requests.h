// The two gateway questions of the IM SDK transport: the user signature of
// a member (105) and the chat group, which is the server's room ID (505).
// Each answers callback(0, value) on success, (the gateway's error code, "")
// on a failure or an unreadable reply, and (-1, "") at once when nothing was
// sent. With a caller, nothing is answered once it is gone. Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

namespace sorvel {
namespace services {

using TencentChatAnswer = std::function<void(int code, const QString& value)>;

// A user ID that is not a decimal number sends nothing (-1, "").
void getUserSig(const QString& userId,
                const TencentChatAnswer& callback,
                const QPointer<QObject>& caller);
void getGroupId(const TencentChatAnswer& callback, const QPointer<QObject>& caller);

}  // namespace services
}  // namespace sorvel
