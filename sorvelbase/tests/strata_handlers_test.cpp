// The engine callback handlers against the engine stand-in: events become
// Qt signals on the engine's threads, delivered queued to the main thread;
// raw frames are checked, converted and kept for the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <QImage>
#include <QSet>
#include <QThread>

#include "interfaces/services/entrance/t_custom_video_capture_handler.h"
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"
#include "interfaces/services/entrance/t_strata_audio_data_handler.h"
#include "interfaces/services/entrance/t_strata_event_handler.h"
#include "support/log_capture.h"
#include "support/strata_engine_fixture.h"

using namespace KIVO::STRATA;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;
using sorvel_test::TestFrame;

namespace {

// Fires callbacks of the fake engine at the four handlers and compares what arrives in slots with
// the expected text, counts and pixels. The fixture owns the handlers and attaches them to an
// engine before each test body; onMain moves signals to the main thread, where slots append to a
// shared list or raise a counter. The main thread must therefore handle events before anything can
// be compared, which is why tests wait after firing. Frame tests then fetch the kept image from
// the render handler and judge buffer reuse by its cache key. One test skips the engine and calls
// the render handler straight from its own threads.
kivo_stream Stream(const char* user, const char* id, const char* extra) {
    kivo_stream stream{};
    snprintf(stream.user.user_id, sizeof(stream.user.user_id), "%s", user);
    snprintf(stream.stream_id, sizeof(stream.stream_id), "%s", id);
    snprintf(stream.extra_info, sizeof(stream.extra_info), "%s", extra);
    return stream;
}

// The info starts zeroed, and snprintf cuts an over-long text to fit its field and ends it with a
// zero byte. It is returned by value, so it can be built right in a fire call.
kivo_device_info Device(const char* id, const char* name) {
    kivo_device_info info{};
    snprintf(info.device_id, sizeof(info.device_id), "%s", id);
    snprintf(info.device_name, sizeof(info.device_name), "%s", name);
    return info;
}

// googletest builds a new fixture object for each test, so handlers, receiver and the list of seen
// signals start fresh. What the handler class counts in static functions does not start over; see
// the test of unusable frames.
class StrataHandlersTest : public sorvel_test::StrataEngineTest {
  protected:
    // The event handler goes in when the engine is created, the other three through setters
    // afterwards. All four are in place before a test body fires its first callback.
    void SetUp() override {
        StrataEngineTest::SetUp();
        engine = createEngine(events);
        // A fatal failure here leaves SetUp before the null pointer is used, and googletest then
        // skips the test body.
        ASSERT_NE(engine, nullptr);
        engine->setCustomVideoRenderHandler(render);
        engine->setCustomVideoCaptureHandler(capture);
        engine->setAudioDataHandler(audio);
    }
    // Records a queued signal on the main thread.
    template <typename Signal, typename Slot>
    void onMain(typename QtPrivate::FunctionPointer<Signal>::Object* sender, Signal signal, Slot slot) {
        // The receiver is created on the main thread with the fixture, so a queued slot runs
        // there, whichever thread emits. Qt copies the arguments of a queued signal into an event,
        // so their types must be known to its meta-type system.
        QObject::connect(sender, signal, &receiver, slot, Qt::QueuedConnection);
    }
    // Returns as soon as the list has at least count entries, or false when the wait gives up. It
    // does not prove that nothing more is coming: a test that rules out surplus signals drains the
    // event queue before it compares.
    bool waitForSeen(int count) {
        return kivo_testing::waitUntil([&] { return seen.size() >= count; });
    }

