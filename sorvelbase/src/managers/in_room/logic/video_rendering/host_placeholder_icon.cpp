/*
 * Paints the themed host seat icon and a line of text onto one transparent pixmap and stores it in
 * the themer under a derived name, by which a caller can refer to the picture.
 */
#include "managers/in_room/logic/video_rendering/host_placeholder_icon.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace host_placeholder_icon {

namespace {

constexpr int kTextPixelSize = 14;

}  // namespace

QString registerIcon() {
    const QString name =
        QStringLiteral("%1_extral").arg(QLatin1String(Theme::Icon::kSeatingVideoTeacherDefault));
    const QPixmap icon =
        KivoThemer::instance()->truncateIcon(Theme::Icon::kSeatingVideoTeacherDefault, QIcon::Normal);
    // A null icon counts as ratio 1.0 and size 0, so the canvas is then as wide as the text.
    const qreal ratio = icon.isNull() ? 1.0 : icon.devicePixelRatio();
    QFont font = QGuiApplication::font();
    font.setPixelSize(kTextPixelSize);
    const QString text = KivoWordings::m_large_room_host_not_enter;
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    // Never narrower than the icon: a short or missing text must not cut it.
    const qreal width = qMax<qreal>(textWidth, icon.width() / ratio);

    QPixmap canvas(qRound(width * ratio), qRound(4 + icon.height() + kTextPixelSize * ratio));
    // The canvas is sized in device pixels, but from here on the painter works in logical units:
    // at ratio 2, an icon 120 pixels wide takes 60 units.
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal iconX = (canvas.width() / ratio - icon.width() / ratio) / 2;
    painter.drawPixmap(QPointF(iconX, 0), icon);
    painter.setPen(QColor(QStringLiteral("#85878b")));
    painter.setFont(font);
    const QRectF textRect(0, icon.height() / ratio - 4, textWidth * ratio * ratio,
                          kTextPixelSize * ratio);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
    // Painting has to end before the pixmap is handed on, as a pixmap must not be copied while a
    // painter is active on it.
    painter.end();

    KivoThemer::instance()->savePixmap(name, canvas);
    return name;
}

}  // namespace host_placeholder_icon
