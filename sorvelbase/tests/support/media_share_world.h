// The world of the media share's tests: the engine stand-in (its media
// player plays the files), the in-room doubles, a recording share service
// and stream service, the real tooltip manager, step timers the test fires
// itself and a file chooser that answers what the test set. Media files are
// made in a private folder. Main thread; one world at a time.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include "interfaces/services/stream/t_stream_info.h"
#include "interfaces/services/stream/t_stream_status.h"
#include "managers/in_room/logic/share/media/media_step_timer.h"
#include "managers/in_room/logic/share/media/t_share_media_mgr.h"
#include "support/courseware_doubles.h"
#include "support/in_room_fixture.h"
#include "support/service_doubles.h"
#include "support/strata_engine_fixture.h"
#include "support/tooltip_recorder.h"

namespace sorvel_test {

// Never fires by itself: fire() is the tick.
class ManualStepTimer : public sorvel::inroom::mgr::TMediaStepTimer {
  public:
    explicit ManualStepTimer(QObject* parent) : TMediaStepTimer(parent) {}
    void setInterval(int ms) override { interval = ms; }
    void setSingleShot(bool on) override { singleShot = on; }
    void start() override { active = true; }
    void start(int ms) override {
        interval = ms;
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // A tick of a running timer (a single-shot one stops first, as Qt's does).
    bool fire() {
        if (!active)
            return false;
        if (singleShot)
            active = false;
        emit timeout();
        return true;
    }
    int interval = 0;
    bool singleShot = false;
    bool active = false;
};

// Records what the media share asks of the streams ("playAux:<user>",
// "stopAux:<user>", "publishAux:<type>", "stopPublish:<channel>",
// "videoConfig:<channel>:<w>x<h>@<fps>", "fillMode:<channel>:<mode>",
// "videoFrame:<can publish>", "audioFrame"); its auxiliary stream IDs are
// "<user>_media_<type>".
class MediaStreamService : public StreamServiceStub {
    Q_OBJECT
  public:
    void playAuxStreamByUserID(const QString& id) override { calls << "playAux:" + id; }
    void stopAuxStreamByUserID(const QString& id) override { calls << "stopAux:" + id; }
    QString getAuxStreamID(const QString& id, AuxStreamType type) override {
        return QStringLiteral("%1_media_%2").arg(id).arg(int(type));
    }
    void startPublishAux(AuxStreamType type) override { calls << QStringLiteral("publishAux:%1").arg(type); }
    void stopPublish(KIVO::STRATA::KivoPublishChannel channel) override {
        calls << QStringLiteral("stopPublish:%1").arg(channel);
    }
    void setVideoConfig(KIVO::STRATA::KivoPublishChannel channel,
                        KIVO::STRATA::KivoVideoConfig config) override {
        calls << QStringLiteral("videoConfig:%1:%2x%3@%4")
                     .arg(channel)
                     .arg(config.encodeWidth)
                     .arg(config.encodeHeight)
                     .arg(config.fps);
    }
    void setCustomVideoCaptureFillMode(KIVO::STRATA::KivoPublishChannel channel,
                                       KIVO::STRATA::KivoViewMode mode) override {
        calls << QStringLiteral("fillMode:%1:%2").arg(channel).arg(mode);
    }
    void sendAuxCustomVideoFrame(TCustomVideoFrameSharedPtr frame, bool canPublish) override {
        calls << QStringLiteral("videoFrame:%1").arg(canPublish);
        frames << frame;
    }
    void sendAuxCustomAudioFrame(TCustomAudioFrameSharedPtr) override { calls << "audioFrame"; }
    TStreamStatusSharedPointer queryStreamModelWithUserID(const QString& id, bool) override {
        return streamOf(id + "_media_0");
    }
    TStreamStatusSharedPointer localAuxStreamStatus() override { return streamOf("local_aux"); }
    bool isStreamExisted(const QString& id) override { return existing.contains(id); }

    // One status per stream ID, kept.
    TStreamStatusSharedPointer streamOf(const QString& id) {
        if (!statuses.contains(id))
            statuses.insert(id, TStreamStatusSharedPointer(new TStreamStatus(id)));
        return statuses.value(id);
    }
    int count(const QString& call) const { return calls.count(call); }

