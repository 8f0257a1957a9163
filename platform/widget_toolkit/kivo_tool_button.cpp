#include "platform/widget_toolkit/kivo_tool_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "platform/widget_toolkit/kivo_themer.h"

KivoToolButton::KivoToolButton(const QString& name, QWidget* parent) : QToolButton(parent) {
    setObjectName(name);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

KivoToolButton::~KivoToolButton() = default;

void KivoToolButton::setNormalIcon(const QPixmap& pixmap) {
    m_normal = pixmap;
    if (!m_highlighted)
        showIcon(pixmap);
}

QRect KivoToolButton::iconGeometry(const QStyleOptionToolButton& option) const {
    const QSize size = option.iconSize.isValid() ? option.iconSize : m_normal.size();
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(option.rect.center());
    return rect;
}

bool KivoToolButton::isIconVaild() const {
    return !m_normal.isNull();
}

void KivoToolButton::setIconName(const QString& name) {
    KivoThemer* theme = KivoThemer::instance();
    m_selected = theme->truncateIcon(name, QIcon::Selected);
    m_highlight = theme->truncateIcon(name, QIcon::Active);
    setNormalIcon(theme->truncateIcon(name, QIcon::Normal));
}

void KivoToolButton::enableHighlight(bool enable) {
    m_highlighted = enable;
    showIcon(enable ? highlightPixmap() : normalPixmap());
}

void KivoToolButton::showIcon(const QPixmap& pixmap) {
    setIcon(QIcon(pixmap));
    if (!pixmap.isNull()) {
        setIconSize(pixmap.size() / pixmap.devicePixelRatio());
        if (text().isEmpty())
            setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    update();
}

void KivoToolButton::paintEvent(QPaintEvent* event) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (m_buttonStyle.draw(&option, &painter, this))
        return;
    painter.end();
    QToolButton::paintEvent(event);
}
