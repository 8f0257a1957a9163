// The floating tool bar's manager on a real bar from the in-room tool list
// "conference_desktop_tool": rights (end the room, record), the record
// switch and large rooms, tool states kept with the room without relaying a
// trigger, remembered visibilities, tips on masked clicks, the bar on its
// screen out of the capture, closes from the bar's own signals, the member
// list's close, the on-stage repaint pause and the bottom bar's lent painters.
#include <gtest/gtest.h>

#include <vector>

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaType>
#include <QPainter>
#include <QScreen>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_bottom_toolbar_ui_mgr.h"
#include "old_controllers/room_scene/sharing/desktop_windows/t_screen_share_tool_bar_mgr.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/recording_doubles.h"
#include "support/service_doubles.h"
#include "support/tooltips_double.h"
#include "testing/qt_wait.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

namespace {

using sorvel::inroom::mgr::TScreenShareToolBarMgr;
using sorvel::inroom::ui::TScreenShareToolBar;
using sorvel_test::InRoomFixture;

// Right numbers as world.grant() takes them. With 7 the bar offers stop_conference and without it
// leave_conference; 6 decides about the record tool and its separator.
constexpr int kEndRoom = 7;
constexpr int kRecord = 6;
// The painter test looks for this exact colour in the drawn pixels, so it must not be one that a
// tool's own drawing uses.
const QColor kTwinInk("#12ab34");

// Records which windows the manager announces and under which name. The entries are QPointers, so
// one whose bar has been deleted turns null and does not dangle.
class Tooltips : public sorvel_test::TooltipsDouble {
    Q_OBJECT
  public:
    void addWindow(QPointer<QWidget> window, WindowName name) override {
        windows << qMakePair(window, name);
    }
    QList<QPair<QPointer<QWidget>, WindowName>> windows;

  signals:
    void showTipToScreenShareWindow(const QString& tip);
};

// Adds the speaker signal to the device double. A test emits it directly, with no device state
// behind it.
class Devices : public sorvel_test::FakeDeviceService {
    Q_OBJECT
  signals:
    void speakerMuteChanged(bool muted);
};

class MemberListWindow : public QObject {
    Q_OBJECT
  signals:
    void closeButtonClicked();
};

// The sharing page's bottom bar with a camera button that paints a mark.
class BottomBar : public QObject, public ITBottomToolbarUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITBottomToolbarUIMgr)
  public:
    // The painter covers the whole button with the mark, so a tool that borrows it shows the
    // colour wherever its own drawing leaves it visible.
    BottomBar() {
        camera->addOverlayPainter(camera, [](QPainter* painter, const QSize& size, QIcon::Mode) {
            painter->fillRect(QRect(QPoint(0, 0), size), kTwinInk);
        });
    }
    QWidget* createToolbar(BottomToolbarType) override { return &bar; }
    // Only the sharing type has a bar. The const_cast is needed because the interface returns a
    // mutable widget from a const method.
    QWidget* getToolbar(BottomToolbarType type) const override {
        return type == kBottomToolbarSharing ? const_cast<QWidget*>(&bar) : nullptr;
    }
    void setButtonChecked(BottomToolbarType, ButtonType, bool) override {}
    void setButtonVisible(BottomToolbarType, ButtonType, bool) override {}
    // Every tool other than the camera gets null, so the manager must cope with tools that have no
    // twin in the bottom bar.
    QToolButton* getBottomButton(BottomToolbarType type, const QString& tool) const override {
        return type == kBottomToolbarSharing && tool == QLatin1String("camera_device") ? camera
                                                                                      : nullptr;
    }
    void setChatViewInBottomType(BottomToolbarType) override {}

    QWidget bar;
    // Declared after the bar because the bar is its parent and must be built first. The bar
    // deletes the button with itself; a test may delete it earlier, as a child leaves its parent
    // when it is destroyed.
    KivoToolButton* camera = new KivoToolButton(QStringLiteral("camera_device"), &bar);
};

