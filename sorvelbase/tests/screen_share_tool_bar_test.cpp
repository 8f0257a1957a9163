// The screen-share floating bar on real widgets offscreen, on a 1920x1080
// test screen, the pointer placed with QCursor::setPos: its heights through
// attach, show, fold and unfold (also mid-fold), toasts, the edge switch, the
// network-lost mask, the copied meeting number and the live bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "support/mouse_clicks.h"
#include "testing/qt_wait.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

using kivo_testing::spinFor;
using kivo_testing::waitUntil;
using sorvel::inroom::ui::TScreenShareToolBar;
using sorvel_test::leftClick;

namespace {

const char kConfiguration[] = R"({
 "desktop": [
  {"name": "microphone_device", "checkable": true},
  {"name": "member"},
  {"name": "invite"}
 ]
})";

const QRect kScreen(0, 0, 1920, 1080);
const QRect kAvailable(0, 0, 1920, 1040);

class ScreenShareToolBarTest : public ::testing::Test {
  protected:
    ScreenShareToolBarTest() {
        EXPECT_TRUE(file.open());
        file.write(kConfiguration);
        file.flush();
        KivoToolElementList::setConfigurationPath(file.fileName());
        ScreenDescription screen;
        screen.geometry = kScreen;
        screen.availableGeometry = kAvailable;
        screen.primary = true;
        ScreenInfo::setBackend(
            std::make_unique<TestScreenBackend>(QList<ScreenDescription>{screen}));
        QCursor::setPos(1000, 900);
        KivoWordings::m_conference_id_placeholder_p = QStringLiteral("Meeting ID: %1");
        KivoWordings::m_stop_screen_share = QStringLiteral("Stop");
        KivoWordings::m_start_live = QStringLiteral("Start live");
        KivoWordings::m_live_pause = QStringLiteral("Paused");
        KivoWordings::m_copy_succeeded = QStringLiteral("Copied");
    }
    ~ScreenShareToolBarTest() override {
        delete bar;
        ScreenInfo::setBackend(nullptr);
        KivoToolElementList::setConfigurationPath(QString());
        KivoIndicatorWrapper::setTextHUDDuration(KivoIndicatorWrapper::kDefaultDurationMs);
    }

    void build(TScreenShareToolBar::ToolBarType type = TScreenShareToolBar::kToolBarTypeMeeting,
               TScreenShareToolBar::Timing timing = fast()) {
        bar = new TScreenShareToolBar(type);
        bar->setTiming(timing);
        list = new KivoToolElementList(QStringLiteral("desktop"), bar);
        bar->attachToolBarElementList(list);
    }
    static TScreenShareToolBar::Timing fast() {
        TScreenShareToolBar::Timing timing;
        timing.pointerPollMs = 5;
        timing.foldDelayMs = 50;
        timing.slideMs = 60;
        return timing;
    }
    template <typename T>
    T* child(const char* name) const {
        return bar->findChild<T*>(QLatin1String(name));
    }
    QWidget* container() const { return toolRow()->parentWidget(); }
    KivoToolBar* toolRow() const { return bar->findChild<KivoToolBar*>(); }
    void pointAt(QWidget* widget) { QCursor::setPos(widget->mapToGlobal(widget->rect().center())); }
    void showWatched() {
        bar->show();
        bar->enableInactiveWindowMouseResponse(true);
    }
    bool folds() {
        return waitUntil([this] { return bar->isFolded(); }) && bar->height() == 36 &&
               toolRow()->isHidden();
    }

    QTemporaryFile file;
    QPointer<TScreenShareToolBar> bar;
    KivoToolElementList* list = nullptr;
};

TEST_F(ScreenShareToolBarTest, HeightsThroughAttachShowFoldAndUnfold) {
    build();
    EXPECT_EQ(bar->height(), 224);

    showWatched();
    EXPECT_EQ(bar->height(), 114);
    EXPECT_EQ(bar->geometry().top(), kAvailable.top());
    EXPECT_EQ(bar->geometry().center().x(), kAvailable.center().x());
    EXPECT_FALSE(bar->isFolded());

    ASSERT_TRUE(folds());
    EXPECT_EQ(bar->y(), kAvailable.top());

    pointAt(child<KivoToolButton>("stopScreenShare"));
    ASSERT_TRUE(waitUntil([this] { return !bar->isFolded() && container()->y() == 6; }));
    EXPECT_EQ(bar->height(), 118);
    EXPECT_TRUE(toolRow()->isVisible());

    // While the pointer stays on the bar it does not fold again.
    spinFor(200);
    EXPECT_FALSE(bar->isFolded());
    EXPECT_EQ(container()->y(), 6);
}

