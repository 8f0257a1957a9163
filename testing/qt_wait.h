// Event-loop helpers for Qt tests. Main thread only; needs a Q(Core)Application.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>

namespace kivo_testing {

// Spins the event loop (posted events and deferred deletes included) until
// `done()` is true or `timeout_ms` passes. Returns the last value of `done()`.
template <typename Condition>
bool waitUntil(Condition done, int timeout_ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= timeout_ms) {
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Runs the event loop for `ms` milliseconds, to show that something does not happen.
inline void spinFor(int ms) {
    waitUntil([] { return false; }, ms);
}

// Delivers every event posted so far, deferred deletes included.
inline void drainEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

}  // namespace kivo_testing
