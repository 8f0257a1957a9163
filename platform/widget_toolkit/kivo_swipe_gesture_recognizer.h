// The toolkit's swipe gesture: registered with Qt, it recognises nothing
// here (the stand-in has no touch input to follow).
#pragma once

#include <QGestureRecognizer>

class KivoSwipeGestureRecognizer : public QGestureRecognizer {
  public:
    QGesture* create(QObject* target) override;
    QGestureRecognizer::Result recognize(QGesture* gesture, QObject* watched, QEvent* event) override;
};