    // The handlers are held by shared pointers here as well as being handed to the engine, so a
    // test can connect to their signals and call them directly.
    std::shared_ptr<TStrataEventHandler> events = std::make_shared<TStrataEventHandler>();
    std::shared_ptr<TCustomVideoRenderDataHandler> render =
        std::make_shared<TCustomVideoRenderDataHandler>();
    std::shared_ptr<TCustomVideoCaptureHandler> capture =
        std::make_shared<TCustomVideoCaptureHandler>();
    std::shared_ptr<TStrataAudioDataHandler> audio = std::make_shared<TStrataAudioDataHandler>();
    // Null until SetUp has run; this class never deletes it.
    IKivoStrataEngine* engine = nullptr;
    QObject receiver;
    // Written by slots connected through onMain and read by the test body, all on the main thread,
    // so it needs no lock.
    QStringList seen;
};

TEST_F(StrataHandlersTest, StreamUpdatesBecomeOneSignalEach) {
    QThread* emitting = nullptr;
    // This direct slot runs on the emitting thread. It is connected before the queued one, and Qt
    // calls slots in the order of connection, so emitting is set before the event that the main
    // thread waits for is posted.
    QObject::connect(events.get(), &TStrataEventHandler::streamRemoved, events.get(),
                     [&](StrataStreamList) { emitting = QThread::currentThread(); },
                     Qt::DirectConnection);
    onMain(events.get(), &TStrataEventHandler::streamRemoved, [&](StrataStreamList list) {
        QStringList ids;
        for (const KivoStream& stream : list)
            ids << QString::fromStdString(stream.streamID);
        // The whole list becomes one entry, with " main" added if the slot runs on the main
        // thread. Three streams in one signal give "removed s1,s2,s3 main"; a signal for each
        // stream would give three entries.
        seen << "removed " + ids.join(",") + (QThread::currentThread() == qApp->thread() ? " main" : "");
    });
    onMain(events.get(), &TStrataEventHandler::streamAdded,
           [&](StrataStreamList list) { seen << QString("added %1").arg(list.size()); });
    kivo_stream streams[3] = {Stream("u1", "s1", ""), Stream("u2", "s2", ""), Stream("u3", "s3", "")};
    kivo_strata_fake_fire_room_stream_update("r1", KIVO_UPDATE_TYPE_DELETE, streams, 3, "");
    // The count of 1 passes just the first element of the same array, hence "added 1".
    kivo_strata_fake_fire_room_stream_update("r1", KIVO_UPDATE_TYPE_ADD, streams, 1, "");
    ASSERT_TRUE(waitForSeen(2));
    // Gives a surplus signal the chance to show up before the exact comparison.
    kivo_testing::drainEvents();
    EXPECT_EQ(seen, QStringList({"removed s1,s2,s3 main", "added 1"}));
    ASSERT_NE(emitting, nullptr);
    EXPECT_NE(emitting, qApp->thread());
}

TEST_F(StrataHandlersTest, MalformedExtraInfoGivesAWarningAndAnEmptyMap) {
    LogCapture log;
    onMain(events.get(), &TStrataEventHandler::streamExtraInfoUpdate,
           [&](QString id, QVariantMap params) {
               // An entry is the stream ID, the value of "play" and the number of keys, parted by
               // spaces. Without the key the value is an empty string, which is why "s2  0" has
               // two spaces.
               seen << id + " " + params.value("play").toString() + QString(" %1").arg(params.size());
           });
    kivo_stream streams[2] = {Stream("u1", "s1", "{\"play\":\"3\"}"), Stream("u2", "s2", "not json")};
    kivo_strata_fake_fire_room_stream_extra_info_update("r1", streams, 2);
    // Valid JSON, but an array and not an object, so it cannot become a map and counts as
    // malformed too.
    kivo_stream array[1] = {Stream("u3", "s3", "[1,2]")};
    kivo_strata_fake_fire_room_stream_extra_info_update("r1", array, 1);
    // All three streams are awaited, since a malformed text must still give its signal, with an
    // empty map.
    ASSERT_TRUE(waitForSeen(3));
    EXPECT_EQ(seen, QStringList({"s1 3 1", "s2  0", "s3  0"}));
    // One warning for "not json" and one for the array; the good text of s1 adds none.
    EXPECT_EQ(log.count(LogChannel::kWarn, "stream extra info json format error"), 2);
}

TEST_F(StrataHandlersTest, DevicesRouteByType) {
    // The state is the update type as a number: the devices added below arrive with 0, the one
    // deleted with 1.
    onMain(events.get(), &TStrataEventHandler::microphoneStateChanged,
           [&](QString id, QString name, int state) { seen << QString("mic %1 %2 %3").arg(id, name).arg(state); });
    onMain(events.get(), &TStrataEventHandler::speakerStateChanged,
           [&](QString id, QString, int state) { seen << QString("speaker %1 %2").arg(id).arg(state); });
    onMain(events.get(), &TStrataEventHandler::cameraStateChanged,
           [&](QString id, QString, int state) { seen << QString("camera %1 %2").arg(id).arg(state); });
    // The signal carries the name before the code, the other way round from the fire call below.
    onMain(events.get(), &TStrataEventHandler::deviceError,
           [&](QString name, int code) { seen << QString("error %1 %2").arg(name).arg(code); });
    kivo_strata_fake_fire_audio_device_state_changed(KIVO_UPDATE_TYPE_ADD, KIVO_AUDIO_DEVICE_TYPE_INPUT,
                                                    Device("m1", "Mic"));
    kivo_strata_fake_fire_audio_device_state_changed(KIVO_UPDATE_TYPE_DELETE,
                                                    KIVO_AUDIO_DEVICE_TYPE_OUTPUT, Device("p1", "Out"));
    // A device type the library's enumeration has no name for.
    events->onAudioDeviceStateChanged(KivoUpdateTypeAdd, static_cast<KivoAudioDeviceType>(2),
                                      KivoDeviceInfo{"x", "X"});
    kivo_strata_fake_fire_video_device_state_changed(KIVO_UPDATE_TYPE_ADD, Device("c1", "Cam"));
    kivo_strata_fake_fire_device_error(5, "Camera");
    // Five events go in, but the device type without a name must give no signal, so four are
    // awaited. The drain after it lets a wrong fifth one arrive and fail the comparison.
    ASSERT_TRUE(waitForSeen(4));
    kivo_testing::drainEvents();
    EXPECT_EQ(seen, QStringList({"mic m1 Mic 0", "speaker p1 1", "camera c1 0", "error Camera 5"}));
}

TEST_F(StrataHandlersTest, PublisherStateAndLevelsPassThrough) {
    // The state is printed as its enumeration number; publishing is the 2 in the expected text.
    onMain(events.get(), &TStrataEventHandler::publisherStateUpdate,
           [&](QString id, KivoPublisherState state) { seen << QString("state %1 %2").arg(id).arg(state); });
    onMain(events.get(), &TStrataEventHandler::capturedSoundLevelUpdate,
           [&](float level) { seen << QString("local %1").arg(level); });
    onMain(events.get(), &TStrataEventHandler::remoteSoundLevelUpdate, [&](StrataSoundLevelMap levels) {
        seen << QString("remote %1").arg(levels.at("s1"));
    });
    kivo_strata_fake_fire_publisher_state_update("mac_main_u1_r1", KIVO_PUBLISHER_STATE_PUBLISHING, 0, "");
    kivo_sound_level_info level{};
    snprintf(level.stream_id, 256, "s1");
    level.sound_level = 42;
    kivo_strata_fake_fire_captured_sound_level_update(&level);
    // The same struct serves both calls. The captured level arrives as a bare number, while the
    // remote one arrives in a map under its stream ID, so the slot looks it up by "s1".
    kivo_strata_fake_fire_remote_sound_level_update(&level, 1);
    ASSERT_TRUE(waitForSeen(3));
    EXPECT_EQ(seen, QStringList({"state mac_main_u1_r1 2", "local 42", "remote 42"}));
}

TEST_F(StrataHandlersTest, RemoteFramesAreKeptOpaquePerStream) {
    onMain(render.get(), &TCustomVideoRenderDataHandler::streamFrameUpdate,
           [&](QString id) { seen << id; });
    // The engine's frames are opaque on every path.
    TestFrame frame(8, 4, 200, 100, 50, 255);
    // One white pixel among the others shows that the position is kept, not just an even colour.
    // The channels are passed as blue, green, red, alpha: 200, 100, 50 above is read back below as
    // red 50, green 100, blue 200.
    frame.setPixel(0, 0, 255, 255, 255, 255);
    kivo_strata_fake_fire_custom_video_render_remote_frame_data(frame.planes, frame.lengths,
                                                               frame.library(), "s1");
    ASSERT_TRUE(waitForSeen(1));
    EXPECT_EQ(seen, QStringList({"s1"}));
    const QImage image = render->getCurrentFrame("s1");
    ASSERT_EQ(image.size(), QSize(8, 4));
    // Without alpha, so painting it converts nothing; the colours as sent.
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 255, 255, 255));
    const QRgb stored = reinterpret_cast<const QRgb*>(image.constScanLine(1))[1];
    EXPECT_EQ(stored, qRgba(50, 100, 200, 255));
    // The copy owns its pixels: the engine's buffer may change.
    frame.bytes.assign(frame.bytes.size(), 0);
    // The frame's bytes are all zero by now; an image that merely pointed at them would have
    // turned black.
    EXPECT_EQ(render->getCurrentFrame("s1").pixel(0, 0), qRgba(255, 255, 255, 255));

    // An unknown stream and a removed one both give a null image, so a caller has to check for it.
    EXPECT_TRUE(render->getCurrentFrame("s2").isNull());
    render->removeStreamFrame("s1");
    EXPECT_TRUE(render->getCurrentFrame("s1").isNull());
}

