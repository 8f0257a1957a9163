// The media sharing page on real widgets offscreen: the sharer's controls
// write the media share manager's actions (seek once on release, in ms;
// volume and mute), the footer hides after its ticks, and a watcher's page
// follows the forwarded play state and position without controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimerEvent>

#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_audio_wave_view.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/scoped_wordings.h"
#include "testing/qt_wait.h"
#include "ui/in_room/normal_sharing/video_module_window/t_sharing_media_page.h"

using sorvel::inroom::ui::TSharingMediaPage;

namespace {

// Drives a media sharing page on its own, with no manager: the tests hold four plain QActions that
// carry play state, volume, position and duration, and the page reads from and writes to them.
// operate() attaches them as for a sharer and watch() detaches them, after which state comes in
// through the page's own setters. Signal spies on the actions count the page's writes, so an echo
// of a value just received shows as one write too many. Mouse, menu and timer events are sent
// directly, so results can be read right after the call.
QSharedPointer<KivoVideoSourceModel> sourceOf(QSize resolution, bool audioOnly = false) {
    auto source = QSharedPointer<KivoVideoSourceModel>::create();
    source->init(QStringLiteral("media-1"), QStringLiteral("Ada"), QString());
    // Without a resolution the source keeps the one it was created with; the audio-only test
    // relies on this.
    if (!resolution.isEmpty())
        source->setResolution(resolution);
    source->setAudioOnly(audioOnly);
    return source;
}

// The media share manager's four controls as it makes them.
struct PlayerActions {
    // The units differ: volume runs from 0 to 100, progress is in milliseconds and length is an
    // unsigned number of seconds. 600 therefore gives a slider range of 600 and a total of
    // 00:10:00.
    PlayerActions() {
        play.setCheckable(true);
        volume.setData(60);
        progress.setData(0);
        length.setData(600u);
    }
    QAction play;
    QAction volume;
    QAction progress;
    QAction length;
};

class SharingMediaPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page = new TSharingMediaPage(sourceOf(QSize(1280, 720)), new QWidget, false, nullptr);
        page->resize(1000, 600);
        page->show();
        footer = page->findChild<QFrame*>(QStringLiteral("footer_view"));
        playButton = page->findChild<KivoToolButton*>(QStringLiteral("play_button"));
        centrePlay = page->findChild<KivoToolButton*>(QStringLiteral("center_play_btn"));
        volumeButton = page->findChild<KivoToolButton*>(QStringLiteral("volume_button"));
        pauseTip = page->findChild<QFrame*>(QStringLiteral("pause_container"));
        volumeSlider = page->findChild<QFrame*>(QStringLiteral("banner_view"))->findChild<QSlider*>();
        progressSlider = footer->findChild<QSlider*>();
        // The thin line has no object name to look for. It is a direct child of the page, unlike
        // the footer's and the banner's sliders, and its "simplified" property reads "true".
        for (QSlider* slider : page->findChildren<QSlider*>(QString(), Qt::FindDirectChildrenOnly))
            if (slider->property("simplified").toString() == "true")
                thinLine = slider;
        // Both labels have the same object name, so child order tells them apart: current time
        // first, total second. value() gives null for a missing label, which the assertion below
        // then reports.
        const auto times = footer->findChildren<QLabel*>(QStringLiteral("time_label"));
        currentTime = times.value(0);
        totalTime = times.value(1);
        ASSERT_TRUE(footer && playButton && centrePlay && volumeButton && pauseTip &&
                    volumeSlider && progressSlider && thinLine && currentTime && totalTime);
    }
    // TearDown runs before the fixture's members are destroyed, so the page goes while the actions
    // it is attached to still exist.
    void TearDown() override { delete page; }

    // The sharer's page, wired as the media sharing UI manager wires it.
    void operate() {
        // The position is attached before the duration, so for a moment the slider has a range
        // that does not fit the file; PositionBeforeDurationWaitsForTheNextReport covers that
        // state.
        page->enableOperate(true);
        page->setPlayAction(&actions.play);
        page->setVolumeAction(&actions.volume);
        page->setProgressAction(&actions.progress);
        page->setProgressMaxAction(&actions.length);
    }
    // Passing null detaches each action. It works after operate() as well as on a fresh page, and
    // the key tests switch one page from sharer to watcher this way.
    void watch() {
        page->enableOperate(false);
        page->setPlayAction(nullptr);
        page->setVolumeAction(nullptr);
        page->setProgressAction(nullptr);
        page->setProgressMaxAction(nullptr);
    }
    // Delivers one timer event with the page's own timer id, so thirty ticks need no real waiting.
    // The id is read afresh on each call, because it is 0 once the footer has hidden and is set
    // again when it returns.
    void tick() {
        QTimerEvent event(page->footerTimerId());
        QCoreApplication::sendEvent(page, &event);
    }
    // Slots are called by name through the meta-object, so their access level does not matter. A
    // wrong name compiles and fails here at run time; the assertion leaves this helper but not the
    // calling test.
    void invoke(const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(page, slot)); }
    // An open menu is a top-level window, so it is searched for among the application's windows
    // and not under the page.
    static KivoMenu* shownMenu() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<KivoMenu*>(widget); menu && menu->isVisible())
                return menu;
        return nullptr;
    }
    // Returns null when the page answers the event without showing a menu, which is what the
    // watcher test expects.
    KivoMenu* openMenu() {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(500, 300),
                                page->mapToGlobal(QPoint(500, 300)));
        QCoreApplication::sendEvent(page, &event);
        return shownMenu();
    }
    // Reports whether this one event toggled the play action, in either direction. The spy lives
    // only for the call, so earlier toggles do not count.
    bool doubleClick(QPoint at) {
        QSignalSpy toggled(&actions.play, &QAction::toggled);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, page->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &event);
        return toggled.count() > 0;
    }

    sorvel_test::EnglishWordings english;
    PlayerActions actions;
    // The pointers start as null so that SetUp's assertion can tell a widget that was not found.
    TSharingMediaPage* page = nullptr;
    QFrame* footer = nullptr;
    KivoToolButton* playButton = nullptr;
    KivoToolButton* centrePlay = nullptr;
    KivoToolButton* volumeButton = nullptr;
    QFrame* pauseTip = nullptr;
    QSlider* volumeSlider = nullptr;
    QSlider* progressSlider = nullptr;
    QSlider* thinLine = nullptr;
    QLabel* currentTime = nullptr;
    QLabel* totalTime = nullptr;
};

