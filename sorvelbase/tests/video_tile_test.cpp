/*
 * Checks where a video tile paints its picture, how rarely it paints, and how its overlay, its
 * context menu and the stream behind it react to state. A test attaches a source to a tile,
 * renders with grab() or with a tick of the render helper, and reads back pixels, paint counts,
 * signals or menu entries. The fixtures share one base of helpers: one adds a shown tile with an
 * overlay and a clock that the test moves by hand, another adds a member world and checkable
 * actions. Paints after a tick arrive through the event loop, so a test that counts them must
 * change the state, call renderTimeout() and then wait or drain events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <QWindow>

#include "common/widgets/kivo_render_helper.h"
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"
#include "interfaces/services/stream/t_stream_status.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "old_controllers/video_player/video_room_lookups.h"
#include "platform/widget_toolkit/kivo_draw_mic_wave_helper.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/colour_near.h"
#include "support/log_capture.h"
#include "support/tooltip_recorder.h"
#include "support/video_tile_doubles.h"
#include "testing/qt_wait.h"

namespace {

using Player = KivoVideoSourcePlayer;
// The area of a tile outside its video box shows the first colour, the box without a picture the
// second. They are close but distinct, and the tests compare them exactly, so a pixel tells which
// of the two areas it belongs to.
const QColor kBackground("#16151a");
const QColor kEmpty("#0c0b0f");

class VideoTileTest : public ::testing::Test {
  protected:
    // The source is marked presented and holds a frame before any tile sees it, so a tile attached
    // to it can draw that frame at its very first grab.
    static QSharedPointer<KivoVideoSourceModel> presented(const QImage& frame) {
        QSharedPointer<KivoVideoSourceModel> source(new KivoVideoSourceModel(nullptr, true));
        source->init("u1", "U1", "U1");
        source->setPresented(true);
        source->updateFrame(frame, 0);
        return source;
    }
    static QImage solid(QSize size, const QColor& color) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }
    // Without a frame and scroll bars the viewport covers the whole tile, so the coordinates the
    // tests sample are tile coordinates; a one pixel frame would leave a viewport of 638x478 in a
    // 640x480 tile. The function returns void because ASSERT_TRUE can leave only such a function.
    static void prepare(Player& tile, QSize size = QSize(640, 480)) {
        tile.setFrameShape(QFrame::NoFrame);
        tile.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tile.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tile.resize(size);
        tile.show();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return tile.isVisible(); }));
    }
    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
};

TEST_F(VideoTileTest, FrameRectangleFollowsTheFitModeAndIsAnnouncedOnChangesOnly) {
    struct Case {
        Player::FitMode mode;
        QRectF expected;
    };
    // The expected values are the fitted rectangle grown by 2.25 on every side. In a 640x480 tile
    // a 16:9 frame fits as 640x360 at y = 60, which gives y = 57.75 and height 364.5. Filling
    // needs a height of 480 and so a width of 853.33, starting at x = -106.67, which gives -108.92
    // and 857.83. Stretching takes the tile itself, 0, 0, 640, 480.
    for (const Case& c : {Case{Player::kFitModeAspectFit, {-2.25, 57.75, 644.5, 364.5}},
                          Case{Player::kFitModeAspectFill, {-108.9167, -2.25, 857.8333, 484.5}},
                          Case{Player::kFitModeStretch, {-2.25, -2.25, 644.5, 484.5}}}) {
        Player tile(nullptr, nullptr);
        prepare(tile);
        tile.setFitMode(c.mode);
        tile.attach(presented(solid({1280, 720}, Qt::red)));
        // The spy starts after attach(), so it counts what the three grabs announce: the first
        // grab settles the rectangle, and the two later ones find it unchanged and must stay
        // silent.
        QSignalSpy announced(&tile, &Player::videoFrameRectFUpdated);
        tile.grab();
        const QRectF rect = tile.videoFrameRectF();
        EXPECT_NEAR(rect.x(), c.expected.x(), 0.01) << c.mode;
        EXPECT_NEAR(rect.y(), c.expected.y(), 0.01) << c.mode;
        EXPECT_NEAR(rect.width(), c.expected.width(), 0.01) << c.mode;
        EXPECT_NEAR(rect.height(), c.expected.height(), 0.01) << c.mode;
        tile.grab();
        tile.grab();
        EXPECT_EQ(announced.count(), 1) << c.mode;
    }
}

// With no source attached the fit mode still shapes the empty box: fitted it is 640x360 and spans
// y = 60 to 420, so y = 30 and y = 450 lie outside it.
TEST_F(VideoTileTest, WithoutSourceItPaintsTheEmptyBox) {
    Player fit(nullptr, nullptr);
    prepare(fit);
    fit.setFitMode(Player::kFitModeAspectFit);
    QImage image = fit.grab().toImage();
    EXPECT_EQ(at(image, 320, 240), kEmpty);
    EXPECT_EQ(at(image, 320, 30), kBackground);  // above the 16:9 box
    EXPECT_EQ(at(image, 320, 450), kBackground);

    // No fit mode is set on this tile, so it also pins the default: the empty box reaches the
    // edges, and the points that were background in the fitted tile now have the box's colour.
    Player stretch(nullptr, nullptr);
    prepare(stretch);
    image = stretch.grab().toImage();
    EXPECT_EQ(at(image, 320, 30), kEmpty);
    EXPECT_EQ(at(image, 2, 2), kEmpty);
}

TEST_F(VideoTileTest, FrameIsDrawnInsideItsRectangleAndMirroredOnRequest) {
    Player tile(nullptr, nullptr);
    prepare(tile);
    tile.setFitMode(Player::kFitModeAspectFit);
    auto source = presented(solid({1280, 720}, Qt::red));
    tile.attach(source);
    QImage image = tile.grab().toImage();
    EXPECT_TRUE(kivo_testing::colourNear(at(image, 320, 240), QColor(Qt::red)));
    // The fitted picture begins near y = 58 and runs over the left edge, so (5, 70) lies just
    // inside its corner while (320, 40) below is still above it.
    EXPECT_TRUE(kivo_testing::colourNear(at(image, 5, 70), QColor(Qt::red)));
    EXPECT_EQ(at(image, 320, 40), kBackground);

    // A new QImage has undefined pixels, but the two rectangles of 640x720 cover all of it. The
    // left half is red and the right half blue, so a flip shows at any point away from the middle.
    QImage halves(1280, 720, QImage::Format_RGB32);
    QPainter painter(&halves);
    painter.fillRect(0, 0, 640, 720, Qt::red);
    painter.fillRect(640, 0, 640, 720, Qt::blue);
    // The painter has to let go of the image before the image is passed on as a frame.
    painter.end();
    // The tile stays attached to the same source; the new frame, and the mirror flag after it, are
    // picked up at the next grab without attaching again.
    source->updateFrame(halves, 0);
    image = tile.grab().toImage();
    EXPECT_TRUE(kivo_testing::colourNear(at(image, 100, 240), QColor(Qt::red)));
    source->enableMirror(true);
    image = tile.grab().toImage();
    EXPECT_TRUE(kivo_testing::colourNear(at(image, 100, 240), QColor(Qt::blue)));
    EXPECT_TRUE(kivo_testing::colourNear(at(image, 540, 240), QColor(Qt::red)));

    // A stopped presentation shows the empty box at the next paint, although
    // the frame is kept.
    source->keepLastFrame(true, halves);
    source->setPresented(false);
    image = tile.grab().toImage();
    EXPECT_EQ(at(image, 320, 240), kEmpty);
}

// Counts the paints of a tile's viewport.
class PaintCount : public QObject {
  public:
    int paints = 0;

  protected:
    // Returning false lets the event go on to the viewport, so counting a paint does not suppress
    // it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A frame is scaled to its rectangle once, in a format without alpha, and
// drawn from there at every later paint; the render helper's tick repaints
// the tile only once its picture changed.
TEST_F(VideoTileTest, FrameIsScaledOnceAndAnUnchangedTileIsNotRepainted) {
    Player tile(nullptr, nullptr);
    prepare(tile);
    tile.setFitMode(Player::kFitModeAspectFit);
    auto source = presented(solid({1280, 720}, Qt::red));
    tile.attach(source);
    tile.grab();
    // This copy shares its pixels with the tile's picture. A QImage's cache key changes when its
    // pixels are altered or a new image is made, so an equal key after the second grab proves
    // reuse, where comparing pixels would also accept a second scaling with the same result.
    const QImage painted = tile.paintedFrame();
    EXPECT_EQ(painted.format(), QImage::Format_RGB32);
    EXPECT_EQ(painted.size(), tile.videoFrameRectF().toRect().size());
    EXPECT_TRUE(kivo_testing::colourNear(painted.pixelColor(10, 10), QColor(Qt::red)));
    tile.grab();
    EXPECT_EQ(tile.paintedFrame().cacheKey(), painted.cacheKey());
    EXPECT_FALSE(tile.pictureChanged());

    KivoRenderHelper helper(nullptr);
    helper.addWidget(&tile);
    PaintCount count;
    tile.viewport()->installEventFilter(&count);
    // Paints still pending from showing the tile must be delivered before the counter is cleared,
    // or they would be counted against the tick below.
    kivo_testing::drainEvents();
    count.paints = 0;
    helper.renderTimeout();
    kivo_testing::drainEvents();
    EXPECT_EQ(count.paints, 0);

    // A new frame, new figures for the overlay, a mirror: one paint each.
    source->updateFrame(solid({1280, 720}, Qt::blue), 0);
    // The change is visible in pictureChanged() as soon as the frame is handed over, but no paint
    // follows until the helper ticks.
    EXPECT_TRUE(tile.pictureChanged());
    helper.renderTimeout();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return count.paints == 1; }));
    EXPECT_TRUE(kivo_testing::colourNear(tile.paintedFrame().pixelColor(10, 10), QColor(Qt::blue)));
    const qint64 blue = tile.paintedFrame().cacheKey();
    // A second tick after the same frame adds no paint, so painting the frame must have cleared
    // the changed state.
    helper.renderTimeout();
    kivo_testing::drainEvents();
    EXPECT_EQ(count.paints, 1);
    source->setStatString(QStringLiteral("15 fps"));
    helper.renderTimeout();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return count.paints == 2; }));
    // New overlay figures cost a paint but no scaling: the key is still that of the blue picture.
    // The mirror below does need a new scaled picture, so there the key must differ.
    EXPECT_EQ(tile.paintedFrame().cacheKey(), blue);
    source->enableMirror(true);
    helper.renderTimeout();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return count.paints == 3; }));
    EXPECT_NE(tile.paintedFrame().cacheKey(), blue);

    // Without a frame every tick repaints, as the box and its icon may change.
    source->setPresented(false);
    // Three paints have been counted so far, so two ticks with nothing new in between must bring
    // the count to 4 and then 5.
    for (int paints = 4; paints <= 5; ++paints) {
        helper.renderTimeout();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return count.paints == paints; }));
    }
    EXPECT_TRUE(tile.paintedFrame().isNull());
    tile.viewport()->removeEventFilter(&count);
}

// Largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    // Channel differences end at 255, so 256 fails every upper limit when the sizes do not match,
    // and no pixel is read outside the smaller picture.
    if (left.size() != right.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb l = left.pixel(x, y);
            const QRgb r = right.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(l) - qRed(r)),
                                std::abs(qGreen(l) - qGreen(r)), std::abs(qBlue(l) - qBlue(r))});
        }
    }
    return largest;
}

// A shown tile with a large overlay (name badge, wave, camera, microphone
// and more buttons), repainted by the render helper as in a room. The
// overlay's paint counter watches every part but the wave's own.
class TileOverlayPaintTest : public VideoTileTest {
  protected:
    using Surface = KivoVideoSourcePlayerSurface;

    TileOverlayPaintTest() : overlay(new Surface(Surface::kPureVideoStyle, nullptr)) {
        // The clock is replaced before the tile is built and reads the fixture's own field, so
        // time stands still until a test adds to it.
        video_room::setClockForTests([this] { return now; });
        for (QAction* action : {&mic, &camera}) {
            action->setCheckable(true);
            action->setChecked(true);
            action->setProperty("add_to_menu", true);
        }
        tile = std::make_unique<Player>(nullptr, overlay);
        prepare(*tile, QSize(320, 180));
        tile->setFitMode(Player::kFitModeAspectFill);
        source = presented(frame());
        tile->attach(source);
        overlay->setMicAction(&mic);
        overlay->setCameraAction(&camera);
        overlay->showMicButton(true);
        overlay->setUserInfo("u1", "Ann", false, false, false);
        // The speaking wave and the parts around it paint with the frame.
        for (QWidget* part : overlay->findChildren<QWidget*>())
            if (part != overlay->waveButton() && !part->isAncestorOf(overlay->waveButton()) &&
                !overlay->waveButton()->isAncestorOf(part))
                part->installEventFilter(&overlayPaints);
        // Frame paints are counted at the viewport, apart from those of the overlay's parts, so a
        // test can require a new frame on screen and an untouched overlay at the same time.
        tile->viewport()->installEventFilter(&framePaints);
        helper.addWidget(tile.get());
        // Lets the paints caused by showing and filling the tile finish before a test body starts
        // to count.
        kivo_testing::drainEvents();
    }
    ~TileOverlayPaintTest() override {
        // The tile goes first, while the replaced clock, the actions and the paint counters it may
        // still use are alive. Then the clock is put back, because its function captures this
        // fixture and must not outlive it.
        tile.reset();
        video_room::setClockForTests(nullptr);
    }

    // The hue moves by 40 degrees with every frame, so neighbouring frames differ clearly and a
    // colour returns after nine frames (9 * 40 = 360). Calling it again without raising the
    // counter yields the same picture, which lets a test compare the screen with the current
    // frame.
    QImage frame() const { return solid({640, 360}, QColor::fromHsv((frames * 40) % 360, 200, 200)); }
    // Hands the source a new frame and waits for the tile's repaint.
    void nextFrame() {
        ++frames;
        source->updateFrame(frame(), 0);
        // The wait is for any paint beyond this count, not for an exact number, so it holds
        // however many paints came before. The count is read before the tick, so a paint that the
        // tick brings at once is not missed.
        const int before = framePaints.paints;
        helper.renderTimeout();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return framePaints.paints > before; }));
        kivo_testing::drainEvents();
    }
    // The engine's report of the member's sound level (a slot of the source).
    void speak(float level) {
        QMetaObject::invokeMethod(source.data(), "updateSoundLevel", Q_ARG(float, level),
                                  Q_ARG(bool, level > 0));
    }
    // Reads the pixels already on the screen, the overlay's kept pictures included. tile->grab()
    // would render the widgets anew instead.
    QImage onScreen() const {
        return QGuiApplication::primaryScreen()->grabWindow(tile->winId()).toImage();
    }
    // The tile with every overlay widget painting itself; the next frame
    // then draws the overlay afresh.
    QImage paintedDirectly() {
        QList<QWidget*> parts = overlay->findChildren<QWidget*>();
        // findChildren() leaves out the widget it is called on, so the overlay itself is added for
        // its own effect to be switched as well.
        parts << overlay;
        const auto cache = [&](bool on) {
            for (QWidget* part : parts)
                if (QGraphicsEffect* effect = part->graphicsEffect())
                    effect->setEnabled(on);
        };
        // The kept pictures hang on the widgets' graphics effects. With these disabled, grab()
        // shows what the widgets really paint, the reference for the picture on screen. Enabling
        // them again costs one fresh drawing of the overlay, so a test that counts paints must run
        // a frame and clear the counter after calling this.
        cache(false);
        const QImage image = tile->grab().toImage();
        cache(true);
        return image;
    }

    qint64 now = 1000000;
    int frames = 0;
    QAction mic;
    QAction camera;
    // A plain pointer, as the tile becomes the parent of the surface it is given and deletes it
    // when it goes.
    Surface* overlay;
    std::unique_ptr<Player> tile;
    QSharedPointer<KivoVideoSourceModel> source;
    KivoRenderHelper helper{nullptr};
    // Leaves out the wave button, the widgets inside it and those it lies in, since a paint of the
    // wave can also repaint what is beneath it.
    PaintCount overlayPaints;
    PaintCount framePaints;
};

TEST_F(TileOverlayPaintTest, FramesRepaintTheOverlayOnlyWhenItChanges) {
    // The first frame lets the overlay draw its kept pictures; the counter is cleared after it, so
    // the three frames that follow must leave it at zero.
    nextFrame();
    overlayPaints.paints = 0;
    for (int i = 0; i < 3; ++i)
        nextFrame();
    EXPECT_EQ(overlayPaints.paints, 0);
    // The tile is half the frame's size, 320x180 against 640x360, so its point (20, 90) shows the
    // frame's point (40, 180).
    EXPECT_TRUE(kivo_testing::colourNear(at(onScreen(), 20, 90), frame().pixelColor(40, 180)));
    // One step per channel is allowed for rounding when a kept picture is blended over the video
    // rather than painted straight onto it.
    EXPECT_LE(largestDifference(onScreen(), paintedDirectly()), 1);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"name", [&] { overlay->setUserInfo("u1", "Bartholomew", false, true, false); }},
        {"microphone off", [&] { mic.setChecked(false); }},
        {"second line", [&] { overlay->setUserSubInfo("away"); }},
        {"network tip", [&] { overlay->showNetwordQulityTip(false); }},
        {"camera hidden", [&] { overlay->showCameraBtn(false); }},
    };
    for (const Change& change : changes) {
        // This frame absorbs the redraw left over from paintedDirectly() in the round before.
        // Without it the counter could rise for that reason and the check would pass even if the
        // change itself repainted nothing.
        nextFrame();
        const QImage before = onScreen();
        overlayPaints.paints = 0;
        change.apply();
        nextFrame();
        EXPECT_GT(overlayPaints.paints, 0) << change.what;
        const QImage after = onScreen();
        EXPECT_GT(largestDifference(before, after), 1) << change.what;
        // Catches a stale kept picture: the overlay on screen must match one painted directly
        // after the change, not merely have been painted again.
        EXPECT_LE(largestDifference(after, paintedDirectly()), 1) << change.what;
    }
}

// The wave paints with every frame, beside the kept pictures of the rest.
TEST_F(TileOverlayPaintTest, ASpeakingMemberRepaintsOnlyTheWave) {
    const KivoDrawMicWaveHelper* wave = overlay->waveDrawer();
    nextFrame();
    overlayPaints.paints = 0;
    struct Step {
        float level;
        qint64 later;
        int bars;
    };
    // Levels as the engine reports them; 0 holds the last wave for 500 ms.
    for (const Step& step : {Step{30, 0, 8}, Step{35, 80, 9}, Step{10, 80, 3}, Step{0, 80, 3},
                             Step{0, 419, 3}, Step{0, 1, 0}}) {
        speak(step.level);
        // Time passes between the report and the paint, so the bar count checked below belongs to
        // the moment of painting, not to that of the report.
        now += step.later;
        const int draws = wave->drawCount();
        nextFrame();
        // The wave is drawn again even in the last step, where no bar is left, since that drawing
        // is what clears it.
        EXPECT_GT(wave->drawCount(), draws) << step.level;
        EXPECT_EQ(wave->lastBarCount(), step.bars) << step.level << "/" << step.later;
    }
    EXPECT_EQ(overlayPaints.paints, 0);
    EXPECT_LE(largestDifference(onScreen(), paintedDirectly()), 1);
}

TEST_F(VideoTileTest, BackgroundIconFollowsStateFlagsAndPresentation) {
    QPixmap icon(40, 40);
    icon.fill(Qt::green);
    KivoThemer::instance()->setIcon("test_tile_icon", icon);
    struct Case {
        KivoVideoSourceModel::SourceState state;
        int flags;
        bool presented;
        bool drawn;
    };
    // Each state answers to one bit: 4 for normal, 2 for initial, 1 for error. The cases come in
    // pairs, the state's own bit and then the other two together (3 = 1 + 2, 5 = 4 + 1, 6 = 4 +
    // 2), so a mixed up bit fails one of them. The last case sets all bits and still expects no
    // icon, as the source is not presented.
    const Case cases[] = {
        {KivoVideoSourceModel::kSourceStateNormal, 4, true, true},
        {KivoVideoSourceModel::kSourceStateNormal, 3, true, false},
        {KivoVideoSourceModel::kSourceStateInitial, 2, true, true},
        {KivoVideoSourceModel::kSourceStateInitial, 5, true, false},
        {KivoVideoSourceModel::kSourceStateError, 1, true, true},
        {KivoVideoSourceModel::kSourceStateError, 6, true, false},
        {KivoVideoSourceModel::kSourceStateNormal, 7, false, false},
    };
    for (const Case& c : cases) {
        Player tile(nullptr, nullptr);
        prepare(tile);
        tile.setSourceIconDisplayFlag(c.flags);
        QSharedPointer<KivoVideoSourceModel> source(new KivoVideoSourceModel(nullptr, false));
        source->init("u", "u", "u");
        source->setBackgroundIconName("test_tile_icon");
        source->setSourceState(c.state);
        source->setPresented(c.presented);
        tile.attach(source);
        if (!c.presented)
            tile.enableVideoRender(true);
        const QImage image = tile.grab().toImage();
        // The icon is one flat colour and sits in the tile's centre, so its colour at (320, 240)
        // says whether it was drawn.
        EXPECT_EQ(at(image, 320, 240) == QColor(Qt::green), c.drawn)
            << c.state << "/" << c.flags << "/" << c.presented;
    }
    // The themer is shared by the whole process, so the icon is taken out again to keep it from
    // other tests.
    KivoThemer::instance()->removeIcon("test_tile_icon");
}

// A picture wider and taller than its tile (the host's place with its
// sentence under it, in a strip tile) is drawn whole, smaller: its first and
// last columns and rows stay inside the tile, centred.
TEST_F(VideoTileTest, APictureLargerThanTheTileIsDrawnWholeInIt) {
    // The red border marks the outermost 10 pixels on all four sides, so cropping on a side
    // removes it there and the measured extent comes out wrong.
    QPixmap picture(300, 120);
    picture.fill(Qt::green);
    {
        QPainter painter(&picture);
        painter.fillRect(0, 0, 300, 10, Qt::red);
        painter.fillRect(0, 0, 10, 120, Qt::red);
        painter.fillRect(290, 0, 10, 120, Qt::red);
        painter.fillRect(0, 110, 300, 10, Qt::red);
    }
    KivoThemer::instance()->setIcon("test_wide_icon", picture);
    // The sizes try both limits. 115x65 and 79x45 are bound by width: 115 / 300 = 0.383 gives a
    // picture of 115x46. 640x60 is bound by height: 60 / 120 = 0.5 gives 150x60, with empty box to
    // its left and right.
    for (const QSize size : {QSize(115, 65), QSize(79, 45), QSize(640, 60)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        Player tile(nullptr, nullptr);
        prepare(tile, size);
        tile.setSourceIconDisplayFlag(1);
        QSharedPointer<KivoVideoSourceModel> source(new KivoVideoSourceModel(nullptr, false));
        source->init("u", "u", "u");
        source->setBackgroundIconName("test_wide_icon");
        source->setSourceState(KivoVideoSourceModel::kSourceStateError);
        source->setPresented(true);
        tile.attach(source);
        const QImage image = tile.grab().toImage();
        // Its red border shows on every side, with the tile's box around it
        // where the tile is wider or taller than the picture at its scale.
        int left = image.width();
        // The limits start inside out, so a picture with no red at all gives a negative extent, -1
        // - 115 + 1 = -115 in the first tile, and fails instead of passing by chance.
        int right = -1;
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor shown = image.pixelColor(x, y);
                // Keeps the strongly red pixels. The green inside and the dark box have too little
                // red, and border pixels blended with either may drop out, which is why the sizes
                // below allow 2 pixels.
                if (shown.red() < 200 || shown.green() > 60)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        const double scale = std::min(size.width() / 300.0, size.height() / 120.0);
        EXPECT_NEAR(right - left + 1, 300 * scale, 2);
        EXPECT_NEAR(bottom - top + 1, 120 * scale, 2);
        EXPECT_NEAR((left + right) / 2.0, size.width() / 2.0, 1.5);
        EXPECT_NEAR((top + bottom) / 2.0, size.height() / 2.0, 1.5);
    }
    KivoThemer::instance()->removeIcon("test_wide_icon");
}

TEST_F(VideoTileTest, RoundedCornersLeaveTheCornersToTheBackground) {
    Player tile(nullptr, nullptr);
    prepare(tile, QSize(320, 180));
    tile.setFitMode(Player::kFitModeAspectFill);
    tile.enableRadius(true);
    tile.setPreviewRadius(12);
    auto source = presented(solid({1280, 720}, Qt::red));
    tile.attach(source);
    tile.grab();
    const QImage image = tile.grab().toImage();
    // With a radius of 12 the corner's arc is centred at (12, 12). The middle of pixel (0, 0) is
    // about 16.3 away from there, well outside the arc, so it keeps the background colour.
    EXPECT_EQ(at(image, 0, 0), kBackground);
    EXPECT_TRUE(kivo_testing::colourNear(at(image, 160, 90), QColor(Qt::red)));
    // The next frame reaches the rounded picture too.
    source->updateFrame(solid({1280, 720}, Qt::blue), 0);
    tile.grab();
    EXPECT_EQ(at(tile.grab().toImage(), 160, 90), QColor(Qt::blue));
}

TEST_F(VideoTileTest, SmallZoneFlagReachesTheSource) {
    QSharedPointer<KivoVideoSourceModel> source(new KivoVideoSourceModel(nullptr, false));
    source->init("u", "u", "u");
    Player large(nullptr, nullptr);
    // This tile is lower than the small one below (330 against 360) and still counts as large, so
    // height alone does not decide.
    prepare(large, QSize(700, 330));
    large.attach(source);
    EXPECT_FALSE(source->isAllPlayerInSmallView());
    Player small(nullptr, nullptr);
    prepare(small, QSize(640, 360));
    small.attach(source);
    EXPECT_TRUE(small.isSmallRenderZone());
    EXPECT_FALSE(source->isAllPlayerInSmallView());  // the large tile still counts
    large.hide();
    // Hiding is enough to take a tile out of the judgement; it stays attached, and showing it
    // again brings its large size back.
    EXPECT_TRUE(source->isAllPlayerInSmallView());
    large.show();
    EXPECT_FALSE(source->isAllPlayerInSmallView());  // shown again: judged again
    small.dettach();
    large.dettach();
    // With no tile attached the answer is true, as no large tile is left to contradict it.
    EXPECT_TRUE(source->isAllPlayerInSmallView());

    // A large tile going away takes its flag with it.
    {
        Player gone(nullptr, nullptr);
        prepare(gone, QSize(700, 330));
        gone.attach(source);
        EXPECT_FALSE(source->isAllPlayerInSmallView());
    }
    EXPECT_TRUE(source->isAllPlayerInSmallView());
}

// The tiles of a played stream, through its source and status, decide
// whether the frame handler copies its frames: not while no tile shows on
// screen (hidden, or covered whole at the render helper's tick), at once
// again once one is shown.
TEST_F(VideoTileTest, FramesAreCopiedOnlyWhileATileOfTheStreamIsOnScreen) {
    TCustomVideoRenderDataHandler handler;
    TStreamStatusSharedPointer status(new TStreamStatus("s1"));
    // Joins the two ends as the test needs them: a change of the status goes straight to the
    // handler under the same stream id that the frames below carry.
    QObject::connect(status.data(), &TStreamStatus::onScreenChanged, &handler,
                     [&](bool onScreen) { handler.setStreamOnScreen("s1", onScreen); });
    int copies = 0;
    // The handler announces each copied frame with this signal. The direct connection runs the
    // counter inside the call that delivers the frame, so the count is final when that call
    // returns.
    QObject::connect(&handler, &TCustomVideoRenderDataHandler::streamFrameUpdate, &handler,
                     [&](QString) { ++copies; }, Qt::DirectConnection);
    // One frame of 8x4 pixels with 4 bytes each, 128 bytes in a single plane; the stride set below
    // is the 8 * 4 = 32 bytes of one row.
    std::vector<unsigned char> bytes(8 * 4 * 4, 0x80);
    unsigned char* planes[4] = {bytes.data()};
    unsigned int lengths[4] = {static_cast<unsigned int>(bytes.size())};
    KIVO::STRATA::KivoVideoFrameParam param;
    param.format = KIVO::STRATA::KivoVideoFrameFormatBGRA32;
    param.width = 8;
    param.height = 4;
    param.strides[0] = 8 * 4;
    // How many of three frames the handler copies now.
    auto copiedOfThree = [&] {
        const int before = copies;
        for (int i = 0; i < 3; ++i)
            handler.onRemoteVideoFrameRawData(planes, lengths, param, "s1");
        return copies - before;
    };

    QSharedPointer<KivoTovrinSourceModel> source(new KivoTovrinSourceModel("u1", "U1"));
    source->attachDefaultStream(status);
    QWidget window;
    window.resize(640, 480);
    Player tile(&window, nullptr);
    tile.setGeometry(0, 0, 320, 240);
    // Made after the tile and larger than it, 640x480 over 320x240, so once shown and raised it
    // covers the tile completely while the tile itself remains visible to Qt.
    QWidget cover(&window);
    cover.setAutoFillBackground(true);
    cover.setGeometry(0, 0, 640, 480);
    cover.hide();
    window.show();
    // Whether a tile is on screen can be judged only after the window system has exposed the
    // window.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    tile.attach(source);
    KivoRenderHelper helper(nullptr);
    helper.addWidget(&tile);
    helper.renderTimeout();
    EXPECT_EQ(copiedOfThree(), 3);

    tile.hide();
    // Hiding reaches the status at once, without a tick. Being covered sends the tile no such
    // event, which is why that case further down waits for the helper.
    EXPECT_FALSE(status->isOnScreen());
    EXPECT_EQ(copiedOfThree(), 0);
    helper.renderTimeout();  // a hidden tile stays off screen at a tick
    EXPECT_EQ(copiedOfThree(), 0);
    tile.show();  // at once, before any tick
    EXPECT_EQ(copiedOfThree(), 3);

    cover.show();
    cover.raise();
    EXPECT_EQ(copiedOfThree(), 3);  // judged at the next tick
    helper.renderTimeout();
    EXPECT_EQ(copiedOfThree(), 0);
    cover.hide();
    helper.renderTimeout();
    EXPECT_EQ(copiedOfThree(), 3);

    // A second tile on screen keeps the stream copied while the first hides.
    Player other(&window, nullptr);
    other.setGeometry(320, 0, 320, 240);
    // Qt does not show a child that is added to an already visible window, so this call is needed.
    // The tile is not given to the helper, so it counts as on screen through being shown and
    // attached, without a tick.
    other.show();
    other.attach(source);
    tile.hide();
    EXPECT_EQ(copiedOfThree(), 3);
    other.hide();
    EXPECT_EQ(copiedOfThree(), 0);
    // Tiles that let the source go no longer speak for it, nor does a
    // source that lets the stream go.
    other.dettach();
    tile.dettach();
    // A stream that no tile speaks for counts as on screen, so its frames are copied although both
    // tiles are hidden.
    EXPECT_EQ(copiedOfThree(), 3);
    tile.attach(source);
    // Attaching a hidden tile is judged at once and switches the copying off again, which sets up
    // the check that a source letting the stream go switches it back on.
    EXPECT_EQ(copiedOfThree(), 0);
    source->attachDefaultStream(TStreamStatusSharedPointer());
    EXPECT_TRUE(status->isOnScreen());
    EXPECT_EQ(copiedOfThree(), 3);
}

class VideoTileMenuTest : public VideoTileTest {
  protected:
    VideoTileMenuTest() {
        // Fixed texts make the menu entries comparable word for word, whatever wording is loaded
        // otherwise.
        KivoWordings::m_close_camera = "camera off";
        KivoWordings::m_conference_advanced_camera_on = "camera on";
        KivoWordings::m_close_microphone = "mic off";
        KivoWordings::m_conference_advanced_mic_on = "mic on";
        KivoWordings::m_sharing_permissions_disable = "share off";
        KivoWordings::m_sharing_permissions_enable = "share on";
        KivoWordings::m_all_attendee_not_allow_camera_on_by_host = "camera not allowed";
        self = world.members->addMember("self", false, true, true);
        self->setRole(kMemberRoleAttendee);
        surface = new KivoVideoSourcePlayerSurface(KivoVideoSourcePlayerSurface::kPureVideoStyle,
                                                   nullptr);
        tile.reset(new Player(nullptr, surface));
        tile->attach(presented(solid({64, 36}, Qt::red)));
        camera.setCheckable(true);
        mute.setCheckable(true);
        mute.setChecked(true);
        permission.setCheckable(true);
    }
    // Flattens the menu into strings, with "-" for a separator and a suffix for a disabled or
    // hidden entry, so one comparison covers order, text and state. Without a menu the list is
    // empty.
    QStringList entries() {
        QStringList texts;
        if (KivoMenu* menu = tile->contextMenu()) {
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    texts << "-";
                else
                    texts << action->text() + (action->isEnabled() ? "" : "(disabled)") +
                                 (action->isVisible() ? "" : "(hidden)");
            }
        }
        return texts;
    }

    sorvel_test::VideoTileWorld world;
    sorvel_test::TooltipRecorder tooltips;
    TMemberModelSharedPointer self;
    KivoVideoSourcePlayerSurface* surface;
    std::unique_ptr<Player> tile;
    QAction camera, mute, permission;
};

TEST_F(VideoTileMenuTest, EntriesFollowTheActionsMarks) {
    surface->setCameraAction(&camera);
    surface->setMicAction(&mute);
    surface->setPermissionAction(&permission);
    emit surface->contextMenuRequest();
    EXPECT_EQ(tile->contextMenu(), nullptr);  // nothing marked for the menu

    camera.setProperty("add_to_menu", true);
    mute.setProperty("add_to_menu", true);
    permission.setProperty("add_to_menu", true);
    emit surface->contextMenuRequest();
    // An entry names the step away from the current state: the camera is unchecked and offers
    // "camera on", the microphone is checked and offers "mic off". The menu is made up at each
    // request, so a test must emit the request again after changing an action.
    EXPECT_EQ(entries(), (QStringList{"camera on", "mic off", "-", "share on"}));

    camera.setProperty("isSelf", true);
    camera.setProperty("allow_use", false);
    // The microphone's entry takes its disabled state from the mask on the overlay's button, not
    // from a property of the action as the camera's does.
    static_cast<KivoToolButton*>(surface->micButton())->enableMask(true);
    permission.setChecked(true);
    emit surface->contextMenuRequest();
    EXPECT_EQ(entries(),
              (QStringList{"camera on(disabled)(hidden)", "mic off(disabled)", "-", "share off"}));
}

TEST_F(VideoTileMenuTest, HandlersTriggerTheOverlaysActionsTowardsTheWantedState) {
    camera.setProperty("add_to_menu", true);
    permission.setProperty("add_to_menu", true);
    surface->setCameraAction(&camera);
    surface->setPermissionAction(&permission);
    QSignalSpy cameraTriggered(&camera, &QAction::triggered);
    QSignalSpy permissionTriggered(&permission, &QAction::triggered);
    emit surface->contextMenuRequest();
    ASSERT_NE(tile->contextMenu(), nullptr);
    // The camera comes first and the permission last; no microphone action is set in this test.
    tile->contextMenu()->actions().at(0)->trigger();
    EXPECT_EQ(cameraTriggered.count(), 1);
    EXPECT_TRUE(camera.isChecked());
    emit surface->contextMenuRequest();
    tile->contextMenu()->actions().last()->trigger();
    EXPECT_EQ(permissionTriggered.count(), 1);

    // The room forbids attendees to open the camera: a tooltip, no trigger.
    camera.setChecked(false);
    // setChecked() emits toggled but not triggered, so the spy still stands at 1. Unchecking makes
    // the entry ask for the camera to be opened again, the direction that the rule below forbids.
    sorvel_test::FakeMeetingRoomStatusService rules;
    rules.allowCamera = false;
    world.addService("Sorvel.ITZizizuvAzerStatusService", &rules);
    emit surface->contextMenuRequest();
    tile->contextMenu()->actions().at(0)->trigger();
    EXPECT_EQ(cameraTriggered.count(), 1);
    EXPECT_EQ(tooltips.take(), QStringList{"camera not allowed"});
}

TEST_F(VideoTileMenuTest, NonOverlaySurfaceGetsNoCallsAndNoMenu) {
    // Not deleted here, as the tile becomes its parent. A surface that is a plain widget is still
    // fitted to the tile's size, and painting, attaching and detaching must work without the calls
    // meant for an overlay.
    auto* plain = new QWidget;
    Player other(nullptr, plain);
    prepare(other, QSize(100, 60));
    EXPECT_EQ(plain->parentWidget(), &other);
    EXPECT_EQ(plain->size(), QSize(100, 60));
    other.attach(presented(solid({64, 36}, Qt::red)));
    other.grab();
    EXPECT_EQ(other.contextMenu(), nullptr);
    // Attaching null lets the current source go and leaves the tile without one.
    other.attach(nullptr);
    EXPECT_EQ(other.attachedSource(), nullptr);
}

}  // namespace

namespace {

TEST(VideoTileBadInputTest, OutsideTextIsLoggedLiterallyAndAbsentMembersOnlyLog) {
    // The capture must exist before attach(), which writes the line checked below.
    sorvel_test::LogCapture log;
    QSharedPointer<KivoVideoSourceModel> source(new KivoVideoSourceModel(nullptr, false));
    // Names come from outside and may contain % sequences. They must reach the log as plain text:
    // used as a format, %s and %n would be taken as directives and the line would not match.
    source->init("id%n", "name %s%n", "d");
    KivoVideoSourcePlayer tile(nullptr, nullptr);
    tile.attach(source);
    EXPECT_EQ(log.countAnywhere("source: {id: id%n, name: name %s%n}"), 1);

    // No current member: clicks change nothing, one line each.
    sorvel_test::VideoTileWorld world;
    KivoVideoSourcePlayerSurface surface(KivoVideoSourcePlayerSurface::kSeatStyle, nullptr);
    surface.setUserInfo("x", "X", false, false, false);
    surface.onCameraButtonClicked();
    EXPECT_EQ(log.countAnywhere("no current member, camera click ignored"), 1);
    EXPECT_TRUE(world.members->updates.isEmpty());
    EXPECT_TRUE(world.selfAV->calls.isEmpty());
}

}  // namespace
