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

// One line, as low as its text where the usual height would cover too much.
BadgeText oneLine(const QFont& font, const Room& room, BadgeText text) {
    int width = advance(font, text.nameLine) + room.chrome;
    if (text.roleBeside) {
        const QFont roleFont = sized(font, text.rolePixels);
        width += advance(roleFont, text.roleLine);
    }
    text.height = coversTooMuch(room, width, room.lineHeight)
                      ? qMin(room.lineHeight, room.lowHeight)
                      : room.lineHeight;
    return text;
}

// The name over its role, the role in the largest size its line holds.
BadgeText twoLines(const QFont& font, const QString& name, const QString& role, const Room& room,
                   BadgeText text) {
    text.nameLine = kivo_name_fit::fitted(QFontMetrics(font), name, QString(), room.line);
    text.roleLine = role;
    while (text.rolePixels > kSmallestRolePixels &&
           advance(sized(font, text.rolePixels), role) > room.roleLine)
        --text.rolePixels;
    text.height = room.lineHeight + QFontMetrics(sized(font, text.rolePixels)).height();
    return text;
}

}  // namespace

BadgeText fit(const QFont& font, const QString& name, const QString& role, const Room& room) {
    const QFontMetrics metrics(font);
    BadgeText text;
    text.rolePixels = QFontInfo(font).pixelSize();
    if (role.isEmpty() || metrics.horizontalAdvance(name + role) <= room.line) {
        text.nameLine = kivo_name_fit::fitted(metrics, name, role, room.line);
        return oneLine(font, room, text);
    }
    if (room.secondLine) {
        const BadgeText stacked = twoLines(font, name, role, room, text);
        const int width =
            qMax(advance(font, stacked.nameLine),
                 advance(sized(font, stacked.rolePixels), role)) + room.chrome;
        if (!coversTooMuch(room, width, stacked.height))
            return stacked;
    }
    // One compact line: the role beside the name, in the largest size that
    // leaves the name its longest.
    int best = 0;
    QString bestHead;
    for (int pixels = text.rolePixels; pixels >= kSmallestRolePixels; --pixels) {
        const int roleWidth = advance(sized(font, pixels), role);
        const QString head = kivo_name_fit::fitted(metrics, name, QString(), room.line - roleWidth);
        if (metrics.horizontalAdvance(head) + roleWidth <= room.line &&
            head.size() > bestHead.size()) {
            best = pixels;
            bestHead = head;
        }
    }
    if (best == text.rolePixels) {
        text.nameLine = bestHead + role;
        return oneLine(font, room, text);
    }
    if (best > 0) {
        text.nameLine = bestHead;
        text.roleLine = role;
        text.roleBeside = true;
        text.rolePixels = best;
        return oneLine(font, room, text);
    }
    // No line holds both: the role under the name all the same, both lines
    // as low as their text and the role in its least size, where the tile
    // holds them; else (only in tiles smaller than a room window ever
    // makes them) the name alone.
    if (room.secondLine) {
        BadgeText low = twoLines(font, name, role, room, text);
        low.rolePixels = kSmallestRolePixels;
        low.height = qMin(room.lineHeight, room.lowHeight) +
                     QFontMetrics(sized(font, kSmallestRolePixels)).height();
        return low;
    }
    text.nameLine = kivo_name_fit::fitted(metrics, name, QString(), room.line);
    return oneLine(font, room, text);
}

}  // namespace name_badge_text
