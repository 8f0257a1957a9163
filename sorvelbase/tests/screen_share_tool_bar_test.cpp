// The floating screen-share bar on real widgets offscreen, the pointer
// placed with QCursor::setPos over a 1920x1080 screen of ScreenInfo: its
// heights, folding and unfolding, toasts, the edge switch, network loss,
// the meeting number and the live bar.
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

#include "common/wordings/kivo_wordings.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "support/mouse_clicks.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"
#include "ui/in_room/screen_share/t_screen_share_live_navigation_bar.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

using kivo_testing::waitUntil;
using sorvel::inroom::ui::TScreenShareToolBar;

namespace {

class ScreenShareBarTest : public ::testing::Test {
  protected:
    ScreenShareBarTest() {
        ScreenDescription screen;
        screen.name = QStringLiteral("main");
        screen.geometry = screen.availableGeometry = QRect(0, 0, 1920, 1080);
        screen.primary = true;
        ScreenInfo::setBackend(
            std::make_unique<TestScreenBackend>(QList<ScreenDescription>{screen}));
        EXPECT_TRUE(file.open());
        file.write(R"({"desktop": [{"name": "mute", "menu_type": ""}, {"name": "chat"}]})");
        file.flush();
        KivoToolElementList::setConfigurationPath(file.fileName());
        list = std::make_unique<KivoToolElementList>(QStringLiteral("desktop"));
        KivoIndicatorWrapper::setTextHUDDuration(60);
        QCursor::setPos(5, 1000);  // far from the bar
    }
    ~ScreenShareBarTest() override {
        delete bar.data();
        KivoIndicatorWrapper::setTextHUDDuration(KivoIndicatorWrapper::kDefaultDurationMs);
        KivoToolElementList::setConfigurationPath(QString());
        ScreenInfo::setBackend(nullptr);
    }

    TScreenShareToolBar* makeBar(TScreenShareToolBar::ToolBarType type, int foldMs = 60000) {
        bar = new TScreenShareToolBar(type);
        TScreenShareToolBar::Timing timing;
        timing.pollMs = 5;
        timing.foldMs = foldMs;
        timing.slideMs = 40;
        bar->setTiming(timing);
        bar->attachToolBarElementList(list.get());
        return bar;
    }
    void pointAt(QWidget* widget) { QCursor::setPos(widget->mapToGlobal(widget->rect().center())); }
    // The pointer looked at every 5 ms.
    static TScreenShareToolBar::Timing timing(int foldMs, int slideMs) {
        TScreenShareToolBar::Timing chosen;
        chosen.pollMs = 5;
        chosen.foldMs = foldMs;
        chosen.slideMs = slideMs;
        return chosen;
    }

