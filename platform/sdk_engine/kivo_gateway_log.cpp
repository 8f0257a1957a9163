#include "platform/sdk_engine/kivo_gateway_log.h"

#include <string>

#include "datacenter/kernel/route/kivo_secret_mask.h"

Q_LOGGING_CATEGORY(lcKivoGateway, "kivo.sdkengine.gateway")

namespace KivoGateway {
namespace {
constexpr int kLoggedBytes = 4096;
}

QByteArray loggableText(const QByteArray& text) {
    const std::string masked =
        KIVO::MaskSecrets(std::string(text.constData(), static_cast<size_t>(text.size())));
    QByteArray out = QByteArray::fromStdString(masked);
    if (out.size() > kLoggedBytes) {
        const int total = out.size();
        out.truncate(kLoggedBytes);
        out += "...(" + QByteArray::number(total) + " bytes)";
    }
    return out;
}

}  // namespace KivoGateway
