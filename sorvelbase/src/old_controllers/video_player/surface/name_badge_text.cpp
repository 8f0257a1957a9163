#include "old_controllers/video_player/surface/name_badge_text.h"

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/widget_toolkit/kivo_name_fit.h"

namespace name_badge_text {

BadgeText fit(const QFont& font,
              const QString& name,
              const QString& role,
              int lineRoom,
              int roleRoom,
              bool secondLine) {
    const QFontMetrics metrics(font);
    BadgeText text;
    text.rolePixels = QFontInfo(font).pixelSize();
    if (role.isEmpty() || metrics.horizontalAdvance(name + role) <= lineRoom) {
        text.nameLine = kivo_name_fit::fitted(metrics, name, role, lineRoom);
        return text;
    }
    if (!secondLine) {
        const QString beside = kivo_name_fit::fitted(metrics, name, role, lineRoom);
        text.nameLine = metrics.horizontalAdvance(beside) <= lineRoom
                            ? beside
                            : kivo_name_fit::fitted(metrics, name, QString(), lineRoom);
        return text;
    }
    text.nameLine = kivo_name_fit::fitted(metrics, name, QString(), lineRoom);
    text.roleLine = role;
    QFont roleFont = font;
    while (text.rolePixels > kSmallestRolePixels &&
           QFontMetrics(roleFont).horizontalAdvance(role) > roleRoom) {
        roleFont.setPixelSize(--text.rolePixels);
    }
    return text;
}

}  // namespace name_badge_text