// A stream keeps two buffers: the frame after next goes into the buffer of
// a frame no reader holds any more; a frame still held keeps its pixels.
TEST_F(StrataHandlersTest, RemoteFramesReuseTheBufferOfAFrameNoReaderHolds) {
    int updates = 0;
    onMain(render.get(), &TCustomVideoRenderDataHandler::streamFrameUpdate,
           [&](QString) { ++updates; });
    // Sends one frame of a single blue value, waits until it is announced and returns the image
    // kept for it. The returned QImage shares its pixels with the handler's, so keeping it is what
    // makes a test a reader of that buffer.
    auto send = [&](int width, unsigned char blue, int stride = 0) {
        TestFrame frame(width, 4, blue, 0, 0, 255, stride);
        // Taken before firing, so the wait below ends on this frame's own signal and not on an
        // earlier one.
        const int expected = updates + 1;
        kivo_strata_fake_fire_custom_video_render_remote_frame_data(frame.planes, frame.lengths,
                                                                   frame.library(), "s1");
        // EXPECT and not ASSERT, because ASSERT returns without a value, which does not compile in
        // a lambda that returns an image.
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return updates == expected; }));
        return render->getCurrentFrame("s1");
    };
    const QImage held = send(8, 10);
    // Only the key is kept. The temporary image dies at the end of the statement, which leaves the
    // second frame's buffer without a reader.
    const qint64 letGo = send(8, 20).cacheKey();
    // The first buffer is still held by held, so this frame must not be written there. The fourth
    // frame then finds the second one's buffer free and goes into it.
    const QImage third = send(8, 30);
    EXPECT_NE(third.constBits(), held.constBits());
    // The same image written again: a key's upper half names the image, its
    // lower half counts the writes (an address could come back from malloc).
    const QImage fourth = send(8, 40);
    EXPECT_EQ(fourth.cacheKey() >> 32, letGo >> 32);
    // The last pixel of an 8 by 4 frame, so the copy has reached the end of the buffer. The two
    // checks after it show that the images still held did not change.
    EXPECT_EQ(fourth.pixel(7, 3), qRgb(0, 0, 40));
    EXPECT_EQ(held.pixel(7, 3), qRgb(0, 0, 10));
    EXPECT_EQ(third.pixel(7, 3), qRgb(0, 0, 30));
    // Each frame is a new picture to the tiles that compare cache keys.
    EXPECT_EQ(QSet<qint64>({held.cacheKey(), letGo, third.cacheKey(), fourth.cacheKey()}).size(), 4);
    // Another size (a change of layer) gets a buffer of its own size; lines
    // with bytes after them are copied line by line.
    const QImage wider = send(16, 50, 16 * 4 + 12);
    EXPECT_EQ(wider.size(), QSize(16, 4));
    // Lines come in at 16 * 4 + 12 = 76 bytes and are kept at 64, without the extra bytes.
    EXPECT_EQ(wider.bytesPerLine(), 16 * 4);
    EXPECT_EQ(wider.pixel(15, 3), qRgb(0, 0, 50));
    // The first pixel of the second line. A single block copy would have put the 12 extra bytes of
    // the first line here, as three wrong pixels.
    EXPECT_EQ(wider.pixel(0, 1), qRgb(0, 0, 50));
}

