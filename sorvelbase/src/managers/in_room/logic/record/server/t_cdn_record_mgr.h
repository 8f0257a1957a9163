// TCdnRecordMgr: records the room on the server. It publishes the user's
// record stream on the engine's channel 2 (the record window's screen
// capture, or the screen share's picture while the user shares the screen,
// with the engine's captured and mixed audio). A large class whose play mode
// is not 2 asks the server first (start request 1001, stop 1002) and
// publishes 5 s after the server accepted; every other room publishes at
// once and relays the stream to the RTMP publishing base.
//
// States 0 idle, 2 starting (request on its way), 1 recording. A start reply
// counts only for the request it answers, in state 2; an acceptance that
// comes after a stop is undone with a stop request. Losing the record stream
// while recording ends the recording and marks it for restart.
//
// Main thread; audio blocks arrive on an engine thread and are copied there
// before they cross to the main thread. Created by the recording manager,
// with it as parent.
#pragma once

#include <atomic>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QVector>

#include "interfaces/managers/it_record_mgr.h"
#include "interfaces/services/entrance/t_strata_audio_data_handler.h"
#include "interfaces/services/stream/t_custom_frames.h"

class QTimer;
class QWidget;

namespace sorvel {
namespace inroom {
namespace mgr {

struct ServerRecordAudioGate;

class TCdnRecordMgr : public QObject {
    Q_OBJECT

  public:
    explicit TCdnRecordMgr(QObject* parent = nullptr);
    ~TCdnRecordMgr() override;

    void startRecord(QWidget* window);
    void stopRecord();
    // The record window stays the one given to startRecord.
    void updateRecordWindow(QWidget*) {}
    ITRecordMgr::RecordState state() const { return m_state; }
    bool isNeedRestartRecord() const { return m_needRestart; }

    // The wait between the server's acceptance and publishing
    // (server_record_settings::kServerPublishDelayMs at first).
    void setPublishDelay(int milliseconds);
    // "rtmp://<push host>/halla/".
    static QString rtmpPublishBase();

  signals:
    void recordStateChanged(ITRecordMgr::RecordState state);

  public slots:
    // On the engine's thread, while recording: copies the block of captured
    // (0) or mixed (3) audio and hands it on from the main thread.
    void onAudioDataCaptured(TStrataAudioDataHandler::AudioDataType type,
                             const unsigned char* data,
                             unsigned int dataLength,
                             KIVO::STRATA::KivoAudioFrameParam param);
    void onPublishStateUpdated(QString streamID,
                               KIVO::STRATA::KivoPublishChannel channel,
                               KIVO::STRATA::KivoPublisherState state);
    void onLocalVideoFrameReady(TCustomVideoFrameSharedPtr frame);
    void onPlayParamChanged();
    void onStopScreenShare();

  private:
    void setState(ITRecordMgr::RecordState state);
    bool isDirectPublish() const;
    QString recordStreamId() const;
    QVector<QString> getStreamIds() const;

    void sendStartRequest();
    void onStartReply(quint64 request, int code);
    void sendStopRequest();

    void initConnection();
    void uninitConnection();
    void startPublishRecordStream();
    void stopPublishRecordStream();
    void startCaptureScreenData();
    void initPlayParams();
    void connectAudio(bool on);
    void sendAudioFrame(const TCustomAudioFrameSharedPtr& frame);

    ITRecordMgr::RecordState m_state = ITRecordMgr::kRecordStateIdle;
    std::atomic<bool> m_recording{false};  // state 1, read on the engine's thread
    QPointer<QWidget> m_window;
    int m_frameRate = 15;
    bool m_needRestart = false;
    quint64 m_startRequest = 0;  // the start request whose reply counts; 0: none
    QTimer* m_publishTimer;
    std::shared_ptr<ServerRecordAudioGate> m_audioGate;
    QMetaObject::Connection m_audioConnection;
    bool m_publishStateConnected = false;  // for the manager's life
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
