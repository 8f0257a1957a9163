// The send box's native face on its own: what asks for the page, what it
// sends, and that it covers its parent.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "common/input/typing_pause.h"
#include "managers/in_room/ui/chat_frame/chat_send_controls.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "testing/qt_wait.h"
#include "ui/in_room/bottom_toolbar/chat_send_box_face.h"

namespace {

TEST(ChatSendBoxFaceTest, APointerPressKeyOrFocusTheUserGaveAsksForThePageOnce) {
    const struct {
        const char* name;
        QEvent::Type type;
        Qt::FocusReason reason;
        bool wanted;
    } cases[] = {
        {"pointer", QEvent::Enter, Qt::NoFocusReason, true},
        {"press", QEvent::MouseButtonPress, Qt::NoFocusReason, true},
        {"key", QEvent::KeyPress, Qt::NoFocusReason, true},
        {"clicked into", QEvent::FocusIn, Qt::MouseFocusReason, true},
        {"tabbed into", QEvent::FocusIn, Qt::TabFocusReason, true},
        {"tabbed back into", QEvent::FocusIn, Qt::BacktabFocusReason, true},
        {"shortcut", QEvent::FocusIn, Qt::ShortcutFocusReason, true},
        {"window came up", QEvent::FocusIn, Qt::ActiveWindowFocusReason, false},
        {"set by code", QEvent::FocusIn, Qt::OtherFocusReason, false},
        {"pointer left", QEvent::Leave, Qt::NoFocusReason, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        ChatSendBoxFace face(&parent);
        QSignalSpy wanted(&face, &ChatSendBoxFace::wanted);
        auto send = [&](QObject* target) {
            if (c.type == QEvent::FocusIn) {
                QFocusEvent event(c.type, c.reason);
                QApplication::sendEvent(target, &event);
            } else if (c.type == QEvent::KeyPress) {
                QKeyEvent event(c.type, Qt::Key_A, Qt::NoModifier, "a");
                QApplication::sendEvent(target, &event);
            } else if (c.type == QEvent::MouseButtonPress) {
                QMouseEvent event(c.type, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(target, &event);
            } else {
                QEvent event(c.type);
                QApplication::sendEvent(target, &event);
            }
        };
        // On the input as on the face itself; asked once.
        send(face.input());
        send(&face);
        EXPECT_EQ(wanted.count(), c.wanted ? 1 : 0);
    }
}

// While the options menu is open the toolkit holds back the hover events
// that would repaint the options button the pointer left for it, and the
// page under the face keeps the last place it heard the pointer at (it
// hovers its own options button there again when shown). Once the menu is
// gone both hear where the cursor is, unless it is back over them.
TEST(ChatSendBoxFaceTest, TheOptionsLookHoveredAfterTheirMenuOnlyWhileTheCursorIsOverThem) {
    const struct {
        const char* name;
        bool cursorBack;
    } cases[] = {
        {"cursor elsewhere", false},
        {"cursor back on the button", true},
    };
    struct Heard : QObject {
        int hoverLeft = 0;
        QPoint lastMove{-1, -1};
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::HoverLeave)
                ++hoverLeft;
            if (event->type() == QEvent::MouseMove)
                lastMove = static_cast<QMouseEvent*>(event)->globalPos();
            return false;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget view;
        view.resize(300, 40);
        // A page follows the pointer without a button down.
        auto* page = new QWidget(&view);
        page->setMouseTracking(true);
        page->resize(view.size());
        ChatSendBoxFace face(&view);
        view.move(200, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        auto* options = face.findChild<QToolButton*>(QStringLiteral("menu"));
        ASSERT_NE(options, nullptr);
        const QPoint onOptions = options->mapToGlobal(options->rect().center());
        QCursor::setPos(onOptions);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return options->underMouse(); }));

        QAction receiver;
        QMenu* menu = sorvel::inroom::mgr::chat_send_controls::popUpOptionsMenu(
            &receiver, QStringLiteral("pop out"), SLOT(toggle()), &view, QPoint(0, 0));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QPoint onMenu = menu->geometry().center();
        QCursor::setPos(onMenu);
        if (c.cursorBack)
            QCursor::setPos(onOptions);
        Heard button;
        Heard underFace;
        options->installEventFilter(&button);
        page->installEventFilter(&underFace);
        menu->close();

        EXPECT_EQ(button.hoverLeft, c.cursorBack ? 0 : 1);
        EXPECT_FALSE(options->underMouse() && !c.cursorBack);
        EXPECT_EQ(underFace.lastMove, c.cursorBack ? QPoint(-1, -1) : onMenu);
    }
}

