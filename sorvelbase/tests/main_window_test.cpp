// The room main window on real widgets offscreen, over screens described
// through ScreenInfo: its size for the screen, the parts' geometry in the
// three display modes and with hidden bars, the views it hosts, closing,
// the login statuses on its join mask and the delayed relayout, a resize,
// and where a press leaves the keyboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QToolButton>

#include "common/widgets/room_bars.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/login_mask/kivo_login_mask_page.h"
#include "old_controllers/login_mask/kivo_login_mask_view.h"
#include "platform/desktop/screen_info.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "testing/qt_wait.h"
#include "ui/global/t_main_window.h"
#include "ui/global/t_main_window_animation.h"

using kivo_testing::waitUntil;
using sorvel::global::ui::TMainWindow;

namespace {

// One screen of the given available size at the origin.
void useScreen(const QSize& available) {
    ScreenDescription screen;
    screen.name = QStringLiteral("test");
    screen.geometry = QRect(QPoint(0, 0), available.expandedTo(QSize(1, 1)));
    screen.availableGeometry = QRect(QPoint(0, 0), available);
    screen.primary = true;
    ScreenInfo::setBackend(std::make_unique<TestScreenBackend>(QList<ScreenDescription>{screen}));
}

class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest() {
        useScreen(QSize(1920, 1080));
        KivoWordings::m_joining_conference_network_reconnect = QStringLiteral("Reconnecting");
        KivoWordings::m_rejoining_class = QStringLiteral("Rejoining");
        window = std::make_unique<TMainWindow>();
        window->move(0, 0);
        window->setLeaveFullScreenRelayoutDelay(20);
    }
    ~MainWindowTest() override { ScreenInfo::setBackend(nullptr); }

    QRect content() const { return window->contentContainer()->geometry(); }
    void enterFullScreen(TMainWindow::AnimalType type) {
        window->updateDisplayMode(true, type);
        kivo_testing::drainEvents();
    }

    std::unique_ptr<TMainWindow> window;
};

TEST_F(MainWindowTest, SizeFitsTheScreen) {
    struct Case {
        QSize available;
        QSize expected;
    } cases[] = {
        {{1920, 1080}, {1280, 840}},
        {{1280, 840}, {1280, 840}},
        {{1000, 500}, {746, 490}},
    };
    for (const Case& c : cases) {
        useScreen(c.available);
        window->updateAllGeometry(nullptr);
        EXPECT_EQ(window->size(), c.expected) << c.available.width() << "x" << c.available.height();
    }
    // A screen with no room left never shrinks the window to nothing.
    useScreen(QSize(0, 0));
    window->updateAllGeometry(nullptr);
    EXPECT_GE(window->width(), 320);
    EXPECT_GE(window->height(), 240);
}

TEST_F(MainWindowTest, ContentSitsBetweenTheBarsInTheNormalWindow) {
    window->updateAllGeometry(nullptr);
    EXPECT_EQ(content(), QRect(0, 56, 1280, 720));
    EXPECT_EQ(window->titleBar()->geometry(), QRect(0, 0, 1280, 24));
    EXPECT_EQ(window->topContainer()->geometry(), QRect(0, 24, 1280, 32));
    EXPECT_EQ(window->bottomContainer()->geometry(), QRect(0, 776, 1280, 64));

    window->setTopToolBarHiddenMode(sorvel_base::kSVMeetingBarAlwaysHidden);
    EXPECT_EQ(content(), QRect(0, 24, 1280, 752));
    EXPECT_TRUE(window->topContainer()->isHidden());
    window->setBottomToolBarHiddenMode(sorvel_base::kSVMeetingBarAlwaysHidden);
    EXPECT_EQ(content(), QRect(0, 24, 1280, 816));

    // Out of "always hidden" the bar comes back and the content makes room.
    window->setTopToolBarHiddenMode(sorvel_base::kSVMeetingBarAlwaysShown);
    EXPECT_FALSE(window->topContainer()->isHidden());
    window->setBottomToolBarHiddenMode(sorvel_base::kSVMeetingBarAutoHide);
    EXPECT_FALSE(window->bottomContainer()->isHidden());
    EXPECT_EQ(content(), QRect(0, 56, 1280, 720));
}