// Builds a meeting room around the manager: the services, the three in-meeting interfaces, the
// global tooltip manager and a member of one's own holding both rights. Tests change single parts
// of it before or after they call setUp().
class ScreenShareToolBarMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivo_screencapture_fake_reset();
        // Tips stay for 60 seconds, so a slow run still finds their labels. The duration is a
        // static setting that would outlast the test, which is why TearDown puts the default back.
        KivoIndicatorWrapper::setTextHUDDuration(60000);
        world.addService(QStringLiteral("Sorvel.ITDeviceService"), &devices);
        world.finishServices();
        world.setRoom(RoomConfig::kConferenceTypeMeeting, QStringLiteral("123456789"));
        world.entrance->config.recordToolEnabled = true;
        TApplicationContext* inMeeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITRecordMgr"), &record);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITMeetingMemberListUIMgr"), &memberList);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITBottomToolbarUIMgr"), &bottom);
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface(QStringLiteral("Sorvel.ITTooltipUIMgr"), &tooltips);
        // A member whose camera tool starts unchecked and whose microphone tool starts checked.
        // The room state test relies on both.
        self = world.members->addMember("me", false, true, true);
        world.grant({kEndRoom, kRecord, 2, 3});
    }
    // The manager goes first, and the drained events then carry out deletions it has put off. That
    // way no bar outlives the doubles, which are destroyed after this as members of the fixture.
    void TearDown() override {
        manager.reset();
        kivo_testing::drainEvents();
        KivoIndicatorWrapper::setTextHUDDuration(KivoIndicatorWrapper::kDefaultDurationMs);
    }

    // Not gtest's SetUp(): it puts the manager in the room with event 4002 and builds the bar. It
    // returns null when no bar came about. Called again, it builds a further bar on the same
    // manager; with false it skips the entry and tests the state the manager is in.
    TScreenShareToolBar* setUp(bool enter = true) {
        if (enter)
            InRoomFixture::postRoomEvent(manager.get(), 4002);
        manager->setupToolBar(&stop);
        return manager->toolBar();
    }
    QToolButton* tool(const char* name) const {
        return manager->toolBar() ? manager->toolBar()->toCentralToolButton(name) : nullptr;
    }
    // Shown by the bar, whatever its drop-downs show now.
    bool shown(const char* name) const {
        // isHidden() reflects an explicit hide of the button itself. isVisible() would be false
        // for every tool here as long as the bar has not been shown, which most tests never do.
        QToolButton* button = tool(name);
        return button != nullptr && !button->isHidden();
    }

    sorvel_test::EnglishWordings english;
    InRoomFixture world;
    Devices devices;
    sorvel_test::FakeRecordMgr record;
    MemberListWindow memberList;
    BottomBar bottom;
    Tooltips tooltips;
    TMemberModelSharedPointer self;
    QAction stop;
    // Declared last, so it is built after the doubles and would be destroyed before them.
    std::unique_ptr<TScreenShareToolBarMgr> manager = std::make_unique<TScreenShareToolBarMgr>();
};

TEST_F(ScreenShareToolBarMgrTest, TheRightsDecideTheEndAndRecordTools) {
    const struct {
        QVector<int> rights;
        bool stopShown, leaveShown, recordShown;
    } rows[] = {
        {{kEndRoom, kRecord}, true, false, true},
        {{kRecord}, false, true, true},
        {{kEndRoom}, true, false, false},
        {{}, false, true, false},
    };
    // Each row builds a new bar on the same manager, so the rights are read at every setup and
    // nothing of the row before may stick. Exactly one of the stop and leave tools shows in each
    // row.
    for (const auto& row : rows) {
        world.grant(row.rights);
        ASSERT_NE(setUp(), nullptr);
        const QString rights = QStringLiteral("rights %1").arg(row.rights.size());
        EXPECT_EQ(shown("stop_conference"), row.stopShown) << rights.toStdString();
        EXPECT_EQ(shown("leave_conference"), row.leaveShown) << rights.toStdString();
        EXPECT_EQ(shown("record"), row.recordShown) << rights.toStdString();
        QWidget* separator = manager->toolBar()->findChild<QWidget*>("record_separator");
        ASSERT_NE(separator, nullptr);
        EXPECT_EQ(!separator->isHidden(), row.recordShown) << rights.toStdString();
        EXPECT_TRUE(shown("invite"));
        // The last entry is the bar just built, so every new bar must be announced to the tooltip
        // manager again, not only the first.
        EXPECT_EQ(tooltips.windows.last().first.data(), manager->toolBar());
        EXPECT_EQ(tooltips.windows.last().second, ITTooltipUIMgr::kWindowScreenShareToolbar);
    }
}