// Frames of a stream no tile shows are neither copied nor announced; the
// first one after it shows again is, at once. Other streams go on as before.
TEST_F(StrataHandlersTest, FramesOfAStreamOffScreenAreNotCopiedUntilItShowsAgain) {
    onMain(render.get(), &TCustomVideoRenderDataHandler::streamFrameUpdate,
           [&](QString id) { seen << id; });
    auto send = [&](const char* stream, unsigned char blue) {
        TestFrame frame(8, 4, blue, 0, 0, 255);
        kivo_strata_fake_fire_custom_video_render_remote_frame_data(frame.planes, frame.lengths,
                                                                   frame.library(), stream);
    };
    send("s1", 10);
    ASSERT_TRUE(waitForSeen(1));
    // Holds the frame with blue 10, so its key can be compared once later frames have been
    // ignored.
    const QImage before = render->getCurrentFrame("s1");

    // Set before the next frames are fired, so their callbacks already find the stream off screen.
    render->setStreamOnScreen("s1", false);
    for (unsigned char blue : {20, 30, 40})
        send("s1", blue);
    // Frames are delivered in order: once s2's is seen, s1's were handled.
    send("s2", 50);
    ASSERT_TRUE(waitForSeen(2));
    kivo_testing::drainEvents();
    EXPECT_EQ(seen, QStringList({"s1", "s2"}));
    // An equal key means that the kept image was neither replaced nor written to by the frames
    // with 20, 30 and 40.
    EXPECT_EQ(render->getCurrentFrame("s1").cacheKey(), before.cacheKey());
    EXPECT_EQ(render->getCurrentFrame("s1").pixel(7, 3), qRgb(0, 0, 10));

    render->setStreamOnScreen("s1", true);
    // The first frame after the stream shows again must be announced without any further call.
    send("s1", 60);
    ASSERT_TRUE(waitForSeen(3));
    EXPECT_EQ(seen.last(), "s1");
    EXPECT_EQ(render->getCurrentFrame("s1").pixel(7, 3), qRgb(0, 0, 60));

    // A stream forgotten and played again is on screen from the start.
    render->setStreamOnScreen("s1", false);
    // Removing the stream also forgets that it was off screen. If that mark stayed, the frame with
    // 70 would be dropped and the wait for a fourth signal would fail.
    render->removeStreamFrame("s1");
    send("s1", 70);
    ASSERT_TRUE(waitForSeen(4));
    EXPECT_EQ(render->getCurrentFrame("s1").pixel(7, 3), qRgb(0, 0, 70));
}

