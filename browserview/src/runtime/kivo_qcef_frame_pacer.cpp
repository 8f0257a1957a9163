/*
 * Spaces out grabs: a render makes one due and returns the wait, and further renders return -1
 * until grabbed() or cancel() clears it.
 */
#include "runtime/kivo_qcef_frame_pacer.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {

qint64 monotonicMs() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

}  // namespace

KivoQCefFramePacer::KivoQCefFramePacer(int framesPerSecond, Clock clock)
    : framesPerSecond_(60), clock_(clock ? std::move(clock) : Clock(&monotonicMs)) {
    setFrameRate(framesPerSecond);
}

void KivoQCefFramePacer::setFrameRate(int framesPerSecond) {
    framesPerSecond_ = std::clamp(framesPerSecond, 1, 60);
}

int KivoQCefFramePacer::rendered() {
    if (due_)
        return -1;
    due_ = true;
    if (!grabbedOnce_)
        return 0;
    // At 60 per second the interval is 16 ms: a render 5 ms after the last grab waits 11, one 20
    // ms after it gives -4, raised to 0.
    const qint64 wait = lastGrab_ + intervalMs() - clock_();
    return static_cast<int>(std::max<qint64>(0, wait));
}

void KivoQCefFramePacer::grabbed() {
    due_ = false;
    grabbedOnce_ = true;
    lastGrab_ = clock_();
}
