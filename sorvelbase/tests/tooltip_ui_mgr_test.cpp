// The tooltip manager over real windows and notices: repeats, priorities,
// windows in parallel, hidden windows handing their text on, and where a
// notice is drawn.
#include <gtest/gtest.h>

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>

#include "common/context/context_engine.h"
#include "common/widgets/room_bars.h"
#include "managers/global/ui/tooltip/notice_column.h"
#include "managers/global/ui/tooltip/t_tooltip_ui_mgr.h"
#include "old_controllers/login_mask/kivo_login_mask_view.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "support/kept_shots.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

namespace {

using sorvel::global::mgr::TTooltipUIMgr;
using Param = ITTooltipUIMgr::TooltipParam;

const ITTooltipUIMgr::WindowName kPrimary = ITTooltipUIMgr::kWindowPrimaryMain;
const ITTooltipUIMgr::WindowName kCloudDisk = ITTooltipUIMgr::kWindowCloudDisk;

Param request(const QString& text, int level = 0) {
    Param param;
    param.text = text;
    param.level = level;
    return param;
}

class TooltipUIMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        primary.resize(400, 300);
        primary.show();
        manager.setDisplayDuration(60);
        manager.addWindow(&primary, kPrimary);
    }

    QString shownText(ITTooltipUIMgr::WindowName name) const {
        KivoIndicator* notice = manager.shownNotice(name);
        return notice != nullptr && notice->isVisible() ? notice->text() : QString();
    }
    int liveNotices(const QWidget& window) const {
        int count = 0;
        for (KivoIndicator* notice : window.findChildren<KivoIndicator*>())
            count += notice->isFinished() ? 0 : 1;
        return count;
    }
    // Waits for each text to be on screen over the window, in turn.
    void expectShownInTurn(ITTooltipUIMgr::WindowName name, const QStringList& texts) {
        for (const QString& text : texts)
            EXPECT_TRUE(kivo_testing::waitUntil([&] { return shownText(name) == text; }))
                << text.toStdString();
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return manager.shownNotice(name) == nullptr; }));
    }

    QWidget primary;
    TTooltipUIMgr manager;
};

TEST_F(TooltipUIMgrTest, RepeatedRequestsGiveOneNotice) {
    for (int i = 0; i < 3; ++i)
        manager.showTooltip(request("same"));
    EXPECT_EQ(liveNotices(primary), 1);
    QPointer<KivoIndicator> first = manager.shownNotice(kPrimary);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->hudDuration(), 60);
    EXPECT_TRUE(kivo_testing::waitUntil([&first] { return first.isNull(); }));
    EXPECT_EQ(manager.shownNotice(kPrimary), nullptr) << "no second notice after the first";
    EXPECT_EQ(liveNotices(primary), 0);

    // A repeat of a waiting request is dropped too, while other levels are not.
    manager.showTooltip(request("now"));
    manager.showTooltip(request("waits"));
    manager.showTooltip(request("waits"));
    manager.showTooltip(request("waits", 2));
    expectShownInTurn(kPrimary, {"now", "waits", "waits"});
}

// A request that names its time stays that long; the others the manager's.
TEST_F(TooltipUIMgrTest, ARequestsOwnTimeOutlastsTheManagersOne) {
    Param lasting = request("read me");
    lasting.durationMs = 400;
    manager.showTooltip(lasting);
    manager.showTooltip(request("after"));
    QPointer<KivoIndicator> first = manager.shownNotice(kPrimary);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->hudDuration(), 400);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return shownText(kPrimary) == "after"; }));
    EXPECT_EQ(manager.shownNotice(kPrimary)->hudDuration(), 60);
}

