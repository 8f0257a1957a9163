// The lock file that decides which process of an application and user is the
// first: a QFile holding an advisory whole-file lock (flock) on its handle.
//
// open() creates the file with mode 0600, refuses to follow a link at its
// path and refuses the truncate mode. The lock belongs to this open file:
// another QtLockedFile of the same path, in this process or another, cannot
// take it while it is held; it goes when the file is closed or destroyed.
#pragma once

#include <QFile>
#include <QString>

namespace QtLP_Private {

class QtLockedFile : public QFile {
  public:
    enum LockMode { NoLock = 0, ReadLock = 1, WriteLock = 2 };

    QtLockedFile();
    explicit QtLockedFile(const QString& name);
    ~QtLockedFile() override;

    bool open(QIODevice::OpenMode mode) override;
    bool isLocked() const { return m_lockMode != NoLock; }
    LockMode lockMode() const { return m_lockMode; }
    // False when another holder has it (at once unless `block`) or the file
    // is not open.
    bool lock(LockMode mode, bool block = true);
    bool unlock();

  private:
    LockMode m_lockMode = NoLock;
};

}  // namespace QtLP_Private
