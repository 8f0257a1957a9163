/*
 * Drives one recording run at a time with an external recorder process. startRecord opens the
 * link, lets a worker thread clear leftovers and then starts the recorder with a command line that
 * carries the link's name and port. The link and the process object live on their own threads and
 * talk to the manager through signals, while captured audio goes out over the link. A run's end
 * comes as recordFinish, handled in onRecordFinish, and the recorder's exit tears the workers
 * down. Flags such as m_stopSent and m_finishReported keep late news from counting twice.
 */
#include "managers/in_room/logic/record/local/t_local_record_mgr.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/audio_capture/it_audio_capture_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/screen_capture/it_screen_capture_service.h"
#include "managers/in_room/logic/record/local/local_record_settings.h"
#include "managers/in_room/logic/record/local/record_end_notice.h"
#include "managers/in_room/logic/record/local/recorder_command_line.h"
#include "managers/in_room/logic/record/local/recorder_messages.h"
#include "managers/in_room/logic/record/local/t_local_check_app_thread.h"
#include "managers/in_room/logic/record/local/t_local_record_process.h"
#include "managers/in_room/logic/record/local/t_local_record_server.h"
#include "platform/desktop/storage_info.h"
#include "platform/thread_hand_off/kivo_thread_hand_off.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "platform/widget_toolkit/kivo_window.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr qint64 kMinimumFreeMegabytes = 500;  // decimal: 500,000,000 bytes
constexpr int kFinishDiskSpace = 7;
// Added to the recorder's own exit code, so exit code 3 is reported as 1003. Exit codes here go up
// to 255, which keeps the sum at 1255 or less, clear of the two codes below.
constexpr int kFinishExitBase = 1000;
constexpr int kFinishNotStarted = 9998;
constexpr int kFinishCrashed = 9999;

// Frames sent by this process, from 1, never reset. Main thread only.
quint32 g_audioFrameCounter = 0;

KivoEntryNeighbours* neighbours() {
    return installed_neighbours::current();
}

bool sharesOwnScreen() {
    auto* share = context_helper::inMeetingInstance<ITShareScreenMgr>();
    return share && share->isSharingScreen();
}

void showTooltip(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showNormalTooltip(text, ITTooltipUIMgr::kWindowPrimaryMain);
}

// The end's notice, for as long as the path it may give takes to read.
void showEndNotice(const QString& savePath, const QString& text) {
    auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>();
    if (tooltips == nullptr)
        return;
    ITTooltipUIMgr::TooltipParam param;
    param.windowName = ITTooltipUIMgr::kWindowPrimaryMain;
    param.text = text;
    param.durationMs = record_end_notice::shownForMs(savePath, text);
    tooltips->showTooltip(param);
}

// Ends a worker object and its thread: the object is deleted on its thread
// as the thread finishes.
void finishWorker(QObject* object, QThread* thread) {
    if (object)
        object->deleteLater();
    if (!thread)
        return;
    // quit() ends the thread's event loop and wait() blocks until the thread is done, so this must
    // not be called on the thread being ended. Deleting before the wait would destroy a running
    // QThread, which ends the program.
    thread->requestInterruption();
    thread->quit();
    thread->wait();
    delete thread;
}

}  // namespace

TLocalRecordMgr::TLocalRecordMgr(QObject* parent)
    : QObject(parent), m_audioHandOff(new KivoThreadHandOff(this)) {
    // Arguments of signals that cross threads are copied into an event, and Qt can only do that
    // for types it knows. std::string, for one, travels with dataToSend to the link's thread.
    qRegisterMetaType<KIVO::STRATA::KivoAudioFrameParam>("KIVO::STRATA::KivoAudioFrameParam");
    qRegisterMetaType<TStrataAudioDataHandler::AudioDataType>(
        "TStrataAudioDataHandler::AudioDataType");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<ITRecordMgr::RecordState>("ITRecordMgr::RecordState");
    auto* capture = new TInRoomEventCapture(this);
    capture->roomKickOutHandler = [this](TInRoomEvent* event) { onRecordBeInterrupted(event); };
    // Sender and receiver are the same object, so onRecordFinish runs inside the emit when that
    // happens on the manager's own thread. Code after an emit of recordFinish therefore sees the
    // run already stopped and the flags changed. Being connected in the constructor, it also runs
    // before slots connected later.
    connect(this, &TLocalRecordMgr::recordFinish, this, &TLocalRecordMgr::onRecordFinish,
            Qt::UniqueConnection);
}

