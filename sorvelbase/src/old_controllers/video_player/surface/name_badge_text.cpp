#include "old_controllers/video_player/surface/name_badge_text.h"

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/widget_toolkit/kivo_name_fit.h"

namespace name_badge_text {

namespace {

QFont sized(const QFont& font, int pixels) {
    QFont smaller = font;
    smaller.setPixelSize(pixels);
    return smaller;
}

int advance(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// More than a third of the tile's picture.
bool coversTooMuch(const Room& room, int width, int height) {
    const qint64 tile = qint64(room.tile.width()) * room.tile.height();
    return qint64(width) * height * 3 > tile;
}

// Without its plate, and as low as its text, where the plate would cover
// too much.
BadgeText placed(const QFont& font, const Room& room, BadgeText text) {
    int width = advance(font, text.nameLine) + room.chrome;
    if (!text.role.isEmpty())
        width += advance(sized(font, text.rolePixels), text.role);
    text.plate = !coversTooMuch(room, width, room.lineHeight);
    text.height = text.plate ? room.lineHeight : qMin(room.lineHeight, room.lowHeight);
    return text;
}

}  // namespace

BadgeText fit(const QFont& font, const QString& name, const QString& role, const Room& room) {
    const QFontMetrics metrics(font);
    BadgeText text;
    const int full = QFontInfo(font).pixelSize();
    text.rolePixels = full;
    if (role.isEmpty() || metrics.horizontalAdvance(name + role) <= room.line) {
        text.nameLine = kivo_name_fit::fitted(metrics, name, role, room.line);
        return placed(font, room, text);
    }
    // The role's size that leaves the name its longest; the larger on a tie.
    QString best;
    int bestPixels = 0;
    for (int pixels = full; pixels >= kSmallestRolePixels; --pixels) {
        const int roleWidth = advance(sized(font, pixels), role);
        const QString head = kivo_name_fit::fitted(metrics, name, QString(), room.line - roleWidth);
        if (metrics.horizontalAdvance(head) + roleWidth <= room.line && head.size() > best.size()) {
            best = head;
            bestPixels = pixels;
        }
    }
    if (best.isEmpty()) {
        text.nameLine = kivo_name_fit::fitted(metrics, name, QString(), room.line);
        return placed(font, room, text);
    }
    text.rolePixels = bestPixels;
    if (bestPixels == full)
        text.nameLine = best + role;
    else {
        text.nameLine = best;
        text.role = role;
    }
    return placed(font, room, text);
}

}  // namespace name_badge_text
