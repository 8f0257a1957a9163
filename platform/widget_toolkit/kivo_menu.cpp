#include "platform/widget_toolkit/kivo_menu.h"

#include <QActionEvent>

#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_translucency.h"

KivoMenu::KivoMenu(QWidget* parent) : QMenu(parent) {
    applyLook();
}

KivoMenu::KivoMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
    applyLook();
}

void KivoMenu::applyLook() {
    setObjectName(QStringLiteral("kivo_menu"));
    // The rounded corners are the sheet's; the window around them is clear
    // where a compositing manager blends it, opaque elsewhere.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    kivo_translucency::requestTranslucentBackground(this);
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