// A request that replaces the shown notice takes its place at once, in its
// own look and time; the one it replaced never comes back, and what waited
// still follows.
TEST_F(TooltipUIMgrTest, AReplacingRequestTakesTheShownNoticesPlaceAtOnce) {
    manager.setDisplayDuration(60000);
    Param first = request("bad character");
    first.replacesShown = true;
    Param second = request("name taken");
    second.replacesShown = true;
    second.type = ITTooltipUIMgr::kTooltipError;
    second.durationMs = 80;
    manager.showTooltip(first);
    manager.showTooltip(request("waits"));
    QPointer<KivoIndicator> replaced = manager.shownNotice(kPrimary);
    manager.showTooltip(second);
    EXPECT_EQ(shownText(kPrimary), "name taken");
    ASSERT_NE(manager.shownNotice(kPrimary), nullptr);
    EXPECT_EQ(manager.shownNotice(kPrimary)->level(), KivoIndicator::kLevelError);
    EXPECT_EQ(manager.shownNotice(kPrimary)->hudDuration(), 80);
    const auto shownNotices = [this] {
        int count = 0;
        for (KivoIndicator* notice : primary.findChildren<KivoIndicator*>())
            count += notice->isVisible() ? 1 : 0;
        return count;
    };
    EXPECT_TRUE(replaced.isNull() || !replaced->isVisible());
    EXPECT_EQ(shownNotices(), 1);
    manager.showTooltip(second);
    EXPECT_EQ(shownNotices(), 1) << "a repeat of the shown one is still dropped";
    manager.setDisplayDuration(60);
    expectShownInTurn(kPrimary, {"name taken", "waits"});

    // With nothing on screen it shows as any other.
    manager.showTooltip(first);
    EXPECT_EQ(shownText(kPrimary), "bad character");
}

TEST_F(TooltipUIMgrTest, QueuedNoticesFollowPriority) {
    manager.showTooltip(request("first"));
    manager.showTooltip(request("low", 2));
    manager.showTooltip(request("normal", 0));
    manager.showTooltip(request("urgent", 1));
    expectShownInTurn(kPrimary, {"first", "urgent", "normal", "low"});
}

// The notice of a state that has ended goes at once, on every window, and
// the next one shows; a waiting request of that text (of any level) never
// shows; other texts stay.
TEST_F(TooltipUIMgrTest, AWithdrawnTextGoesAtOnceOrNeverShows) {
    manager.setDisplayDuration(60000);
    QWidget cloudDisk;
    cloudDisk.show();
    manager.addWindow(&cloudDisk, kCloudDisk);
    manager.showTooltip(request("starting"));
    manager.showTooltip(request("other"));
    manager.showTooltip(request("starting", 2));
    Param onDisk = request("starting");
    onDisk.windowName = kCloudDisk;
    manager.showTooltip(onDisk);
    const QPointer<KivoIndicator> primaryNotice = manager.shownNotice(kPrimary);
    const QPointer<KivoIndicator> diskNotice = manager.shownNotice(kCloudDisk);
    ASSERT_FALSE(primaryNotice.isNull());
    ASSERT_FALSE(diskNotice.isNull());

    manager.withdrawTooltip("absent");
    EXPECT_EQ(shownText(kPrimary), "starting");
    manager.withdrawTooltip("starting");
    EXPECT_FALSE(primaryNotice.isNull() ? false : primaryNotice->isVisible());
    EXPECT_FALSE(diskNotice.isNull() ? false : diskNotice->isVisible());
    EXPECT_EQ(shownText(kPrimary), "other");
    EXPECT_EQ(manager.shownNotice(kCloudDisk), nullptr);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return primaryNotice.isNull() && diskNotice.isNull(); }));

    manager.withdrawTooltip("starting");
    EXPECT_EQ(shownText(kPrimary), "other");
    manager.shownNotice(kPrimary)->finish();
    kivo_testing::drainEvents();
    EXPECT_EQ(manager.shownNotice(kPrimary), nullptr) << "the waiting request went with it";
}