// The hours are taken modulo 24: 90061 s is one day plus 3661 s and reads 01:01:01, while 86400 s
// reads the same as 0.
TEST(SharingMediaPageTimeTest, TextDropsWholeDays) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},       {3599, "00:59:59"}, {86399, "23:59:59"},
                 {86400, "00:00:00"},   {90061, "01:01:01"}, {45296, "12:34:56"}};
    for (const auto& c : cases)
        EXPECT_EQ(TSharingMediaPage::timeDesc(c.seconds), c.text) << c.seconds;
}

// The longer side becomes 400 and the other follows the ratio: for 1920 x 1080 the height is 1080
// * 400 / 1920 = 225. A square gets 400 both ways.
TEST(SharingMediaPageSizeTest, MinimumSizeFollowsTheSourceShape) {
    const struct {
        QSize resolution;
        QSize minimum;
    } cases[] = {{QSize(1920, 1080), QSize(400, 225)},
                 {QSize(1080, 1920), QSize(225, 400)},
                 {QSize(1000, 1000), QSize(400, 400)}};
    for (const auto& c : cases) {
        TSharingMediaPage page(sourceOf(c.resolution), new QWidget, false, nullptr);
        EXPECT_EQ(page.minimumSize(), c.minimum) << c.resolution.width();
    }
    // With no source there is no shape to follow, and the page has a fixed minimum of its own.
    TSharingMediaPage none(nullptr, new QWidget, false, nullptr);
    EXPECT_EQ(none.minimumSize(), QSize(320, 180));
}

TEST_F(SharingMediaPageTest, ReleasedSeekWritesTheProgressOnceInMilliseconds) {
    operate();
    EXPECT_TRUE(progressSlider->isEnabled());
    EXPECT_EQ(progressSlider->maximum(), 600);
    EXPECT_EQ(totalTime->text(), "00:10:00");
    // QAction::setData emits changed(), so the spy counts writes from either side: the page's
    // seeks and the test's own reports.
    QSignalSpy written(&actions.progress, &QAction::changed);

    // Setting the slider down puts it in the same state as a mouse drag, so the two moves below
    // are previews and raising it again is the release.
    progressSlider->setSliderDown(true);
    progressSlider->setSliderPosition(200);
    progressSlider->setSliderPosition(250);
    EXPECT_EQ(written.count(), 0) << "nothing is written while dragging";
    progressSlider->setSliderDown(false);
    EXPECT_EQ(written.count(), 1);
    // Slider steps are seconds and the action holds milliseconds: 250 * 1000 = 250000, shown as 4
    // minutes 10 seconds.
    EXPECT_EQ(actions.progress.data().toInt(), 250000);
    EXPECT_EQ(currentTime->text(), "00:04:10");
    EXPECT_EQ(thinLine->value(), 250);

    // The player's reports move the display without writing back; the end
    // of the file shows the start.
    actions.progress.setData(300500);
    // Milliseconds are cut to whole seconds, so 300500 gives 300.
    EXPECT_EQ(progressSlider->value(), 300);
    EXPECT_EQ(currentTime->text(), "00:05:00");
    actions.progress.setData(600000);
    EXPECT_EQ(progressSlider->value(), 0);
    EXPECT_EQ(currentTime->text(), "00:00:00");
    // One seek plus the two setData calls make 3. If the page wrote back while following a report,
    // the count would be higher.
    EXPECT_EQ(written.count(), 3) << "only the player's two reports follow the seek";

    // A new duration from the player.
    actions.length.setData(7200u);
    EXPECT_EQ(progressSlider->maximum(), 7200);
    EXPECT_EQ(thinLine->maximum(), 7200);
    EXPECT_EQ(totalTime->text(), "02:00:00");

    // Detached, the slider goes and writes nothing more.
    page->setProgressAction(nullptr);
    // isVisibleTo(footer) asks about the slider's own state below the footer, whether or not the
    // footer is on screen at that moment.
    EXPECT_FALSE(progressSlider->isVisibleTo(footer));
    page->setProgressSliderValue(50);
    EXPECT_EQ(written.count(), 3);
}

