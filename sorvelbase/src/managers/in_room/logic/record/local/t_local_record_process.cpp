#include "managers/in_room/logic/record/local/t_local_record_process.h"

#include <QPointer>
#include <QTimer>

#include "common/log/log_stream.h"
#include "managers/in_room/logic/record/local/recorder_launches.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Qt starts a plain QProcess with a raw clone that skips the fork handlers
// (the C library's and a sanitizer runtime's): a child of a busy,
// many-threaded process can then block on a lock copied mid-use before it
// ever runs the recorder. For a subclass Qt calls fork(), which runs them.
class ForkedProcess : public QProcess {};

}  // namespace

TLocalRecordProcess::TLocalRecordProcess(QObject* parent) : QObject(parent) {
    qRegisterMetaType<QStringList>("QStringList");
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    qRegisterMetaType<QProcess::ProcessError>("QProcess::ProcessError");
}

TLocalRecordProcess::~TLocalRecordProcess() {
    HALLA_INFO << "ENTRY";
    // A process still starting reports its start as it is destroyed: nobody
    // here listens any more.
    if (m_process)
        m_process->disconnect(this);
    delete m_process;
}

void TLocalRecordProcess::init(QString workDir, QString progamPath, QStringList args) {
    HALLA_INFO << "work dir:" << workDir << ", program path:" << progamPath
               << ", args:" << args.join(QLatin1Char(','));
    if (!m_process) {
        HALLA_INFO << "create process";
        m_process = new ForkedProcess();
        QProcess* process = m_process;
        connect(m_process, &QProcess::started, this, [this, process] {
            emit recorderPidKnown(process->processId());
            emit processStarted();
        });
        connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &TLocalRecordProcess::processFinished);
        connect(m_process, &QProcess::errorOccurred, this, &TLocalRecordProcess::processError);
    }
    m_process->setWorkingDirectory(workDir);
    m_process->setProgram(progamPath);
    m_process->setArguments(args);
    // Nobody reads the recorder's output: it must not pile up.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
}

void TLocalRecordProcess::uninit() {
    HALLA_INFO << "ENTRY";
    if (m_process) {
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
    }
}

void TLocalRecordProcess::start() {
    HALLA_INFO << "ENTRY";
    if (m_process) {
        HALLA_INFO << "try start process";
        recorder_launches::note(m_process->program());
        m_process->start(QIODevice::ReadWrite);
        emit processLanuched(m_process->waitForStarted(m_startTimeoutMs));
    }
    HALLA_INFO << "EXIT";
}

void TLocalRecordProcess::terminate(int killAfterMs) {
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    HALLA_WARNING << "ending the recorder, pid:" << m_process->processId();
    m_process->terminate();
    QPointer<QProcess> process = m_process;
    QTimer::singleShot(killAfterMs, this, [process] {
        if (process && process->state() != QProcess::NotRunning)
            process->kill();
    });
}

void TLocalRecordProcess::terminateAfter(int delayMs) {
    QTimer::singleShot(delayMs, this, [this] { terminate(); });
}

void TLocalRecordProcess::releaseAfter(int delayMs) {
    if (!m_process || m_process->state() == QProcess::NotRunning) {
        emitReleased();
        return;
    }
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &TLocalRecordProcess::emitReleased);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emitReleased();
    });
    terminateAfter(delayMs);
}

void TLocalRecordProcess::emitReleased() {
    if (m_released)
        return;
    m_released = true;
    emit released();
}

void TLocalRecordProcess::setStartTimeout(int ms) {
    m_startTimeoutMs = ms;
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
