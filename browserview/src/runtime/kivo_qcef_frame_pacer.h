// When to grab the next frame: at most one grab per frame interval, however
// often the page renders. Renders while a grab is due add nothing. The clock
// (milliseconds, monotonic) can be replaced for tests. Main thread.
#pragma once

#include <QtGlobal>
#include <functional>

#include "kivo_qcef_export.h"

class KIVO_QCEF_API KivoQCefFramePacer {
  public:
    using Clock = std::function<qint64()>;

    explicit KivoQCefFramePacer(int framesPerSecond = 60, Clock clock = Clock());

    // Rates outside 1 to 60 are clamped.
    void setFrameRate(int framesPerSecond);
    int frameRate() const { return framesPerSecond_; }
    int intervalMs() const { return 1000 / framesPerSecond_; }

    // The page rendered: the delay in milliseconds before the grab, or -1
    // when a grab is already due.
    int rendered();
    // The grab ran (or was given up).
    void grabbed();
    // Forget a due grab (the browser was hidden).
    void cancel() { due_ = false; }
    bool due() const { return due_; }

  private:
    int framesPerSecond_;
    Clock clock_;
    bool due_ = false;
    bool grabbedOnce_ = false;
    qint64 lastGrab_ = 0;
};