// A click on the slider's groove seeks to that place at once, one write,
// wherever the handle was; a click on the handle itself moves nothing.
TEST_F(SharingMediaPageTest, AClickOnTheSliderSeeksToThatPlace) {
    operate();
    ASSERT_TRUE(progressSlider->isVisible());
    const auto click = [this](int x) {
        const QPoint at(x, progressSlider->height() / 2);
        // A release event carries the button state after the release, so its buttons are empty
        // while the button that caused it is still the left one.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, progressSlider->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(progressSlider, &event);
        }
    };
    // QSlider's own way of filling this option is protected, so it is rebuilt here from public
    // values. The style then gives the handle's rectangle in the slider's coordinates; the range
    // and the position have to be current, or the rectangle would be for another place.
    const auto handle = [this] {
        QStyleOptionSlider option;
        option.initFrom(progressSlider);
        option.orientation = Qt::Horizontal;
        option.minimum = progressSlider->minimum();
        option.maximum = progressSlider->maximum();
        option.sliderPosition = progressSlider->sliderPosition();
        option.sliderValue = progressSlider->value();
        option.singleStep = progressSlider->singleStep();
        option.pageStep = progressSlider->pageStep();
        option.state |= QStyle::State_Horizontal;
        return progressSlider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                       QStyle::SC_SliderHandle, progressSlider);
    };
    QSignalSpy written(&actions.progress, &QAction::changed);
    const int width = progressSlider->width();
    // Within the handle's half width of the place, at 2 s a pixel or less.
    const int near = 600 * 12 / width + 1;
    // The places lie on both sides of the previous one, so the handle has to jump right as well as
    // left.
    for (int percent : {50, 20, 90, 5}) {
        SCOPED_TRACE(percent);
        const int before = written.count();
        const int x = width * percent / 100;
        click(x);
        EXPECT_EQ(written.count(), before + 1);
        const int seconds = actions.progress.data().toInt() / 1000;
        // A percentage of 600 s is 6 * percent: a click at 50 percent should land near 300 s. For
        // a slider 300 px wide, near is 600 * 12 / 300 + 1 = 25 s.
        EXPECT_NEAR(seconds, 6 * percent, near);
        EXPECT_EQ(progressSlider->value(), seconds);
        EXPECT_EQ(currentTime->text(), TSharingMediaPage::timeDesc(seconds));
        EXPECT_NEAR(handle().center().x(), x, 1) << "the handle's middle under the pointer";
    }
    const int before = written.count();
    const int value = progressSlider->value();
    // The same x as the last pass, 5 percent, where the handle's middle now lies.
    click(width * 5 / 100);
    EXPECT_EQ(written.count(), before) << "the handle was there already";
    EXPECT_EQ(progressSlider->value(), value);

    // Pressed on the handle, it drags; the release seeks once, where it was let go.
    const QPoint from = handle().center();
    const QPoint to(width * 60 / 100, from.y());
    const auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, progressSlider->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(progressSlider, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    EXPECT_EQ(written.count(), before) << "nothing while dragging";
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_EQ(written.count(), before + 1);
    // 60 percent of 600 s.
    EXPECT_NEAR(actions.progress.data().toInt() / 1000, 360, near);
}

// The manager attaches the position before the duration: the fresh range
// of 0 to 100 holds the position until the duration and the next report.
TEST_F(SharingMediaPageTest, PositionBeforeDurationWaitsForTheNextReport) {
    // The position is 300 s, beyond the fresh range, so both sliders stop at 100 while the label,
    // which takes the time from the action, shows the full 5 minutes.
    actions.progress.setData(300000);
    page->enableOperate(true);
    page->setProgressAction(&actions.progress);
    EXPECT_EQ(progressSlider->value(), 100);
    EXPECT_EQ(thinLine->value(), 100);
    EXPECT_EQ(currentTime->text(), "00:05:00");
    page->setProgressMaxAction(&actions.length);
    // Widening the range to 600 does not bring the lost position back; it takes the report below
    // to move the slider to 301.
    EXPECT_EQ(progressSlider->value(), 100);
    actions.progress.setData(301000);
    EXPECT_EQ(progressSlider->value(), 301);
    EXPECT_EQ(actions.progress.data().toInt(), 301000) << "attaching writes nothing";
}

