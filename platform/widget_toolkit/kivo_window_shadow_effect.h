// A drop shadow around a top-level window of the in-room UI.
#pragma once

#include <QGraphicsDropShadowEffect>

class QWidget;

class KivoWindowShadowEffect : public QGraphicsDropShadowEffect {
    Q_OBJECT
  public:
    static constexpr int kMaxBlurRadius = 32;

    // The radius the toolkit draws: 0 .. kMaxBlurRadius; `compact` halves it.
    static int toLimitedBlurRadius(int radius, bool compact);

    // Installs itself on `window` (which owns it). `dark` and `compact`
    // choose the colour and the radius.
    KivoWindowShadowEffect(QWidget* window, int radius, bool dark, bool compact);
};