TEST_F(StrataHandlersTest, CapturedFramesMirrorForFlipModeOneOnly) {
    int updates = 0;
    onMain(render.get(), &TCustomVideoRenderDataHandler::previewStreamFrameUpdate, [&] { ++updates; });
    TestFrame frame(4, 2, 0, 0, 0, 255);
    frame.setPixel(0, 0, 0, 0, 255, 255);  // red on the left
    // The red pixel starts in column 0 of 4, so a mirrored preview has it in column 3 and an
    // unmirrored one still in column 0.
    struct Case {
        kivo_video_flip_mode flip;
        bool mirrored;
    };
    int expectedUpdates = 0;
    QList<qint64> keys;
    for (const Case& c : {Case{KIVO_VIDEO_FLIP_MODE_X, true}, Case{KIVO_VIDEO_FLIP_MODE_NONE, false},
                          Case{KIVO_VIDEO_FLIP_MODE_Y, false}}) {
        kivo_strata_fake_fire_custom_video_render_captured_frame_data(
            frame.planes, frame.lengths, frame.library(), c.flip, KIVO_PUBLISH_CHANNEL_MAIN);
        ++expectedUpdates;
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return updates == expectedUpdates; }));
        // Lives for one pass of the loop, which is what lets go of the buffer; just its key is
        // kept for the checks after the loop.
        const QImage preview = render->getPreviewFrame();
        EXPECT_EQ(preview.format(), QImage::Format_RGB32) << c.flip;
        EXPECT_EQ(preview.pixel(c.mirrored ? 3 : 0, 0), qRgb(255, 0, 0)) << c.flip;
        EXPECT_EQ(preview.pixel(c.mirrored ? 0 : 3, 0), qRgb(0, 0, 0)) << c.flip;
        keys << preview.cacheKey();
    }
    // The third preview went into the first one's buffer, let go by then
    // (a key's upper half names the image).
    EXPECT_EQ(keys[2] >> 32, keys[0] >> 32);
    // The same image but another write, so the whole key differs and a view comparing keys sees a
    // new picture.
    EXPECT_NE(keys[2], keys[0]);
}

