// A stream service that does nothing: doubles derive from it and override
// only the operations their test records.
#pragma once

#include <QObject>

#include "interfaces/services/stream/it_stream_service.h"

namespace sorvel_test {

// QObject is the first base because moc requires it there, and Q_INTERFACES lets qobject_cast find
// ITStreamService through a QObject pointer. The overrides ignore their arguments and keep no
// state, so start and stop calls may come in any order or be repeated, and a query answers the
// same before and after them.
class StreamServiceStub : public QObject, public ITStreamService {
    Q_OBJECT
    Q_INTERFACES(ITStreamService)

  public:
    void playVideoStreams(const QList<TViewCellInfo>&) override {}
    void stopVideoStreams(const QList<TViewCellInfo>&) override {}
    void playAuxStreamByUserID(const QString&) override {}
    void stopAuxStreamByUserID(const QString&) override {}
    // The three ID getters return a null QString, for which isEmpty() is true, whatever the user
    // or the stream type.
    QString getMainStreamID(const QString&) override { return QString(); }
    QString getAuxStreamID(const QString&, AuxStreamType) override { return QString(); }
    QString getRecordStreamID(const QString&, RecordStreamType) override { return QString(); }
    void pullAudioOnly(bool) override {}
    void enableMixSystemPlayout(bool) override {}
    void startPublishMain() override {}
    void startPublishAux(AuxStreamType) override {}
    void stopPublish(KIVO::STRATA::KivoPublishChannel) override {}
    void startPublishRecordStream(RecordStreamType) override {}
    // The frame arrives by value and is not kept, so the stub holds no frame once the call
    // returns.
    void sendAuxCustomVideoFrame(TCustomVideoFrameSharedPtr, bool) override {}
    void sendAuxCustomAudioFrame(TCustomAudioFrameSharedPtr) override {}
    void sendRecordCustomVideoFrame(TCustomVideoFrameSharedPtr, bool) override {}
    void sendRecordCustomAudioFrame(TCustomAudioFrameSharedPtr) override {}
    void setVideoMirrorMode(KIVO::STRATA::KivoPublishChannel, KIVO::STRATA::KivoVideoMirrorMode) override {}
    void setCustomVideoCaptureFillMode(KIVO::STRATA::KivoPublishChannel,
                                       KIVO::STRATA::KivoViewMode) override {}
    void setVideoConfig(KIVO::STRATA::KivoPublishChannel, KIVO::STRATA::KivoVideoConfig) override {}
    void startPreview() override {}
    void stopPreview() override {}
    // The braces build a default TStreamStatusSharedPointer; a double must override this to give
    // the code under test a status to work on.
    TStreamStatusSharedPointer queryStreamModelWithUserID(const QString&, bool) override {
        return {};
    }
    TStreamStatusSharedPointer queryStreamModelWithStreamID(const QString&) override { return {}; }
    TStreamStatusSharedPointer previewStreamStatus() override { return {}; }
    TStreamStatusSharedPointer localAuxStreamStatus() override { return {}; }
    TStreamQualityHash publishStreamQualityHash() override { return {}; }
    TStreamQualityHash playStreamQualityHash() override { return {}; }
    bool isStreamExisted(const QString&) override { return false; }
    // Fits isStreamExisted(): even after startPublishMain() no stream exists and this state is
    // still reported.
    KIVO::STRATA::KivoPublisherState queryStreamPublishState(const QString&) override {
        return KIVO::STRATA::KivoPublisherStateNoPublish;
    }
    void addPublishCdnUrl(const QString&, const QString&) override {}
    void removePublishCdnUrl(const QString&, const QString&) override {}
};

}  // namespace sorvel_test
