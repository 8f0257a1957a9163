#include "platform/widget_toolkit/kivo_tool_button.h"

#include <QAction>
#include <QPainter>
#include <QResizeEvent>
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

void KivoToolButton::setIconOnly(bool iconOnly) {
    m_iconOnly = iconOnly;
    setToolButtonStyle(iconOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
}

void KivoToolButton::attachAction(QAction* action, QObject*) {
    if (defaultAction() == action)
        return;
    if (QAction* previous = defaultAction())
        removeAction(previous);
    if (action) {
        // The action's icon must not replace the theme's picture.
        const QIcon own = icon();
        setDefaultAction(action);
        setIcon(own);
    }
    if (m_iconOnly)
        setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void KivoToolButton::enableMask(bool enable) {
    if (enable == isMaskEnabled())
        return;
    if (!enable) {
        delete m_mask;
        m_mask = nullptr;
        return;
    }
    m_mask = new QToolButton(this);
    m_mask->setObjectName(QStringLiteral("mask_button"));
    m_mask->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_mask->setGeometry(rect());
    connect(m_mask, &QToolButton::clicked, this, [this] { emit maskClicked(isChecked()); });
    m_mask->show();
}

bool KivoToolButton::isMaskEnabled() const {
    return m_mask != nullptr;
}

void KivoToolButton::registerPainterFunc(QObject* guard, PainterFunc painter) {
    if (guard && painter)
        m_painters.push_back({guard, std::move(painter)});
}

void KivoToolButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    if (m_mask)
        m_mask->setGeometry(rect());
}

void KivoToolButton::paintEvent(QPaintEvent* event) {
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        if (m_iconOnly)
            option.toolButtonStyle = Qt::ToolButtonIconOnly;
        if (!m_buttonStyle.draw(&option, &painter, this)) {
            painter.end();
            QToolButton::paintEvent(event);
        }
    }
    if (m_painters.empty())
        return;
    const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : underMouse() ? QIcon::Active : QIcon::Normal;
    QPainter painter(this);
    for (auto it = m_painters.begin(); it != m_painters.end();) {
        if (it->guard.isNull()) {
            it = m_painters.erase(it);
            continue;
        }
        painter.save();
        it->paint(&painter, size(), mode);
        painter.restore();
        ++it;
    }
}