TEST_F(ScreenShareToolBarMgrTest, ARecordingChecksTheRecordToolWithTheStopText) {
    // Set before the bar exists. The tool has to read the state during setup, since no change
    // signal comes afterwards.
    record.recordState = ITRecordMgr::kRecordStateRecording;
    setUp();
    EXPECT_TRUE(tool("record")->isChecked());
    EXPECT_EQ(tool("record")->text(), KivoWordings::m_toolbar_stop_record);
    QSignalSpy triggers(manager.get(), &TScreenShareToolBarMgr::toolbarTriggered);
    record.setState(ITRecordMgr::kRecordStateIdle);
    EXPECT_FALSE(tool("record")->isChecked());
    EXPECT_EQ(tool("record")->text(), KivoWordings::m_toolbar_record);
    // A second bar connects again in place of the first.
    setUp();
    // The new state must reach the current bar and leave the trigger count at 0. The spy has been
    // listening since before both changes.
    record.setState(ITRecordMgr::kRecordStateRecording);
    EXPECT_TRUE(tool("record")->isChecked());
    EXPECT_EQ(triggers.count(), 0) << "the room's state is no use of the tool";
}

TEST_F(ScreenShareToolBarMgrTest, TheRecordSwitchAndLargeRoomsOverrideTheConditions) {
    world.entrance->config.recordToolEnabled = false;
    setUp();
    EXPECT_FALSE(shown("record"));
    EXPECT_TRUE(shown("invite"));
    world.entrance->config.recordToolEnabled = true;
    world.setRoom(RoomConfig::kConferenceTypeLarge, QStringLiteral("123456789"));
    // The bar from the first half is kept and only re-evaluated. In a large room this brings the
    // record tool back, now that the switch is on, and takes the invite tool away.
    manager->updateTooBarElement();
    EXPECT_TRUE(shown("record"));
    EXPECT_FALSE(shown("invite"));
}

// The ID under the name the room's title gives it: a large class's live ID
// beside a title of the live ID, never the meeting ID.
TEST_F(ScreenShareToolBarMgrTest, TheRoomIdIsNamedAsTheRoomsTitleNamesIt) {
    // The captions are held by reference to the loaded wordings. Each has a placeholder for the
    // ID, which the bar shows in groups of three: 123456789 becomes 123-456-789.
    const struct {
        int conferenceType;
        const QString& caption;
    } rooms[] = {
        {RoomConfig::kConferenceTypeMeeting, KivoWordings::m_conference_id_placeholder_p},
        {RoomConfig::kConferenceTypeLarge, KivoWordings::m_live_id_p},
    };
    for (const auto& room : rooms) {
        world.setRoom(room.conferenceType, QStringLiteral("123456789"));
        TScreenShareToolBar* bar = setUp();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->meetingIdButton()->text(), room.caption.arg("123-456-789"))
            << room.conferenceType;
    }
    // Were the two captions equal, the loop above could not tell which one the bar used.
    EXPECT_NE(KivoWordings::m_live_id_p, KivoWordings::m_conference_id_placeholder_p);
}

