// KivoToolButton's menu arrow: a theme icon when one is named, else a small
// triangle in the text colour, at the right edge.
#include <QPainter>
#include <QPolygon>

#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

// The drawn triangle's box.
const QSize kTriangleSize(6, 4);
constexpr int kTriangleMargin = 2;

}  // namespace

void KivoToolButton::setMenuArrowIconName(const QString& name) {
    m_menuArrowIconName = name;
    // An empty name leaves a null pixmap, and that null is what menuArrowRect and paintMenuArrow
    // test to fall back to the triangle.
    m_menuArrowPixmap =
        name.isEmpty() ? QPixmap() : KivoThemer::instance()->truncateIcon(name, QIcon::Normal);
    update();
}

void KivoToolButton::setMenuArrowSpacing(int spacing) {
    m_menuArrowSpacing = spacing;
    update();
}

void KivoToolButton::setMenuArrowOffset(const QPoint& offset) {
    m_menuArrowOffset = offset;
    update();
}

QRect KivoToolButton::menuArrowRect() const {
    if (!m_menuArrow)
        return QRect();
    const bool icon = !m_menuArrowPixmap.isNull();
    // Dividing by the pixel ratio gives logical units: a 24x24 pixmap with ratio 2 takes 12x12 of
    // the button.
    const QSize size = icon ? m_menuArrowPixmap.size() / m_menuArrowPixmap.devicePixelRatio()
                            : kTriangleSize;
    // The spacing applies to a theme icon only; the triangle keeps its fixed margin, while the
    // offset below moves both.
    const int gap = icon ? m_menuArrowSpacing : kTriangleMargin;
    QRect area(QPoint(), size);
    area.moveCenter(rect().center());
    // QRect::right() is the last column inside the rectangle. In a button 40 wide, the 6-wide
    // triangle ends at 39 - 2 = 37 and covers columns 32 to 37 before the offset.
    area.moveRight(rect().right() - gap);
    return area.translated(m_menuArrowOffset);
}

void KivoToolButton::paintMenuArrow(QPainter* painter) {
    const QRect area = menuArrowRect();
    if (!m_menuArrowPixmap.isNull()) {
        painter->drawPixmap(area, m_menuArrowPixmap);
        return;
    }
    QPolygon arrow;
    arrow << area.topLeft() << area.topRight() << QPoint(area.center().x(), area.bottom());
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(arrow);
}