    QTemporaryFile file;
    std::unique_ptr<KivoToolElementList> list;
    QPointer<TScreenShareToolBar> bar;
};

TEST_F(ScreenShareBarTest, HeightsThroughAttachShowFoldAndUnfold) {
    makeBar(TScreenShareToolBar::kToolBarMeeting, 50);
    EXPECT_EQ(bar->height(), 224);
    bar->show();
    EXPECT_EQ(bar->height(), 114);
    EXPECT_EQ(bar->y(), 0);
    EXPECT_EQ(bar->x(), (1920 - bar->width()) / 2);
    bar->enableInactiveWindowMouseResponse(true);
    ASSERT_TRUE(waitUntil([&] { return bar->isFolded(); }));
    EXPECT_EQ(bar->height(), 36);
    EXPECT_FALSE(bar->toolBar()->isVisible());

    pointAt(bar->stopButton());
    ASSERT_TRUE(waitUntil([&] { return bar->toolBar()->isVisible() && !bar->isFolded(); }));
    EXPECT_EQ(bar->height(), 118);
}

TEST_F(ScreenShareBarTest, PointerBackDuringTheFoldUnfolds) {
    makeBar(TScreenShareToolBar::kToolBarMeeting, 20);
    TScreenShareToolBar::Timing slow = timing(20, 2000);
    bar->setTiming(slow);
    bar->show();
    bar->enableInactiveWindowMouseResponse(true);
    ASSERT_TRUE(waitUntil([&] { return bar->toolBar()->y() < 0; }));  // sliding away
    slow.foldMs = 60000;                                              // no second fold once back
    bar->setTiming(slow);
    pointAt(bar->stopButton());
    ASSERT_TRUE(waitUntil([&] { return bar->toolBar()->y() == 0 && !bar->isFolded(); }));
    EXPECT_TRUE(bar->toolBar()->isVisible());
}

TEST_F(ScreenShareBarTest, ToastsGrowTheBarOnceAndShrinkIt) {
    makeBar(TScreenShareToolBar::kToolBarMeeting);
    bar->show();
    const int shown = bar->height();
    bar->showTip(QStringLiteral("one"));
    bar->showTip(QStringLiteral("two"));
    EXPECT_EQ(bar->height(), shown + 60 + 22);
    ASSERT_TRUE(waitUntil([&] { return bar->height() == shown; }));
    EXPECT_FALSE(bar->toastArea()->isVisible());
}

// A notice handed to the bar while the room window is hidden (the end of a
// recording with its file's path) shows whole inside the bar, wrapped, and
// stays as long as it takes to read; the bar then shrinks back.
TEST_F(ScreenShareBarTest, ALongToastShowsWholeInsideTheBarForAsLongAsItTakesToRead) {
    KivoIndicatorWrapper::setTextHUDDuration(KivoIndicatorWrapper::kDefaultDurationMs);
    makeBar(TScreenShareToolBar::kToolBarMeeting);
    bar->show();
    const int shown = bar->height();
    const QString separator = QStringLiteral("/") + QChar(0x200B);
    const QString tip = KivoWordings::m_record_folder_not_opened_p.arg(
        QStringList({"", "home", "teacher", "Documents", "KivoHallaDemo", "record_files",
                     "Teacher's Class 2027-01-03 05-58-12.mp4"})
            .join(separator));
    QElapsedTimer clock;
    clock.start();
    bar->showTip(tip);
    auto* toast = bar->toastArea()->findChild<QLabel*>(QStringLiteral("text_hud"));
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(bar->toastArea()->rect().contains(toast->geometry()))
        << text_fit::sizeText(toast->size()).toStdString() << " in "
        << text_fit::sizeText(bar->toastArea()->size()).toStdString();
    EXPECT_TRUE(bar->rect().contains(QRect(toast->mapTo(bar.data(), QPoint()), toast->size())));
    EXPECT_GE(toast->height(), toast->heightForWidth(toast->width())) << "wrapped and whole";
    ASSERT_TRUE(waitUntil([&] { return bar->height() == shown; }, 30000));
    // A coarse timer may end it a twentieth early.
    EXPECT_GE(clock.elapsed(), qMin(15000, 2000 + 50 * int(tip.size())) * 9 / 10);
    EXPECT_FALSE(bar->toastArea()->isVisible());
    // A short one after it keeps the usual size and time.
    clock.restart();
    bar->showTip(QStringLiteral("short"));
    EXPECT_EQ(bar->height(), shown + 60 + 22);
    ASSERT_TRUE(waitUntil([&] { return bar->height() == shown; }, 30000));
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST_F(ScreenShareBarTest, ShrinkingNeverGoesBelowTheButtonRow) {
    makeBar(TScreenShareToolBar::kToolBarMeeting, 20);
    bar->show();
    bar->enableInactiveWindowMouseResponse(true);
    ASSERT_TRUE(waitUntil([&] { return bar->isFolded(); }));
    bar->showTip(QStringLiteral("network lost"));
    EXPECT_EQ(bar->height(), 36 + 60 + 22);
    ASSERT_TRUE(waitUntil([&] { return !bar->toastArea()->isVisible(); }));
    EXPECT_EQ(bar->height(), 36);
}

TEST_F(ScreenShareBarTest, EdgeSwitchReversesRowsAndPointsMenus) {
    makeBar(TScreenShareToolBar::kToolBarMeeting);
    auto* menu = new QMenu(bar->toolBar());
    bar->show();
    // The button row by the edge, the tools beyond it.
    const int toolRowY = bar->toolBar()->mapTo(bar, QPoint(0, 0)).y();
    const int stopY = bar->stopButton()->mapTo(bar, QPoint(0, 0)).y();
    ASSERT_GT(toolRowY, stopY);
    EXPECT_EQ(toolRowY - stopY, 30 + 6);  // the button row, then a 6 px gap
    bar->findChild<QToolButton*>("position_switch_btn")->click();
    EXPECT_EQ(bar->direction(), 1);
    EXPECT_EQ(bar->geometry().bottom(), 1079);
    EXPECT_EQ(menu->property("direction").toInt(), 1);
    bar->container()->layout()->activate();
    EXPECT_LT(bar->toolBar()->mapTo(bar->container(), QPoint(0, 0)).y(),
              bar->stopButton()->mapTo(bar->container(), QPoint(0, 0)).y());
    bar->findChild<QToolButton*>("position_switch_btn")->click();
    EXPECT_EQ(bar->y(), 0);
    EXPECT_EQ(menu->property("direction").toInt(), 3);
}

// Along the top of the screen the bar's drop-downs open below their button,
// clear of the bar's buttons; along the bottom, above it.
TEST_F(ScreenShareBarTest, ItsDropDownsOpenAwayFromTheScreensEdgeClearOfTheBar) {
    QTemporaryFile withMore;
    ASSERT_TRUE(withMore.open());
    withMore.write(R"({"desktop": [{"name": "chat"}, {"name": "more", "children": [)"
                   R"({"name": "more__settings", "text": "Settings"}, {"name": "more__end", "text": "End"}]}]})");
    withMore.flush();
    KivoToolElementList::setConfigurationPath(withMore.fileName());
    KivoToolElementList tools(QStringLiteral("desktop"));
    makeBar(TScreenShareToolBar::kToolBarMeeting);
    bar->attachToolBarElementList(&tools);
    bar->show();
    const auto open = [&]() -> QRect {
        KivoToolButton* more = bar->toolBar()->toToolButton("more");
        if (more == nullptr)
            return QRect();
        QTest::mouseClick(more, Qt::LeftButton);
        if (!waitUntil([&] { return bar->toolBar()->isMenuVisible("more"); }))
            return QRect();
        return bar->toolBar()->findChild<QMenu*>("more_menu")->geometry();
    };
    const auto globalRect = [](const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };

    const QRect below = open();
    ASSERT_TRUE(below.isValid());
    const QRect button = globalRect(bar->toolBar()->toToolButton("more"));
    EXPECT_GT(below.top(), button.bottom()) << "over its button";
    EXPECT_FALSE(below.intersects(globalRect(bar->stopButton()))) << "over the stop button";
    for (QAbstractButton* other : bar->findChildren<QAbstractButton*>()) {
        if (other->window() == bar && other->isVisible()) {
            EXPECT_FALSE(below.intersects(globalRect(other))) << other->objectName().toStdString();
        }
    }
    bar->toolBar()->hideMenu();

    bar->findChild<QToolButton*>("position_switch_btn")->click();
    ASSERT_EQ(bar->direction(), 1);
    bar->container()->layout()->activate();
    const QRect above = open();
    ASSERT_TRUE(above.isValid());
    EXPECT_LT(above.bottom(), globalRect(bar->toolBar()->toToolButton("more")).top()) << "under its button";
    bar->toolBar()->hideMenu();
    delete bar.data();
}

// While the link is down the tools answer with a mask click; the stop is
// pressed as always, so that the screen can be taken off at any time.
TEST_F(ScreenShareBarTest, NetworkLossMasksTheToolsButNeverTheStop) {
    makeBar(TScreenShareToolBar::kToolBarMeeting);
    QAction stop;
    QSignalSpy stopped(&stop, &QAction::triggered);
    bar->attachStopShareScreenAction(&stop);
    bar->show();
    QSignalSpy masked(bar.data(), &TScreenShareToolBar::toolBarButtonMaskClicked);
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "link lost" : "link back");
        bar->setNetworkDisconnect(lost);
        EXPECT_EQ(bar->stopButton()->findChild<QAbstractButton*>("mask_button"), nullptr);
        int coveredTools = 0;
        for (QAbstractButton* cover : bar->toolBar()->findChildren<QAbstractButton*>("mask_button"))
            coveredTools += cover->isVisible() ? 1 : 0;
        EXPECT_EQ(coveredTools > 0, lost);
        // Pressed where a person presses: whatever lies at its middle.
        QWidget* stopButton = bar->stopButton();
        QWidget* under = stopButton->childAt(stopButton->rect().center());
        sorvel_test::leftClick(under != nullptr ? under : stopButton);
    }
    EXPECT_EQ(stopped.count(), 2);
    EXPECT_EQ(masked.count(), 0);
}