TEST_F(SharingMediaPageTest, FastForwardAndRewindStayInRange) {
    operate();
    // One step is 15 s, cut to the range: 590 + 15 would be 605 and becomes 600, and 10 - 15 would
    // be -5 and becomes 0. From 100 the step fits and gives 115 s.
    progressSlider->setValue(590);
    invoke("onMenuFastForwardRequested");
    EXPECT_EQ(actions.progress.data().toInt(), 600000);
    progressSlider->setValue(10);
    invoke("onMenuFastBackwardRequested");
    EXPECT_EQ(actions.progress.data().toInt(), 0);
    progressSlider->setValue(100);
    invoke("onMenuFastForwardRequested");
    EXPECT_EQ(actions.progress.data().toInt(), 115000);

    // The actions stay attached here, so the unchanged 115000 shows that the slots themselves
    // check whether operating is allowed.
    page->enableOperate(false);
    invoke("onMenuFastForwardRequested");
    invoke("onMenuFastBackwardRequested");
    EXPECT_EQ(actions.progress.data().toInt(), 115000);
}

TEST_F(SharingMediaPageTest, MuteRestoresTheRememberedVolume) {
    operate();
    EXPECT_EQ(volumeSlider->value(), 60);
    actions.volume.setData(45);
    EXPECT_EQ(volumeSlider->value(), 45) << "the player's volume is followed from the start";
    // Back to 60, so the mute that follows has a known volume to restore.
    actions.volume.setData(60);
    invoke("onMenuMuteRequested");
    EXPECT_TRUE(page->isMuted());
    EXPECT_EQ(volumeSlider->value(), 0);
    EXPECT_EQ(actions.volume.data().toInt(), 0);
    EXPECT_EQ(volumeButton->iconName(), Theme::Icon::kMediaShareMute);
    invoke("onMenuMuteRequested");
    EXPECT_FALSE(page->isMuted());
    EXPECT_EQ(volumeSlider->value(), 60);
    EXPECT_EQ(actions.volume.data().toInt(), 60);
    EXPECT_EQ(volumeButton->iconName(), Theme::Icon::kMediaShareSound);

    // Moving the slider while muted clears the mute; the volume to restore
    // stays 60 until the next unmuted change.
    invoke("onMenuMuteRequested");
    volumeSlider->setValue(30);
    EXPECT_FALSE(page->isMuted());
    EXPECT_EQ(actions.volume.data().toInt(), 30);
    // The first call mutes at 30 and the second unmutes. Getting 60 and not 30 shows that the
    // slider move that ended the mute was not remembered.
    invoke("onMenuMuteRequested");
    invoke("onMenuMuteRequested");
    EXPECT_EQ(volumeSlider->value(), 60);

    // The volume changed elsewhere moves the slider and writes nothing back.
    QSignalSpy written(&actions.volume, &QAction::changed);
    actions.volume.setData(0);
    EXPECT_EQ(volumeSlider->value(), 0);
    // The icon follows the volume: a 0 that arrives from outside shows the mute icon without any
    // mute request.
    EXPECT_EQ(volumeButton->iconName(), Theme::Icon::kMediaShareMute);
    // The one change is the test's own setData.
    EXPECT_EQ(written.count(), 1);

    // A watcher cannot mute.
    page->enableOperate(false);
    invoke("onMenuMuteRequested");
    EXPECT_FALSE(page->isMuted());
}

