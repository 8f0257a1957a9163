// libFuzzer target of the scheduling service's answers, one harness for the
// four answer readers: the first byte picks the reader, the rest is the
// answer. A reader answers the same for the same text, is valid exactly
// when its error code is 0, and what it accepts, written back, reads back
// as valid with the same records.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include "schedule/schedule_responses.h"

namespace {

using namespace kivo_halla::schedule;

using Factory = std::function<std::unique_ptr<IKivoGatewayResponse>()>;

template <class T>
Factory factory() {
    return [] { return std::unique_ptr<IKivoGatewayResponse>(new T()); };
}

// A digest of what each reader gives its caller.
QString recordsOf(const IKivoGatewayResponse& response) {
    if (auto* r = dynamic_cast<const KivoCreateConferenceResponse*>(&response))
        return r->meetingID();
    if (auto* r = dynamic_cast<const KivoGetConferenceResponse*>(&response))
        return r->conferenceInfo().roomId + r->conferenceInfo().subject;
    if (auto* r = dynamic_cast<const KivoQueryConferenceResponse*>(&response))
        return QString::number(r->conferenceInfos().size());
    if (auto* r = dynamic_cast<const KivoQueryTokenResponse*>(&response))
        return r->token();
    return QString();
}

// Qt writes an integer beyond 2^53 as a double: such a record cannot be
// written back the same by the writer this harness uses.
bool writableByQt(const QVariant& value) {
    if (value.type() == QVariant::Map) {
        const QVariantMap map = value.toMap();
        return std::all_of(map.begin(), map.end(), writableByQt);
    }
    if (value.type() == QVariant::List) {
        const QVariantList list = value.toList();
        return std::all_of(list.begin(), list.end(), writableByQt);
    }
    if (value.type() == QVariant::LongLong || value.type() == QVariant::ULongLong)
        return std::abs(value.toDouble()) <= 9007199254740992.0;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<Factory> readers = {
        factory<IKivoGatewayResponse>(), factory<KivoCreateConferenceResponse>(),
        factory<KivoGetConferenceResponse>(), factory<KivoQueryConferenceResponse>(),
        factory<KivoQueryTokenResponse>()};
    if (size == 0)
        return 0;
    const Factory& make = readers[data[0] % readers.size()];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1,
                                           static_cast<int>(size - 1));
    auto first = make();
    const bool valid = first->fromResponse(text);
    if (valid != first->isValid() || valid != (first->errorCode() == 0))
        std::abort();
    auto again = make();
    if (again->fromResponse(text) != valid || again->errorCode() != first->errorCode() ||
        again->params() != first->params() || recordsOf(*again) != recordsOf(*first))
        std::abort();
    if (!valid || !writableByQt(first->params()))
        return 0;
    QJsonObject reply;
    reply.insert("ret", QJsonObject{{"code", 0}});
    reply.insert("data", QJsonObject::fromVariantMap(first->params()));
    auto reread = make();
    const QString written = QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    if (!reread->fromResponse(written) || recordsOf(*reread) != recordsOf(*first))
        std::abort();
    return 0;
}
