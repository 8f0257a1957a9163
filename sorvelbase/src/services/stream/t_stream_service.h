// TStreamService: publishes the local user's streams and plays the other
// members' streams on the audio/video engine (ITStreamService). It lives in
// the services context for the whole life of the library; rooms come and go
// around it.
//
// - Local streams: set up when the local member is added after entering a
//   room; the main stream is published while the camera or microphone is on.
// - Playing: the room's streams are listed as the engine reports them and
//   played when their video cell is visible or their member's microphone is
//   on, muted until then; at most kMaxPlayStatusCount statuses (the local
//   main one included) are played, the oldest unwanted one giving way first.
// - Engine: every engine the room-entrance service creates gets its handlers
//   wired here (queued, unique connections) and its channels configured.
//
// The parts live in t_stream_service*.cpp: the class and room events,
// publishing, playing, and the engine set-up. Main thread only; the engine is
// looked up at each use and every operation does nothing without one. The
// stream secret goes to the engine only, never to a log.
#pragma once

#include <memory>

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include "engine/kivo_strata_sdk.h"
#include "interfaces/services/entrance/room_config.h"
#include "interfaces/services/entrance/strata_meta_types.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "interfaces/services/status/it_local_room_status_service.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "interfaces/services/stream/bgra_frame.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "interfaces/services/stream/t_stream_info.h"

class ITRoomEntranceService;
class TCustomVideoRenderDataHandler;
class TInRoomEvent;

namespace sorvel {
namespace services {

class TStreamService : public QObject, public ITStreamService {
    Q_OBJECT
    Q_INTERFACES(ITStreamService)

  public:
    // Statuses (the local main one included) played at once; a new play
    // beyond it first stops the oldest status nobody wants.
    static constexpr int kMaxPlayStatusCount = 49;
    static constexpr int kHeardVolume = 100;
    static constexpr int kSilentVolume = 0;
    static constexpr unsigned kSoundLevelIntervalMs = 100;

    // While blocking (a large class before it begins) nothing is published
    // or played; a refused auxiliary publish is remembered.
    struct BlockingInfo {
        bool blocking = false;
        int pendingAuxType = -1;
        void reset() {
            blocking = false;
            pendingAuxType = -1;
        }
    };

    Q_INVOKABLE explicit TStreamService(QObject* parent = nullptr);
    ~TStreamService() override;

    // ---- ITStreamService ----
    void playVideoStreams(const QList<TViewCellInfo>& cells) override;
    void stopVideoStreams(const QList<TViewCellInfo>& cells) override;
    void playAuxStreamByUserID(const QString& userID) override;
    void stopAuxStreamByUserID(const QString& userID) override;
    QString getMainStreamID(const QString& userID) override;
    QString getAuxStreamID(const QString& userID, AuxStreamType type) override;
    QString getRecordStreamID(const QString& userID, RecordStreamType type) override;
    void pullAudioOnly(bool on) override;
    void enableMixSystemPlayout(bool enable) override;
    void startPublishMain() override;
    void startPublishAux(AuxStreamType type) override;
    void stopPublish(KIVO::STRATA::KivoPublishChannel channel) override;
    void startPublishRecordStream(RecordStreamType type) override;
    void sendAuxCustomVideoFrame(TCustomVideoFrameSharedPtr frame, bool send) override;
    void sendAuxCustomAudioFrame(TCustomAudioFrameSharedPtr frame) override;
    void sendRecordCustomVideoFrame(TCustomVideoFrameSharedPtr frame, bool send) override;
    void sendRecordCustomAudioFrame(TCustomAudioFrameSharedPtr frame) override;
    void setVideoMirrorMode(KIVO::STRATA::KivoPublishChannel channel,
                            KIVO::STRATA::KivoVideoMirrorMode mode) override;
    void setCustomVideoCaptureFillMode(KIVO::STRATA::KivoPublishChannel channel,
                                       KIVO::STRATA::KivoViewMode mode) override;
    void setVideoConfig(KIVO::STRATA::KivoPublishChannel channel,
                        KIVO::STRATA::KivoVideoConfig config) override;
    void startPreview() override;
    void stopPreview() override;
    bool isPreviewing() const override { return m_previewing; }
    TStreamStatusSharedPointer queryStreamModelWithUserID(const QString& userID, bool main) override;
    TStreamStatusSharedPointer queryStreamModelWithStreamID(const QString& streamID) override;
    // Made on the first call outside a room: the settings window previews
    // the camera before any room; a room replaces it with its own.
    TStreamStatusSharedPointer previewStreamStatus() override;
    TStreamStatusSharedPointer localAuxStreamStatus() override { return m_localAuxStatus; }
    TStreamQualityHash publishStreamQualityHash() override { return m_publishQualities; }
    TStreamQualityHash playStreamQualityHash() override { return m_playQualities; }
    bool isStreamExisted(const QString& streamID) override {
        return m_streamInfos.contains(streamID);
    }
    KIVO::STRATA::KivoPublisherState queryStreamPublishState(const QString& streamID) override;
    void addPublishCdnUrl(const QString& targetURL, const QString& streamID) override;
    void removePublishCdnUrl(const QString& targetURL, const QString& streamID) override;

