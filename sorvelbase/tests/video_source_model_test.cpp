// The video source model and the stream-bound source.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "interfaces/services/stream/t_stream_status.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "old_controllers/video_player/source/kivo_video_source_model_p.h"

namespace {

// The image has a single colour, so reading one pixel is enough to tell which frame a source
// holds.
QImage frameOf(const QColor& color, QSize size = QSize(32, 18)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The ID decides whether the source is valid: an empty one gives a source that reports itself as
// invalid.
QSharedPointer<KivoTovrinSourceModel> newSource(const QString& id = QStringLiteral("u1")) {
    return QSharedPointer<KivoTovrinSourceModel>(
        new KivoTovrinSourceModel(id, QStringLiteral("Ann"), nullptr, true, true));
}

TEST(VideoSourceModelTest, NewSourceAndItsPlainFields) {
    const auto source = newSource();
    // The starting resolution is a plain 16 by 9 ratio, not a picture size. It is also why setting
    // 16 by 9 further down counts as no change.
    EXPECT_EQ(source->currentResolution(), QSize(16, 9));
    EXPECT_EQ(source->currentQuality(), 3);
    EXPECT_EQ(source->sourceState(), KivoVideoSourceModel::kSourceStateInitial);
    EXPECT_FALSE(source->isPresented());
    EXPECT_EQ(source->description(), QStringLiteral("Ann"));
    EXPECT_TRUE(source->isValid());
    EXPECT_TRUE(source->isMainStream());
    ASSERT_NE(source->closeAction(), nullptr);
    // The action carries the source's ID, so a receiver can tell which source is to be closed.
    EXPECT_EQ(source->closeAction()->data().toString(), QStringLiteral("u1"));
    source->setCloseable(false);
    EXPECT_EQ(source->closeAction(), nullptr);

    QSharedPointer<KivoVideoSourceModel> base(new KivoVideoSourceModel(nullptr, false));
    base->init("b", "B", "B");
    EXPECT_FALSE(base->isValid());
    EXPECT_FALSE(newSource(QString())->isValid());
    // The base class has no stream to start and returns false, but the quality still drops to 0.
    // stopPresent puts it back to 3.
    EXPECT_FALSE(base->startPresent());
    EXPECT_EQ(base->currentQuality(), 0);
    base->stopPresent();
    EXPECT_EQ(base->currentQuality(), 3);

    QSignalSpy resolution(source->d_func(), &KivoVideoSourceModelPrivate::resolutionChanged_p);
    // An invalid size, a size with a zero side and the current size are all refused. Only 640 by
    // 360 is taken, so the signal fires once.
    EXPECT_FALSE(source->setResolution(QSize()));
    EXPECT_FALSE(source->setResolution(QSize(0, 10)));
    EXPECT_FALSE(source->setResolution(QSize(16, 9)));
    EXPECT_TRUE(source->setResolution(QSize(640, 360)));
    EXPECT_EQ(resolution.count(), 1);

    QSignalSpy icon(source->d_func(), &KivoVideoSourceModelPrivate::backgroundIconChanged_p);
    QSignalSpy description(source->d_func(), &KivoVideoSourceModelPrivate::descriptionChanged_p);
    // Each value is set twice but announced once, because an unchanged text emits nothing.
    source->setBackgroundIconName("i");
    source->setBackgroundIconName("i");
    source->setDescription("Ann (me)");
    source->setDescription("Ann (me)");
    EXPECT_EQ(icon.count(), 1);
    EXPECT_EQ(description.count(), 1);
}

TEST(VideoSourceModelTest, ActionsAndCheckMarks) {
    const auto source = newSource();
    // Asking by name creates the action the first time and returns the same object after that, so
    // callers share one action per name.
    const QSharedPointer<QAction> first = source->addAction("fullscreen");
    EXPECT_EQ(first->objectName(), QStringLiteral("fullscreen"));
    EXPECT_EQ(source->addAction("fullscreen"), first);
    source->addAction(QString(), QSharedPointer<QAction>(new QAction));
    // A null action is not stored, so looking up the name still finds nothing.
    source->addAction("mute", QSharedPointer<QAction>());
    EXPECT_TRUE(source->action("mute").isNull());
    const QSharedPointer<QAction> replaced(new QAction);
    source->addAction("fullscreen", replaced);
    EXPECT_EQ(source->action("fullscreen"), replaced);
    source->removeAction("fullscreen");
    EXPECT_TRUE(source->action("fullscreen").isNull());

    // The index -1 asks whether any index is checked. Clearing index 2 must not count as a mark,
    // while checking 4 makes both 4 and -1 true and leaves 2 false.
    EXPECT_FALSE(source->isChecked(-1));
    EXPECT_FALSE(source->isChecked(4));
    source->setChecked(2, false);
    EXPECT_FALSE(source->isChecked(-1));
    source->setChecked(4, true);
    EXPECT_TRUE(source->isChecked(4));
    EXPECT_TRUE(source->isChecked(-1));
    EXPECT_FALSE(source->isChecked(2));
}

TEST(VideoSourceModelTest, FramesFollowPresentationAudioOnlyAndKeepLastFrame) {
    const auto source = newSource();
    // Blue and 77 are markers: if they are still there after a failed read, the call left its
    // outputs alone.
    QImage read = frameOf(Qt::blue);
    qint64 timestamp = 77;
    source->updateFrame(frameOf(Qt::red), 5);
    EXPECT_EQ(source->sourceState(), KivoVideoSourceModel::kSourceStateNormal);
    // Not presented and not keeping: nothing readable, outputs untouched.
    EXPECT_FALSE(source->currentFrame(read, timestamp, false));
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(timestamp, 77);

    // The red frame from before becomes readable without a new update. Frames are stored either
    // way, and it is the read that depends on presentation.
    source->setPresented(true);
    EXPECT_TRUE(source->currentFrame(read, timestamp, false));
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(timestamp, 5);

    // A null frame stores nothing readable and keeps state and presentation.
    source->setSourceState(KivoVideoSourceModel::kSourceStateError);
    source->updateFrame(QImage(), 9);
    EXPECT_FALSE(source->currentFrame(read, timestamp, false));
    EXPECT_EQ(source->sourceState(), KivoVideoSourceModel::kSourceStateError);
    EXPECT_TRUE(source->isPresented());
    EXPECT_EQ(source->currentQuality(), 3);

    // The timestamp 1 is accepted after 9, so frames need not arrive in rising order. This green
    // frame is the one that audio-only mode has to protect from the red and the null frame.
    source->updateFrame(frameOf(Qt::green), 1);
    source->setAudioOnly(true);
    source->updateFrame(frameOf(Qt::red), 2);
    source->updateFrame(QImage(), 3);
    EXPECT_TRUE(source->currentFrame(read, timestamp, false));
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::green));
    source->setAudioOnly(false);