// The page takes over the focus the input holds in its window, also while
// another window is active for a moment.
TEST(ChatSendBoxFaceTest, TheInputHoldsItsWindowsFocusWhileAnotherWindowIsActive) {
    QWidget window;
    auto* parent = new QWidget(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    ChatSendBoxFace face(parent);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(face.inputHasFocus());
    face.input()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return face.input()->hasFocus(); }));
    EXPECT_TRUE(face.inputHasFocus());

    QWidget popUp;
    popUp.show();
    popUp.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popUp));
    EXPECT_FALSE(face.input()->hasFocus());
    EXPECT_TRUE(face.inputHasFocus()) << "the window gives it back";

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    EXPECT_FALSE(face.inputHasFocus());
}

TEST(ChatSendBoxFaceTest, ReturnOrSendSendsTheTextOnceUnlessEmptyOrDisabled) {
    struct Parent : QWidget {
        int resizes = 0;
        void resizeEvent(QResizeEvent*) override { ++resizes; }
    } parent;
    parent.resize(240, 34);
    ChatSendBoxFace face(&parent);
    EXPECT_EQ(face.geometry(), QRect(0, 0, 240, 34));
    parent.show();
    const int resizes = parent.resizes;
    parent.resize(300, 40);
    EXPECT_EQ(face.geometry(), QRect(0, 0, 300, 40)) << "it follows its parent";
    EXPECT_EQ(parent.resizes, resizes + 1) << "and leaves the parent its own events";

    QSignalSpy sent(&face, &ChatSendBoxFace::textSent);
    QSignalSpy emptied(&face, &ChatSendBoxFace::draftEmptied);
    auto* button = face.findChild<QPushButton*>("send");
    ASSERT_NE(button, nullptr);
    QTest::keyClick(face.input(), Qt::Key_Return);
    button->click();
    EXPECT_EQ(sent.count(), 0) << "nothing typed";

    QTest::keyClicks(face.input(), "one");
    QTest::keyClick(face.input(), Qt::Key_Return);
    EXPECT_TRUE(face.draft().isEmpty()) << "Return empties the input at once";
    QTest::keyClicks(face.input(), "two");
    button->click();
    EXPECT_TRUE(face.draft().isEmpty());
    ASSERT_EQ(sent.count(), 2);
    EXPECT_EQ(sent.at(0).at(0).toString(), "one");
    EXPECT_EQ(sent.at(1).at(0).toString(), "two") << "what was typed after starts a new line";
    EXPECT_EQ(emptied.count(), 2);

    face.setInputState(false, "closed");
    EXPECT_FALSE(face.input()->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(face.input()->placeholderText(), "closed");
    face.input()->setText("kept");
    button->click();
    EXPECT_EQ(sent.count(), 2) << "a disabled box sends nothing";
    EXPECT_EQ(face.draft(), "kept");
    face.setInputState(true, "open");
    button->click();
    EXPECT_EQ(sent.count(), 3);
}

// Lines the chat refused come back one at a time, oldest first, into an
// empty input once the keys paused; until then the face holds them.
TEST(ChatSendBoxFaceTest, RefusedLinesComeBackOneAtATimeIntoAnEmptyInputOnceTheKeysPause) {
    QWidget parent;
    ChatSendBoxFace face(&parent);
    QSignalSpy emptied(&face, &ChatSendBoxFace::draftEmptied);
    QSignalSpy sent(&face, &ChatSendBoxFace::textSent);
    QTest::keyClicks(face.input(), "b");
    QTest::keyClick(face.input(), Qt::Key_Return);
    QTest::keyClicks(face.input(), "c");
    QTest::keyClick(face.input(), Qt::Key_Return);
    QElapsedTimer sinceLastKey;
    sinceLastKey.start();
    ASSERT_EQ(emptied.count(), 2);
    face.giveBack("b");
    face.giveBack("c");
    EXPECT_TRUE(face.draft().isEmpty()) << "not under the keys";
    EXPECT_TRUE(face.holdsLines());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !face.draft().isEmpty(); }, 5000));
    EXPECT_GE(sinceLastKey.elapsed(), typing_pause::kQuietMs);
    EXPECT_EQ(face.draft(), "b");

    // Typed over, sent: the next comes back once the keys paused again.
    face.input()->setText("b shortened");
    QTest::keyClick(face.input(), Qt::Key_Return);
    EXPECT_EQ(sent.last().at(0).toString(), "b shortened");
    EXPECT_TRUE(face.draft().isEmpty());
    EXPECT_EQ(emptied.count(), 2) << "a line is still to come back";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !face.draft().isEmpty(); }, 5000));
    EXPECT_EQ(face.draft(), "c");

    // A line given back while the user types waits for the input to empty.
    face.input()->setText("d");
    face.giveBack("e");
    // Held work runs in the order asked: this runs after the face's.
    bool looked = false;
    typing_pause::whenPaused(&face, [&] { looked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return looked; }, 5000));
    EXPECT_EQ(face.draft(), "d") << "nothing is joined to what is typed";
    face.input()->clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return face.draft() == "e"; }, 5000));
    face.input()->clear();
    EXPECT_FALSE(face.holdsLines());
    EXPECT_EQ(emptied.count(), 3);
}

