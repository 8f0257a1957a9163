// A compositing manager (xcompmgr) on the test's own X display, started and
// stopped by the test; each waits until the application sees the change,
// and a start until the screen shows what it composites.
// Header-only: the program links the widget toolkit, which tells whether
// one runs. Main thread.
#pragma once

#include <string>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

#include "platform/widget_toolkit/kivo_translucency.h"
#include "testing/qt_wait.h"
#include "testing/screen_colours.h"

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
               waitUntil([] { return kivo_translucency::compositingActive(); }, 20000) &&
               showsWhatItComposites();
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
    // The manager owns its selection before it has taken the windows over:
    // a window mapped in between may never be drawn. A probe is mapped again
    // until the screen shows it.
    static bool showsWhatItComposites() {
        const QColor mark(255, 0, 255);
        QWidget probe(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        QPalette palette = probe.palette();
        palette.setColor(QPalette::Window, mark);
        probe.setPalette(palette);
        probe.setAutoFillBackground(true);
        probe.setGeometry(0, 0, 4, 4);
        const auto shown = [&] {
            return QColor(grabScreen(QRect(1, 1, 1, 1)).pixel(0, 0)) == mark;
        };
        bool seen = false;
        for (int attempt = 0; attempt < 20 && !seen; ++attempt) {
            probe.show();
            seen = waitUntil(shown, 1500);
            probe.hide();
        }
        return seen && waitUntil([&] { return !shown(); }, 20000);
    }

    QProcess m_process;
};

}  // namespace kivo_testing
