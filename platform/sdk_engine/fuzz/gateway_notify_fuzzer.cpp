// libFuzzer target of the gateway notifications the room services read, one
// harness for every notification class: the first byte picks the class, the
// rest is the notification text. A class answers the same for the same
// text, and what it accepts, written back with the wire writer, reads back
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QString>
#include <QVariantMap>

#include "platform/sdk_engine/fuzz/reply_rows.h"
#include "platform/sdk_engine/kivo_json_text.h"

namespace {

QString rewritten(const KivoGateway::IKivoGatewayNotify& notify) {
    QVariantMap text;
    text.insert("data", notify.params());
    return QString::fromUtf8(KivoGateway::toJsonText(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<kivo_fuzz::NotifyRow>& rows = kivo_fuzz::notifyRows();
    if (size == 0)
        return 0;
    const kivo_fuzz::NotifyRow& row = rows[data[0] % rows.size()];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1,
                                           static_cast<int>(size - 1));

    auto first = row.make();
    const bool valid = first->fromNotify(text);
    if (valid != first->isValid())
        std::abort();
    auto again = row.make();
    if (again->fromNotify(text) != valid || again->params() != first->params())
        std::abort();
    if (!valid)
        return 0;
    const QString once = rewritten(*first);
    auto reread = row.make();
    if (!reread->fromNotify(once) || rewritten(*reread) != once)
        std::abort();
    return 0;
}