    // The stream's kind by its ID: "_main_" main, "_record_" record, else
    // auxiliary.
    static TStreamInfo::StreamType streamTypeOf(const QString& streamID);
    static KIVO::STRATA::KivoPublishChannel channelOf(const QString& streamID);

  signals:
    void pullAudioOnlyChanged(bool pullAudioOnly);
    void streamAdded(TStreamInfo info);
    void streamRemoved(TStreamInfo info);
    void streamVideoPlaying(TStreamStatusSharedPointer streamStatus);
    void streamMemberBaseAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                          TMemberModelSharedPointer member);
    void publishStateUpdated(QString streamID,
                             KIVO::STRATA::KivoPublishChannel channel,
                             KIVO::STRATA::KivoPublisherState state);

  public slots:
    void onMemberAdded(TMemberModelSharedPointer member);
    void onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                  TMemberModelSharedPointer member);
    void onMemberAttributeUpdated(ITMemberListService::LargeMemberAttribute attribute,
                                  TMemberModelSharedPointer member);
    void onRoomSpeakerStatusChanged(ITRoomStatusService::RoomSpeakerStatus status);
    void onStrataEngineEnableChanged(bool enabled);
    void onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool isChangedByRemote);

  private slots:
    // From the handler objects, queued from the engine's threads.
    void onStrataStreamAdded(StrataStreamList streams);
    void onStrataStreamRemoved(StrataStreamList streams);
    void onStrataPublisherStateUpdate(QString streamID, KIVO::STRATA::KivoPublisherState state);
    void onStrataPublisherQualityUpdate(QString streamID,
                                        KIVO::STRATA::KivoPublishStreamQuality quality);
    void onStrataPlayerQualityUpdate(QString streamID, KIVO::STRATA::KivoPlayStreamQuality quality);
    void onStrataStreamFrameUpdate(QString streamID);
    void onStrataSoundLevelUpdate(StrataSoundLevelMap levels);
    void onStrataPreviewStreamFrameUpdate();
    void onStrataPreviewSoundLevelUpdate(float soundLevel);
    void onCapturePublishStart(KIVO::STRATA::KivoPublishChannel channel);
    void onCapturePublishStop(KIVO::STRATA::KivoPublishChannel channel);

  private:
    // ---- room events ----
    void onAttendRoomEvent(TInRoomEvent* event);
    void onEnterRoomEvent(TInRoomEvent* event);
    void onLeaveRoomEvent(TInRoomEvent* event);
    void onRoomDisconnectEvent(TInRoomEvent* event);
    void onRoomKickOutEvent(TInRoomEvent* event);
    void onWaitingStateChangedEvent(TInRoomEvent* event);
    void clearAllData();
    void updateMembersStreamByAttributes();
    QVector<TMemberModelSharedPointer> roomMembers();

    // ---- publishing ----
    void setupLocalStream(const QString& roomID, const QString& userID, const QString& userName);
    void onLocalMemberDevicesChanged(ITMemberListService::MemberBaseAttribute attribute,
                                     const TMemberModelSharedPointer& member);
    void announceLocalStream(const TMemberModelSharedPointer& member);
    bool isPublishing(const QString& streamID) const;
    void publishLocal(const QString& streamID,
                      KIVO::STRATA::KivoPublishChannel channel,
                      const char* requestLog);
    void updatePublishState(const QString& streamID, KIVO::STRATA::KivoPublisherState state);
    bool answersAnEarlierRequest(const QString& streamID, KIVO::STRATA::KivoPublisherState state);
    QString streamIdFor(const QString& prefix, const QString& userID) const;

    // ---- playing ----
    TStreamStatusSharedPointer startPlayStream(const QString& streamID);
    // startPlayStream for a stream someone asked for: a refusal is warned.
    TStreamStatusSharedPointer startWantedPlayStream(const QString& streamID);
    bool stopPlayStream(const QString& streamID);
    void setVideoActive(const TViewCellInfo& cell, bool active);
    void setVideoActive(const QString& streamID, bool large, bool cameraOn, bool active);
    void setAudioActive(const QString& streamID, bool active);
    bool isRtcPlayStream();
    bool isL3PlayStream();
    KIVO::STRATA::KivoStreamResourceMode chooseResourceMode();
    void applyVideoLayer(const TStreamStatusSharedPointer& status, bool large);
    void restartPlay(const TStreamStatusSharedPointer& status,
                     KIVO::STRATA::KivoStreamResourceMode mode);
    void makeEvictable(const TStreamStatusSharedPointer& status);
    void makeWanted(const TStreamStatusSharedPointer& status);
    QString findStreamIDByUserID(const QString& userID, bool main) const;
    bool isLocalUserCell(const TViewCellInfo& cell) const;
    void onRemoteMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                        const TMemberModelSharedPointer& member);
    void forgetStreamFrame(const QString& streamID);
    // Frames of a played stream no tile shows are not copied.
    void onPlayOnScreenChanged(const TStreamStatus* status, bool onScreen);
    static void showNothingOf(const TStreamStatusSharedPointer& status);

    // ---- engine set-up, preview, configuration ----
    void setupStrataEventHandler();
    void setupCustomVideoRender();
    void setupCustomDataCapture();
    void configureChannelVideo(KIVO::STRATA::KivoPublishChannel channel, bool codecFlag);
    void setAudioConfig(KIVO::STRATA::KivoPublishChannel channel, KIVO::STRATA::KivoAudioConfig config);
    void sendCustomVideoFrame(const TCustomVideoFrameSharedPtr& frame,
                              const TStreamStatusSharedPointer& status,
                              bool captureStarted,
                              bool send,
                              KIVO::STRATA::KivoPublishChannel channel);

    // ---- neighbours ----
    static KIVO::STRATA::IKivoStrataEngine* strataEngine();
    static ITRoomEntranceService* entrance();
    static ITMemberListService* memberList();
    static ITLocalRoomStatusService* localRoomStatus();
    RoomConfig roomConfig() const;
    TMemberModelSharedPointer currentMember() const;
    QString streamSecret() const;
    static QString streamKey(const QString& userID, int type);

    BlockingInfo m_blockingInfo;
    bool m_localStreamReady = false;
    bool m_previewing = false;
    bool m_mainVideoCaptured = false;
    bool m_auxCaptureStarted = false;
    bool m_recordCaptureStarted = false;
    QMap<KIVO::STRATA::KivoPublishChannel, KIVO::STRATA::KivoViewMode> m_cachedFillModes;
    QHash<QString, TStreamInfo> m_streamInfos;
    QHash<QString, QString> m_streamKeys;
    QHash<QString, TStreamStatusSharedPointer> m_playStatuses;
    QList<TStreamStatusSharedPointer> m_evictablePlayList;
    QList<QString> m_pendingPlayQueue;
    TStreamQualityHash m_playQualities;
    TStreamQualityHash m_publishQualities;
    QHash<QString, KIVO::STRATA::KivoPublisherState> m_publishStates;
    // Per stream, the stops whose answer from the engine has not come yet.
    QHash<QString, int> m_unansweredStops;
    QStringList m_speakerMutedStreams;
    TStreamStatusSharedPointer m_localMainStatus;
    TStreamStatusSharedPointer m_previewStatus;
    TStreamStatusSharedPointer m_localAuxStatus;
    TStreamStatusSharedPointer m_localRecordStatus;
    std::shared_ptr<TCustomVideoRenderDataHandler> m_renderHandler;
    QString m_localUserID;
    bgra_frame::UnusableFrames m_unusableCustomFrames;
};

}  // namespace services
}  // namespace sorvel
