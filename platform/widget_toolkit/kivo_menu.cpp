#include "platform/widget_toolkit/kivo_menu.h"

#include <QActionEvent>
#include <QApplication>
#include <QMouseEvent>
#include <QShowEvent>

#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_translucency.h"
#include "platform/widget_toolkit/kivo_unblended_rounding.h"

namespace {

// The sheet's border radius (kivo_menu.qss).
constexpr int kCornerRadius = 8;

}  // namespace

KivoMenu::KivoMenu(QWidget* parent) : QMenu(parent) {
    applyLook();
}

KivoMenu::KivoMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
    applyLook();
}

void KivoMenu::applyLook() {
    setObjectName(QStringLiteral("kivo_menu"));
    // The rounded corners are the sheet's; the window around them is clear
    // where a compositing manager blends it, and cut to them elsewhere.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    kivo_translucency::requestTranslucentBackground(this);
    kivo_rounding::roundWhileUnblended(this, kCornerRadius);
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("kivo_menu"), sheet))
        setStyleSheet(sheet);
}

void KivoMenu::actionEvent(QActionEvent* event) {
    QMenu::actionEvent(event);
    widenToItems();
}

// Before the menu pops up: popup() places it at its fixed width.
void KivoMenu::widenToItems() {
    if (minimumWidth() != maximumWidth())
        return;
    ensurePolished();
    const int needed = sizeHint().width();
    if (needed > width())
        setFixedWidth(needed);
}

void KivoMenu::showEvent(QShowEvent* event) {
    QMenu::showEvent(event);
    followOwnerWindow();
}

// The window is looked up when the menu shows: the parent may have moved to
// another window since the menu was made.
void KivoMenu::followOwnerWindow() {
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner == m_ownerWindow)
        return;
    if (m_ownerWindow != nullptr)
        m_ownerWindow->removeEventFilter(this);
    m_ownerWindow = owner;
    if (owner != nullptr)
        owner->installEventFilter(this);
}

bool KivoMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ownerWindow && event->type() == QEvent::Hide && isVisible())
        close();
    return QMenu::eventFilter(watched, event);
}

void KivoMenu::mousePressEvent(QMouseEvent* event) {
    if (!rect().contains(event->pos()) && passPressToMenuBelow(event))
        return;
    QMenu::mousePressEvent(event);
}

// Pop-ups take every press while one is open, and Qt replays none while
// another stays open: the menu this one opened from would lose the press
// that picks one of its items.
bool KivoMenu::passPressToMenuBelow(QMouseEvent* event) {
    const QPoint global = event->globalPos();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(window);
        if (menu == nullptr || menu == this || !menu->isVisible() ||
            !menu->geometry().contains(global))
            continue;
        QWidget* item = menu->childAt(menu->mapFromGlobal(global));
        if (item == nullptr)
            return false;
        hide();
        QMouseEvent press(QEvent::MouseButtonPress, item->mapFromGlobal(global), global,
                          event->button(), event->buttons(), event->modifiers());
        QApplication::sendEvent(item, &press);
        return true;
    }
    return false;
}