TLocalRecordMgr::~TLocalRecordMgr() {
    // Before anything goes: waits for a block being handed over, drops later
    // ones (a disconnection does not wait for a call under way).
    delete m_audioHandOff;
    m_audioHandOff = nullptr;
    disconnect(m_audioConnection);
    // Has to come before tearDownWorkers: it takes the process and its thread out of the members,
    // so the teardown then ends only the link and the check thread and leaves the recorder to
    // finish its file.
    if (m_recorderRunning)
        releaseRunningRecorder();
    tearDownWorkers();
}

// The room is torn down while the recorder still finishes its file after
// the stop: it is not killed with this object but outlives it, ended after
// the stop time-out at the latest, its thread released when it exits.
void TLocalRecordMgr::releaseRunningRecorder() {
    TLocalRecordProcess* process = m_process;
    QThread* thread = m_processThread;
    m_process = nullptr;
    m_processThread = nullptr;
    if (!process || !thread)
        return;
    // From here no signal of the process object reaches this manager, which is about to be
    // destroyed.
    disconnect(process, nullptr, this, nullptr);
    // Asked on the process's thread: an exit this object has not heard of
    // yet (its news dropped with it) releases them too.
    QObject::connect(process, &TLocalRecordProcess::released, QCoreApplication::instance(),
                     [process, thread] {
                         // Runs on the application object's thread, the context given to connect.
                         // finishWorker waits for the process's thread, which that thread could
                         // not do for itself. The pointers are captured by value because the
                         // manager is gone by then.
                         QMetaObject::invokeMethod(process, &TLocalRecordProcess::uninit,
                                                   Qt::BlockingQueuedConnection);
                         finishWorker(process, thread);
                     });
    const int timeoutMs = local_record_settings::current().stopTimeoutMs;
    QMetaObject::invokeMethod(process, "releaseAfter", Qt::QueuedConnection,
                              Q_ARG(int, timeoutMs));
}

// ---- operations ----

void TLocalRecordMgr::startRecord(QWidget* window) {
    if (!window) {
        HALLA_WARNING << "window is nullptr";
        return;
    }
    // The permission is taken here and given back when the run is reported, when a stopped launch
    // is dropped, or after the recorder's answer to a leftover. Until then a second start is
    // refused.
    if (!m_startAllowed) {
        HALLA_WARNING << "record is disabled";
        return;
    }
    m_startAllowed = false;
    m_launchPending = true;
    m_stoppedBeforeLaunch = false;
    m_recordWindow = window;
    HALLA_INFO << "record window object name: " << window->objectName();
    if (m_recorderRunning) {
        // The last run's recorder is still ending (a report comes before its
        // exit): its exit tears the link and the process object down, so the
        // launch waits for it.
        HALLA_INFO << "previous recorder still ending, the start follows its exit";
        m_startAfterExit = true;
        return;
    }
    launch();
}

void TLocalRecordMgr::launch() {
    // A new run from here: the recorder's first messages may come before
    // its start is known on this thread, and must count for this run.
    m_finishReported = false;
    m_stopSent = false;
    // The link comes first: its port goes into the command line, which is built once the check has
    // finished.
    initIPC();
    asynCheckApp();
}