// A size given by hand (a test, a desktop's resize) lays the parts out as a
// screen's does.
TEST_F(MainWindowTest, AResizeLaysThePartsOut) {
    useScreen(QSize(800, 600));
    window->updateAllGeometry(nullptr);
    window->show();
    ASSERT_LT(window->width(), TMainWindow::kDefaultSize.width());
    window->resize(TMainWindow::kDefaultSize);
    EXPECT_EQ(content(), QRect(0, 56, 1280, 720));
    EXPECT_EQ(window->topContainer()->geometry(), QRect(0, 24, 1280, 32));
    EXPECT_EQ(window->bottomContainer()->geometry(), QRect(0, 776, 1280, 64));
}

// A size the user gave the window by hand is the one it comes back to when
// its screen lays it out again; a fit to a small screen is not the user's.
TEST_F(MainWindowTest, OnlyASizeTheUserGaveIsKeptByALaterLayout) {
    window->show();
    useScreen(QSize(1000, 500));
    window->updateAllGeometry(nullptr);
    ASSERT_EQ(window->size(), QSize(746, 490));
    useScreen(QSize(1920, 1080));
    window->updateAllGeometry(nullptr);
    EXPECT_EQ(window->size(), QSize(1280, 840)) << "its own size back on a larger screen";
    window->resize(1000, 700);
    window->updateAllGeometry(nullptr);
    EXPECT_EQ(window->size(), QSize(1000, 700));
}

TEST_F(MainWindowTest, FullScreenModesPlaceTheContent) {
    window->show();
    enterFullScreen(TMainWindow::kAnimalFloatingBars);
    EXPECT_EQ(window->displayMode(), 1);
    EXPECT_EQ(content(), QRect(QPoint(0, 0), window->size()));
    EXPECT_FALSE(window->titleBar()->isVisible());
    EXPECT_EQ(window->topContainer()->y(), 0);
    EXPECT_EQ(window->childAt(640, 10), window->topContainer()) << "the bars float over the content";
    EXPECT_EQ(room_bars::clearArea(window->contentContainer()),
              QRect(0, 32, window->width(), window->height() - 32 - 64))
        << "what the content shows to be read keeps clear of both";
    EXPECT_TRUE(window->bottomContainer()->property("full_screen").toBool());

    window->updateDisplayMode(false, TMainWindow::kAnimalNone);
    enterFullScreen(TMainWindow::kAnimalTopBarDocked);
    EXPECT_EQ(window->displayMode(), 2);
    EXPECT_EQ(content(), QRect(0, 32, window->width(), window->height() - 32));
}

// Floating over the tiles in full screen, the bottom bar keeps its own
// colour: a white picture under it shows through no more than the bar's
// shown opacity lets it.
TEST_F(MainWindowTest, TheBottomBarKeepsItsColourOverTheContentInEveryMode) {
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    auto* picture = new QWidget(window->contentContainer());
    picture->setAutoFillBackground(true);
    QPalette white = picture->palette();
    white.setColor(QPalette::Window, Qt::white);
    picture->setPalette(white);
    picture->show();
    const QColor bar("#242424");
    for (const int type : {-1, int(TMainWindow::kAnimalTopBarDocked),
                           int(TMainWindow::kAnimalFloatingBars)}) {
        SCOPED_TRACE(type);
        if (type < 0)
            window->updateDisplayMode(false, TMainWindow::kAnimalNone);
        else
            enterFullScreen(static_cast<TMainWindow::AnimalType>(type));
        ASSERT_TRUE(waitUntil([&] {
            return window->bottomContainer()->geometry().bottom() == window->height() - 1;
        }));
        picture->setGeometry(window->contentContainer()->rect());
        const QImage shot = window->grab().toImage();
        const QRect bottom = window->bottomContainer()->geometry();
        const QColor shown = shot.pixelColor(bottom.left() + 4, bottom.center().y());
        EXPECT_LE(std::abs(shown.red() - bar.red()) + std::abs(shown.green() - bar.green()) +
                      std::abs(shown.blue() - bar.blue()),
                  3 * 10)
            << shown.name().toStdString();
    }
}

