/*
 * Opens the lock file itself with ::open and hands the descriptor to QFile, then takes and drops
 * flock locks on that handle. m_lockMode mirrors what the kernel last granted and changes only
 * after flock succeeds, so open() comes first, then lock() and unlock().
 */
#include "common/utils/qt_locked_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace QtLP_Private {

QtLockedFile::QtLockedFile() = default;

QtLockedFile::QtLockedFile(const QString& name) : QFile(name) {}

QtLockedFile::~QtLockedFile() {
    // Unlocks while the handle is still open; unlock() does nothing on a closed file.
    unlock();
    close();
}

bool QtLockedFile::open(QIODevice::OpenMode mode) {
    if (mode & QIODevice::Truncate)
        return false;
    int flags = O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    // ReadWrite is the ReadOnly and WriteOnly bits together, so the whole mask is compared first;
    // the WriteOnly test alone would match it too.
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR;
    else if (mode & QIODevice::WriteOnly)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    const QByteArray path = QFile::encodeName(fileName());
    int fd = -1;
    do {
        fd = ::open(path.constData(), flags, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    if (!QFile::open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool QtLockedFile::lock(LockMode mode, bool block) {
    if (!isOpen() || mode == NoLock)
        return false;
    if (mode == m_lockMode)
        return true;
    const int operation = (mode == WriteLock ? LOCK_EX : LOCK_SH) | (block ? 0 : LOCK_NB);
    int result = -1;
    do {
        result = ::flock(handle(), operation);
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return false;
    m_lockMode = mode;
    return true;
}

bool QtLockedFile::unlock() {
    if (!isOpen() || m_lockMode == NoLock)
        return true;
    if (::flock(handle(), LOCK_UN) < 0)
        return false;
    m_lockMode = NoLock;
    return true;
}

}  // namespace QtLP_Private