// Text typed into a line given back untouched starts a line of its own,
// wherever a press put the caret, and the line comes back after it; a
// deletion first makes the line the user's to edit.
TEST(ChatSendBoxFaceTest, TypingOverALineGivenBackStartsANewLineUnlessItWasEditedFirst) {
    QWidget parent;
    ChatSendBoxFace face(&parent);
    QSignalSpy sent(&face, &ChatSendBoxFace::textSent);
    face.giveBack("a line too long");
    ASSERT_TRUE(QTest::qWaitFor([&] { return face.draft() == "a line too long"; }, 5000));
    face.input()->setCursorPosition(2);
    // Shift alone first, as before a capital.
    QTest::keyClick(face.input(), Qt::Key_Shift);
    QTest::keyClicks(face.input(), "Short");
    EXPECT_EQ(face.draft(), "Short");
    QTest::keyClick(face.input(), Qt::Key_Return);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.last().at(0).toString(), "Short");
    ASSERT_TRUE(QTest::qWaitFor([&] { return face.draft() == "a line too long"; }, 5000));

    QTest::keyClick(face.input(), Qt::Key_Backspace);
    QTest::keyClicks(face.input(), "!");
    EXPECT_EQ(face.draft(), "a line too lon!");
    EXPECT_EQ(sent.count(), 1);

    // An edit that came by no key (a paste with the pointer, an input
    // method) makes the line the user's too, even once it reads as given
    // back again.
    face.input()->clear();
    face.giveBack("second");
    ASSERT_TRUE(QTest::qWaitFor([&] { return face.draft() == "second"; }, 5000));
    face.input()->insert("x");
    QTest::keyClick(face.input(), Qt::Key_Backspace);
    QTest::keyClicks(face.input(), "!");
    EXPECT_EQ(face.draft(), "second!");
}

TEST(ChatSendBoxFaceTest, TheArrowAndTheMarkShowTheirState) {
    QWidget parent;
    ChatSendBoxFace face(&parent);
    auto* arrow = face.findChild<QToolButton*>("arrow");
    ASSERT_NE(arrow, nullptr);
    auto* flag = arrow->findChild<QWidget*>("new_flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(arrow->text(), QString(QChar(0x25BE)));
    EXPECT_TRUE(flag->isHidden());
    face.setArrowUp(true);
    face.setNewFlagShown(true);
    EXPECT_EQ(arrow->text(), QString(QChar(0x25B4)));
    EXPECT_FALSE(flag->isHidden());
    EXPECT_TRUE(face.isArrowUp() && face.isNewFlagShown());
    face.setNewFlagShown(false);
    EXPECT_TRUE(flag->isHidden());

    QSignalSpy arrows(&face, &ChatSendBoxFace::arrowClicked);
    QSignalSpy menus(&face, &ChatSendBoxFace::menuClicked);
    arrow->click();
    face.findChild<QToolButton*>("menu")->click();
    EXPECT_EQ(arrows.count(), 1);
    EXPECT_EQ(menus.count(), 1);
}

}  // namespace

