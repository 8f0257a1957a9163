// The stream service (services context, interface ID "Sorvel.ITStreamService"):
// publishes the local user's streams and plays the other members' streams on
// the audio/video engine. Main thread.
//
// Signals of the implementation, reached by signature through the context:
//   pullAudioOnlyChanged(bool), streamAdded(TStreamInfo), streamRemoved(TStreamInfo),
//   streamVideoPlaying(TStreamStatusSharedPointer),
//   streamMemberBaseAttributeUpdated(ITMemberListService::MemberBaseAttribute,
//                                    TMemberModelSharedPointer),
//   publishStateUpdated(QString, KIVO::STRATA::KivoPublishChannel,
//                       KIVO::STRATA::KivoPublisherState).
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "engine/kivo_strata_define.h"
#include "interfaces/services/stream/t_custom_frames.h"
#include "interfaces/services/stream/t_stream_quality.h"
#include "interfaces/services/stream/t_stream_status.h"
#include "interfaces/services/stream/t_view_cell_info.h"

class ITStreamService {
  public:
    enum AuxStreamType : int { kAuxStreamMedia = 0, kAuxStreamAux = 1 };
    enum RecordStreamType : int { kRecordStreamRecord = 0 };

    virtual void playVideoStreams(const QList<TViewCellInfo>& cells) = 0;
    virtual void stopVideoStreams(const QList<TViewCellInfo>& cells) = 0;
    virtual void playAuxStreamByUserID(const QString& userID) = 0;
    virtual void stopAuxStreamByUserID(const QString& userID) = 0;
    virtual QString getMainStreamID(const QString& userID) = 0;
    // Empty for a type without a format.
    virtual QString getAuxStreamID(const QString& userID, AuxStreamType type) = 0;
    virtual QString getRecordStreamID(const QString& userID, RecordStreamType type) = 0;
    virtual void pullAudioOnly(bool on) = 0;
    virtual void enableMixSystemPlayout(bool enable) = 0;
    virtual void startPublishMain() = 0;
    virtual void startPublishAux(AuxStreamType type) = 0;
    virtual void stopPublish(KIVO::STRATA::KivoPublishChannel channel) = 0;
    virtual void startPublishRecordStream(RecordStreamType type) = 0;
    // The frame is shown on the local status; `send` hands it to the engine
    // as well, while the engine takes frames for the channel.
    virtual void sendAuxCustomVideoFrame(TCustomVideoFrameSharedPtr frame, bool send) = 0;
    virtual void sendAuxCustomAudioFrame(TCustomAudioFrameSharedPtr frame) = 0;
    virtual void sendRecordCustomVideoFrame(TCustomVideoFrameSharedPtr frame, bool send) = 0;
    virtual void sendRecordCustomAudioFrame(TCustomAudioFrameSharedPtr frame) = 0;
    virtual void setVideoMirrorMode(KIVO::STRATA::KivoPublishChannel channel,
                                    KIVO::STRATA::KivoVideoMirrorMode mode) = 0;
    virtual void setCustomVideoCaptureFillMode(KIVO::STRATA::KivoPublishChannel channel,
                                               KIVO::STRATA::KivoViewMode mode) = 0;
    virtual void setVideoConfig(KIVO::STRATA::KivoPublishChannel channel,
                                KIVO::STRATA::KivoVideoConfig config) = 0;
    virtual void startPreview() = 0;
    virtual void stopPreview() = 0;
    // Between startPreview and stopPreview: a preview shows the camera.
    virtual bool isPreviewing() const { return false; }
    // Null when the user has no such stream or it is not played.
    virtual TStreamStatusSharedPointer queryStreamModelWithUserID(const QString& userID,
                                                                  bool main) = 0;
    virtual TStreamStatusSharedPointer queryStreamModelWithStreamID(const QString& streamID) = 0;
    virtual TStreamStatusSharedPointer previewStreamStatus() = 0;
    virtual TStreamStatusSharedPointer localAuxStreamStatus() = 0;
    virtual TStreamQualityHash publishStreamQualityHash() = 0;
    virtual TStreamQualityHash playStreamQualityHash() = 0;
    virtual bool isStreamExisted(const QString& streamID) = 0;
    // 0 for a stream without state.
    virtual KIVO::STRATA::KivoPublisherState queryStreamPublishState(const QString& streamID) = 0;
    virtual void addPublishCdnUrl(const QString& targetURL, const QString& streamID) = 0;
    virtual void removePublishCdnUrl(const QString& targetURL, const QString& streamID) = 0;

  protected:
    ~ITStreamService() = default;
};

Q_DECLARE_INTERFACE(ITStreamService, "Sorvel.ITStreamService")
