#include "ui/in_room/normal_sharing/t_sharing_waiting_label.h"

#include <QFontMetrics>
#include <QLabel>

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

constexpr int kMaxTextWidth = 680;

}  // namespace

QLabel* makeSharingWaitingLabel() {
    auto* label = new QLabel;
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(80);
    label->setStyleSheet(QStringLiteral("color:#85878b;font:28px;"));
    return label;
}

void setSharingWaitingText(QLabel* label, const QString& format, const QString& name) {
    // The sheet's font counts only once the label is polished.
    label->ensurePolished();
    const QString text = format.arg(name, 0, QLatin1Char(' '));
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, kMaxTextWidth));
    label->setToolTip(text);
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