TEST_F(SharingMediaPageTest, FooterHidesAfterThirtyTicksOffIt) {
    QPoint cursor = page->mapToGlobal(QPoint(5, 5));
    // The page asks this function where the cursor is. The lambda captures by reference, so
    // assigning to cursor later moves the pointer without touching the real one.
    page->setCursorPositionSource([&] { return cursor; });
    operate();
    ASSERT_NE(page->footerTimerId(), 0);
    EXPECT_TRUE(footer->isVisible());
    // 29 ticks are one short of the limit, so the footer must still be there.
    for (int i = 0; i < 29; ++i)
        tick();
    EXPECT_TRUE(footer->isVisible());
    // Resting on the footer starts the count again.
    cursor = footer->mapToGlobal(footer->rect().center());
    tick();
    cursor = page->mapToGlobal(QPoint(5, 5));
    // Had the tick over the footer not reset the count, the first of these would be the thirtieth
    // since the start and would hide it.
    for (int i = 0; i < 29; ++i)
        tick();
    EXPECT_TRUE(footer->isVisible());
    // The pop-up is opened one tick before the limit, to show that it closes together with the
    // footer.
    invoke("onVolumeSetterButtonClicked");
    EXPECT_TRUE(volumeSlider->parentWidget()->isVisible());
    tick();
    EXPECT_FALSE(footer->isVisible());
    EXPECT_TRUE(thinLine->isVisible()) << "the thin line stands in for the footer";
    EXPECT_FALSE(volumeSlider->parentWidget()->isVisible());
    EXPECT_EQ(page->footerTimerId(), 0);

    // A mouse move brings it back and counts again.
    QMouseEvent move(QEvent::MouseMove, QPoint(10, 10), page->mapToGlobal(QPoint(10, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sent straight to the page, since moving the cursor variable alone produces no event.
    QCoreApplication::sendEvent(page, &move);
    EXPECT_TRUE(footer->isVisible());
    EXPECT_FALSE(thinLine->isVisible());
    EXPECT_NE(page->footerTimerId(), 0);

    // The footer stands centred at the bottom with a 6 px gap, also after
    // a resize.
    EXPECT_EQ(footer->geometry(), QRect(270, 600 - 52 - 6, 460, 52));
    // Centred means (1000 - 460) / 2 = 270 before the resize and (800 - 460) / 2 = 170 after it;
    // the top moves from 542 to 442.
    page->resize(800, 500);
    EXPECT_EQ(footer->geometry(), QRect(170, 500 - 52 - 6, 460, 52));

    // A second click of the volume button closes its pop-up.
    QWidget* popup = volumeSlider->parentWidget();
    invoke("onVolumeSetterButtonClicked");
    EXPECT_TRUE(popup->isVisible());
    // The pop-up sits directly on top of the button: the row after its last one is the button's
    // first. The button is nested in the footer, so its corner is mapped to the page.
    EXPECT_EQ(popup->geometry().bottom() + 1, volumeButton->mapTo(page, QPoint(0, 0)).y());
    invoke("onVolumeSetterButtonClicked");
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(SharingMediaPageTest, SharerPlaysFromButtonsMenuAndDoubleClick) {
    operate();
    EXPECT_TRUE(progressSlider->isVisibleTo(footer));
    EXPECT_FALSE(pauseTip->isVisible());
    EXPECT_TRUE(centrePlay->isVisible());
    EXPECT_EQ(playButton->toolTip(), "Play");
    centrePlay->click();
    EXPECT_TRUE(actions.play.isChecked());
    EXPECT_FALSE(centrePlay->isVisible());
    EXPECT_EQ(playButton->iconName(), Theme::Icon::kMediaSharePause);
    EXPECT_EQ(playButton->toolTip(), "Pause");
    playButton->click();
    EXPECT_FALSE(actions.play.isChecked());
    EXPECT_TRUE(centrePlay->isVisible());

    // A double click toggles only away from the top and bottom 39 px.
    EXPECT_FALSE(doubleClick(QPoint(500, 38)));
    EXPECT_FALSE(doubleClick(QPoint(500, 561)));
    EXPECT_TRUE(doubleClick(QPoint(500, 39)));
    EXPECT_TRUE(doubleClick(QPoint(500, 300)));

    // The two double clicks that counted cancelled each other, so the file is paused and the first
    // entry reads Play.
    KivoMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* entry : menu->actions())
        entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    EXPECT_EQ(entries, QStringList({"Play", "-", "Fast Forward", "Rewind", "-", "Mute"}));
    menu->actions().first()->trigger();
    EXPECT_TRUE(actions.play.isChecked());
    // The deletion comes after close() returns, so the test lets events run until the guard turns
    // null. The menu pointer must not be used after that.
    QPointer<KivoMenu> guard(menu);
    menu->close();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return guard.isNull(); }))
        << "the menu deletes itself when closed";
}

// Up and Down turn the sharer's volume by a tenth, within 0 to 100, as the
// shortcut guide says; a watcher's page leaves the keys alone.
TEST_F(SharingMediaPageTest, UpAndDownTurnTheSharersVolume) {
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // 95 and 5 are closer to the ends than one step, so the result is cut to 100 and 0.
    const Case cases[] = {
        {60, Qt::Key_Up, 70}, {60, Qt::Key_Down, 50}, {95, Qt::Key_Up, 100}, {5, Qt::Key_Down, 0},
    };
    page->activateWindow();
    // Keyboard focus, and with it the target of the key clicks below, depends on the window being
    // active.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return QApplication::activeWindow() == page; }));
    for (const bool sharer : {true, false}) {
        sharer ? operate() : watch();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (sharer ? "sharer " : "watcher ") << c.from << " key " << c.key);
            actions.volume.setData(c.from);
            // Keys go to the focused widget, as from a real keyboard, and to the page when nothing
            // has focus.
            QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : page, c.key);
            // For a watcher the action is detached, so it must keep the value that was just set.
            EXPECT_EQ(actions.volume.data().toInt(), sharer ? c.to : c.from);
        }
    }
}