TEST_F(ScreenShareBarTest, MeetingNumberReadsWithDashesAndCopiesWithout) {
    KivoWordings::m_conference_id_placeholder_p = QStringLiteral("ID: %1");
    makeBar(TScreenShareToolBar::kToolBarMeeting);
    bar->setMeetingId(QStringLiteral("123456789"));
    EXPECT_EQ(bar->meetingIdButton()->text(), "ID: 123-456-789");
    // The same number in a large class: under the live ID's caption.
    KivoWordings::m_live_id_p = QStringLiteral("Live: %1");
    bar->setMeetingId(QStringLiteral("123456789"), true);
    EXPECT_EQ(bar->meetingIdButton()->text(), "Live: 123-456-789");
    bar->show();
    bar->meetingIdButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "123456789");
}

TEST_F(ScreenShareBarTest, LiveBarShowsItsNavigationInsteadOfTheNumber) {
    KivoWordings::m_start_live = QStringLiteral("Go live");
    makeBar(TScreenShareToolBar::kToolBarLive);
    bar->show();
    EXPECT_FALSE(bar->meetingIdButton()->isVisible());
    ASSERT_TRUE(bar->liveNavigationBar()->isVisible());
    EXPECT_EQ(bar->liveNavigationBar()->liveButton()->text(), "Go live");
    EXPECT_TRUE(bar->liveNavigationBar()->statusLabel()->isVisible());
    QSignalSpy triggered(bar.data(), &TScreenShareToolBar::toolBarTriggered);
    QSignalSpy masked(bar.data(), &TScreenShareToolBar::toolBarButtonMaskClicked);
    bar->liveNavigationBar()->liveButton()->click();
    EXPECT_EQ(triggered.count() + masked.count(), 0);
}