void TLocalRecordMgr::stopRecord(bool notify) {
    HALLA_INFO << "ENTRY";
    if (m_launchPending)
        m_stoppedBeforeLaunch = true;  // the recorder must not start after the stop
    // With notify set, the run is reported here as 0 with an empty path, and the recorder's later
    // exit finds m_finishReported set and adds nothing. Without it, the report is left to the exit
    // or was already made by the caller. The flag is set before the emit because onRecordFinish
    // runs inside it.
    if (notify && m_state == ITRecordMgr::kRecordStateRecording) {
        // The room goes: this is the run's one report.
        m_finishReported = true;
        emit recordFinish(0, QString());
    }
    setState(ITRecordMgr::kRecordStateIdle, true);
    if (m_diskCheckTimer) {
        m_diskCheckTimer->stop();
        m_diskCheckTimer->deleteLater();  // the stop may run inside its timeout
        m_diskCheckTimer = nullptr;
    }
    enableFirstTitleBarButton();
    if (auto* audio = context_helper::servicesInstance<ITAudioCaptureService>())
        audio->enableCaptureAudioData(false);
    m_stopSent = true;
    // Both signals are queued to the link's thread and handled in order, so the stop message is
    // passed on before the link is closed. When no link exists they have no receiver and do
    // nothing.
    const std::string stop = recorder_messages::controlMessage(recorder_messages::kStop, 0);
    emit dataToSend(stop, quint32(stop.size()));
    emit serverUnInit();
    // A recorder that never exits would keep starting disabled for ever.
    if (m_recorderRunning && !m_stopTimer) {
        m_stopTimer = new QTimer(this);
        m_stopTimer->setSingleShot(true);
        connect(m_stopTimer, &QTimer::timeout, this, &TLocalRecordMgr::onStopTimeOut);
        m_stopTimer->start(local_record_settings::current().stopTimeoutMs);
    }
}

// Only logs. The window handed to the recorder at launch stays the recorded one, whatever is
// passed here.
void TLocalRecordMgr::updateRecordWindow(QWidget*) {
    if (m_state != ITRecordMgr::kRecordStateRecording) {
        HALLA_WARNING << "current state is not recoding";
        return;
    }
    if (sharesOwnScreen())
        HALLA_INFO << "it is screen sharing";
    else
        HALLA_INFO << "screen recording, ignore";
}

ITRecordMgr::RecordState TLocalRecordMgr::state() const {
    return m_state;
}

// Set at each launch and kept after the run ends, because the end notices and the opening of the
// folder still read it.
QString TLocalRecordMgr::currentSavePath() const {
    return m_savePath;
}

// ---- start sequence ----

void TLocalRecordMgr::initIPC() {
    HALLA_INFO << "ENTRY";
    // Created without a parent, since Qt does not move an object that has one to another thread.
    if (!m_server)
        m_server = new TLocalRecordServer(local_record_settings::current().procRoot);
    if (!m_serverThread)
        m_serverThread = new QThread();
    // Blocking: the port must be known when the command line is built.
    connect(this, &TLocalRecordMgr::serverInit, m_server, &TLocalRecordServer::init,
            static_cast<Qt::ConnectionType>(Qt::BlockingQueuedConnection | Qt::UniqueConnection));
    connect(this, &TLocalRecordMgr::serverUnInit, m_server, &TLocalRecordServer::uninit,
            Qt::UniqueConnection);
    connect(this, &TLocalRecordMgr::dataToSend, m_server, &TLocalRecordServer::sendData,
            Qt::UniqueConnection);
    // An object can only be pushed away from the thread it lives on, so a link that was already
    // moved must not be moved again from here.
    if (m_server->thread() != m_serverThread)
        m_server->moveToThread(m_serverThread);
    // The thread has to run before serverInit is emitted: that connection blocks until the link's
    // thread has handled the call, and with no event loop there it would wait for ever.
    if (!m_serverThread->isRunning())
        m_serverThread->start(QThread::InheritPriority);
    emit serverInit();
    disconnect(m_server, nullptr, this, nullptr);
    connect(m_server, &TLocalRecordServer::socketData, this, &TLocalRecordMgr::onSocketData,
            Qt::UniqueConnection);
}

void TLocalRecordMgr::asynCheckApp() {
    if (!m_checkThread) {
        m_checkThread = new TLocalCheckAppThread(this);
        connect(m_checkThread, &TLocalCheckAppThread::checkFinished, this,
                &TLocalRecordMgr::startRecordImp, Qt::UniqueConnection);
    }
    const LocalRecordSettings& settings = local_record_settings::current();
    // run() reads both values on the other thread, so they are left alone while a check is under
    // way. start() does nothing for a thread that already runs; the check in progress then reports
    // for this launch too.
    if (!m_checkThread->isRunning()) {
        m_checkThread->setRecorderPath(settings.resolvedRecorderPath());
        m_checkThread->setProcRoot(settings.procRoot);
    }
    m_checkThread->start(QThread::InheritPriority);
    HALLA_INFO << "start asyn check app time: " << QDateTime::currentMSecsSinceEpoch();
}

