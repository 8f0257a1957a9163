// A compositing manager (xcompmgr) on the test's own X display, started and
// stopped by the test; each waits until the application sees the change.
// Header-only: the program links the widget toolkit, which tells whether
// one runs. Main thread.
#pragma once

#include <string>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/widget_toolkit/kivo_translucency.h"
#include "testing/qt_wait.h"

namespace kivo_testing {

class CompositingManager {
  public:
    ~CompositingManager() { stop(); }

    static bool installed() {
        return !QStandardPaths::findExecutable(QStringLiteral("xcompmgr")).isEmpty();
    }

    // Why a test of windows with and without one cannot run here (no X
    // server, or no xcompmgr); empty when it can.
    static std::string missing() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return "needs an X server";
        if (!installed())
            return "xcompmgr is not installed (scripts/deps)";
        return std::string();
    }

    bool start() {
        m_process.start(QStringLiteral("xcompmgr"), QStringList());
        return m_process.waitForStarted(10000) &&
               waitUntil([] { return kivo_translucency::compositingActive(); }, 20000);
    }

    // Also true when none was running.
    bool stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(10000);
        }
        return waitUntil([] { return !kivo_translucency::compositingActive(); }, 20000);
    }

  private:
    QProcess m_process;
};

}  // namespace kivo_testing
