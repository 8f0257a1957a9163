/*
 * Keeps one busy label per target without storing a pointer: it is found again by object name
 * among the target's direct children, reused by later calls and deleted on hiding.
 */
#include <QLabel>
#include <QWidget>

#include "platform/widget_toolkit/kivo_indicator_wrapper.h"

namespace {
// The style sheet below selects the label by this same name, so the two have to change together.
const QString kName = QStringLiteral("progress_hud");
}

QLabel* KivoIndicatorWrapper::showProgressHUD(QWidget* target,
                                              const QString& text,
                                              const QString& detail) {
    if (target == nullptr)
        return nullptr;
    auto* label = target->findChild<QLabel*>(kName, Qt::FindDirectChildrenOnly);
    if (label == nullptr) {
        label = new QLabel(target);
        label->setObjectName(kName);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(
            QStringLiteral("QLabel#progress_hud { background-color: rgba(0, 0, 0, 180); "
                           "color: white; border-radius: 4px; padding: 8px 16px; }"));
    }
    label->setText(detail.isEmpty() ? text : text + QLatin1Char('\n') + detail);
    // The size has to follow the new text before the label is centred. A target resized later does
    // not move it until the next call.
    label->adjustSize();
    QRect geometry = label->rect();
    geometry.moveCenter(target->rect().center());
    label->move(geometry.topLeft());
    label->show();
    label->raise();
    return label;
}

void KivoIndicatorWrapper::hideHUD(QWidget* target) {
    if (target == nullptr)
        return;
    delete target->findChild<QLabel*>(kName, Qt::FindDirectChildrenOnly);
}