TEST_F(ScreenShareToolBarMgrTest, OutsideARoomNoBarIsBuiltAndEveryOperationIsANoOp) {
    // Without the entry event setupToolBar() builds nothing, and the calls that follow must all
    // cope with a missing bar.
    EXPECT_EQ(setUp(false), nullptr);
    manager->showToolBar(QGuiApplication::primaryScreen());
    manager->showTip("tip");
    manager->setNetworkDisconnect(true);
    manager->updateTooBarElement();
    manager->updateToolBar();
    manager->setToolChecked("member", true);
    manager->closeToolBar();
    EXPECT_EQ(manager->toolBar(), nullptr);
    // The third argument is the entry's result. Anything but success does not count as being in
    // the room, so the next setup still yields no bar.
    InRoomFixture::postRoomEvent(manager.get(), 4002, 5);  // failed entry
    EXPECT_EQ(setUp(false), nullptr);
    ASSERT_NE(setUp(), nullptr);
    InRoomFixture::postRoomEvent(manager.get(), 4003);
    // The bar built in the room is closed first, so the null below can only mean that the setup
    // was refused after leaving.
    manager->closeToolBar();
    EXPECT_EQ(setUp(false), nullptr) << "left the room";
}

TEST_F(ScreenShareToolBarMgrTest, RoomStatesReachTheToolsWithoutATrigger) {
    setUp();
    EXPECT_FALSE(tool("camera_device")->isChecked());
    EXPECT_TRUE(tool("microphone_device")->isChecked());
    // The spy stands before the changes below. Setting a tool from a room state must not look like
    // a use of the tool, or the receiver of toolbarTriggered would act on a change that has
    // already happened.
    QSignalSpy triggers(manager.get(), &TScreenShareToolBarMgr::toolbarTriggered);
    world.members->setCamera(self, true);
    world.members->setMicrophone(self, false);
    emit devices.speakerMuteChanged(true);
    EXPECT_TRUE(tool("camera_device")->isChecked());
    EXPECT_FALSE(tool("microphone_device")->isChecked());
    EXPECT_TRUE(tool("speaker_device")->isChecked());
    manager->setToolChecked("member", true);
    EXPECT_TRUE(tool("member")->isChecked());
    EXPECT_EQ(triggers.count(), 0);

    // A user's click is relayed, once.
    tool("member")->click();
    tool("camera_device")->click();
    // Both tools were checked by the states above, so each click unchecks its tool and the relayed
    // value is false. The signal carries the tool's name and the state after the click.
    ASSERT_EQ(triggers.count(), 2);
    EXPECT_EQ(triggers[0], QVariantList({"member", false}));
    EXPECT_EQ(triggers[1], QVariantList({"camera_device", false}));
}

TEST_F(ScreenShareToolBarMgrTest, AHiddenToolStaysHiddenOnEveryLaterBar) {
    // Called before any bar exists, so the manager has to remember the choice and apply it at
    // setup. The later call for "talk" finds a bar and must both act at once and be remembered for
    // the next one.
    manager->setToolVisible("invite", false);
    setUp();
    EXPECT_FALSE(shown("invite"));
    manager->setToolVisible("talk", false);
    EXPECT_FALSE(shown("talk"));
    setUp();
    EXPECT_FALSE(shown("invite"));
    EXPECT_FALSE(shown("talk"));
    manager->setToolVisible("invite", true);
    EXPECT_TRUE(shown("invite"));
}