TEST_F(TooltipUIMgrTest, WindowsShowInParallelAndTypesPickTheLook) {
    QWidget cloudDisk;
    cloudDisk.show();
    manager.addWindow(&cloudDisk, kCloudDisk);
    manager.showNormalTooltip("on primary", kPrimary);
    manager.showErrorTooltip("on disk", kCloudDisk);
    EXPECT_EQ(shownText(kPrimary), "on primary");
    EXPECT_EQ(shownText(kCloudDisk), "on disk");
    EXPECT_EQ(manager.shownNotice(kPrimary)->parentWidget(), &primary);
    EXPECT_EQ(manager.shownNotice(kCloudDisk)->parentWidget(), &cloudDisk);
    EXPECT_EQ(manager.shownNotice(kPrimary)->level(), KivoIndicator::kLevelInformation);
    EXPECT_EQ(manager.shownNotice(kCloudDisk)->level(), KivoIndicator::kLevelError);
    EXPECT_EQ(manager.shownNotice(kPrimary)->style(), KivoIndicator::kStyleToolTip);

    struct Case {
        int type;
        KivoIndicator::Level level;
    };
    for (const Case& c : {Case{1, KivoIndicator::kLevelInformation},
                          Case{9, KivoIndicator::kLevelPlain}}) {
        Param param = request(QStringLiteral("type %1").arg(c.type));
        param.type = static_cast<ITTooltipUIMgr::TooltipType>(c.type);
        param.windowName = kCloudDisk;
        manager.showTooltip(param);
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return shownText(kCloudDisk) == param.text; }));
        EXPECT_EQ(manager.shownNotice(kCloudDisk)->level(), c.level);
    }
}

TEST_F(TooltipUIMgrTest, HiddenWindowHandsItsTextsToTheScreenShareToolbarInOrder) {
    QSignalSpy handed(&manager, &TTooltipUIMgr::showTipToScreenShareWindow);
    primary.hide();
    manager.showNormalTooltip("while sharing", kPrimary);
    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed.takeFirst().at(0).toString(), "while sharing");
    EXPECT_EQ(liveNotices(primary), 0);

    // Queued behind a notice, then the window hides: the rest goes on at once.
    primary.show();
    manager.showTooltip(request("on screen"));
    manager.showTooltip(request("low", 2));
    manager.showTooltip(request("normal"));
    manager.showTooltip(request("urgent", 1));
    primary.hide();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return handed.count() == 3; }));
    QStringList texts;
    for (const QList<QVariant>& call : handed)
        texts << call.at(0).toString();
    EXPECT_EQ(texts, QStringList({"urgent", "normal", "low"}));
    EXPECT_EQ(manager.shownNotice(kPrimary), nullptr);

    primary.show();
    manager.showNormalTooltip("visible again", kPrimary);
    EXPECT_EQ(shownText(kPrimary), "visible again") << "the window is idle after handing on";
}

TEST_F(TooltipUIMgrTest, NoticeIsDrawnCentredNearTheWindowTop) {
    primary.setAutoFillBackground(true);
    QPalette palette = primary.palette();
    palette.setColor(QPalette::Window, Qt::white);
    primary.setPalette(palette);
    manager.showNormalTooltip("a notice over the room", kPrimary);
    ASSERT_NE(manager.shownNotice(kPrimary), nullptr);

    const QImage image = primary.grab().toImage();
    QRect drawn;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white))
                drawn |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(drawn.isEmpty()) << "nothing of the notice was drawn";
    EXPECT_LE(std::abs(drawn.center().x() - primary.rect().center().x()), 2);
    EXPECT_EQ(drawn.top(), Param().offset);
    EXPECT_LT(drawn.bottom(), primary.height() / 2);
}

