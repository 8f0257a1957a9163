/*
 * Notes capture commands in `calls` as text, with switches written as 1 or 0, while start and stop
 * also flip the flag that isScreenCapture() reads. Frames leave from a short-lived thread.
 */
#include "support/recording_doubles.h"

#include <QThread>

namespace sorvel_test {

bool FakeScreenCaptureService::setScreenCaptureWindow(WId windowId) {
    calls << QStringLiteral("window:%1").arg(windowId);
    return acceptWindow;
}

// Without an entry in `rects`, the caller's `rect` keeps its old value.
bool FakeScreenCaptureService::windowRect(WId windowId, QRect& rect) {
    if (!rects.contains(windowId))
        return false;
    rect = rects.value(windowId);
    return true;
}

void FakeScreenCaptureService::setScreenCaptureBlackBar(bool enable) {
    calls << QStringLiteral("blackBar:%1").arg(enable);
}

void FakeScreenCaptureService::setScreenCaptureFps(int fps) {
    calls << QStringLiteral("fps:%1").arg(fps);
}

void FakeScreenCaptureService::setCaptureReady(bool ready) {
    calls << QStringLiteral("ready:%1").arg(ready);
}

void FakeScreenCaptureService::startScreenCapture(int fps) {
    calls << QStringLiteral("start:%1").arg(fps);
    capturing = true;
}

void FakeScreenCaptureService::stopScreenCapture() {
    calls << QStringLiteral("stop");
    capturing = false;
}

void FakeScreenCaptureService::emitFrameFromWorker(TCustomVideoFrameSharedPtr frame) {
    QThread* worker = QThread::create([this, frame] { emit videoFrameReady(frame); });
    worker->start();
    // Deleting a QThread that still runs aborts the program. After the wait, directly connected
    // slots have finished; queued ones still need the receiver's event loop.
    worker->wait();
    delete worker;
}

}  // namespace sorvel_test