// A shared screen or media file goes out on the other channels: the
// preview (the sharer's own camera tile) stays the camera's.
TEST_F(StrataHandlersTest, FramesOfOtherChannelsAreNotThePreview) {
    // Counts announced previews; the frames of the two other channels, fired first, must not raise
    // it.
    int updates = 0;
    onMain(render.get(), &TCustomVideoRenderDataHandler::previewStreamFrameUpdate, [&] { ++updates; });
    TestFrame camera(4, 2, 0, 0, 255, 255);  // red
    TestFrame shared(4, 2, 255, 0, 0, 255);  // blue
    for (kivo_publish_channel other : {KIVO_PUBLISH_CHANNEL_AUX, KIVO_PUBLISH_CHANNEL_THIRD})
        kivo_strata_fake_fire_custom_video_render_captured_frame_data(
            shared.planes, shared.lengths, shared.library(), KIVO_VIDEO_FLIP_MODE_NONE, other);
    // Frames are delivered in order: once the camera's is seen, the others
    // were handled before it.
    kivo_strata_fake_fire_custom_video_render_captured_frame_data(
        camera.planes, camera.lengths, camera.library(), KIVO_VIDEO_FLIP_MODE_NONE,
        KIVO_PUBLISH_CHANNEL_MAIN);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return updates >= 1; }));
    // Frames of the other channels would have raised the count before the camera's. If the wait
    // had ended early on one of them, the colour check below would find blue instead of red.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(render->getPreviewFrame().pixel(0, 0), qRgb(255, 0, 0));
}

// Frames that would make the handler read past the engine's buffer are
// dropped; the warning is sampled across threads: the first, the eleventh.
TEST_F(StrataHandlersTest, UnusableFramesAreDroppedWithASampledWarning) {
    LogCapture log;
    // A count for the whole program, not for one handler. The sampling goes by this number, so the
    // expected warnings hold only if it starts at zero.
    const unsigned before = TCustomVideoRenderDataHandler::unusableRemoteFrames();
    ASSERT_EQ(before, 0u);  // the only test of this program sending such frames
    TestFrame shortBuffer(8, 4, 1, 2, 3, 255);
    // One byte less than the 8 * 4 * 4 = 128 that the frame needs: 127.
    shortBuffer.lengths[0] = 8 * 4 * 4 - 1;
    // A line of 8 pixels takes 32 bytes, so a stride of 16 cannot hold it.
    TestFrame smallStride(8, 4, 1, 2, 3, 255, 16);
    TestFrame i420(8, 4, 1, 2, 3, 255);
    i420.param.format = KivoVideoFrameFormatI420;
    TestFrame noWidth(8, 4, 1, 2, 3, 255);
    noWidth.param.width = 0;
    TestFrame noHeight(8, 4, 1, 2, 3, 255);
    noHeight.param.height = 0;
    TestFrame* bad[] = {&shortBuffer, &smallStride, &i420, &noWidth, &noHeight};
    // Calls the handler directly on the calling thread. Going round the five frames, ten calls
    // send each kind twice; the frames are only read, so both threads can share them.
    auto send = [&](int times) {
        for (int i = 0; i < times; ++i) {
            TestFrame* frame = bad[i % 5];
            render->onRemoteVideoFrameRawData(frame->planes, frame->lengths, frame->param, "s1");
        }
    };
    std::thread first(send, 10);
    std::thread second(send, 10);
    first.join();
    second.join();
    // Sent after both joins, so it is surely the 21st frame and its warning the last one. It also
    // covers null planes and lengths.
    render->onRemoteVideoFrameRawData(nullptr, nullptr, KivoVideoFrameParam(), "s1");
    EXPECT_EQ(TCustomVideoRenderDataHandler::unusableRemoteFrames(), 21u);
    const std::vector<std::string> warnings = log.lines(LogChannel::kWarn);
    // Of 21 frames those numbered 0, 10 and 20 are logged. The check is fatal because the lines
    // are indexed below.
    ASSERT_EQ(warnings.size(), 3u);
    // The two threads may log the 1st and 11th warnings in either order.
    auto counterOf = [](const std::string& line) {
        // The number stands right before this text. For "x 10 Receive ..." the text is found at 4
        // and the space before the number at 1, so two characters are cut out from 2 on: "10". A
        // match at 0 has no number, and at - 1 would wrap around.
        const size_t at = line.find(" Receive empty video data from strata:");
        if (at == std::string::npos || at == 0)
            return -1;
        const size_t start = line.find_last_of(" :", at - 1);
        const std::string digits = line.substr(start == std::string::npos ? 0 : start + 1,
                                               at - (start == std::string::npos ? 0 : start + 1));
        // Without digits the result is -1, since atoi would give 0 and pass for the first warning.
        return digits.empty() ? -1 : std::atoi(digits.c_str());
    };
    std::vector<int> sampled = {counterOf(warnings[0]), counterOf(warnings[1])};
    std::sort(sampled.begin(), sampled.end());
    EXPECT_EQ(sampled, (std::vector<int>{0, 10})) << warnings[0] << " / " << warnings[1];
    EXPECT_NE(warnings[2].find("20 Receive empty video data from strata:  0 0"), std::string::npos)
        << warnings[2];
    EXPECT_TRUE(render->getCurrentFrame("s1").isNull());

    // Captured frames are counted apart.
    const unsigned captured = TCustomVideoRenderDataHandler::unusableCapturedFrames();
    // A count of its own is compared by its difference, so this check does not depend on earlier
    // tests.
    render->onCapturedVideoFrameRawData(shortBuffer.planes, shortBuffer.lengths, shortBuffer.param,
                                        KivoVideoFlipModeNone, KivoPublishChannelMain);
    EXPECT_EQ(TCustomVideoRenderDataHandler::unusableCapturedFrames(), captured + 1);
    EXPECT_TRUE(render->getPreviewFrame().isNull());
}