// A panel open at the room's right (the member list, the cloud disk) keeps
// its rows: a long notice lies left of it, wrapped to the room it leaves,
// and goes back to the window's middle once the panel closes.
TEST_F(TooltipUIMgrTest, ALongNoticeWrapsBesideAPanelOpenAtTheRight) {
    primary.resize(880, 540);
    QWidget panel(&primary);
    panel.resize(360, 400);
    room_bars::putPanel(&panel, room_bars::panelPlace(&panel, &primary, 10));
    room_bars::followResizes(&panel, &primary, [](QWidget* shown, const QWidget* room) {
        return room_bars::panelPlace(shown, room, 10);
    });
    panel.show();
    // A path breaks after its separators, as the recorder's notice gives it.
    const QString text =
        QStringLiteral("Recording ended, but its folder could not be opened. The file is at ") +
        QStringLiteral("/tmp/home/Documents/KivoHallaDemo/record_files/KivoHallaDemo_2027.mp4")
            .replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    Param param = request(text);
    param.durationMs = 60000;
    manager.showTooltip(param);
    KivoIndicator* notice = manager.shownNotice(kPrimary);
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return notice->isVisible(); }));
    kivo_testing::drainEvents();
    const QFontMetrics metrics(notice->font());
    EXPECT_LT(notice->geometry().right(), panel.x()) << "over the panel from x " << panel.x();
    EXPECT_GE(notice->x(), 0);
    EXPECT_GT(notice->height(), 2 * metrics.height()) << "not wrapped";
    sorvel_test::keepShot(primary.grab().toImage(), QStringLiteral("notice_beside_panel.png"));

    // Beside a panel that leaves too little room, the notice takes the
    // window's middle as before, from its next frame.
    panel.resize(700, panel.height());
    room_bars::putPanel(&panel, room_bars::panelPlace(&panel, &primary, 10));
    primary.repaint();
    kivo_testing::drainEvents();
    EXPECT_LE(std::abs(notice->geometry().center().x() - primary.rect().center().x()), 2)
        << "beside a panel from x " << panel.x();

    panel.resize(360, panel.height());
    room_bars::putPanel(&panel, room_bars::panelPlace(&panel, &primary, 10));
    panel.hide();
    manager.showTooltip([&] {
        Param again = request(text + " ");
        again.replacesShown = true;
        again.durationMs = 60000;
        return again;
    }());
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        KivoIndicator* shown = manager.shownNotice(kPrimary);
        return shown != nullptr && shown->isVisible() && shown->text().endsWith(' ');
    }));
    kivo_testing::drainEvents();
    notice = manager.shownNotice(kPrimary);
    EXPECT_LE(std::abs(notice->geometry().center().x() - primary.rect().center().x()), 2);
}

// The member list or the cloud disk open over the room's right, as tall as
// the room: a notice is centred in the width left of it, whole, and centred
// in the room again once the panel closes.
TEST_F(TooltipUIMgrTest, ANoticeBesideAnOpenPanelIsCentredLeftOfIt) {
    primary.resize(800, 300);
    auto* panel = new QWidget(&primary);
    panel->resize(300, 300);
    room_bars::putPanel(panel, QRect(490, 0, 300, 300));
    panel->show();
    manager.showNormalTooltip("a notice beside the panel", kPrimary);
    KivoIndicator* notice = manager.shownNotice(kPrimary);
    ASSERT_NE(notice, nullptr);
    kivo_testing::drainEvents();
    const QRect placed(notice->mapTo(&primary, QPoint()), notice->size());
    EXPECT_LE(placed.right(), 490 - 1) << placed.x() << "+" << placed.width();
    EXPECT_GE(placed.left(), 0);
    EXPECT_LE(std::abs(placed.center().x() - (490 - 6) / 2), 2);
    panel->hide();
    manager.showNormalTooltip("another notice, the panel closed", kPrimary);
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        KivoIndicator* shown = manager.shownNotice(kPrimary);
        return shown != nullptr && shown->text() == "another notice, the panel closed";
    }));
    notice = manager.shownNotice(kPrimary);
    EXPECT_LE(std::abs(QRect(notice->mapTo(&primary, QPoint()), notice->size()).center().x() - 400),
              2);
    delete panel;
}

TEST_F(TooltipUIMgrTest, CentrePositionAndUnsupportedPositions) {
    Param centred = request("centred");
    centred.position = 1;
    centred.offset = -10;
    manager.showTooltip(centred);
    KivoIndicator* notice = manager.shownNotice(kPrimary);
    ASSERT_NE(notice, nullptr);
    EXPECT_LE(std::abs(notice->geometry().center().y() - (primary.rect().center().y() - 10)), 1);

    Param odd = request("odd place");
    odd.position = 5;
    manager.showTooltip(odd);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return shownText(kPrimary) == "odd place"; }));
    EXPECT_FALSE(manager.shownNotice(kPrimary)->isKeptInBoundingCenter());
    EXPECT_FALSE(manager.shownNotice(kPrimary)->isKeptInBoundingTopCenter());
}