// The live bar's parts stand in one row inside its side margins.
TEST_F(ScreenShareBarTest, TheLiveBarsPartsStandInOneRowInsideItsMargins) {
    makeBar(TScreenShareToolBar::kToolBarLive);
    bar->show();
    auto* live = bar->liveNavigationBar();
    ASSERT_TRUE(waitUntil([&] { return live->isVisible(); }));
    live->layout()->activate();
    EXPECT_EQ(live->contentsMargins(), QMargins(14, 0, 14, 0));
    EXPECT_EQ(live->liveButton()->geometry(), QRect(14, 0, 71, 30));
    auto* divider = live->findChild<QLabel*>(QStringLiteral("divider_line"));
    auto* lamp = live->findChild<QLabel*>(QStringLiteral("live_status_lamp"));
    ASSERT_TRUE(divider && lamp);
    EXPECT_EQ(divider->x(), 85);
    EXPECT_EQ(divider->height(), 16);
    EXPECT_EQ(lamp->size(), QSize(6, 6));
    EXPECT_EQ(live->statusLabel()->x(), lamp->geometry().right() + 1 + 6);
    EXPECT_EQ(live->statusLabel()->height(), 30);
    EXPECT_EQ(live->statusLabel()->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(live->statusLabel()->geometry().right() + 1 + 14, live->width());
    EXPECT_EQ(live->findChildren<QLabel*>().size(), 3) << "divider, lamp and status only";
    // Its own sheet paints it: the dark ground shows between the lamp and the status.
    const QImage painted = live->grab().toImage();
    EXPECT_EQ(painted.pixelColor(lamp->geometry().right() + 3, 2).name().toStdString(), "#242424");
}

TEST_F(ScreenShareBarTest, ToolClicksReachTheBarsSignal) {
    makeBar(TScreenShareToolBar::kToolBarMeeting);
    QSignalSpy triggered(bar.data(), &TScreenShareToolBar::toolBarTriggered);
    bar->toCentralToolButton(QStringLiteral("chat"))->click();
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toString(), "chat");
}

