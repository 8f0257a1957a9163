/*
 * Runs work at once or queues it until typing has been quiet for kQuietMs, using one shared clock,
 * list and timer. noteTyping only restarts the clock; the timer checks it on firing and re-arms if
 * needed. With a key at 0 ms and work asked for at 300, the timer is set for 500; a key at 600
 * makes the firing at 800 re-arm for another 600.
 */
#include "common/input/typing_pause.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <utility>

namespace typing_pause {

namespace {

struct Held {
    QPointer<QObject> context;
    std::function<void()> work;
};

struct State {
    QElapsedTimer sinceTyping;
    QVector<Held> held;
    QPointer<QTimer> timer;
};

State& state() {
    static State s;
    return s;
}

bool typingNow() {
    const State& s = state();
    return s.sinceTyping.isValid() && s.sinceTyping.elapsed() < kQuietMs;
}

void armTimer();

void runHeldOnPause() {
    if (typingNow()) {
        armTimer();
        return;
    }
    // Work run now may hold more; it waits for the next pause.
    const QVector<Held> due = std::exchange(state().held, {});
    for (const Held& held : due) {
        if (!held.context.isNull())
            held.work();
    }
}

void armTimer() {
    State& s = state();
    if (s.timer.isNull()) {
        s.timer = new QTimer(QCoreApplication::instance());
        s.timer->setSingleShot(true);
        QObject::connect(s.timer, &QTimer::timeout, &runHeldOnPause);
    }
    const qint64 left = s.sinceTyping.isValid() ? kQuietMs - s.sinceTyping.elapsed() : 0;
    s.timer->start(static_cast<int>(qMax<qint64>(left, 0)));
}

}  // namespace

void noteTyping() {
    state().sinceTyping.start();
}

void whenPaused(QObject* context, std::function<void()> work) {
    State& s = state();
    // Work must queue behind items already held, even when the pause is over, or it would overtake
    // them.
    if (!typingNow() && s.held.isEmpty()) {
        work();
        return;
    }
    s.held.append({context, std::move(work)});
    if (s.timer.isNull() || !s.timer->isActive())
        armTimer();
}

}  // namespace typing_pause
