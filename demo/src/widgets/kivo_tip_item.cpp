#include "widgets/kivo_tip_item.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/widget_toolkit/kivo_notice_placement.h"
#include "platform/widget_toolkit/kivo_notice_plate.h"
#include "platform/widget_toolkit/kivo_owned_float.h"
#include "widgets/kivo_box_layouts.h"

KivoTipItem::KivoTipItem(QWidget* parent) : QWidget(parent), m_label(new QLabel) {
    // The parent's own: under another program's window raised over it.
    kivo_owned_float::own(this);
    setObjectName(QStringLiteral("SvTipItem"));
    // The notices' dark plate: the window's default grey would read as one
    // more field of the light window under it.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kivo_notice_plate::opaqueSheet(QStringLiteral("#SvTipItem")));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new KivoHBoxLayout(this);
    layout->setContentsMargins(30, 0, 30, 0);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The label takes the width the layout gives it: its text is centred in
    // it, and so on the window the tip is centred over.
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    // Low enough to pass between a window's top bar and its heading.
    setFixedHeight(kHeight);
}

void KivoTipItem::SetTip(const QString& text) {
    m_label->setText(text);
}

namespace {

constexpr int kTipGap = 6;

// The bottom of the bar across the top of `window` at height `y` (a widget
// as wide as the window and a small part of its height); `y` when none.
int belowTopBar(QWidget* window, int y) {
    QWidget* bar = nullptr;
    for (QWidget* widget = window->childAt(window->width() / 2, y);
         widget != nullptr && widget != window; widget = widget->parentWidget()) {
        if (widget->width() * 10 >= window->width() * 9 && widget->height() * 3 < window->height())
            bar = widget;
    }
    return bar != nullptr ? bar->mapTo(window, QPoint(0, bar->height())).y() + kTipGap : y;
}

}  // namespace

bool KivoTipItem::showTopTip(QWidget* parent, QString text, int delayMs, int top) {
    auto* tip = new KivoTipItem(parent);
    tip->SetTip(text);
    if (parent != nullptr) {
        tip->m_top = top;
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        tip->setPos(screen->geometry().center());
    }
    tip->setDelay(delayMs);
    tip->show();
    return true;
}

QPoint KivoTipItem::placeOverParent() const {
    QWidget* parent = parentWidget();
    const int x = (parent->width() - width()) / 2;
    QRect area(QPoint(x, belowTopBar(parent, m_top + kTipGap)), size());
    // Other tips of the parent that still show count as obstacles beside its
    // headings, fields, buttons and rows: one search finds a place clear of
    // all, where moving below a tip and then clear of a row could go back
    // and forth for ever.
    QVector<kivo_notice_placement::Obstacle> tips;
    for (const QWidget* other : parent->findChildren<QWidget*>(objectName(), Qt::FindDirectChildrenOnly)) {
        if (other != this && other->isWindow() && other->isVisible())
            tips.append({QRect(parent->mapFromGlobal(other->pos()), other->size()), kTipGap});
    }
    // The client's windows that stay on top of the parent (the settings
    // window, from which feedback was sent) would hide a tip under them.
    const QWidget* own = parent->window();
    if (!own->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        for (const QWidget* other : QApplication::topLevelWidgets()) {
            if (other == own || other->objectName() == objectName() || !other->isVisible() ||
                !other->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                continue;
            tips.append({QRect(parent->mapFromGlobal(other->frameGeometry().topLeft()),
                               other->frameGeometry().size()),
                         kTipGap});
        }
    }
    area.moveTop(kivo_notice_placement::clearTop(parent, area, this, tips));
    return parent->mapToGlobal(area.topLeft());
}

void KivoTipItem::showEvent(QShowEvent* event) {
    QTimer::singleShot(m_delay, this, &QWidget::close);
    if (m_top >= 0 && parentWidget() != nullptr) {
        adjustSize();
        move(placeOverParent());
    } else {
        move(m_pos);
    }
    QWidget::showEvent(event);
}
