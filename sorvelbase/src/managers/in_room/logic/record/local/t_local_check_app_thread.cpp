/*
 * Runs the leftover scan on a worker thread, because ending processes can block for seconds. run()
 * reads the recorder path and process root without a lock, so both have to be set while the thread
 * is not running. checkFinished comes after the wait, also when nothing was found, so a listener
 * can use it as the signal to go on.
 */
#include "managers/in_room/logic/record/local/t_local_check_app_thread.h"

#include <unistd.h>

#include <QCoreApplication>

#include "common/log/log_stream.h"
#include "managers/in_room/logic/record/local/recorder_process_scan.h"

namespace sorvel {
namespace inroom {
namespace mgr {

TLocalCheckAppThread::TLocalCheckAppThread(QObject* parent) : QThread(parent) {}

TLocalCheckAppThread::~TLocalCheckAppThread() {
    // Destroying a QThread that still runs ends the program, so the destructor blocks until run()
    // has returned.
    wait();
}

void TLocalCheckAppThread::setRecorderPath(const QString& path) {
    m_recorderPath = path;
}

void TLocalCheckAppThread::setProcRoot(const QString& root) {
    m_procRoot = root;
}

bool TLocalCheckAppThread::isAppRunning(const QString& recorderPath, const QString& procRoot) {
    return !recorder_process_scan::findRecorders(procRoot, recorderPath, ::getuid(),
                                                 QCoreApplication::applicationPid())
                .isEmpty();
}

void TLocalCheckAppThread::run() {
    HALLA_INFO << "ENTRY";
    const QList<qint64> leftovers = recorder_process_scan::findRecorders(
        m_procRoot, m_recorderPath, ::getuid(), QCoreApplication::applicationPid());
    const bool found = !leftovers.isEmpty();
    if (found) {
        const bool gone =
            recorder_process_scan::endRecorders(m_procRoot, m_recorderPath, leftovers);
        HALLA_INFO << "leftover recorders:" << leftovers.size() << ", all ended:" << gone;
    }
    emit checkFinished(found);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
