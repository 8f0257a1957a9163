// TLocalRecordMgr: records the screen and the room's audio on this computer
// through the outside recorder program. It starts the recorder as a child
// process with the twelve arguments of recorder_command_line.h, keeps the
// loopback link to it (TLocalRecordServer, which admits only that process),
// feeds it the engine's audio while it records, learns its state and errors
// from its messages, checks the free disk space and turns the recorder's end
// into one finish report with a user message; a recorder that ends with no
// stop (its file complete) is told as such.
//
// Finish codes of recordFinish: 0 normal end, 7 disk space below
// 500,000,000 bytes or the folder unusable, 1000 + n the recorder exited
// with n, 9998 it did not start, 9999 it crashed or had to be ended, any
// other value an error the recorder reported.
//
// Lives on the main thread. The link and the process object run on threads
// of their own and the leftover check on a third; every exchange is a queued
// signal, and the threads are quit, waited for and deleted when the
// recorder has exited (or with this object). Audio blocks come from the
// engine's thread through a hand-off that this object's destructor closes,
// so a block delivered while it goes is dropped, never posted to it.
#pragma once

#include <string>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "common/models/share_model.h"
#include "interfaces/managers/it_record_mgr.h"
#include "interfaces/services/entrance/strata_meta_types.h"
#include "interfaces/services/entrance/t_strata_audio_data_handler.h"
#include "managers/in_room/logic/record/local/record_end_notice.h"

class KivoThreadHandOff;
class KivoThreadHandOffEntry;
class QThread;
class QTimer;
class QWidget;
class TInRoomEvent;

namespace sorvel {
namespace inroom {
namespace mgr {

class TLocalCheckAppThread;
class TLocalRecordProcess;
class TLocalRecordServer;

class TLocalRecordMgr : public QObject {
    Q_OBJECT

  public:
    explicit TLocalRecordMgr(QObject* parent = nullptr);
    ~TLocalRecordMgr() override;

    // Refused for a null window or while a run is under way. Taken after the
    // run's report even while its recorder still ends: the next recorder is
    // launched once that one has exited.
    void startRecord(QWidget* window);
    // With `notify`, a recording in progress is reported finished (0) at once.
    void stopRecord(bool notify);
    // Only logs: the whole desktop is recorded whatever the window.
    void updateRecordWindow(QWidget* window);
    ITRecordMgr::RecordState state() const;
    QString currentSavePath() const;

  signals:
    void recordFinish(int errCode, QString savePath = QString());
    void recordStateChanged(ITRecordMgr::RecordState state);
    void dataToSend(std::string dataByte, quint32 len);
    void serverUnInit();
    void serverInit();
    void processInit(QString workDir, QString progamPath, QStringList args);
    void processUninit();
    void processStart();

  public slots:
    void onProcessStarted();
    void onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onSocketData(QByteArray message);
    void onCurrentShareModelUpdated(TShareModelSharedPointer shareModel);
    void onCheckDiskSpaceTimeOut();
    void startRecordImp(bool isLastProcess);
    // Any thread: copies the block and hands it to the main thread. The
    // engine's handler takes the same path without going through this object.
    void onAudioDataCaputred(TStrataAudioDataHandler::AudioDataType type,
                             const unsigned char* data,
                             unsigned int dataLength,
                             KIVO::STRATA::KivoAudioFrameParam param);
    void onRecordFinish(int err, QString savePath);

  private:
    void onRecordBeInterrupted(TInRoomEvent* event);
    // The leftover check, then the recorder's launch.
    void launch();
    // After a stop that came before the launch: releases the workers, allows
    // the next start and says true.
    bool dropStoppedLaunch();
    void initIPC();
    void asynCheckApp();
    void iniTLocalRecordProcess(const QString& workDir,
                                const QString& path,
                                const QStringList& args);
    // All twelve arguments, the crash-report ones included; sets the save path.
    QStringList initRecordArguments();
    quint32 screenIdOfRecordWindow() const;
    // Any thread; touches nothing of `manager` there.
    static void handAudioOver(KivoThreadHandOffEntry& entry,
                              TLocalRecordMgr* manager,
                              TStrataAudioDataHandler::AudioDataType type,
                              const unsigned char* data,
                              unsigned int dataLength,
                              KIVO::STRATA::KivoAudioFrameParam param);
    void sendAudioBlock(const QByteArray& block, KIVO::STRATA::KivoAudioFrameParam param);
    void onStopTimeOut();
    void endRecorder();
    void enableFirstTitleBarButton() const;
    // Hands the file's folder to the desktop where the settings ask for it.
    record_end_notice::FolderOpening openSaveFolder() const;
    void setState(ITRecordMgr::RecordState state, bool announce);
    void tearDownWorkers();
    void releaseRunningRecorder();

    QString m_savePath;
    ITRecordMgr::RecordState m_state = ITRecordMgr::kRecordStateIdle;
    QTimer* m_diskCheckTimer = nullptr;
    QTimer* m_stopTimer = nullptr;
    QThread* m_serverThread = nullptr;
    TLocalRecordServer* m_server = nullptr;
    QThread* m_processThread = nullptr;
    TLocalRecordProcess* m_process = nullptr;
    TLocalCheckAppThread* m_checkThread = nullptr;
    bool m_leftoverFound = false;
    bool m_finishReported = false;
    QPointer<QWidget> m_recordWindow;
    bool m_startAllowed = true;
    bool m_recorderRunning = false;
    // Between an accepted start and the launch (the leftover check runs).
    bool m_launchPending = false;
    bool m_stoppedBeforeLaunch = false;
    // An accepted start waits for the last run's recorder to exit.
    bool m_startAfterExit = false;
    // The launch was reported failed (9998): a recorder starting after that
    // is ended, and its exit reports nothing.
    bool m_launchGivenUp = false;
    // From a stop until the next launch: a late "recording" from the stopped
    // recorder must not show the run as recording again.
    bool m_stopSent = false;
    // The run's normal report is of a recorder that ended with no stop.
    bool m_endedByItself = false;
    KivoThreadHandOff* m_audioHandOff;
    QMetaObject::Connection m_audioConnection;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
