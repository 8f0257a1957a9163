// Another program's window on the X display (xlogo): it comes up over a
// given place as any new window does, raised and with the keyboard focus
// where a window manager runs, and goes with this object. For tests of how
// our windows stand among other programs' (scripts/xvfb-desktop-test).
// Main thread.
#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace kivo_testing {

class OtherProgramWindow {
  public:
    OtherProgramWindow() = default;
    ~OtherProgramWindow() {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(kStopMs);
        }
    }
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    // Starts it with its inside over `place`; false (see error()) when it
    // could not start.
    bool startOver(const QRect& place) {
        const QString geometry = QStringLiteral("%1x%2+%3+%4")
                                     .arg(place.width())
                                     .arg(place.height())
                                     .arg(place.x())
                                     .arg(place.y());
        m_program.start(QStringLiteral("/usr/bin/xlogo"), {QStringLiteral("-geometry"), geometry});
        return m_program.waitForStarted(kStopMs);
    }
    QString error() const { return m_program.errorString(); }

  private:
    static constexpr int kStopMs = 10000;
    QProcess m_program;
};

}  // namespace kivo_testing
