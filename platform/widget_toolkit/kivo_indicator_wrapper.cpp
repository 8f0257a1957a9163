#include "platform/widget_toolkit/kivo_indicator_wrapper.h"

#include <QLabel>
#include <QTimer>

namespace {

int g_durationMs = KivoIndicatorWrapper::kDefaultDurationMs;

}  // namespace

QLabel* KivoIndicatorWrapper::showTextHUD(QWidget* target, const QString& text, QPoint offset, bool) {
    if (target == nullptr)
        return nullptr;
    auto* label = new QLabel(target);
    label->setObjectName(QStringLiteral("text_hud"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral(
        "QLabel#text_hud { background-color: rgba(0, 0, 0, 180); color: white; "
        "border-radius: 4px; padding: 6px 12px; }"));
    label->adjustSize();
    QRect geometry = label->rect();
    geometry.moveCenter(target->rect().center() + offset);
    label->move(geometry.topLeft());
    label->show();
    label->raise();
    QTimer::singleShot(g_durationMs, label, &QObject::deleteLater);
    return label;
}

void KivoIndicatorWrapper::setTextHUDDuration(int milliseconds) {
    g_durationMs = milliseconds < 0 ? kDefaultDurationMs : milliseconds;
}
