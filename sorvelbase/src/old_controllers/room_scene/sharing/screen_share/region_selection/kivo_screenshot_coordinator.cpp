/*
 * Builds a label bar that two slots keep in step with a selection: one places and shows it, the
 * other rewrites the text and refits the width. The bar starts hidden and the position slot is
 * what shows it, so a size alone leaves it unseen.
 */
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_coordinator.h"

#include <QHBoxLayout>
#include <QLabel>

KivoScreenshotCoordinator::KivoScreenshotCoordinator(QWidget* parent) : QFrame(parent) {
    setFixedHeight(20);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_label);
    hide();
    // The style sheet below and the selector's eventFilter() both match this name.
    setObjectName("coordinator");
    setStyleSheet(
        "#coordinator { background-color: rgba(0,0,0,0.7); border: none; }"
        "QLabel { background-color: transparent; border: none; color: white; font-size: 10px; }"
        "#errorLabel { background-color: transparent; border: none; color: #ea4328; "
        "font-size: 10px; }"
        "QButton { background-color: transparent; border: none; }");
}

KivoScreenshotCoordinator::~KivoScreenshotCoordinator() = default;

void KivoScreenshotCoordinator::addWidget(QWidget* widget, Qt::LayoutDirection direction) {
    auto* row = qobject_cast<QBoxLayout*>(layout());
    if (!row || !widget) {
        return;
    }
    widget->setParent(this);
    if (direction == Qt::LeftToRight) {
        row->insertWidget(0, widget);
    } else {
        row->addWidget(widget);
    }
    widget->show();
    adjustSize();
}

QString KivoScreenshotCoordinator::text() const {
    return m_label->text();
}

void KivoScreenshotCoordinator::onScreenHighlightPosChange(int x, int y) {
    x = qMax(x, 0);
    y = qMax(y, 0);
    // With the fixed height of 20, a selection at y = 100 puts the bar at 80. At y = 12 the result
    // is -8, so the bar goes to 12 and is raised to lie over the selection.
    const int above = y - height();
    if (above < 0) {
        raise();
        move(x, y);
    } else {
        move(x, above);
    }
    show();
}

void KivoScreenshotCoordinator::onScreenHighlightSizeChange(int w, int h) {
    m_label->setText(QStringLiteral("%1 * %2").arg(w).arg(h));
    adjustSize();
}