// Space plays or pauses the sharer's file, except where the focus uses it
// itself: a button it presses, a field it types into. A watcher's page
// leaves it alone.
TEST_F(SharingMediaPageTest, SpacePlaysAndPausesUnlessTheFocusUsesIt) {
    auto* other = new QPushButton("other", page);
    auto* field = new QLineEdit(page);
    other->show();
    field->show();
    int otherPressed = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherPressed; });
    struct Case {
        bool sharer;
        QWidget* focus;
        bool toggles;
    };
    const Case cases[] = {
        {true, nullptr, true}, {true, other, false}, {true, field, false}, {false, nullptr, false},
    };
    page->activateWindow();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return QApplication::activeWindow() == page; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sharer ? "sharer" : "watcher") << " focus "
                                        << (c.focus ? qPrintable(c.focus->metaObject()->className()) : "none"));
        c.sharer ? operate() : watch();
        // Focus remains from the previous case, so a case without focus has to clear it, or the
        // field would take the key again.
        if (c.focus != nullptr)
            c.focus->setFocus();
        else if (QApplication::focusWidget() != nullptr)
            QApplication::focusWidget()->clearFocus();
        // The play state and the press count carry over between cases, so each is compared with
        // its value just before the key.
        const bool playing = actions.play.isChecked();
        const int pressed = otherPressed;
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : page, Qt::Key_Space);
        EXPECT_EQ(actions.play.isChecked(), c.toggles ? !playing : playing);
        // The focused button must still get its own press, so the page may not swallow the key on
        // the way.
        EXPECT_EQ(otherPressed - pressed, c.focus == other ? 1 : 0);
        if (c.focus == field) {
            EXPECT_EQ(field->text(), " ");
        }
    }
}