// Called once the check has ended the leftovers or given up on them. The result is kept because
// the recorder may exit with code 1 on account of a leftover, which onProcessFinished treats as no
// failure. The arguments are built only now, so the file name carries the time of the launch and
// not that of the click.
void TLocalRecordMgr::startRecordImp(bool isLastProcess) {
    if (dropStoppedLaunch())
        return;
    m_leftoverFound = isLastProcess;
    m_launchGivenUp = false;
    const QString path = local_record_settings::current().resolvedRecorderPath();
    const QStringList args = initRecordArguments();
    iniTLocalRecordProcess(QCoreApplication::applicationDirPath(), path, args);
    HALLA_INFO << "record process path: " << path;
    for (const QString& argument : args)
        HALLA_INFO << "argumets: " << argument;
}

void TLocalRecordMgr::iniTLocalRecordProcess(const QString& workDir,
                                             const QString& path,
                                             const QStringList& args) {
    if (!m_process) {
        m_process = new TLocalRecordProcess();
        m_process->setStartTimeout(local_record_settings::current().startTimeoutMs);
    }
    if (!m_processThread)
        m_processThread = new QThread();
    connect(this, &TLocalRecordMgr::processInit, m_process, &TLocalRecordProcess::init,
            Qt::UniqueConnection);
    connect(this, &TLocalRecordMgr::processUninit, m_process, &TLocalRecordProcess::uninit,
            Qt::UniqueConnection);
    connect(this, &TLocalRecordMgr::processStart, m_process, &TLocalRecordProcess::start,
            Qt::UniqueConnection);
    if (m_process->thread() != m_processThread)
        m_process->moveToThread(m_processThread);
    if (!m_processThread->isRunning())
        m_processThread->start(QThread::InheritPriority);
    // The process object lives on its own thread, so this call and processStart below are queued
    // there and run in this order.
    emit processInit(workDir, path, args);
    // Qt::UniqueConnection does not work for lambdas, so a process object used again would
    // otherwise call the one below twice. Naming this as the context makes the lambda part of what
    // is disconnected here, and has it run on the manager's thread.
    disconnect(m_process, nullptr, this, nullptr);
    connect(m_process, &TLocalRecordProcess::processStarted, this,
            &TLocalRecordMgr::onProcessStarted);
    connect(m_process, &TLocalRecordProcess::processFinished, this,
            &TLocalRecordMgr::onProcessFinished);
    connect(m_process, &TLocalRecordProcess::processLanuched, this, [this](bool launched) {
        if (launched)
            return;
        HALLA_CRITICAL << "record process launch failed";
        // Kept apart from m_finishReported because the process may still come up later;
        // onProcessStarted reads it and ends the recorder instead of feeding it audio.
        m_launchGivenUp = true;
        m_finishReported = true;
        emit recordFinish(kFinishNotStarted, QString());
    });
    if (m_server) {
        connect(m_process, &TLocalRecordProcess::recorderPidKnown, m_server,
                &TLocalRecordServer::setRecorderPid, Qt::UniqueConnection);
    }
    // Emitted last, so that the start, the exit and the process ID find their receivers connected.
    emit processStart();
}