TEST_F(ScreenShareToolBarMgrTest, MaskedClicksAndTheTooltipManagerShowTipsOnTheBar) {
    TScreenShareToolBar* bar = setUp();
    // Reads the texts anew at each call, because tips are added as labels while the test runs.
    auto toasts = [bar] {
        QStringList texts;
        for (QLabel* label : bar->toastArea()->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    };
    manager->setNetworkDisconnect(true);
    QSignalSpy triggers(manager.get(), &TScreenShareToolBarMgr::toolbarTriggered);
    // The bar's signal is emitted directly in place of a click on a masked tool. It must end in a
    // tip with the failure text and not in a trigger, as the count below checks.
    emit bar->toolBarButtonMaskClicked("member");
    EXPECT_TRUE(toasts().contains(KivoWordings::m_operator_failure));
    emit tooltips.showTipToScreenShareWindow("from the room");
    EXPECT_TRUE(toasts().contains("from the room"));
    EXPECT_EQ(triggers.count(), 0);
    EXPECT_TRUE(bar->meetingIdButton()->text().contains("123-456-789"));
    // The action handed to setupToolBar() belongs to the fixture, and the manager gives it its
    // text.
    EXPECT_EQ(stop.text(), KivoWordings::m_stop_screen_share);
}

TEST_F(ScreenShareToolBarMgrTest, TheBarShowsOnItsScreenOutOfTheCaptureAndClosesFromItsOwnSignal) {
    TScreenShareToolBar* bar = setUp();
    QScreen* screen = QGuiApplication::primaryScreen();
    manager->showToolBar(screen);
    ASSERT_TRUE(kivo_testing::waitUntil([bar] { return bar->isVisible(); }));
    EXPECT_EQ(bar->windowHandle()->screen(), screen);
    EXPECT_EQ(bar->y(), screen->availableGeometry().top());
    // The expected x comes from Qt's own alignment over the available area, so the rounding for
    // odd widths matches the bar's.
    EXPECT_EQ(bar->x(), QStyle::alignedRect(Qt::LeftToRight, Qt::AlignHCenter, bar->size(),
                                            screen->availableGeometry())
                            .x());
    // Room for four handles, then cut to the number the library reports. Comparing the whole
    // vector shows that the bar is marked and that no other window is.
    std::vector<KivoWindowHandle> marked(4);
    marked.resize(kivo_screencapture_fake_private_windows(marked.data(), 4));
    EXPECT_EQ(marked, std::vector<KivoWindowHandle>{static_cast<KivoWindowHandle>(bar->winId())});

    // The desktop view manager closes the bar from the stop tool's trigger.
    QPointer<TScreenShareToolBar> guarded(bar);
    // The bar is closed from inside a signal that its own button started. Deleting it on the spot
    // would destroy the sender while its code is still running, so the manager forgets and hides
    // the bar at once and the deletion follows from the event loop.
    QObject::connect(manager.get(), &TScreenShareToolBarMgr::toolbarTriggered, manager.get(),
                     [this](const QString&) { manager->closeToolBar(); });
    tool("stop_conference")->click();
    EXPECT_EQ(manager->toolBar(), nullptr);
    EXPECT_FALSE(guarded.isNull()) << "alive until its signal returned";
    EXPECT_TRUE(guarded->isHidden());
    ASSERT_TRUE(kivo_testing::waitUntil([&guarded] { return guarded.isNull(); }));
}

// The bar never takes the focus: the pointer over it is noticed by its watch.
class EnterCounter : public QObject {
  public:
    // Returning false lets each event go on to the bar, so counting does not change how it
    // behaves.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter)
            ++enters;
        return false;
    }
    int enters = 0;
};

TEST_F(ScreenShareToolBarMgrTest, ThePointerOverTheBarIsWatchedFromTheStart) {
    // The pointer starts near the lower left while the bar appears at the top centre. It then has
    // to cross into the bar, which is what produces the Enter event.
    QCursor::setPos(5, 590);
    TScreenShareToolBar* bar = setUp();
    EnterCounter counter;
    bar->installEventFilter(&counter);
    manager->showToolBar(QGuiApplication::primaryScreen());
    ASSERT_TRUE(kivo_testing::waitUntil([bar] { return bar->isVisible(); }));
    QWidget* stopButton = bar->stopButton();
    // The position is taken only once the bar is visible, because mapping to global coordinates
    // depends on where the bar was finally placed.
    QCursor::setPos(stopButton->mapToGlobal(stopButton->rect().center()));
    EXPECT_TRUE(kivo_testing::waitUntil([&counter] { return counter.enters > 0; }));
}

TEST_F(ScreenShareToolBarMgrTest, TheMemberListsCloseUnchecksTheMemberToolOfAVisibleBar) {
    setUp();
    manager->setToolChecked("member", true);
    emit memberList.closeButtonClicked();
    EXPECT_TRUE(tool("member")->isChecked()) << "a hidden bar keeps it";
    // The same signal now has the opposite effect only because the bar is visible. The check of
    // the tool above was set by hand and survived the first close.
    manager->showToolBar(QGuiApplication::primaryScreen());
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return manager->toolBar()->isVisible(); }));
    emit memberList.closeButtonClicked();
    EXPECT_FALSE(tool("member")->isChecked());
}