TEST_F(ScreenShareToolBarTest, PointerBackDuringTheFoldSlidesBackFromWhereItWas) {
    TScreenShareToolBar::Timing timing = fast();
    timing.slideMs = 3000;
    build(TScreenShareToolBar::kToolBarTypeMeeting, timing);
    showWatched();
    ASSERT_TRUE(waitUntil([this] { return container()->y() < -10; }));
    const int reached = container()->y();

    // Where the tool row is when it is back.
    QCursor::setPos(bar->mapToGlobal(QPoint(bar->width() / 2, 20)));
    ASSERT_TRUE(waitUntil([this] { return container()->y() > -10; }));
    EXPECT_GE(container()->y(), reached);
    ASSERT_TRUE(waitUntil([this] { return container()->y() == 6; }, 6000));
    EXPECT_FALSE(bar->isFolded());
    EXPECT_EQ(bar->height(), 114);
}

TEST_F(ScreenShareToolBarTest, FoldsAtRealTimingOnlyAfterFiveSeconds) {
    build(TScreenShareToolBar::kToolBarTypeMeeting, TScreenShareToolBar::Timing());
    showWatched();
    spinFor(4500);
    EXPECT_FALSE(bar->isFolded());
    EXPECT_TRUE(waitUntil([this] { return bar->isFolded(); }, 3000));
}

TEST_F(ScreenShareToolBarTest, ToastsGrowTheBarOnceAndTheLastOneGoneShrinksIt) {
    KivoIndicatorWrapper::setTextHUDDuration(300);
    TScreenShareToolBar::Timing unfolding = fast();
    unfolding.foldDelayMs = 60000;
    build(TScreenShareToolBar::kToolBarTypeMeeting, unfolding);
    bar->show();
    bar->showTip(QStringLiteral("one"));
    bar->showTip(QStringLiteral("two"));
    EXPECT_EQ(bar->height(), 114 + 60 + 22);
    EXPECT_TRUE(child<QWidget>("toast")->isVisible());
    ASSERT_TRUE(waitUntil([this] { return bar->height() == 114; }));
    EXPECT_TRUE(child<QWidget>("toast")->isHidden());

    // Folded with a toast up, the bar keeps room for it; once gone, it is
    // back at the button row, not below.
    bar->setTiming(fast());
    bar->enableInactiveWindowMouseResponse(true);
    bar->showTip(QStringLiteral("three"));
    ASSERT_TRUE(waitUntil([this] { return bar->isFolded(); }));
    EXPECT_EQ(bar->height(), 36 + 60 + 22);
    ASSERT_TRUE(waitUntil([this] { return bar->height() == 36; }));
}

TEST_F(ScreenShareToolBarTest, EdgeSwitchMovesTheBarAndReversesTheRows) {
    build();
    auto* menu = new QMenu(toolRow());
    showWatched();
    auto* stop = child<KivoToolButton>("stopScreenShare");

    leftClick(child<KivoToolButton>("position_switch_btn"));
    EXPECT_EQ(bar->direction(), 1);
    EXPECT_EQ(bar->geometry().bottom(), kAvailable.bottom());
    EXPECT_EQ(menu->property("direction").toInt(), 1);
    container()->layout()->activate();
    EXPECT_GT(toolRow()->y(), stop->y());
    EXPECT_FALSE(bar->isFolded());

    // Folding at the bottom keeps the bar on the edge.
    ASSERT_TRUE(folds());
    EXPECT_EQ(bar->geometry().bottom(), kAvailable.bottom());

    pointAt(stop);
    ASSERT_TRUE(waitUntil([this] { return !bar->isFolded() && container()->y() == 0; }));
    EXPECT_EQ(bar->geometry().bottom(), kAvailable.bottom());
    leftClick(child<KivoToolButton>("position_switch_btn"));
    EXPECT_EQ(bar->direction(), 0);
    EXPECT_EQ(bar->y(), kAvailable.top());
    EXPECT_EQ(menu->property("direction").toInt(), 3);
    container()->layout()->activate();
    EXPECT_LT(toolRow()->y(), stop->y());
}