// Needs initIPC to have run: without a link the recorder gets an empty name and port 0. Also sets
// m_savePath, which the notices and the final report use later, so it is called once per launch.
QStringList TLocalRecordMgr::initRecordArguments() {
    KivoEntryNeighbours* settings = neighbours();
    const QString application = QCoreApplication::applicationName();
    const QString folder = recorder_command_line::saveFolder(settings->recordPath(), application);
    const QString file = recorder_command_line::fileName(application, QDateTime::currentDateTime(),
                                                         settings->recordFormat());
    // The three parts go in through a single arg() call, so a folder name that itself contains
    // "%2" is not taken for a placeholder.
    m_savePath =
        QDir::toNativeSeparators(QStringLiteral("%1%2%3").arg(folder, QDir::separator(), file));

    recorder_command_line::Values values;
    values.savePath = m_savePath;
    // While the own screen is shared, the configured area is set aside and 0 is passed.
    values.mode = sharesOwnScreen() ? 0 : settings->recordArea();
    values.windowHandle = m_recordWindow ? quint64(m_recordWindow->winId()) : 0;
    values.ipcName = m_server ? m_server->serverName() : QString();
    values.screenId = screenIdOfRecordWindow();
    values.port = m_server ? m_server->serverPort() : 0;
    values.appVersion = settings->appReadableVersion();
    values.deviceId = settings->deviceId();
    values.uploadFileNames = settings->uplogNameList();
    values.zipPath = settings->uploadZipPath();
    if (auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>())
        values.tokenId = entrance->roomConfig().roomId;
    values.threshold = settings->upLogThreshold();
    return recorder_command_line::arguments(values);
}

quint32 TLocalRecordMgr::screenIdOfRecordWindow() const {
    if (!m_recordWindow)
        return 0;
    const QRect rect(m_recordWindow->mapToGlobal(QPoint(0, 0)), m_recordWindow->size());
    const int index = recorder_command_line::screenIndexFromRect(rect, false);
    auto* capture = context_helper::servicesInstance<ITScreenCaptureService>();
    const QVector<QVariantMap> screens =
        capture ? capture->enumScreenList() : QVector<QVariantMap>();
    // An index past the list gives 0: with two screens, index 2 is refused, and an empty list
    // refuses index 0 as well. A name that is not a number also ends as 0 through toUInt().
    if (index >= screens.size()) {
        HALLA_WARNING << "no captured screen at index " << index << ", screens: " << screens.size();
        return 0;
    }
    return screens[index].value(QStringLiteral("name")).toUInt();
}

// True when a stop came in before the recorder was launched; the caller must then not go on. No
// recorder exit will follow in that case, so the teardown and the permission to start, which
// otherwise come with the end of a run, are done here.
bool TLocalRecordMgr::dropStoppedLaunch() {
    m_launchPending = false;
    if (!m_stoppedBeforeLaunch)
        return false;
    HALLA_INFO << "stopped before the recorder was launched";
    m_stoppedBeforeLaunch = false;
    tearDownWorkers();
    m_startAllowed = true;
    return true;
}

// ---- the running recorder ----

void TLocalRecordMgr::onProcessStarted() {
    HALLA_INFO << "ENTRY";
    // Set even for a launch that was given up: the process exists, so a new start has to wait for
    // its exit, and the stop time-out applies to it.
    m_recorderRunning = true;
    if (m_launchGivenUp) {
        // The user was told it did not start: it must not record now.
        HALLA_WARNING << "recorder started after its launch was given up, ending it";
        endRecorder();
        return;
    }
    if (auto* audio = context_helper::servicesInstance<ITAudioCaptureService>()) {
        if (const std::shared_ptr<TStrataAudioDataHandler> handler = audio->audioDataHandler()) {
            // The lambda below is connected without a receiver object, so only the stored
            // connection can undo it. Without this, a second run on the same handler would send
            // each block twice.
            disconnect(m_audioConnection);
            m_audioConnection =
                connect(handler.get(), &TStrataAudioDataHandler::audioDataCaputred,
                        [entry = m_audioHandOff->entry(), this](
                            TStrataAudioDataHandler::AudioDataType type, const unsigned char* data,
                            uint dataLength, KIVO::STRATA::KivoAudioFrameParam param) {
                            handAudioOver(*entry, this, type, data, dataLength, param);
                        });
        }
        audio->enableCaptureAudioData(true);
    }
    if (!m_diskCheckTimer) {
        m_diskCheckTimer = new QTimer(this);
        connect(m_diskCheckTimer, &QTimer::timeout, this,
                &TLocalRecordMgr::onCheckDiskSpaceTimeOut);
        m_diskCheckTimer->start(local_record_settings::current().diskCheckIntervalMs);
    }
    enableFirstTitleBarButton();
    HALLA_INFO << "EXIT";
}