    QStringList calls;
    QVector<TCustomVideoFrameSharedPtr> frames;
    QSet<QString> existing;
    QHash<QString, TStreamStatusSharedPointer> statuses;

  signals:
    void streamAdded(TStreamInfo info);
    void publishStateUpdated(QString streamID,
                             KIVO::STRATA::KivoPublishChannel channel,
                             KIVO::STRATA::KivoPublisherState state);
};

// The share service double with the list's item signal the media share
// follows; the test emits it.
class MediaShareService : public FakeShareService {
    Q_OBJECT
  signals:
    void listItemUpdated(TShareModelSharedPointer share, bool isAdded, quint64 operatorID);
};

class MediaShareWorld : public StrataEngineTest {
  protected:
    void SetUp() override {
        StrataEngineTest::SetUp();
        // The media files here are names only: the players generate what they play.
        kivo_strata_fake_set_media_duration(5000);
        ASSERT_NE(createEngine(), nullptr);
        ASSERT_TRUE(folder.isValid());
        room.reset(new InRoomFixture);
        room->addService(QStringLiteral("Sorvel.ITShareService"), &shares);
        room->addService(QStringLiteral("Sorvel.ITStreamService"), &streams);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface(QStringLiteral("Sorvel.ITShareMgr"), &shareMgr);
        room->entrance->config.maxMediaShareCount = 2;
        room->entrance->config.mediaShareResolution = QSize(1280, 720);
        self = room->members->addMember(QStringLiteral("me"), false, false, true);
        self->setName(QStringLiteral("Me"));
        self->setShareEnabled(true);
        tooltips.reset(new TooltipRecorder);
        sorvel::inroom::mgr::TMediaStepTimer::setFactory([this](QObject* parent) {
            auto* timer = new ManualStepTimer(parent);
            timers << timer;
            return timer;
        });
        sorvel::inroom::mgr::TShareMediaMgr::setFileChooser(
            [this](const QString&, const QString& start, const QString& filter) {
                chooserFolders << start;
                chooserFilters << filter;
                return chosen;
            });
    }
    void TearDown() override {
        sorvel::inroom::mgr::TMediaStepTimer::setFactory(nullptr);
        sorvel::inroom::mgr::TShareMediaMgr::setFileChooser(nullptr);
        tooltips.reset();
        room.reset();
        StrataEngineTest::TearDown();
    }

    // A file of that name in the private folder.
    QString mediaFile(const QString& name) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("media");
        return path;
    }
    // The timers made so far with that interval that run now.
    ManualStepTimer* runningTimer(int interval) const {
        for (const QPointer<ManualStepTimer>& timer : timers)
            if (timer && timer->active && timer->interval == interval)
                return timer;
        return nullptr;
    }
    // A media share of `creator` carried on "<creator>_media_0".
    static TShareModelSharedPointer mediaShare(const QString& id,
                                               const QString& creator,
                                               bool audio = false,
                                               TShareModel::VideoPlayState state =
                                                   TShareModel::kVideoPlayStatePaused) {
        TShareModelSharedPointer share(new TShareModel);
        share->setID(id);
        share->setTitle(id + ".mp4");
        share->setContentType(kShareContentMediaFile);
        share->setCreatorID(creator);
        share->setCreatorName(creator + " name");
        TVideoMetaData meta;
        meta.streamId = creator + "_media_0";
        meta.isAudioFile = audio;
        share->setVideoMetaData(meta);
        share->setVideoPlayState(state);
        return share;
    }

    QTemporaryDir folder;
    std::unique_ptr<InRoomFixture> room;
    MediaShareService shares;
    FakeShareMgr shareMgr;
    MediaStreamService streams;
    TMemberModelSharedPointer self;
    std::unique_ptr<TooltipRecorder> tooltips;
    QVector<QPointer<ManualStepTimer>> timers;
    QString chosen;
    QStringList chooserFolders;
    QStringList chooserFilters;
};

}  // namespace sorvel_test
