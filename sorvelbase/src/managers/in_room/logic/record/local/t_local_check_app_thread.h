// TLocalCheckAppThread: before each launch, ends recorder processes left
// over from an earlier run (recorder_process_scan.h) and reports whether it
// found any. Only processes of this user running the configured recorder
// file are chosen; nothing is started. One-shot per start: run() scans,
// ends, waits until they are gone (at most 5 s), then emits checkFinished.
// Created on the main thread with the manager as parent; run() on its own
// thread.
#pragma once

#include <QString>
#include <QThread>

namespace sorvel {
namespace inroom {
namespace mgr {

class TLocalCheckAppThread : public QThread {
    Q_OBJECT

  public:
    explicit TLocalCheckAppThread(QObject* parent = nullptr);
    ~TLocalCheckAppThread() override;

    // Set before start().
    void setRecorderPath(const QString& path);
    void setProcRoot(const QString& root);

    // Whether a process of this user runs the recorder file.
    static bool isAppRunning(const QString& recorderPath,
                             const QString& procRoot = QStringLiteral("/proc"));

  signals:
    void checkFinished(bool isLastProcess);

  protected:
    void run() override;

  private:
    QString m_recorderPath;
    QString m_procRoot = QStringLiteral("/proc");
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
