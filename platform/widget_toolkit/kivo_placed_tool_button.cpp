/*
 * Draws the button's panel through the style and lays its own icon and text over it. The
 * constructor hands painting to paintPlaced through the button style; the setters only store a
 * value and ask for a repaint, because iconRect and textRect compute both places afresh from the
 * current font, size and settings. textRect takes the icon's size from iconRect, while iconRect
 * works from the full text width and never calls textRect, which keeps the two from recursing into
 * each other.
 */
#include "platform/widget_toolkit/kivo_placed_tool_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace {

// `size` placed in `area` by the horizontal and vertical parts of `alignment`.
QRect aligned(const QRect& area, const QSize& size, Qt::Alignment alignment) {
    // The direction is fixed to left to right, so Qt::AlignLeft stays on the left in a
    // right-to-left layout too.
    return QStyle::alignedRect(Qt::LeftToRight, alignment, size, area);
}

}  // namespace

KivoPlacedToolButton::KivoPlacedToolButton(const QString& name, QWidget* parent)
    : KivoToolButton(name, parent) {
    buttonStyle()->registerDrawFunc(
        [this](const QStyleOptionToolButton*, QPainter* painter, QWidget*) {
            return paintPlaced(painter);
        });
}

void KivoPlacedToolButton::setIconName(const QString& name) {
    KivoToolButton::setIconName(name);
    update();
}

void KivoPlacedToolButton::setIconHorizontalOffset(int offset) {
    m_horizontalOffset = offset;
    update();
}

void KivoPlacedToolButton::setIconVerticalOffset(int offset) {
    m_verticalOffset = offset;
    update();
}

void KivoPlacedToolButton::setIconTextSpacing(int spacing) {
    m_spacing = spacing;
    update();
}

void KivoPlacedToolButton::setIconAlignment(Qt::Alignment alignment) {
    m_iconAlignment = alignment;
    update();
}

void KivoPlacedToolButton::setTextAlignment(Qt::Alignment alignment) {
    m_textAlignment = alignment;
    update();
}

// Rounded up from the fractional advance: an exact integer width makes the
// elision below cut a text that fits.
int KivoPlacedToolButton::textWidth() const {
    // An advance of 40.2 gives 41 + 1 = 42.
    return qCeil(QFontMetricsF(font()).horizontalAdvance(text())) + 1;
}

QRect KivoPlacedToolButton::textRect() const {
    if (text().isEmpty())
        return QRect();
    const QRect area = contentsRect();
    const QSize iconSize = iconRect().size();
    const int iconPart = iconSize.isEmpty() ? 0 : iconSize.width() + m_spacing;
    // The icon and its spacing are served first and the text gets the rest: in an area 100 wide,
    // an icon of 16 with a spacing of 4 leaves it at most 80.
    const int width = qMin(textWidth(), area.width() - iconPart);
    // An icon wider than the area would make the width negative; 0 gives an empty rectangle, which
    // paintPlaced skips.
    const QSize size(qMax(0, width), fontMetrics().height());
    QRect rect = aligned(area, size, m_textAlignment);
    if (m_horizontalOffset > 0) {
        // The offset holds as long as the text and its icon still fit.
        const int left = qMin(area.left() + m_horizontalOffset, area.right() + 1 - iconPart - size.width());
        // QRect's right() is the last pixel inside, hence the + 1 above. With an area of 0 to 99,
        // an offset of 50, an icon part of 20 and a text of 40, left is min(50, 40) = 40. If even
        // that falls before the area, the left edge wins.
        rect.moveLeft(qMax(area.left(), left));
    }
    return rect;
}

QRect KivoPlacedToolButton::iconRect() const {
    const QPixmap normal = normalIcon();
    if (normal.isNull())
        return QRect();
    // The pixmap's size is in device pixels and the layout in logical ones: 32 x 32 at a ratio of
    // 2 takes 16 x 16.
    const QSize size = (QSizeF(normal.size()) / normal.devicePixelRatio()).toSize();
    const QRect area = contentsRect();
    QRect rect = aligned(area, size, m_iconAlignment);
    rect.translate(0, m_verticalOffset);
    if (!text().isEmpty()) {
        const QFontMetrics metrics = fontMetrics();
        const int width = textWidth();
        QRect textArea = aligned(area, QSize(width, metrics.height()), m_textAlignment);
        int left = m_horizontalOffset > 0 ? area.left() + m_horizontalOffset : textArea.left();
        // With an offset of 10, a text of 40, a spacing of 4 and an icon of 16 in an area of 100,
        // the icon starts at min(54, 84) = 54. A text too long for the area stops it at 84, flush
        // with the right edge.
        left = qMin(left + width + m_spacing, area.right() + 1 - size.width());
        // This replaces the horizontal place set by m_iconAlignment, so beside a text only the
        // vertical part of that alignment counts.
        rect.moveLeft(qMax(area.left(), left));
    } else if (m_horizontalOffset > 0) {
        rect.moveLeft(area.left() + m_horizontalOffset);
    }
    return rect;
}

bool KivoPlacedToolButton::paintPlaced(QPainter* painter) {
    QStyleOptionToolButton panel;
    initStyleOption(&panel);
    // Text and icon are taken out of the option so that the style draws the panel alone and they
    // are not painted twice.
    panel.text.clear();
    panel.icon = QIcon();
    style()->drawComplexControl(QStyle::CC_ToolButton, &panel, painter, this);

    const QRect iconArea = iconRect();
    if (!iconArea.isEmpty()) {
        QIcon::Mode mode = QIcon::Normal;
        if (!isEnabled())
            mode = QIcon::Disabled;
        else if (underMouse())
            mode = QIcon::Active;
        // QIcon may return a smaller pixmap than asked for; drawing into the rectangle stretches
        // it to iconArea.
        painter->drawPixmap(iconArea, icon().pixmap(iconArea.size(), mode,
                                                    isChecked() ? QIcon::On : QIcon::Off));
    }
    const QRect textArea = textRect();
    if (!textArea.isEmpty()) {
        painter->setPen(panel.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                            QPalette::ButtonText));
        painter->setFont(font());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width());
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    return true;
}
