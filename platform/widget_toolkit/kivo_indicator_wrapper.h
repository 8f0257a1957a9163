// Short text notices shown over a widget (a "HUD"): a label centred on the
// target, moved by an offset, that goes away by itself. Main thread only.
#pragma once

#include <QPoint>
#include <QString>

class QLabel;
class QWidget;

class KivoIndicatorWrapper {
  public:
    static constexpr int kDefaultDurationMs = 2000;

    // The label shown (a child of `target`), or null without a target; it is
    // deleted after the duration. `modal` is kept for callers and changes
    // nothing here.
    static QLabel* showTextHUD(QWidget* target, const QString& text, QPoint offset, bool modal);
    // Tests: how long notices stay.
    static void setTextHUDDuration(int milliseconds);
};
