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

// Full-width brackets and commas in their narrow forms: the role's last
// resort on a line too short for it at the smallest size.
QString narrowPunctuation(QString role) {
    role.replace(QChar(0xFF08), QLatin1Char('('));
    role.replace(QChar(0xFF09), QLatin1Char(')'));
    role.replace(QChar(0x3001), QStringLiteral(", "));
    role.replace(QChar(0xFF0C), QStringLiteral(", "));
    return role;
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
        return text;
    }
    // The name keeps priority over the role's full-width brackets: the
    // narrow ones stand in wherever they leave more of the name.
    QString shownRole = role;
    Compact compact = compactLine(font, name, role, room, text.rolePixels);
    const QString narrowRole = narrowPunctuation(role);
    if (narrowRole != role) {
        const Compact narrow = compactLine(font, name, narrowRole, room, text.rolePixels);
        if (narrow.head.size() > compact.head.size()) {
            compact = narrow;
            shownRole = narrowRole;
        }
    }
    if (compact.head.isEmpty()) {
        text.nameLine = kivo_name_fit::fitted(metrics, name, QString(), room.line);
        return text;
    }
    if (compact.rolePixels == text.rolePixels) {
        text.nameLine = compact.head + shownRole;
        return text;
    }
    text.nameLine = compact.head;
    text.roleLine = shownRole;
    text.roleBeside = true;
    text.rolePixels = compact.rolePixels;
    return text;
}

}  // namespace name_badge_text