TEST_F(ScreenShareBarTest, FoldsFiveSecondsAfterShowingAtRealTiming) {
    bar = new TScreenShareToolBar(TScreenShareToolBar::kToolBarMeeting);
    bar->attachToolBarElementList(list.get());
    QElapsedTimer clock;
    clock.start();
    bar->show();
    bar->enableInactiveWindowMouseResponse(true);
    ASSERT_TRUE(waitUntil([&] { return bar->isFolded(); }));
    // 5 s of waiting, then a 1 s slide; a coarse timer may fire 5 % early.
    EXPECT_GE(clock.elapsed(), 5700);
}

TEST_F(ScreenShareBarTest, AsWideAsItsButtonRowNeeds) {
    // Two tools make a row narrower than the buttons below it.
    makeBar(TScreenShareToolBar::kToolBarMeeting);
    bar->show();
    bar->container()->layout()->activate();
    const QRect inside = bar->container()->rect();
    EXPECT_TRUE(inside.contains(bar->stopButton()->geometry())) << bar->width();
    EXPECT_TRUE(inside.contains(bar->meetingIdButton()->geometry()));
    EXPECT_FALSE(bar->stopButton()->geometry().intersects(bar->meetingIdButton()->geometry()));
    EXPECT_GE(bar->toolBar()->width(), bar->toolBar()->sizeHint().width());
}