void TLocalRecordMgr::onAudioDataCaputred(TStrataAudioDataHandler::AudioDataType type,
                                          const unsigned char* data,
                                          unsigned int dataLength,
                                          KIVO::STRATA::KivoAudioFrameParam param) {
    handAudioOver(*m_audioHandOff->entry(), this, type, data, dataLength, param);
}

void TLocalRecordMgr::handAudioOver(KivoThreadHandOffEntry& entry,
                                    TLocalRecordMgr* manager,
                                    TStrataAudioDataHandler::AudioDataType type,
                                    const unsigned char* data,
                                    unsigned int dataLength,
                                    KIVO::STRATA::KivoAudioFrameParam param) {
    if (type != TStrataAudioDataHandler::kAudioDataCaptured &&
        type != TStrataAudioDataHandler::kAudioDataMixed)
        return;
    if (!data || dataLength == 0)
        return;
    // The engine's buffer lives only during this call.
    const QByteArray block(reinterpret_cast<const char*>(data), int(dataLength));
    // Only the pushed function uses the manager; up to here the pointer is merely passed along.
    // The block is a deep copy, so it outlives the engine's buffer.
    entry.push([manager, block, param] { manager->sendAudioBlock(block, param); });
}

void TLocalRecordMgr::sendAudioBlock(const QByteArray& block,
                                     KIVO::STRATA::KivoAudioFrameParam param) {
    // The recorder has to report that it records before audio goes out; blocks from before that,
    // or from after a stop, are dropped. The counter moves only for blocks that are sent, so
    // numbers have no gaps, and it goes on across runs: if one run ends at 120, the next begins at
    // 121.
    if (m_state != ITRecordMgr::kRecordStateRecording)
        return;
    const std::string frame = recorder_messages::audioFrame(
        ++g_audioFrameCounter, param, reinterpret_cast<const unsigned char*>(block.constData()),
        quint32(block.size()));
    emit dataToSend(frame, quint32(frame.size()));
}

void TLocalRecordMgr::onSocketData(QByteArray message) {
    HALLA_INFO << "ENTRY";
    recorder_messages::Control control;
    if (!recorder_messages::readControl(message, &control)) {
        HALLA_WARNING << QStringLiteral("ignored recorder message of %1 bytes").arg(message.size());
        return;
    }
    HALLA_INFO << "receive messageType: " << control.type;
    switch (control.type) {
        case recorder_messages::kRecordState:
            HALLA_INFO << "receive record state: " << control.value;
            // The recorder may have sent this before it saw the stop. Taking it would show a
            // recording again that is about to end.
            if (control.value == 1 && m_stopSent)
                HALLA_WARNING << "record state after the stop, ignored";
            else if (control.value == 1)
                setState(ITRecordMgr::kRecordStateRecording, true);
            else
                setState(ITRecordMgr::kRecordStateIdle, false);
            break;
        case recorder_messages::kRecordError:
            HALLA_INFO << "receive record error: " << control.value;
            if (m_finishReported) {
                HALLA_WARNING << "record error after the run's report, ignored";
                break;
            }
            // Changed without an announcement: for an error other than 0, recordFinish leads to
            // stopRecord, which announces the idle state.
            m_state = ITRecordMgr::kRecordStateIdle;
            m_finishReported = true;
            emit recordFinish(control.value, QString());
            break;
        default:
            break;
    }
}

void TLocalRecordMgr::onCurrentShareModelUpdated(TShareModelSharedPointer) {}

void TLocalRecordMgr::onCheckDiskSpaceTimeOut() {
    const QString folder = neighbours()->recordPath();
    if (folder.isEmpty())
        return;
    const StorageDescription volume = StorageInfo::volumeOf(folder);
    // Whole megabytes are compared: 500,000,000 free bytes give 500 and pass, 499,999,999 stay
    // below and end the run. A volume that cannot be read counts as full.
    if (volume.valid && volume.bytesAvailable / 1000 / 1000 >= kMinimumFreeMegabytes)
        return;
    HALLA_WARNING << "disk space check failed, valid:" << volume.valid
                  << ", available:" << volume.bytesAvailable;
    m_finishReported = true;
    // onRecordFinish answers this code with stopRecord, which also ends the timer that called this
    // method.
    emit recordFinish(kFinishDiskSpace, QString());
}

