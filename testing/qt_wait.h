// Event-loop helpers for Qt tests. Main thread only; needs a Q(Core)Application.
//
// A test waits for what must happen with a long deadline (it returns as soon
// as the condition holds, so a loaded machine only makes it slower), and
// shows that something does not happen by waiting for an event that comes
// after the work it would follow: a reply, a queued marker (drainQueued), a
// timer that falls due after the code's own delay (waitPastDelay). Never by
// running the loop for a fixed time: on a loaded machine such a spin ends
// before the events it should cover were delivered.
#pragma once

#include <memory>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

namespace kivo_testing {

// A step of the room or media path, or of one widget's work.
constexpr int kStepDeadlineMs = 30000;
// A whole end-to-end phase (start-up, login, join, first picture).
constexpr int kPhaseDeadlineMs = 60000;

// Spins the event loop (posted events and deferred deletes included) until
// `done()` is true or `timeout_ms` passes. Returns the last value of `done()`.
template <typename Condition>
bool waitUntil(Condition done, int timeout_ms = kStepDeadlineMs) {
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

// Runs the event loop for `ms` milliseconds. Only where the time itself is
// the point and a loaded machine cannot turn it into a failure (a count of
// frames over a window, two sends set apart); never to show that something
// does not happen.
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

// Runs `check` from a call queued now and waits for it: it runs right after
// the events posted to this thread before it (queued signals and invocations
// of other threads included), in the same pass, before any timer due by
// then. Shows the state between a queued step and a delay that follows it.
// False only when the deadline passed first.
template <typename Check>
bool checkQueued(Check check, int timeout_ms = kStepDeadlineMs) {
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [ran, check] {
            check();
            *ran = true;
        },
        Qt::QueuedConnection);
    return waitUntil([ran] { return *ran; }, timeout_ms);
}

// Runs the event loop until a call queued now has run (checkQueued), then
// delivers the deferred deletes: every event posted to this thread before
// has been delivered by then, however late this thread gets to run. Events
// those post in turn come after it: call it again for each further hop.
inline bool drainQueued(int timeout_ms = kStepDeadlineMs) {
    const bool done = checkQueued([] {}, timeout_ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done;
}

// Runs `check` from a precise timer of `ms` started now and waits for it:
// timers fire in the order they fall due, so a timer of the code under test
// that falls due later has not fired when `check` runs, however late this
// thread runs. Shows that a delayed action has not happened yet at a given
// point. False only when the deadline passed first.
template <typename Check>
bool checkAfter(int ms, Check check, int timeout_ms = kStepDeadlineMs) {
    auto ran = std::make_shared<bool>(false);
    QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), [ran, check] {
        check();
        *ran = true;
    });
    return waitUntil([ran] { return *ran; }, timeout_ms);
}

// Runs the event loop until a precise timer started now has fired past a
// delay of `delay_ms` of the code under test (a coarse timer may fire 5 %
// late), then drains the queue: every timer of at most `delay_ms` started
// before this call has fired by then and what it posted is delivered. Shows
// that a delayed action was cancelled, with no race against the clock.
inline bool waitPastDelay(int delay_ms, int timeout_ms = kStepDeadlineMs) {
    return checkAfter(delay_ms + delay_ms / 20 + 1, [] {}, timeout_ms) &&
           drainQueued(timeout_ms);
}

}  // namespace kivo_testing
