// TLocalRecordProcess: the recorder's QProcess, on a thread of its own.
// The program is started directly (no shell), each argument as one
// argument; its output is discarded. Reports the start, the recorder's
// process ID (for the link's peer check), the launch result and the exit.
//
// Created without parent and moved to the process thread; init, uninit,
// start and terminate run there (queued calls); the signals reach the
// manager queued.
#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>

namespace sorvel {
namespace inroom {
namespace mgr {

class TLocalRecordProcess : public QObject {
    Q_OBJECT

  public:
    explicit TLocalRecordProcess(QObject* parent = nullptr);
    ~TLocalRecordProcess() override;

    void init(QString workDir, QString progamPath, QStringList args);
    void uninit();
    // Waits at most the start time-out, then emits processLanuched.
    void start();
    // Ends the recorder: SIGTERM, then SIGKILL after `killAfterMs`.
    // Invokable: other threads queue it by name, so no functor of theirs
    // is read on this thread.
    Q_INVOKABLE void terminate(int killAfterMs = 2000);
    // Ends the recorder after `delayMs` unless it has exited by then.
    Q_INVOKABLE void terminateAfter(int delayMs);
    // Emits released() once the recorder runs no more: at once where it
    // has already exited or never ran, else at its exit, which comes after
    // `delayMs` at the latest. Once.
    Q_INVOKABLE void releaseAfter(int delayMs);
    // 30000 ms unless set.
    void setStartTimeout(int ms);

  signals:
    void processStarted();
    void processFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void processError(QProcess::ProcessError err);
    void processLanuched(bool succ);
    // Emitted with processStarted.
    void recorderPidKnown(qint64 pid);
    void released();

  private:
    void emitReleased();

    QProcess* m_process = nullptr;
    bool m_released = false;
    int m_startTimeoutMs = 30000;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
