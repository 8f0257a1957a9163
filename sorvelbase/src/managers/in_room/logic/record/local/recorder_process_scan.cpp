/*
 * Finds and ends processes by reading the process file system: status fields give owner, parent
 * and state, and the exe link tells which file a process runs. findRecorders walks the numeric
 * folders and keeps the matches. endRecorders takes such a list, signals it and polls until isGone
 * holds for the whole list or time runs out. Nothing is cached between calls, so a process that
 * exits or changes between two reads is judged by its latest status.
 */
#include "managers/in_room/logic/record/local/recorder_process_scan.h"

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace recorder_process_scan {

namespace {

const QString kDeletedSuffix = QStringLiteral(" (deleted)");

// readlink() writes no terminating zero, so the returned length marks the end. A result that fills
// the buffer may have been cut short and counts as unreadable.
QString linkText(const QString& path) {
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof(target));
    if (length <= 0 || length >= ssize_t(sizeof(target)))
        return QString();
    return QFile::decodeName(QByteArray(target, int(length)));
}

// The kernel's exe link names the resolved file, so a configured path that goes through a symbolic
// link has to be resolved before comparing. A file that no longer exists has no canonical path;
// the cleaned absolute path stands in.
QString canonical(const QString& path) {
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
}

QByteArray statusField(const QString& procRoot, qint64 pid, const QByteArray& name) {
    QFile status(QStringLiteral("%1/%2/status").arg(procRoot).arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return QByteArray();
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed();
    }
    return QByteArray();
}

QString executableOf(const QString& procRoot, qint64 pid) {
    QString exe = linkText(QStringLiteral("%1/%2/exe").arg(procRoot).arg(pid));
    if (exe.endsWith(kDeletedSuffix))
        exe.chop(kDeletedSuffix.size());
    return exe;
}

bool isRecorder(const QString& procRoot, qint64 pid, const QString& recorder, uint uid) {
    // A line "Uid: 1000 1000 1000 1000" gives 1000, the real uid. A missing line still splits into
    // one empty element, which converts to 0; without the check of ok it would match uid 0.
    const QList<QByteArray> uids = statusField(procRoot, pid, "Uid:").simplified().split(' ');
    bool ok = false;
    if (uids.isEmpty() || uids.first().toUInt(&ok) != uid || !ok)
        return false;
    const QString exe = executableOf(procRoot, pid);
    return !exe.isEmpty() && exe == recorder;
}

// Started by another running instance of this program: that instance's
// recording, not a leftover (a leftover's starter is gone, or is this one).
bool startedByAnotherInstance(const QString& procRoot, qint64 pid, qint64 ownPid) {
    const qint64 parent = statusField(procRoot, pid, "PPid:").toLongLong();
    if (parent <= 1 || parent == ownPid || isGone(procRoot, parent))
        return false;
    const QString program = executableOf(procRoot, ownPid);
    return !program.isEmpty() && executableOf(procRoot, parent) == program;
}

}  // namespace

QList<qint64> findRecorders(const QString& procRoot,
                            const QString& recorderPath,
                            uint uid,
                            qint64 ownPid) {
    QList<qint64> found;
    if (recorderPath.isEmpty())
        return found;
    const QString recorder = canonical(recorderPath);
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (numeric && pid > 0 && pid != ownPid && isRecorder(procRoot, pid, recorder, uid) &&
            !startedByAnotherInstance(procRoot, pid, ownPid))
            found << pid;
    }
    return found;
}

bool isGone(const QString& procRoot, qint64 pid) {
    // A status file that is missing or cannot be read gives an empty state, which counts as gone.
    const QByteArray state = statusField(procRoot, pid, "State:");
    return state.isEmpty() || state.startsWith('Z') || state.startsWith('X');
}

bool endRecorders(const QString& procRoot,
                  const QString& recorderPath,
                  const QList<qint64>& pids,
                  int killAfterMs,
                  int giveUpAfterMs) {
    const QString recorder = canonical(recorderPath);
    const uint uid = ::getuid();
    const auto signalAll = [&](int signalNumber) {
        for (const qint64 pid : pids) {
            if (!isGone(procRoot, pid) && isRecorder(procRoot, pid, recorder, uid))
                ::kill(pid_t(pid), signalNumber);
        }
    };
    const auto allGone = [&] {
        for (const qint64 pid : pids) {
            if (!isGone(procRoot, pid))
                return false;
        }
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    signalAll(SIGTERM);
    bool killed = false;
    // With the defaults, SIGKILL follows at the first poll from 2000 ms on and the wait fails from
    // 5000 ms on. An empty list returns true at once.
    while (!allGone()) {
        if (clock.elapsed() >= giveUpAfterMs)
            return false;
        if (!killed && clock.elapsed() >= killAfterMs) {
            signalAll(SIGKILL);
            killed = true;
        }
        QThread::msleep(20);
    }
    return true;
}

}  // namespace recorder_process_scan
