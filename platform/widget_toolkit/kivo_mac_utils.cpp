/*
 * Answers window number and thumbnail permission queries, the latter through a replaceable
 * function.
 */
#include "platform/widget_toolkit/kivo_mac_utils.h"

#include <QWidget>

namespace {

// Returns a reference to one static function, so the setter's assignment is what later permission
// requests see.
std::function<bool(bool)>& permissionOverride() {
    static std::function<bool(bool)> answer;
    return answer;
}

}  // namespace

quint32 KivoMacUtils::getNSWindowId(QWidget* widget) {
    if (!widget)
        return 0;
    return static_cast<quint32>(widget->window()->winId());
}

bool KivoMacUtils::requestThumbnailPermission(bool prompt) {
    if (const auto& answer = permissionOverride())
        return answer(prompt);
    return true;
}

void KivoMacUtils::setThumbnailPermissionOverride(std::function<bool(bool)> answer) {
    permissionOverride() = std::move(answer);
}
