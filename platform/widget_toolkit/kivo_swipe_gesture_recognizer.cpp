/*
 * Creates the swipe gesture objects Qt asks for and ignores each event offered for them.
 */
#include "platform/widget_toolkit/kivo_swipe_gesture_recognizer.h"

#include <QSwipeGesture>

QGesture* KivoSwipeGestureRecognizer::create(QObject* target) {
    return new QSwipeGesture(target);
}

QGestureRecognizer::Result KivoSwipeGestureRecognizer::recognize(QGesture*, QObject*, QEvent*) {
    return QGestureRecognizer::Ignore;
}