    // Keeping the last frame: readable while not presented, survives a stop.
    source->keepLastFrame(true, frameOf(Qt::yellow));
    source->stopPresent();
    EXPECT_FALSE(source->isPresented());
    EXPECT_TRUE(source->currentFrame(read, timestamp, false));
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(timestamp, 0);

    // Without it, starting clears the frame until the stream delivers one.
    source->keepLastFrame(false, QImage());
    // Starting a source that is not presented drops the yellow frame, so an old picture is not
    // taken for live video.
    EXPECT_TRUE(source->startPresent());
    EXPECT_TRUE(source->isPresented());
    EXPECT_FALSE(source->currentFrame(read, timestamp, false));
    // A presented source only logs: the stored frame stays.
    source->updateFrame(frameOf(Qt::cyan), 4);
    // The spy is created after the first start, so it shows that starting a source already
    // presented emits nothing. The cyan frame must survive that second start too.
    QSignalSpy presented(source.data(), &KivoVideoSourceModel::presentStateChanged);
    EXPECT_TRUE(source->startPresent());
    EXPECT_EQ(presented.count(), 0);
    EXPECT_TRUE(source->currentFrame(read, timestamp, false));
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::cyan));
    // Repeated values are announced too.
    source->setPresented(true);
    source->setPresented(true);
    EXPECT_EQ(presented.count(), 2);
}

