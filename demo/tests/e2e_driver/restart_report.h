// What the scripted user finds when the program starts it anew (the restart
// for a new language starts it with no arguments): the descriptors it was
// handed beyond standard input, output and error (all it has open but the
// event counters its libraries make as the program loads), and the data
// stores under its home that another process still holds,
// written to the file that DEMO_E2E_RESTART_REPORT names before it ends:
//   open <count> <fd>=<target>,...
//   stores_held <held>/<found>
#pragma once

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace restart_report {

inline QStringList inheritedDescriptors() {
    QStringList found;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return {QStringLiteral("unreadable")};
    const int own = dirfd(folder);
    while (dirent* entry = readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] == '.' || fd <= STDERR_FILENO || fd == own)
            continue;
        char target[512] = {};
        QByteArray link("/proc/self/fd/");
        link.append(entry->d_name);
        const ssize_t size = readlink(link.constData(), target, sizeof(target) - 1);
        const QString name =
            QString::fromLocal8Bit(QByteArray(target, size > 0 ? static_cast<int>(size) : 0));
        if (name != QLatin1String("anon_inode:[eventfd]"))
            found << QStringLiteral("%1=%2").arg(fd).arg(name);
    }
    closedir(folder);
    return found;
}

// A store's LOCK file that a write lock can not be taken on is held by a
// process still running (the store's library locks it so).
inline bool heldElsewhere(const QString& lockFile) {
    const int fd = open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = fcntl(fd, F_SETLK, &lock) != 0;
    close(fd);
    return held;
}

inline int write(const QString& file) {
    // Read before the report's own file opens.
    const QStringList inherited = inheritedDescriptors();
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(QStringLiteral("open %1 %2\n").arg(inherited.size()).arg(inherited.join(','))
                  .toUtf8());
    int found = 0;
    int held = 0;
    QDirIterator stores(qEnvironmentVariable("HOME"), {QStringLiteral("LOCK")}, QDir::Files,
                        QDirIterator::Subdirectories);
    while (stores.hasNext()) {
        ++found;
        held += heldElsewhere(stores.next()) ? 1 : 0;
    }
    out.write(QStringLiteral("stores_held %1/%2\n").arg(held).arg(found).toUtf8());
    return 0;
}

}  // namespace restart_report