TEST_F(StrataHandlersTest, CaptureRequestsAndAudioDataBecomeSignals) {
    onMain(capture.get(), &TCustomVideoCaptureHandler::publishStart,
           [&](KivoPublishChannel channel) { seen << QString("start %1").arg(channel); });
    onMain(capture.get(), &TCustomVideoCaptureHandler::publishStop,
           [&](KivoPublishChannel channel) { seen << QString("stop %1").arg(channel); });
    QStringList audioSeen;
    // The direct slot runs on whichever thread emits, so the list is locked both there and in the
    // final comparison.
    std::mutex audioMutex;
    // Direct: the buffer is the engine's, valid during the call only.
    QObject::connect(audio.get(), &TStrataAudioDataHandler::audioDataCaputred, audio.get(),
                     [&](TStrataAudioDataHandler::AudioDataType type, const unsigned char* data,
                         uint length, KivoAudioFrameParam param) {
                         // Copies what it needs into text during the call and keeps no pointer to
                         // the data.
                         std::lock_guard<std::mutex> lock(audioMutex);
                         audioSeen << QString("%1 %2 %3 %4").arg(type).arg(length).arg(data[0]).arg(param.sampleRate);
                     },
                     Qt::DirectConnection);
    kivo_strata_fake_fire_custom_video_capture_start(KIVO_PUBLISH_CHANNEL_AUX);
    kivo_strata_fake_fire_custom_video_capture_stop(KIVO_PUBLISH_CHANNEL_THIRD);
    // The first byte is the mark: the slot prints data[0], the 7 in the expected text.
    const unsigned char samples[4] = {7, 0, 0, 0};
    const kivo_audio_frame_param param{48000, 1};
    kivo_strata_fake_fire_captured_audio_data(samples, 4, param);
    kivo_strata_fake_fire_playback_audio_data(samples, 4, param);
    kivo_strata_fake_fire_mixed_audio_data(samples, 4, param);
    kivo_strata_fake_fire_player_audio_data(samples, 4, param, "s1");
    ASSERT_TRUE(waitForSeen(2));
    EXPECT_EQ(seen, QStringList({"start 1", "stop 2"}));
    std::lock_guard<std::mutex> lock(audioMutex);
    // Four audio callbacks are fired, but three entries are expected, with the types 0, 2 and 3.
    EXPECT_EQ(audioSeen, QStringList({"0 4 7 48000", "2 4 7 48000", "3 4 7 48000"}));
}

}  // namespace