TEST(VideoSourceModelTest, StreamFramesAndLevelsFlowUntilUnbound) {
    const auto source = newSource();
    TStreamStatusSharedPointer stream(new TStreamStatus("mac_main_u1_r1"));
    TStreamStatusSharedPointer other(new TStreamStatus("mac_main_u1_r2"));
    source->attachDefaultStream(stream);
    // The single signal counted below proves this. A second connection would report the start of
    // playing twice.
    source->attachDefaultStream(stream);  // no second connection
    EXPECT_EQ(source->defaultStream(), stream);

    QSignalSpy presented(source.data(), &KivoVideoSourceModel::presentStateChanged);
    // The stream's playing state drives the source: playing makes it presented, and only then can
    // its frames be read.
    stream->setPlayingVideo(true);
    EXPECT_EQ(presented.count(), 1);
    EXPECT_TRUE(source->isPresented());
    stream->presentFrame(frameOf(Qt::magenta, QSize(64, 36)));
    stream->setSoundLevel(0.5f);
    QImage read;
    // Starts at 1 so that the 0 expected below must have been written by the read. Frames from a
    // stream carry no timestamp of their own here.
    qint64 timestamp = 1;
    EXPECT_TRUE(source->currentFrame(read, timestamp, false));
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::magenta));
    EXPECT_EQ(timestamp, 0);
    EXPECT_EQ(source->currentResolution(), QSize(64, 36));
    EXPECT_FLOAT_EQ(source->currentSoundLevel(), 0.5f);
    // Exactly 0.5 does not count as above the threshold.
    EXPECT_FALSE(source->currentSoundLevelAboveThreshold());
    EXPECT_EQ(source->sourceState(), KivoVideoSourceModel::kSourceStateNormal);

    // Attaching another stream has to disconnect the old one. Its frame, level and stop are
    // ignored from here on, and the source keeps its magenta picture and the level 0.5.
    source->attachDefaultStream(other);
    stream->presentFrame(frameOf(Qt::red));
    stream->setSoundLevel(0.9f);
    stream->setPlayingVideo(false);
    EXPECT_TRUE(source->isPresented());
    EXPECT_TRUE(source->currentFrame(read, timestamp, false));
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::magenta));
    EXPECT_FLOAT_EQ(source->currentSoundLevel(), 0.5f);

    // This stream was not set to playing, yet its frame can be read because the source stayed
    // presented across the switch.
    other->presentFrame(frameOf(Qt::darkGreen));
    EXPECT_TRUE(source->currentFrame(read, timestamp, false));
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::darkGreen));

    // A null stream only unbinds. The source stays presented with its last picture, dark green,
    // and later changes of the stream no longer reach it.
    source->attachDefaultStream(nullptr);
    EXPECT_TRUE(source->defaultStream().isNull());
    other->presentFrame(frameOf(Qt::red));
    other->setPlayingVideo(false);
    EXPECT_TRUE(source->isPresented());
    EXPECT_TRUE(source->currentFrame(read, timestamp, false));
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::darkGreen));
}

// Each player tile has a flag under its own number, and the source counts as small while no flag
// is false. Without tiles it is small too. Every signal taken is removed from the spy, so each
// count starts again from zero.
TEST(VideoSourceModelTest, SmallRenderZones) {
    const auto source = newSource();
    KivoVideoSourceModelPrivate* d = source->d_func();
    QSignalSpy changed(source.data(), &KivoVideoSourceModel::isAllPlayerInSmallViewChanged);
    EXPECT_TRUE(source->isAllPlayerInSmallView());
    d->removePlayerSmallRenderZoneFlag(9);  // unknown tile
    EXPECT_EQ(changed.count(), 0);

    d->addPlayerSmallRenderZoneFlag(1, true);  // first tile: announced though still true
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.takeFirst().at(0).toBool());
    d->addPlayerSmallRenderZoneFlag(2, true);
    EXPECT_EQ(changed.count(), 0);
    // Overwrites the flag of tile 2. With tile 1 small and tile 2 not, the result turns false and
    // is announced.
    d->addPlayerSmallRenderZoneFlag(2, false);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.takeFirst().at(0).toBool());
    EXPECT_FALSE(source->isAllPlayerInSmallView());
    // Tile 2 is still not small, so removing tile 1 changes nothing and stays silent.
    d->removePlayerSmallRenderZoneFlag(1);
    EXPECT_EQ(changed.count(), 0);
    // The last tile goes and the empty set counts as small again, which is a change from false to
    // true.
    d->removePlayerSmallRenderZoneFlag(2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.takeFirst().at(0).toBool());
    EXPECT_TRUE(source->isAllPlayerInSmallView());
}

}  // namespace