void TLocalRecordMgr::onStopTimeOut() {
    m_stopTimer->deleteLater();
    m_stopTimer = nullptr;
    if (!m_process || !m_recorderRunning)
        return;
    HALLA_WARNING << "recorder did not exit after the stop";
    endRecorder();
}

void TLocalRecordMgr::endRecorder() {
    TLocalRecordProcess* process = m_process;
    // Queued, because the process object lives on its own thread. The call returns at once; the
    // exit arrives later through onProcessFinished, which does the cleaning up.
    QMetaObject::invokeMethod(process, "terminate", Qt::QueuedConnection);
}

// One report per run: after a failure report or a leave, the exit adds none.
void TLocalRecordMgr::onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus) {
    HALLA_INFO << "ENTRY";
    HALLA_INFO << "record process exit, exitStatus: " << exitStatus << ", exit code: " << exitCode;
    // Cleared before any report: recordFinish can lead to stopRecord, which would otherwise start
    // a stop timer for a recorder that has already exited.
    m_recorderRunning = false;
    if (m_stopTimer) {
        m_stopTimer->deleteLater();
        m_stopTimer = nullptr;
    }
    // A crash is reported as 9999, exit code 3 as 1003, and exit code 0 as 0 together with the
    // file's path. Exit code 1 after a found leftover is not reported at all.
    if (exitStatus == QProcess::CrashExit) {
        m_state = ITRecordMgr::kRecordStateIdle;
        if (!m_finishReported) {
            m_finishReported = true;
            emit recordFinish(kFinishCrashed, QString());
        }
    } else if (exitCode != 0) {
        if (exitCode == 1 && m_leftoverFound) {
            // The recorder's answer to the leftover it replaced: no report,
            // but recording must stay possible.
            m_leftoverFound = false;
            m_state = ITRecordMgr::kRecordStateIdle;
            // A start that is already waiting for this exit has taken the permission, so it is not
            // handed out a second time.
            m_startAllowed = !m_startAfterExit;
        } else if (!m_finishReported) {
            m_state = ITRecordMgr::kRecordStateIdle;
            m_finishReported = true;
            emit recordFinish(kFinishExitBase + exitCode, QString());
        }
    } else if (!m_finishReported) {
        // Nobody asked it to stop: it ended by itself, its file complete.
        m_endedByItself = !m_stopSent;
        emit recordFinish(0, m_savePath);
    }
    tearDownWorkers();
    if (m_startAfterExit) {
        m_startAfterExit = false;
        // After what the old link still had queued here, which belongs to
        // the run that ended.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!dropStoppedLaunch())
                    launch();
            },
            Qt::QueuedConnection);
    }
    HALLA_INFO << "EXIT";
}

// Ends whichever workers exist and clears their members, so it can be called with none, and the
// next launch creates them anew. It blocks the calling thread until each worker thread is done.
void TLocalRecordMgr::tearDownWorkers() {
    if (m_server || m_serverThread)
        HALLA_INFO << "try destory server thread";
    // A blocking call to a thread that is not running would never return, hence the check.
    if (m_server && m_serverThread && m_serverThread->isRunning()) {
        // What was queued to the link (the stop message) goes out first.
        QMetaObject::invokeMethod(m_server, &TLocalRecordServer::uninit,
                                  Qt::BlockingQueuedConnection);
    }
    const bool hadServer = m_server || m_serverThread;
    finishWorker(m_server, m_serverThread);
    m_server = nullptr;
    m_serverThread = nullptr;
    if (hadServer)
        HALLA_INFO << "server thread destoryed";
    if (m_checkThread) {
        HALLA_INFO << "try destory check process thread";
        // Can take as long as the check still needs to end leftovers, up to its own limit of 5 s.
        m_checkThread->wait();
        m_checkThread->deleteLater();
        m_checkThread = nullptr;
        HALLA_INFO << "process check process destoryed";
    }
    const bool hadProcess = m_process || m_processThread;
    if (m_process && m_processThread && m_processThread->isRunning()) {
        // Blocking, so the process object is released before its thread goes.
        QMetaObject::invokeMethod(m_process, &TLocalRecordProcess::uninit,
                                  Qt::BlockingQueuedConnection);
    }
    if (hadProcess)
        HALLA_INFO << "try destory process thread";
    finishWorker(m_process, m_processThread);
    m_process = nullptr;
    m_processThread = nullptr;
    if (hadProcess)
        HALLA_INFO << "process thread destoryed";
}

