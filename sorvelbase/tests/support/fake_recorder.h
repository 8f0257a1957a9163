// The fake recorder program (testing/fake_recorder) from a test: its path,
// the environment that picks its mode and side file, a copy started by the
// test itself, and the side file's lines. Main thread.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "testing/qt_wait.h"

namespace sorvel_test {

class FakeRecorder {
  public:
    static QString program() { return QStringLiteral(KIVO_FAKE_RECORDER); }

    // Later children of this process (the manager's recorder included) get
    // `mode` and write to reportPath().
    explicit FakeRecorder(const QString& mode = QString()) { setMode(mode); }
    ~FakeRecorder() {
        for (QProcess* process : m_started) {
            process->kill();
            process->waitForFinished(5000);
            delete process;
        }
        qunsetenv("KIVO_FAKE_RECORDER_MODE");
        qunsetenv("KIVO_FAKE_RECORDER_REPORT");
    }
    void setMode(const QString& mode) {
        qputenv("KIVO_FAKE_RECORDER_MODE", mode.toUtf8());
        qputenv("KIVO_FAKE_RECORDER_REPORT", reportPath().toUtf8());
    }
    QString reportPath() const { return m_dir.filePath(QStringLiteral("report.txt")); }
    QString folder() const { return m_dir.path(); }

    // The twelve arguments with `port`, saving to `savePath`.
    static QStringList arguments(quint16 port, const QString& savePath) {
        return {QStringLiteral("--savepath=") + savePath,
                QStringLiteral("--mode=0"),
                QStringLiteral("--wndhandle=1"),
                QStringLiteral("--ipc="),
                QStringLiteral("--screenid=0"),
                QStringLiteral("--port=%1").arg(port),
                QStringLiteral("--appversion=1"),
                QStringLiteral("--deviceid=d"),
                QStringLiteral("--uploadfilename="),
                QStringLiteral("--zippath="),
                QStringLiteral("--tokenid=t"),
                QStringLiteral("--thredshold=0")};
    }
    // A copy started by the test (not by the code under test); owned here.
    QProcess* startCopy(quint16 port, const QString& program = FakeRecorder::program()) {
        auto* process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, arguments(port, m_dir.filePath(QStringLiteral("copy.mp4"))));
        process->waitForStarted(10000);
        m_started << process;
        return process;
    }

    QStringList lines() const {
        QFile file(reportPath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool waitForLine(const QString& line, int timeoutMs = 10000) const {
        return kivo_testing::waitUntil([&] { return lines().contains(line); }, timeoutMs);
    }
    // Lines that start with `prefix`.
    QStringList linesStarting(const QString& prefix) const {
        QStringList found;
        for (const QString& line : lines()) {
            if (line.startsWith(prefix))
                found << line;
        }
        return found;
    }

  private:
    QTemporaryDir m_dir;
    QList<QProcess*> m_started;
};

}  // namespace sorvel_test