TEST_F(MainWindowTest, LeavingFullScreenRelayoutsLater) {
    window->show();
    enterFullScreen(TMainWindow::kAnimalFloatingBars);
    ASSERT_EQ(content().y(), 0);
    window->updateDisplayMode(false, TMainWindow::kAnimalNone);
    EXPECT_EQ(content().y(), 0);
    EXPECT_FALSE(window->bottomContainer()->property("full_screen").toBool());
    ASSERT_TRUE(waitUntil([&] { return content().y() == 56; }));
    EXPECT_EQ(window->size(), QSize(1280, 840));

    // The delayed relayout of a destroyed window is dropped.
    window->updateDisplayMode(true, TMainWindow::kAnimalFloatingBars);
    window->updateDisplayMode(false, TMainWindow::kAnimalNone);
    window.reset();
    ASSERT_TRUE(kivo_testing::waitPastDelay(20));
}

TEST_F(MainWindowTest, LeavingFullScreenRelayoutsAfter200msAtRealTiming) {
    window->setLeaveFullScreenRelayoutDelay(TMainWindow::kLeaveFullScreenRelayoutMs);
    enterFullScreen(TMainWindow::kAnimalFloatingBars);
    window->updateDisplayMode(false, TMainWindow::kAnimalNone);
    int early = -1;
    ASSERT_TRUE(kivo_testing::checkAfter(150, [&] { early = content().y(); }));
    EXPECT_EQ(early, 0);
    ASSERT_TRUE(waitUntil([&] { return content().y() == 56; }));
}

TEST_F(MainWindowTest, WaitingViewCoversTheBottomBarAndChatViewLiesUnderIt) {
    window->show();
    window->updateAllGeometry(nullptr);
    auto* waiting = new QWidget;
    window->setWaitingView(waiting);
    EXPECT_EQ(waiting->parentWidget(), window.get());
    EXPECT_EQ(waiting->geometry(), QRect(0, 24, 1280, 816));
    waiting->show();
    EXPECT_EQ(window->childAt(640, 800), waiting);
    window->setWaitingView(nullptr);
    delete waiting;

    auto* chat = new QWidget;
    window->setInFrameChatView(chat);
    chat->show();
    EXPECT_EQ(chat->geometry(), QRect(0, 840 - 294, 350, 230));
    EXPECT_EQ(window->childAt(10, 800), window->bottomContainer());
    window->resize(1280, 700);
    EXPECT_EQ(chat->geometry(), QRect(0, 700 - 294, 350, 230)) << "it follows the bottom bar";
    window->setInFrameChatView(nullptr);
}

TEST_F(MainWindowTest, ToolbarsAndContentViews) {
    auto* first = new QWidget;
    window->setTopToolbar(first);
    window->setTopToolbar(first);
    EXPECT_EQ(window->topContainer()->layout()->count(), 1);
    EXPECT_FALSE(first->isHidden());
    QPointer<QWidget> second = new QWidget;
    window->setTopToolbar(second);
    EXPECT_EQ(window->topContainer()->layout()->count(), 1);
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(first->parentWidget(), window->topContainer());
    window->setBottomToolbar(second);
    EXPECT_EQ(second->parentWidget(), window->bottomContainer());
    EXPECT_EQ(window->topContainer()->layout()->count(), 0);

    QWidget* video = new QWidget;
    QWidget* sharing = new QWidget;
    window->addMainContentView(video);
    window->addMainContentView(sharing);
    window->addMainContentView(video);
    EXPECT_EQ(window->currentMainContentView(), video);
    window->switchMainContentView(sharing);
    EXPECT_EQ(window->currentMainContentView(), sharing);
    window->switchMainContentView(video);
    EXPECT_EQ(window->currentMainContentView(), video) << "back to the first one added";
    QWidget stranger;
    window->switchMainContentView(&stranger);
    EXPECT_EQ(window->currentMainContentView(), video);
}

