#include "platform/widget_toolkit/kivo_window_shadow_effect.h"

#include <algorithm>

#include <QWidget>

int KivoWindowShadowEffect::toLimitedBlurRadius(int radius, bool compact) {
    const int limited = std::clamp(radius, 0, kMaxBlurRadius);
    return compact ? limited / 2 : limited;
}

KivoWindowShadowEffect::KivoWindowShadowEffect(QWidget* window, int radius, bool dark, bool compact)
    : QGraphicsDropShadowEffect(window) {
    setBlurRadius(toLimitedBlurRadius(radius, compact));
    setOffset(0, 0);
    setColor(dark ? QColor(0, 0, 0, 160) : QColor(0, 0, 0, 60));
    if (window != nullptr)
        window->setGraphicsEffect(this);
}
