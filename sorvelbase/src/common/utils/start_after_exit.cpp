#include "common/utils/start_after_exit.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace start_after_exit {

namespace {

constexpr int kFirstInherited = 3;

// Closes [first, last]; close_range where the kernel has it, one by one
// where not.
void closeRange(int first, int last) {
    if (first > last)
        return;
#ifdef SYS_close_range
    if (syscall(SYS_close_range, static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0)
        return;
#endif
    for (int fd = first; fd <= last; ++fd)
        close(fd);
}

// In the second child: waits until every writer of `gate` is gone, which is
// when the process that started it has ended, then becomes the program.
[[noreturn]] void runWhenGateCloses(int gate, const char* path, int highest) {
    setsid();
    closeRange(kFirstInherited, gate - 1);
    closeRange(gate + 1, highest);
    char byte = 0;
    while (read(gate, &byte, 1) < 0 && errno == EINTR) {
    }
    close(gate);
    char* const argv[] = {const_cast<char*>(path), nullptr};
    execv(path, argv);
    _exit(127);
}

}  // namespace

bool start(const QString& program) {
    const QString found =
        program.contains('/') ? program : QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(found);
    const long limit = sysconf(_SC_OPEN_MAX);
    const int highest = limit > 0 && limit < (1L << 20) ? static_cast<int>(limit) - 1 : 65535;
    int gate[2];
    // Close-on-exec: no program this one starts holds the gate open.
    if (pipe2(gate, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(gate[0]);
        close(gate[1]);
        return false;
    }
    if (child == 0) {
        close(gate[1]);
        // The first child ends at once: the program is nobody's child here.
        if (fork() == 0)
            runWhenGateCloses(gate[0], path.constData(), highest);
        _exit(0);
    }
    close(gate[0]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The write end stays open, unused, until this process ends.
    return true;
}

}  // namespace start_after_exit