namespace {

// The page's row (plugin/common/chat.css): its ground, its corners, the
// dot, the glyphs and the placeholder's two greys.
TEST(ChatSendBoxFaceTest, ItDrawsThePagesRow) {
    QWidget parent;
    parent.resize(240, 34);
    ChatSendBoxFace face(&parent);
    EXPECT_EQ(face.input()->palette().color(QPalette::Text), QColor("#edf1fa"))
        << "typed text is white before any state is set";
    // Set before the first show, as the manager does: the sheet's polish
    // must not repaint it.
    face.setInputState(true, "say something");
    parent.show();
    face.setNewFlagShown(true);
    const QImage shot = face.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shot.size(), QSize(240, 34));
    EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0) << "a rounded corner";
    const QColor ground = QColor::fromRgba(shot.pixel(100, 2));
    EXPECT_NEAR(ground.alpha(), 217, 2);
    EXPECT_NEAR(ground.red(), 36, 2);
    EXPECT_NEAR(ground.blue(), 36, 2);
    const QColor dot = QColor::fromRgba(shot.pixel(23, 10));
    EXPECT_EQ(dot.name(), "#f24949") << "the new-line dot at the arrow's top right";

    EXPECT_EQ(face.findChild<QToolButton*>("menu")->text(), QString(QChar(0x22EF)));
    EXPECT_EQ(face.findChild<QPushButton*>("send")->text(), QString(QChar(0x27A4)));
    const QRect button = face.findChild<QPushButton*>("send")->geometry();
    EXPECT_EQ(button.right(), 235) << "four pixels from the row's end";
    EXPECT_EQ(face.findChild<QToolButton*>("arrow")->geometry(), QRect(4, 5, 24, 24));
    EXPECT_EQ(face.input()->geometry().left(), 28) << "the input right after the arrow";
    EXPECT_EQ(face.findChild<QToolButton*>("menu")->geometry(), QRect(button.left() - 24, 5, 24, 24))
        << "options just before send";
    auto* flag = face.findChild<QWidget*>("new_flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->geometry(), QRect(16, 2, 6, 6)) << "two pixels in from the arrow's corner";
    QSignalSpy arrows(&face, &ChatSendBoxFace::arrowClicked);
    QTest::mouseClick(flag, Qt::LeftButton);
    EXPECT_EQ(arrows.count(), 1) << "a press on the dot presses the arrow";
    const QColor send = QColor::fromRgba(shot.pixel(button.left() + 3, button.center().y()));
    EXPECT_EQ(send.name(), "#2953ff") << "the send button's blue";

    // The brightest pixel of the input: its text's colour, antialiased.
    const auto inputText = [&] {
        const QImage input =
            face.grab(face.input()->geometry()).toImage().convertToFormat(QImage::Format_ARGB32);
        int brightest = 0;
        for (int y = 0; y < input.height(); ++y)
            for (int x = 0; x < input.width(); ++x)
                brightest = std::max(brightest, qRed(input.pixel(x, y)));
        return brightest;
    };
    EXPECT_NEAR(inputText(), 0xb3, 8) << "the placeholder's grey";
    face.input()->setText("typed");
    EXPECT_NEAR(inputText(), 0xed, 8) << "typed text in the page's white";
    face.input()->clear();
    face.setInputState(false, "closed");
    EXPECT_NEAR(inputText(), 0x8a, 8) << "a closed box's grey";
    const QPalette closed = face.input()->palette();
    EXPECT_EQ(closed.color(QPalette::Disabled, QPalette::PlaceholderText), QColor("#8a8d91"));
    face.setInputState(true, "open");
    const QPalette open = face.input()->palette();
    EXPECT_EQ(open.color(QPalette::Active, QPalette::PlaceholderText), QColor("#b3b6ba"));
    EXPECT_EQ(open.color(QPalette::Inactive, QPalette::PlaceholderText), QColor("#b3b6ba"));
}

}  // namespace

namespace {

// The least width for a hint shows it whole as the placeholder and typed
// (the cursor after it); a pixel less moves the typed line, two cut the
// placeholder. Whole means drawn as in a box 60 pixels wider.
TEST(ChatSendBoxFaceTest, TheLeastWidthForAHintShowsItWhole) {
    const QString hints[] = {QStringLiteral("Type a message"),
                             QString::fromUtf8("\xe8\xbe\x93\xe5\x85\xa5\xe6\xb6\x88\xe6\x81\xaf"),
                             QString::fromUtf8("\xe3\x83\xa1\xe3\x83\x83\xe3\x82\xbb\xe3\x83\xbc"
                                               "\xe3\x82\xb8\xe3\x82\x92\xe5\x85\xa5\xe5\x8a\x9b"),
                             QStringLiteral("The host has turned off chat")};
    for (const QString& hint : hints) {
        SCOPED_TRACE(hint.toStdString());
        QWidget parent;
        parent.setAttribute(Qt::WA_DontShowOnScreen);
        ChatSendBoxFace face(&parent);
        face.setInputState(true, hint);
        const int least = face.leastWidthShowing(hint);
        parent.resize(least, 34);
        parent.show();
        // What the input shows at `width`, against a wider box's left part.
        const auto whole = [&](int width) {
            parent.resize(width, 34);
            QCoreApplication::processEvents();
            const QImage narrow = face.input()->grab().toImage();
            parent.resize(width + 60, 34);
            QCoreApplication::processEvents();
            const QImage wide = face.input()->grab().toImage();
            return !narrow.isNull() && wide.copy(narrow.rect()) == narrow;
        };
        const struct {
            int less;
            bool placeholder;
            bool typed;
        } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.less);
            face.input()->clear();
            EXPECT_EQ(whole(least - c.less), c.placeholder) << "the placeholder";
            face.input()->setText(hint);
            EXPECT_EQ(whole(least - c.less), c.typed) << "typed";
        }
    }
}

}  // namespace