TEST_F(ScreenShareToolBarTest, NetworkLostMasksStopAndTools) {
    build();
    QAction stopAction;
    bar->attachStopShareScreenAction(&stopAction);
    EXPECT_EQ(stopAction.text(), KivoWordings::m_stop_screen_share);
    QSignalSpy masked(bar, &TScreenShareToolBar::toolBarButtonMaskClicked);
    QSignalSpy triggered(bar, &TScreenShareToolBar::toolBarTriggered);
    QSignalSpy stopped(&stopAction, &QAction::triggered);
    bar->show();
    auto* stop = child<KivoToolButton>("stopScreenShare");

    bar->setNetworkDisconnect(true);
    leftClick(stop->findChild<QPushButton*>(QStringLiteral("mask_button")));
    leftClick(bar->toCentralToolButton(QStringLiteral("member"))
                  ->findChild<QPushButton*>(QStringLiteral("mask_button")));
    ASSERT_EQ(masked.count(), 2);
    EXPECT_EQ(masked.at(0).at(0).toString(), QStringLiteral("stopScreenShare"));
    EXPECT_EQ(masked.at(1).at(0).toString(), QStringLiteral("member"));
    EXPECT_EQ(stopped.count(), 0);
    EXPECT_EQ(triggered.count(), 0);

    bar->setNetworkDisconnect(false);
    leftClick(stop);
    leftClick(bar->toCentralToolButton(QStringLiteral("member")));
    EXPECT_EQ(stopped.count(), 1);
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toString(), QStringLiteral("member"));
    EXPECT_EQ(masked.count(), 2);
}

TEST_F(ScreenShareToolBarTest, MeetingNumberShownWithDashesAndCopiedWithout) {
    build();
    bar->show();
    auto* number = child<KivoToolButton>("meetingId");
    EXPECT_TRUE(number->isVisible());
    EXPECT_TRUE(child<QWidget>("live_navigation_bar")->isHidden());
    struct Case {
        const char* given;
        const char* shown;
    };
    for (const Case& c :
         {Case{"12", "12"}, Case{"1234", "123-4"}, Case{"123456789", "123-456-789"}}) {
        bar->setMeetingId(QLatin1String(c.given));
        EXPECT_EQ(number->text(),
                  KivoWordings::m_conference_id_placeholder_p.arg(QLatin1String(c.shown)))
            << c.given;
    }
    QGuiApplication::clipboard()->clear();
    leftClick(number);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("123456789"));
    EXPECT_EQ(bar->height(), 114 + 60 + 22);
    auto* tip = child<QWidget>("toast")->findChild<QLabel*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), KivoWordings::m_copy_succeeded);
}

TEST_F(ScreenShareToolBarTest, LiveBarShowsAFixedStartLiveRow) {
    build(TScreenShareToolBar::kToolBarTypeLive);
    QSignalSpy masked(bar, &TScreenShareToolBar::toolBarButtonMaskClicked);
    QSignalSpy triggered(bar, &TScreenShareToolBar::toolBarTriggered);
    bar->show();
    bar->enableStartLiveToLiveNavigationBar(true);
    bar->enablePauseResumeLiveToLiveNavigationBar(true);
    EXPECT_TRUE(child<QWidget>("meetingId")->isHidden());
    EXPECT_TRUE(child<QWidget>("live_navigation_bar")->isVisible());
    auto* live = child<KivoToolButton>("live_btn");
    ASSERT_TRUE(live->isVisible());
    EXPECT_EQ(live->text(), KivoWordings::m_start_live);
    EXPECT_EQ(child<QLabel>("live_status_label")->text(), KivoWordings::m_live_pause);
    EXPECT_TRUE(child<QLabel>("live_time_label")->isHidden());

    leftClick(live);
    EXPECT_EQ(masked.count() + triggered.count(), 0);
    EXPECT_TRUE(live->isVisible());
    EXPECT_EQ(live->text(), KivoWordings::m_start_live);
}

}  // namespace
