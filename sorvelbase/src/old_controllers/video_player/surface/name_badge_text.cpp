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

// Full-width brackets and commas in their narrow forms: the role's last
// resort on a line too short for it at the smallest size.
QString narrowPunctuation(QString role) {
    role.replace(QChar(0xFF08), QLatin1Char('('));
    role.replace(QChar(0xFF09), QLatin1Char(')'));
    role.replace(QChar(0x3001), QStringLiteral(", "));
    role.replace(QChar(0xFF0C), QStringLiteral(", "));
    return role;
}

int lowLine(const Room& room) {
    return qMin(room.lineHeight, room.lowHeight);
}

// One line; without its plate, and as low as its text, where the plate
// would cover too much.
BadgeText oneLine(const QFont& font, const Room& room, BadgeText text) {
    int width = advance(font, text.nameLine) + room.chrome;
    if (text.roleBeside)
        width += advance(sized(font, text.rolePixels), text.roleLine);
    text.plate = !coversTooMuch(room, width, room.lineHeight);
    text.height = text.plate ? room.lineHeight : lowLine(room);
    return text;
}

// The name over its role, the role in the largest size its line holds;
// without the plate, both lines as low as their text, where the plate
// would cover too much.
BadgeText twoLines(const QFont& font, const QString& name, const QString& suffix, const Room& room,
                   BadgeText text) {
    // On a line of its own the role needs no space before it.
    QString role = suffix.trimmed();
    text.nameLine = kivo_name_fit::fitted(QFontMetrics(font), name, QString(), room.line);
    while (text.rolePixels > kSmallestRolePixels &&
           advance(sized(font, text.rolePixels), role) > room.roleLine)
        --text.rolePixels;
    if (advance(sized(font, text.rolePixels), role) > room.roleLine)
        role = narrowPunctuation(role);
    text.roleLine = role;
    const int roleHeight = QFontMetrics(sized(font, text.rolePixels)).height();
    const int width = qMax(advance(font, text.nameLine),
                           advance(sized(font, text.rolePixels), role)) + room.chrome;
    text.plate = !coversTooMuch(room, width, room.lineHeight + roleHeight);
    text.height = (text.plate ? room.lineHeight : lowLine(room)) + roleHeight;
    return text;
}

// The role beside the name, in the largest size that leaves the name its
// longest; `head` stays empty where no line holds both.
struct Compact {
    QString head;
    int rolePixels = 0;
};

Compact compactLine(const QFont& font, const QString& name, const QString& role, const Room& room,
                    int largest) {
    const QFontMetrics metrics(font);
    Compact best;
    for (int pixels = largest; pixels >= kSmallestRolePixels; --pixels) {
        const int roleWidth = advance(sized(font, pixels), role);
        const QString head = kivo_name_fit::fitted(metrics, name, QString(), room.line - roleWidth);
        if (metrics.horizontalAdvance(head) + roleWidth <= room.line &&
            head.size() > best.head.size()) {
            best.head = head;
            best.rolePixels = pixels;
        }
    }
    return best;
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
    BadgeText stacked;
    if (room.secondLine) {
        stacked = twoLines(font, name, role, room, text);
        if (stacked.plate)
            return stacked;
    }
    const Compact compact = compactLine(font, name, role, room, text.rolePixels);
    BadgeText beside;
    if (!compact.head.isEmpty()) {
        beside = text;
        beside.nameLine = compact.head;
        beside.roleLine = role;
        beside.roleBeside = true;
        beside.rolePixels = compact.rolePixels;
        if (compact.rolePixels == text.rolePixels) {
            beside.nameLine += role;
            beside.roleLine.clear();
            beside.roleBeside = false;
        }
        beside = oneLine(font, room, beside);
    }
    // The two lines without their plate, unless the compact line keeps as
    // much of the name on its plate.
    if (room.secondLine &&
        (compact.head.isEmpty() || compact.head.size() < stacked.nameLine.size() ||
         !beside.plate))
        return stacked;
    if (!compact.head.isEmpty())
        return beside;
    text.nameLine = kivo_name_fit::fitted(metrics, name, QString(), room.line);
    return oneLine(font, room, text);
}

}  // namespace name_badge_text