// The send box in the bottom bar has the keyboard; a press on what takes
// no focus (a tile, a top-bar button) outside that bar gives it to the
// window, so that the room's letter keys work; a press in the bottom bar,
// on the box, or on what takes focus from a click leaves the toolkit's way.
TEST_F(MainWindowTest, APressAwayFromTheSendBoxTakesTheKeyboardOutOfIt) {
    auto* bottom = new QWidget;
    auto* box = new QLineEdit(bottom);
    auto* boxButton = new QToolButton(bottom);
    boxButton->move(200, 0);
    auto* top = new QWidget;
    auto* topButton = new QToolButton(top);
    auto* content = new QWidget;
    auto* tile = new QPushButton(content);
    tile->resize(100, 100);
    auto* field = new QLineEdit(content);
    field->move(0, 120);
    auto* push = new QPushButton(content);
    push->move(0, 160);
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(boxButton),
                                    static_cast<QAbstractButton*>(topButton),
                                    static_cast<QAbstractButton*>(tile)})
        button->setFocusPolicy(Qt::NoFocus);
    QSignalSpy tilePressed(tile, &QPushButton::pressed);
    QSignalSpy boxButtonPressed(boxButton, &QToolButton::pressed);
    window->setBottomToolbar(bottom);
    window->setTopToolbar(top);
    window->addMainContentView(content);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    struct Case {
        const char* name;
        QWidget* pressed;
        QWidget* focus;
    } cases[] = {
        {"tile", tile, window.get()},
        {"top bar button", topButton, window.get()},
        {"content", content, window.get()},
        {"send box's own button", boxButton, box},
        {"bottom bar", bottom, box},
        {"send box", box, box},
        {"another text box", field, field},
        {"button that takes focus", push, push},
    };
    for (const Case& c : cases) {
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::mousePress(c.pressed, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QTest::mouseRelease(c.pressed, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.name;
    }
    // Each press reaches what it was on, whichever way the focus went.
    EXPECT_EQ(tilePressed.count(), 1);
    EXPECT_EQ(boxButtonPressed.count(), 1);

    // A text box outside the bottom bar keeps the keyboard when pressed.
    field->setFocus();
    QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(QApplication::focusWidget(), field);

    // What takes no text keeps the keyboard; another window's press is its own.
    push->setFocus();
    QTest::mousePress(tile, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(QApplication::focusWidget(), push);
    box->setFocus();
    QWidget other;
    QTest::mousePress(&other, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(window->focusWidget(), box);
}

TEST_F(MainWindowTest, TheRecordIndicatorKeepsItsOwnVisibilityWhenDockedAgain) {
    window->show();
    auto* indicator = new QWidget;
    indicator->hide();
    // Filled for the video window, then again for the sharing one.
    for (int fill = 0; fill < 2; ++fill) {
        window->setRecordView(indicator);
        EXPECT_EQ(indicator->parentWidget(), window->titleBar());
        EXPECT_FALSE(indicator->isVisible()) << "fill " << fill;
    }
    indicator->show();
    window->setRecordView(indicator);
    EXPECT_TRUE(indicator->isVisible());
}

TEST_F(MainWindowTest, PlatformCloseReportsAfterTheEventAndKeepsTheWindow) {
    window->show();
    QSignalSpy close(window.get(), &TMainWindow::closeButtonClicked);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(close.count(), 0);
    ASSERT_TRUE(waitUntil([&] { return close.count() == 1; }));
    EXPECT_TRUE(window->isVisible());

    // The title bar's close button gives one request per click.
    window->titleBar()->closeButton()->click();
    kivo_testing::drainEvents();
    EXPECT_EQ(close.count(), 2);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, TitleTextAndRelayedSignals) {
    window->setTitleBarText(QStringLiteral("Design review(ID: 123)"));
    EXPECT_EQ(window->titleBar()->title(), "Design review(ID: 123)");
    // A double-click is not a click on a text that copies the class ID.
    QSignalSpy clicked(window.get(), &TMainWindow::titleBarClicked);
    emit window->titleBar()->titleClicked(true);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_FALSE(clicked.at(0).at(0).toBool());
}

TEST_F(MainWindowTest, LoginStatusesReachTheJoinMask) {
    window->show();
    KivoLoginMaskView* mask = window->joinMask();
    EXPECT_TRUE(mask->isHidden());
    EXPECT_EQ(mask->geometry().topLeft(), QPoint(0, 24));

    window->updateLoginStatus(TMainWindow::kDisconnected, 7, true);
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(mask->stack()->currentWidget(), mask->loadingPage());
    EXPECT_EQ(mask->loadingPage()->findChild<QLabel*>(QStringLiteral("tip"))->text(),
              "Reconnecting");

    // Dropped by services that answered: attended again at once, no failure.
    window->updateLoginStatus(TMainWindow::kDisconnected, KivoGateway::kErrorNotInRoom, false);
    EXPECT_EQ(mask->stack()->currentWidget(), mask->loadingPage());
    EXPECT_EQ(mask->loadingPage()->findChild<QLabel*>(QStringLiteral("tip"))->text(), "Rejoining");
    window->updateLoginStatus(TMainWindow::kDisconnected, 7, QVariant());
    EXPECT_EQ(mask->stack()->currentWidget(), mask->failurePage());
    window->updateLoginStatus(TMainWindow::kKickedOut, 201, QStringLiteral("ended"));
    EXPECT_EQ(mask->stack()->currentWidget(), mask->blankPage());
    window->updateLoginStatus(TMainWindow::kLoginFailed, 52001105, QVariant());
    EXPECT_EQ(mask->stack()->currentWidget(), mask->failurePage());

    // Retry puts the loading page back and asks the manager.
    QSignalSpy retry(window.get(), &TMainWindow::retryRequested);
    emit mask->retryRequested();
    EXPECT_EQ(retry.count(), 1);
    EXPECT_EQ(mask->stack()->currentWidget(), mask->loadingPage());

    window->updateLoginStatus(TMainWindow::kLoginSucceeded, 0, QVariant());
    ASSERT_TRUE(waitUntil([&] { return mask->isHidden(); }));
}

// Joining, lost or failed, the room window's top bar stays above the join
// mask: a press on its leave reaches the leave.
TEST_F(MainWindowTest, ThePressOnTheTopBarsLeaveReachesItOverTheJoinMask) {
    auto* bar = new QWidget;
    auto* leave = new QToolButton(bar);
    leave->setGeometry(600, 6, 60, 24);
    window->setTopToolbar(bar);
    window->show();
    const auto pressed = [&] {
        const QPoint at = leave->mapTo(window.get(), leave->rect().center());
        return window->childAt(at) == leave;
    };
    window->updateLoginStatus(TMainWindow::kDisconnected, 7, QVariant());
    EXPECT_TRUE(pressed());
    window->updateLoginStatus(TMainWindow::kDisconnected, 7, true);
    EXPECT_TRUE(pressed());
    window->resize(window->size() + QSize(20, 20));
    kivo_testing::drainEvents();
    EXPECT_TRUE(pressed());
    window->updateLoginStatus(TMainWindow::kKickedOut, 201, QStringLiteral("ended"));
    EXPECT_TRUE(pressed());
}

}  // namespace