TEST_F(TooltipUIMgrTest, AllMainWindowsAndRegistration) {
    manager.showToolTipForAllMainWindow("error for all", true);
    EXPECT_EQ(shownText(kPrimary), "error for all");
    EXPECT_EQ(manager.shownNotice(kPrimary)->level(), KivoIndicator::kLevelError);
    EXPECT_EQ(manager.shownNotice(ITTooltipUIMgr::kWindowSecondaryMain), nullptr);
    expectShownInTurn(kPrimary, {"error for all"});

    manager.clearTooltipParams(kPrimary);
    manager.showNormalTooltip("dropped", kPrimary);
    EXPECT_EQ(manager.shownNotice(kPrimary), nullptr);
    manager.addWindow(&primary, kPrimary);
    manager.showNormalTooltip("registered again", kPrimary);
    EXPECT_EQ(shownText(kPrimary), "registered again");

    QPointer<KivoIndicator> onScreen = manager.shownNotice(kPrimary);
    manager.showNormalTooltip("queued then removed", kPrimary);
    manager.removeWindow(kPrimary);
    EXPECT_TRUE(onScreen->isVisible()) << "a notice on screen stays until it ends";
    EXPECT_TRUE(kivo_testing::waitUntil([&onScreen] { return onScreen.isNull(); }));
    manager.addWindow(&primary, kPrimary);
    kivo_testing::drainEvents();
    EXPECT_EQ(manager.shownNotice(kPrimary), nullptr) << "the queue went with the window";
}

TEST_F(TooltipUIMgrTest, NoticesShowOverTheRegisteredWindowsOnly) {
    QWidget other;
    QWidget child(&primary);
    EXPECT_TRUE(manager.showsNoticesOver(&primary));
    EXPECT_FALSE(manager.showsNoticesOver(&other));
    EXPECT_FALSE(manager.showsNoticesOver(&child)) << "a part of the window is not the window";
    EXPECT_FALSE(manager.showsNoticesOver(nullptr));
    manager.addWindow(&other, kCloudDisk);
    EXPECT_TRUE(manager.showsNoticesOver(&other));
    manager.removeWindow(kPrimary);
    EXPECT_FALSE(manager.showsNoticesOver(&primary));
    {
        QWidget gone;
        manager.addWindow(&gone, ITTooltipUIMgr::kWindowMemberList);
    }
    EXPECT_FALSE(manager.showsNoticesOver(nullptr)) << "a destroyed window leaves no null behind";
}

// The band is the one a one-line notice takes at its default place, a gap
// of 8 px above and below; only what meets it moves, to just below it.
TEST_F(TooltipUIMgrTest, WhatMeetsTheNoticeBandMovesBelowIt) {
    using sorvel::global::mgr::noticeColumnBottom;
    using sorvel::global::mgr::topClearOfNotices;
    // A global context of its own for the test, gone with it even on a failure.
    struct OwnGlobal {
        OwnGlobal() { TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &context); }
        ~OwnGlobal() { TContextEngine::removeContext(TContextEngine::kContextTypeGlobal, &context); }
        TApplicationContext context;
    } own;
    TApplicationContext* global = &own.context;
    ASSERT_EQ(TContextEngine::context(TContextEngine::kContextTypeGlobal), global);
    ASSERT_TRUE(global->addInterface(QStringLiteral("Sorvel.ITTooltipUIMgr"), &manager));
    manager.showNormalTooltip("measure", kPrimary);
    ASSERT_NE(manager.shownNotice(kPrimary), nullptr);
    const int bottom = noticeColumnBottom(&primary);
    EXPECT_EQ(bottom, manager.shownNotice(kPrimary)->geometry().bottom() + 1 + 8);

    struct Case {
        int top;
        int height;
        int placed;
    };
    const int above = Param().offset - 8;
    for (const Case& c : {Case{0, 40, 0}, Case{above - 20, 20, above - 20},
                          Case{above - 20, 21, bottom}, Case{60, 34, bottom},
                          Case{bottom - 1, 10, bottom}, Case{bottom, 10, bottom},
                          Case{bottom + 30, 10, bottom + 30}})
        EXPECT_EQ(topClearOfNotices(&primary, c.top, c.height), c.placed)
            << c.top << "+" << c.height;
    QWidget other;
    EXPECT_EQ(topClearOfNotices(&other, 60, 34), 60) << "no notice shows over it";
    global->removeInterface(QStringLiteral("Sorvel.ITTooltipUIMgr"));
    EXPECT_EQ(topClearOfNotices(&primary, 60, 34), 60) << "no tooltip manager";
}

