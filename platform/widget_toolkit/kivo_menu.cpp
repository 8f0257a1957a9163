#include "platform/widget_toolkit/kivo_menu.h"

#include "platform/widget_toolkit/kivo_themer.h"

KivoMenu::KivoMenu(QWidget* parent) : QMenu(parent) {
    applyLook();
}

KivoMenu::KivoMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
    applyLook();
}

void KivoMenu::applyLook() {
    setObjectName(QStringLiteral("kivo_menu"));
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("kivo_menu"), sheet))
        setStyleSheet(sheet);
}