// ---- the end of a run ----

void TLocalRecordMgr::onRecordBeInterrupted(TInRoomEvent*) {
    if (m_state != ITRecordMgr::kRecordStateRecording)
        return;
    // Without notify the run stays unreported here, so the recorder's exit still makes the report
    // once the file is finished. A notice follows only when the folder should have opened and did
    // not.
    stopRecord(false);
    if (openSaveFolder() == record_end_notice::FolderOpening::kFailed)
        showEndNotice(m_savePath, record_end_notice::text(false, m_savePath,
                                                          record_end_notice::FolderOpening::kFailed));
}

void TLocalRecordMgr::onRecordFinish(int err, QString) {
    HALLA_INFO << "ENTRY";
    // A new start is accepted from here even if the recorder has not exited yet; startRecord then
    // holds the launch back until it has.
    m_startAllowed = true;
    // Copied and cleared first, so the mark counts for this one report only.
    const bool endedByItself = m_endedByItself;
    m_endedByItself = false;
    if (err != 0) {
        stopRecord(false);
        // Code 7 gets the disk space text; other codes are put into the general text, so exit code
        // 3 shows as 1003.
        const QString text = err == kFinishDiskSpace
                                 ? KivoWordings::m_disk_space_insufficient
                                 : QString(KivoWordings::m_record_error_occured)
                                       .replace(QStringLiteral("%1"), QString::number(err));
        showTooltip(text);
        // What these codes leave behind is a file: the user hears where it
        // is when its folder does not open.
        if ((err == 100 || err == 103) &&
            openSaveFolder() == record_end_notice::FolderOpening::kFailed)
            showEndNotice(m_savePath, record_end_notice::text(
                                          false, m_savePath, record_end_notice::FolderOpening::kFailed));
        return;
    }
    if (endedByItself) {
        // The room stops showing a recording that no longer runs, and the
        // user hears that it was not their stop.
        HALLA_WARNING << "the recorder ended without a stop";
        stopRecord(false);
    }
    // Opened folder or not, the user is told where the file is.
    showEndNotice(m_savePath, record_end_notice::text(endedByItself, m_savePath, openSaveFolder()));
}

record_end_notice::FolderOpening TLocalRecordMgr::openSaveFolder() const {
    // Switched off in the settings, or no recording made yet: nothing is tried, which callers must
    // tell apart from a failed opening.
    if (!neighbours()->isOpenFolderEnabled() || m_savePath.isEmpty())
        return record_end_notice::FolderOpening::kNotAsked;
    const QFileInfo file(m_savePath);
    // A desktop without a file manager opens nothing.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()))) {
        HALLA_WARNING << "the recording's folder did not open";
        return record_end_notice::FolderOpening::kFailed;
    }
    return record_end_notice::FolderOpening::kOpened;
}

// ---- helpers ----

void TLocalRecordMgr::setState(ITRecordMgr::RecordState state, bool announce) {
    m_state = state;
    // The state changes in either case; only the signal depends on announce and on a room window
    // being there. The old state is not compared, so the same state can be announced twice in a
    // row.
    if (announce && neighbours()->primaryRoomWindow())
        emit recordStateChanged(state);
}

void TLocalRecordMgr::enableFirstTitleBarButton() const {
    // The room window may be missing or of another class, and the title bar or button may be
    // absent; then nothing happens.
    auto* window = qobject_cast<KivoWindow*>(neighbours()->primaryRoomWindow());
    KivoTitleBar* titleBar = window ? window->titleBar() : nullptr;
    if (QAbstractButton* button = titleBar ? titleBar->getButton(0) : nullptr)
        button->setEnabled(true);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
