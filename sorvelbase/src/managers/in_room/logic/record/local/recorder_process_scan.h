// Finding and ending recorder processes left over from an earlier run.
//
// A leftover is a process of this user (the real uid on the "Uid:" line of
// <pid>/status) whose executable (<pid>/exe) is the configured recorder
// file, also when that file was replaced since ("<path> (deleted)"); never
// the own process, nor one whose parent ("PPid:") is another running
// instance of the own program (that instance's recording). Nothing else is
// ever chosen: no name matching, no shell, no elevated rights. The process root ("/proc") is a parameter so tests can
// hand in fixture trees. Any thread; ending waits, so not the main thread.
#pragma once

#include <QList>
#include <QString>

namespace recorder_process_scan {

QList<qint64> findRecorders(const QString& procRoot,
                            const QString& recorderPath,
                            uint uid,
                            qint64 ownPid);

// Gone: no longer listed, or a zombie waiting for its parent.
bool isGone(const QString& procRoot, qint64 pid);

// SIGTERM to each, SIGKILL to those still there after `killAfterMs`, then
// waits until all are gone, at most `giveUpAfterMs` in all. Each is checked
// again just before a signal, so a process ID taken over by another program
// is left alone. True when all are gone.
bool endRecorders(const QString& procRoot,
                  const QString& recorderPath,
                  const QList<qint64>& pids,
                  int killAfterMs = 2000,
                  int giveUpAfterMs = 5000);

}  // namespace recorder_process_scan