// A shown notice keeps clear of a button that a resize of its window or a
// new place of the button brings under it, from the next frame on: no timer
// has to come round first.
TEST_F(TooltipUIMgrTest, AControlBroughtUnderAShownNoticeHasItMovedByTheNextFrame) {
    struct Change {
        const char* name;
        void (*apply)(QWidget* window, QWidget* button);
    };
    const Change changes[] = {
        {"the window made lower", [](QWidget* window, QWidget*) { window->resize(400, 150); }},
        {"the button moved up",
         [](QWidget*, QWidget* button) { button->move(button->x(), Param().offset); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("a button"));
        layout->addStretch(1);
        layout->addWidget(button);
        layout->addStretch(1);
        window.resize(400, 300);
        window.show();
        // Installed first, so it hears what the notice's watch lets through.
        struct Frames : QObject {
            int asked = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                asked += event->type() == QEvent::UpdateRequest ? 1 : 0;
                return false;
            }
        } frames;
        window.installEventFilter(&frames);
        manager.setDisplayDuration(60000);
        manager.addWindow(&window, kCloudDisk);
        manager.showNormalTooltip("over the window", kCloudDisk);
        KivoIndicator* notice = manager.shownNotice(kCloudDisk);
        ASSERT_NE(notice, nullptr);
        ASSERT_FALSE(notice->geometry().intersects(button->geometry()));

        ASSERT_TRUE(kivo_testing::waitUntil([&] { return frames.asked > 0; }));
        frames.asked = 0;
        change.apply(&window, button);
        ASSERT_TRUE(notice->geometry().intersects(button->geometry()))
            << "the change does not bring the button under the notice";
        // The frame the change asked for: the notice's watch comes first.
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return frames.asked > 0; }))
            << "the window was kept from painting";
        EXPECT_FALSE(notice->geometry().intersects(button->geometry()))
            << qPrintable(QStringLiteral("notice %1,%2 %3x%4 button %5,%6 %7x%8")
                              .arg(notice->x()).arg(notice->y()).arg(notice->width())
                              .arg(notice->height()).arg(button->x()).arg(button->y())
                              .arg(button->width()).arg(button->height()));
        manager.removeWindow(kCloudDisk);
    }
}

// The join mask covers the room window while it joins again: a notice of
// the room's loss shown just before it, and one shown while it loads, lie
// above it, where they are read for their time.
TEST_F(TooltipUIMgrTest, ANoticeLiesAboveTheJoinMaskWhicheverCameFirst) {
    const auto aboveMask = [this](KivoLoginMaskView* mask) {
        const QObjectList& children = primary.children();
        KivoIndicator* notice = manager.shownNotice(kPrimary);
        return notice != nullptr && children.indexOf(notice) > children.indexOf(mask);
    };
    manager.setDisplayDuration(60000);
    auto* mask = new KivoLoginMaskView(&primary);
    mask->setGeometry(primary.rect());
    mask->hide();
    manager.showTooltip(request("before the mask"));
    mask->startLoading(QStringLiteral("loading"));
    EXPECT_TRUE(aboveMask(mask));
    // Raised again while it shows, as a resize of the window raises it.
    mask->raiseInItsPlace();
    EXPECT_TRUE(aboveMask(mask));
    manager.showTooltip(request("while it loads", 1));
    manager.shownNotice(kPrimary)->finish();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shownText(kPrimary) == "while it loads"; }));
    EXPECT_TRUE(aboveMask(mask));
}

TEST_F(TooltipUIMgrTest, WindowDestroyedWhileShowingLeavesTheNameUsable) {
    auto* cloudDisk = new QWidget;
    cloudDisk->show();
    manager.addWindow(cloudDisk, kCloudDisk);
    manager.showNormalTooltip("shown", kCloudDisk);
    manager.showNormalTooltip("queued", kCloudDisk);
    delete cloudDisk;
    kivo_testing::drainEvents();

    QWidget reopened;
    reopened.show();
    manager.addWindow(&reopened, kCloudDisk);
    manager.showNormalTooltip("after reopening", kCloudDisk);
    expectShownInTurn(kCloudDisk, {"queued", "after reopening"});
}

}  // namespace