// Sends a watcher's page the same inputs that work for a sharer and expects no reaction, then
// feeds it the remote state through its setters.
TEST_F(SharingMediaPageTest, WatcherFollowsTheRemoteStateWithoutControls) {
    watch();
    EXPECT_FALSE(footer->isVisible());
    EXPECT_FALSE(progressSlider->isEnabled());
    EXPECT_FALSE(playButton->isVisibleTo(footer));
    EXPECT_FALSE(centrePlay->isVisible());
    EXPECT_TRUE(thinLine->isVisible());
    EXPECT_EQ(openMenu(), nullptr);
    QMouseEvent move(QEvent::MouseMove, QPoint(10, 10), page->mapToGlobal(QPoint(10, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &move);
    EXPECT_FALSE(footer->isVisible()) << "a watcher's mouse brings no controls";
    EXPECT_FALSE(doubleClick(QPoint(500, 300)));

    const struct {
        TShareModel::VideoPlayState state;
        bool pauseTipShown;
    } states[] = {{TShareModel::kVideoPlayStateInitial, true},
                  {TShareModel::kVideoPlayStatePlaying, false},
                  {TShareModel::kVideoPlayStatePaused, true}};
    // Both the initial and the paused state show the tip. The centre button stays hidden
    // throughout, although it is what a paused sharer sees.
    for (const auto& s : states) {
        page->syncVideoPlayState(s.state);
        EXPECT_EQ(pauseTip->isVisible(), s.pauseTipShown) << s.state;
        EXPECT_FALSE(centrePlay->isVisible());
    }

    // The forwarded position moves the thin line, clamped to the duration.
    page->setProgressMaxValue(600);
    page->setProgressSliderValue(120);
    EXPECT_EQ(thinLine->value(), 120);
    // 900 s is past the 600 s duration, so the line stops at its end.
    page->setProgressSliderValue(900);
    EXPECT_EQ(thinLine->value(), 600);
    EXPECT_EQ(actions.progress.data().toInt(), 0) << "a watcher writes nothing";
}

TEST_F(SharingMediaPageTest, AudioOnlySourceShowsTheWave) {
    // The text is set before either source is attached and is still read from the label further
    // down, so the page has to keep it across a change of source.
    page->setBackgroundText(QStringLiteral("Waiting for Ada"));
    page->attachSource(sourceOf(QSize(), true));
    EXPECT_NE(qobject_cast<KivoAudioWaveView*>(page->videoPlayer()->backgroundView()), nullptr);
    // The wave on the tile's dark ground; a video's text over the picture.
    EXPECT_EQ(page->videoPlayer()->backgroundBrush().color(), QColor(QStringLiteral("#16151a")));
    auto video = sourceOf(QSize(1280, 720));
    video->setPresented(true);  // shown: a paint without frames shows the background
    page->attachSource(video);
    auto* label = qobject_cast<QLabel*>(page->videoPlayer()->backgroundView());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Waiting for Ada");
    EXPECT_EQ(page->videoPlayer()->backgroundBrush().color(), QColor(Qt::transparent));
    // Painted, the text stands over the tile's surface, not under it.
    page->videoPlayer()->grab();
    // Qt paints sibling widgets in the order of the child list, so a higher index lies on top. The
    // surface is checked to be a direct child first, since indexOf() gives -1 for one that is not
    // and the comparison would then prove nothing.
    const auto layers =
        page->videoPlayer()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_GE(layers.indexOf(page->videoPlayer()->surface()), 0);
    EXPECT_GT(layers.indexOf(label), layers.indexOf(page->videoPlayer()->surface()));
}

// One state text at a time: a watcher waiting for the sharer's first
// picture reads the waiting text alone, not the pause over it; once a
// picture shows, the pause reads as such.
TEST_F(SharingMediaPageTest, AWatcherReadsOneStateTextAtATime) {
    watch();
    auto video = sourceOf(QSize(1280, 720));
    video->setPresented(true);
    page->attachSource(video);
    page->setBackgroundText(QStringLiteral("Waiting for Ada to play the media file"));
    // The state is paused, which would show the tip if the waiting text were not there.
    page->syncVideoPlayState(TShareModel::kVideoPlayStatePaused);
    // Painting without a frame is what brings the background view up, so the label is read after
    // it.
    page->videoPlayer()->grab();
    auto* waiting = qobject_cast<QLabel*>(page->videoPlayer()->backgroundView());
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_FALSE(pauseTip->isVisible());
    // Without words the background says nothing: the pause reads again.
    page->setBackgroundText(QString());
    EXPECT_TRUE(pauseTip->isVisible());
    page->setBackgroundText(QStringLiteral("Waiting for Ada to play the media file"));
    EXPECT_FALSE(pauseTip->isVisible());

    QImage picture(64, 36, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    video->updateFrame(picture, 1);
    // The new frame takes effect with a paint. After it the waiting text is hidden and the pause
    // tip returns with no new play state sent.
    page->videoPlayer()->grab();
    ASSERT_FALSE(waiting->isVisible()) << "the picture stands in its place";
    EXPECT_TRUE(pauseTip->isVisible());
    page->syncVideoPlayState(TShareModel::kVideoPlayStatePlaying);
    EXPECT_FALSE(pauseTip->isVisible());
    page->syncVideoPlayState(TShareModel::kVideoPlayStatePaused);
    EXPECT_TRUE(pauseTip->isVisible());
}

// A play action taken over shows its state at once, and the one it replaced
// no longer drives the page.
TEST_F(SharingMediaPageTest, AReplacedPlayActionNoLongerDrivesThePage) {
    // Checked before it is attached, so there is no toggled signal for the page to hear; it has to
    // read the state when it takes the action.
    actions.play.setChecked(true);
    operate();
    EXPECT_EQ(playButton->iconName(), Theme::Icon::kMediaSharePause) << "attached while playing";
    EXPECT_FALSE(centrePlay->isVisible());
    // This local action is destroyed before TearDown deletes the page, so the page also has to
    // cope with losing it while attached.
    QAction next;
    next.setCheckable(true);
    page->setPlayAction(&next);
    EXPECT_EQ(playButton->iconName(), Theme::Icon::kMediaSharePlay);
    EXPECT_TRUE(centrePlay->isVisible());
    // Two toggles that end checked: if the page still listened to the old action, it would now
    // hide the centre button and show the pause icon.
    actions.play.setChecked(false);
    actions.play.setChecked(true);
    EXPECT_TRUE(centrePlay->isVisible()) << "the old action is no longer heard";
    EXPECT_EQ(playButton->iconName(), Theme::Icon::kMediaSharePlay);
    next.setChecked(true);
    EXPECT_FALSE(centrePlay->isVisible());
    EXPECT_EQ(playButton->iconName(), Theme::Icon::kMediaSharePause);
}

TEST_F(SharingMediaPageTest, DestroyedActionsLeaveThePageQuiet) {
    // These are on the heap so that they can be deleted while the page is still attached to them.
    auto* play = new QAction;
    play->setCheckable(true);
    auto* progress = new QAction;
    page->enableOperate(true);
    page->setPlayAction(play);
    page->setProgressAction(progress);
    delete play;
    delete progress;
    EXPECT_EQ(page->playAction(), nullptr);
    // The centre button must lose the action too, not only the page's own pointer.
    EXPECT_EQ(KivoToolButton::actionOf(centrePlay), nullptr);
    // From here on, each input would reach a deleted action if the page had kept a plain pointer
    // to it.
    progressSlider->setValue(30);
    invoke("onMenuPlayRequested");
    EXPECT_FALSE(doubleClick(QPoint(500, 300)));
    EXPECT_EQ(openMenu(), nullptr);
}

// The sharer's footer is painted over the picture, and the watcher's page
// shows the pause tip in the page's centre. KIVO_SHOT_DIR keeps the
// pictures (English and Chinese) for a look.
// The sharer's footer: the play buttons 20 px apart, centred past a 17 px
// lead; below them the times and slider 10 px apart from edge to edge.
TEST_F(SharingMediaPageTest, TheSharersFooterRowsAreSetOut) {
    operate();
    page->show();
    auto* rewind = footer->findChild<KivoToolButton*>(QStringLiteral("rewind_button"));
    auto* forward = footer->findChild<KivoToolButton*>(QStringLiteral("fast_forward_buttons"));
    ASSERT_TRUE(rewind && forward);
    QWidget* buttons = playButton->parentWidget();
    QWidget* progress = currentTime->parentWidget();
    // Layouts are otherwise worked out when events run; activating them here makes the positions
    // below current.
    buttons->layout()->activate();
    progress->layout()->activate();
    EXPECT_EQ(playButton->x(), rewind->geometry().right() + 1 + 20);
    EXPECT_EQ(forward->x(), playButton->geometry().right() + 1 + 20);
    // The group is three buttons and two gaps wide. With a row 440 wide and a group of 130, rewind
    // starts at 17 + (440 - 17 - 130) / 2 = 163; halving may be off by one pixel.
    const int group = forward->geometry().right() + 1 - rewind->x();
    EXPECT_NEAR(rewind->x(), 17 + (buttons->width() - 17 - group) / 2, 1);

    EXPECT_EQ(currentTime->x(), 0);
    EXPECT_EQ(progressSlider->x(), currentTime->geometry().right() + 1 + 10);
    EXPECT_EQ(totalTime->x(), progressSlider->geometry().right() + 1 + 10);
    EXPECT_EQ(volumeButton->x(), totalTime->geometry().right() + 1 + 10);
    // The times, the slider and the volume button fill the row exactly, so the slider takes up
    // whatever the other widgets leave.
    EXPECT_EQ(volumeButton->geometry().right() + 1, progress->width());
}

TEST_F(SharingMediaPageTest, FooterAndPauseTipArePainted) {
    const QString shots = qEnvironmentVariable("KIVO_SHOT_DIR");
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::ScopedWordings wordings(language);
        ASSERT_TRUE(wordings.loaded());
        auto* fresh = new TSharingMediaPage(sourceOf(QSize(1280, 720)), new QWidget, true, nullptr);
        fresh->resize(800, 450);
        fresh->show();
        fresh->enableOperate(true);
        fresh->setPlayAction(&actions.play);
        fresh->setVolumeAction(&actions.volume);
        fresh->setProgressAction(&actions.progress);
        fresh->setProgressMaxAction(&actions.length);
        fresh->setProgressSliderValue(200);
        const QImage sharer = fresh->grab().toImage();
        auto* footerOf = fresh->findChild<QFrame*>(QStringLiteral("footer_view"));
        // 4 px in from the left and halfway down the 52 px footer, at its edge, so that the band
        // itself is sampled.
        const QPoint inFooter = footerOf->geometry().topLeft() + QPoint(4, 26);
        EXPECT_LT(qGray(sharer.pixel(inFooter)), 20) << "the footer's dark band";
        EXPECT_NE(sharer.pixel(inFooter), sharer.pixel(20, 20));

        // The same page turns into a watcher's. The play action is detached before the state is
        // sent, so the paused state comes from the call below and not from the action.
        fresh->enableOperate(false);
        fresh->setPlayAction(nullptr);
        fresh->syncVideoPlayState(TShareModel::kVideoPlayStatePaused);
        const QImage watcher = fresh->grab().toImage();
        auto* tip = fresh->findChild<QFrame*>(QStringLiteral("pause_container"));
        // The centres are whole pixels, so an even and an odd size can differ by one when halved.
        EXPECT_LE((tip->geometry().center() - fresh->rect().center()).manhattanLength(), 1);
        EXPECT_NE(watcher.pixel(tip->geometry().center()), watcher.pixel(20, 20));
        if (!shots.isEmpty()) {
            sharer.save(shots + QStringLiteral("/media_page_sharer_%1.png").arg(language));
            watcher.save(shots + QStringLiteral("/media_page_watcher_%1.png").arg(language));
        }
        // Deleted inside the loop, while this pass's wordings are still loaded and the shared
        // actions exist.
        delete fresh;
    }
}

}  // namespace