// Tools that change after the list came (a longer caption, a tool shown)
// widen the bar, which stays centred and keeps its height: no caption is
// cut at its edges. The number sits beside its copy icon, whole.
TEST_F(ScreenShareBarTest, FollowsItsToolRowsWidthAndKeepsEveryCaptionWhole) {
    makeBar(TScreenShareToolBar::kToolBarMeeting);
    bar->setStyleSheet(bar->styleSheet() +
                       QStringLiteral("KivoToolButton { font-size: 12px; padding: 0px 4px; }"));
    bar->setMeetingId(QStringLiteral("123456789"));
    bar->show();
    const int height = bar->height();
    const int before = bar->width();
    ASSERT_LT(bar->toolBar()->sizeHint().width(), before) << "the button row sets the width";
    // Wider than the button row once the caption is long.
    list->action("mute")->setText(QStringLiteral(
        "A caption far longer than any language gives this tool, which the bar shows whole "
        "all the same, however wide it has to be"));
    ASSERT_TRUE(waitUntil([&] { return bar->width() > before; })) << bar->width();
    EXPECT_EQ(bar->height(), height);
    EXPECT_EQ(bar->x(), (1920 - bar->width()) / 2);
    bar->container()->layout()->activate();
    const QStringList faults = text_fit::faults(bar, "longer caption");
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_EQ(bar->meetingIdButton()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

TEST_F(ScreenShareBarTest, PointerBackMidFoldSlidesBackFromWhereTheRowIs) {
    makeBar(TScreenShareToolBar::kToolBarMeeting, 20);
    TScreenShareToolBar::Timing slow = timing(60000, 3000);
    bar->setTiming(slow);
    bar->show();
    slow.foldMs = 20;
    bar->setTiming(slow);
    bar->enableInactiveWindowMouseResponse(true);
    ASSERT_TRUE(waitUntil([&] { return bar->toolBar()->y() < -10; }));
    const int from = bar->toolBar()->y();
    int lowest = from;
    pointAt(bar->stopButton());
    ASSERT_TRUE(waitUntil(
        [&] {
            lowest = qMin(lowest, bar->toolBar()->y());
            return bar->toolBar()->y() == 0;
        }));
    // Never behind the button row (70 px up), and at most a little further
    // than where the pointer found it (the 3 s slide goes on until the next look).
    EXPECT_GT(lowest, -70) << from;
    EXPECT_GE(lowest, from - 30);
    EXPECT_FALSE(bar->isFolded());
}

TEST_F(ScreenShareBarTest, LeavingWhileItSlidesBackFoldsItForGood) {
    makeBar(TScreenShareToolBar::kToolBarMeeting, 20);
    TScreenShareToolBar::Timing slow = timing(20, 400);
    bar->setTiming(slow);
    bar->show();
    bar->enableInactiveWindowMouseResponse(true);
    ASSERT_TRUE(waitUntil([&] { return bar->isFolded(); }));
    pointAt(bar->stopButton());
    ASSERT_TRUE(waitUntil([&] { return bar->toolBar()->isVisible(); }));
    QCursor::setPos(5, 1000);
    // Folded again: the tool row goes once the fold has run (the folded flag
    // alone still holds while it slides back).
    ASSERT_TRUE(waitUntil([&] { return bar->isFolded() && !bar->toolBar()->isVisible(); }));
    // Past the slide back's length and the animation tick after it: had it
    // gone on, it would be over.
    ASSERT_TRUE(kivo_testing::waitPastDelay(slow.slideMs + 2 * 16));
    EXPECT_TRUE(bar->isFolded());
    EXPECT_EQ(bar->toolBar()->y(), -70);
    EXPECT_EQ(bar->height(), 36);
    EXPECT_FALSE(bar->toolBar()->isVisible());
}

// The folded bar shows the stop button; pointed at, the bar unfolds and a
// click at once, or once the tools are out, still lands on it, at either
// edge: the tools come out beyond the button row.
TEST_F(ScreenShareBarTest, UnfoldingLeavesTheStopButtonUnderThePointer) {
    for (const int edge : {0, 1}) {
        SCOPED_TRACE(edge == 0 ? "top edge" : "bottom edge");
        makeBar(TScreenShareToolBar::kToolBarMeeting, 20);
        QAction stop;
        QSignalSpy stopped(&stop, &QAction::triggered);
        bar->attachStopShareScreenAction(&stop);
        QSignalSpy tools(bar.data(), &TScreenShareToolBar::toolBarTriggered);
        TScreenShareToolBar::Timing slow = timing(20, 300);
        bar->setTiming(slow);
        bar->show();
        if (edge == 1)
            bar->findChild<QToolButton*>("position_switch_btn")->click();
        bar->enableInactiveWindowMouseResponse(true);
        ASSERT_TRUE(waitUntil([&] { return bar->isFolded(); }));
        slow.foldMs = 60000;
        bar->setTiming(slow);
        // Folded, the button row stands whole on the screen at either edge.
        const QRect stopOnScreen(bar->stopButton()->mapToGlobal(QPoint(0, 0)),
                                 bar->stopButton()->size());
        EXPECT_TRUE(ScreenInfo::availableGeometry(ScreenInfo::primaryScreen()).contains(stopOnScreen))
            << stopOnScreen.y() << "+" << stopOnScreen.height();
        const QPoint aimed = bar->stopButton()->mapToGlobal(bar->stopButton()->rect().center());
        QCursor::setPos(aimed);
        // What lies under the pointer, as the bar is now.
        const auto under = [&]() -> QWidget* {
            QWidget* hit = bar->childAt(bar->mapFromGlobal(aimed));
            while (hit != nullptr && qobject_cast<KivoToolButton*>(hit) == nullptr)
                hit = hit->parentWidget();
            return hit;
        };
        ASSERT_TRUE(waitUntil([&] { return bar->toolBar()->isVisible(); }));
        EXPECT_EQ(under(), bar->stopButton()) << "as the tools start to come out";
        QWidget* hit = under();
        ASSERT_NE(hit, nullptr);
        QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFromGlobal(aimed));
        ASSERT_TRUE(waitUntil([&] { return !bar->isFolded() && bar->toolBar()->y() == 0; }));
        EXPECT_EQ(under(), bar->stopButton()) << "once they are out";
        EXPECT_EQ(stopped.count(), 1);
        EXPECT_EQ(tools.count(), 0);
        delete bar.data();
        QCursor::setPos(5, 1000);
    }
}

TEST_F(ScreenShareBarTest, GoesWithAToastStillUp) {
    KivoIndicatorWrapper::setTextHUDDuration(60000);
    makeBar(TScreenShareToolBar::kToolBarMeeting);
    bar->show();
    bar->showTip(QStringLiteral("still up"));
    QSignalSpy gone(bar.data(), &QObject::destroyed);
    bar->close();  // deleted on close
    ASSERT_TRUE(waitUntil([&] { return gone.count() == 1; }));
}

}  // namespace