// The member's share right may change after the bar went with its share.
TEST_F(ScreenShareToolBarMgrTest, ARightChangedAfterTheBarWentChangesNothing) {
    setUp();
    manager->closeToolBar();
    // Set to the opposite and back, so both calls are real changes whatever the initial value was.
    // Either one would reach the closed bar if the manager still acted on it.
    self->setShareEnabled(!self->shareEnabled());
    self->setShareEnabled(!self->shareEnabled());
    EXPECT_EQ(manager->toolBar(), nullptr);
}

TEST_F(ScreenShareToolBarMgrTest, AnOnStageMemberPausesThePaintingAfterAReevaluation) {
    TScreenShareToolBar* bar = setUp();
    // A short delay, so that the resume comes quickly enough for the test to wait for it.
    manager->setResumePaintDelay(30);
    manager->updateTooBarElement();
    EXPECT_TRUE(bar->updatesEnabled()) << "off stage nothing pauses";
    world.members->setOnStage(self, true);
    manager->updateTooBarElement();
    // The pause is visible at once through updatesEnabled(); the wait after it needs the event
    // loop, which brings the painting back when the delay has passed.
    EXPECT_FALSE(bar->updatesEnabled());
    ASSERT_TRUE(kivo_testing::waitUntil([bar] { return bar->updatesEnabled(); }));

    // The bar closed before the painting resumes: the resume finds it gone.
    manager->updateTooBarElement();
    QPointer<TScreenShareToolBar> closing(bar);
    manager->closeToolBar();
    ASSERT_TRUE(kivo_testing::waitUntil([&closing] { return closing.isNull(); }));
    bool past = false;
    // The bar is gone by now, and 200 ms is well beyond the 30 ms delay. The wait keeps the event
    // loop turning, so a resume still pending would run here against the deleted bar.
    QTimer::singleShot(200, [&past] { past = true; });
    EXPECT_TRUE(kivo_testing::waitUntil([&past] { return past; })) << "past the 30 ms resume";
}

TEST_F(ScreenShareToolBarMgrTest, TheCameraToolDrawsLikeItsBottomBarTwinWhileTheTwinLives) {
    setUp();
    auto* camera = qobject_cast<KivoToolButton*>(tool("camera_device"));
    ASSERT_NE(camera, nullptr);
    camera->resize(56, 56);
    // Draws the tool into an image and searches for one pixel of exactly the twin's colour, so it
    // does not matter where the tool places the borrowed drawing.
    auto inked = [camera] {
        const QImage image = camera->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == kTwinInk)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked());
    EXPECT_FALSE(qobject_cast<KivoToolButton*>(tool("member"))->grab().toImage().isNull());
    delete bottom.camera;
    // Cleared so that getBottomButton() answers null from here on and not a pointer to the deleted
    // button.
    bottom.camera = nullptr;
    EXPECT_FALSE(inked()) << "the borrowed painter goes with its button";
}

// Goes only through the type's name, as a caller without the header would. The name must be
// registered, or type() returns 0, and newInstance() gives null unless the class has an invokable
// constructor without arguments. The last two checks ask for the interface by cast and by its
// identifier.
TEST(ScreenShareToolBarMgrCatalogueTest, TheManagerIsMadeByItsCatalogueName) {
    const int type = QMetaType::type("sorvel::inroom::mgr::TScreenShareToolBarMgr*");
    ASSERT_NE(type, 0);
    const QMetaObject* meta = QMetaType::metaObjectForType(type);
    ASSERT_NE(meta, nullptr);
    std::unique_ptr<QObject> made(meta->newInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(qobject_cast<ITScreenShareToolbarMgr*>(made.get()), nullptr);
    EXPECT_NE(made->qt_metacast("Sorvel.ITScreenShareToolbarMgr"), nullptr);
}

}  // namespace

#include "screen_share_tool_bar_mgr_test.moc"
