// The tip dialog: a click runs the registered function before the dialog
// closes and deletes itself; it opens centred on its screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <string>

#include "platform/widget_toolkit/kivo_owned_dialog.h"
#include "platform/widget_toolkit/kivo_tip_dialog.h"
#include "testing/dialog_keys.h"
#include "testing/focused_field.h"
#include "testing/qt_wait.h"

namespace {

// The dialog is created with new and never deleted here, because it deletes itself after closing.
// The QPointer turns null when that happens, so the test can ask about the dialog without touching
// freed memory.
TEST(KivoTipDialogTest, AClickCallsTheFunctionWhileOpenThenClosesAndDeletesIt) {
    auto* dialog = new KivoTipDialog("dialog_room");
    QPointer<KivoTipDialog> guard(dialog);
    dialog->setText("the window is minimised");
    dialog->setButtonList({"cancel", "confirm"});
    dialog->setIsChecked(true);
    dialog->init({});
    QStringList events;
    dialog->registerButtonClickFunc([&](int index, const QString& text) {
        // The last part is 1 while the dialog still shows and 0 once it is hidden or gone. A click
        // on the second button must therefore read "click 1 confirm 1", and "closed" must come
        // after it.
        events << QStringLiteral("click %1 %2 %3").arg(index).arg(text).arg(guard && guard->isVisible());
    });
    QObject::connect(dialog, &KivoWindow::closed, [&] { events << "closed"; });
    dialog->show();
    ASSERT_TRUE(dialog->button(1) != nullptr);
    // With the checked flag set, the last button carries weight 1 and the first weight 0. Indexes
    // follow the order of setButtonList, and one past the end yields null.
    EXPECT_EQ(dialog->button(1)->property("button_weight").toInt(), 1);
    EXPECT_EQ(dialog->button(0)->property("button_weight").toInt(), 0);
    EXPECT_EQ(dialog->button(2), nullptr);

    dialog->button(1)->click();
    EXPECT_EQ(events, QStringList({"click 1 confirm 1", "closed"}));
    // Deletion may come only after click() has returned, so the test keeps events running until
    // the pointer clears.
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return guard.isNull(); }));
}

TEST(KivoTipDialogTest, AFunctionThatClosesTheDialogItselfClosesItOnce) {
    auto* dialog = new KivoTipDialog("dialog_room");
    QPointer<KivoTipDialog> guard(dialog);
    dialog->setButtonList({"confirm"});
    int closedCount = 0;
    QObject::connect(dialog, &KivoWindow::closed, [&] { ++closedCount; });
    // The function closes the dialog from inside the click. The close that normally follows a
    // click must then not announce itself again, so the count stays at 1.
    dialog->registerButtonClickFunc([dialog](int, const QString&) { dialog->close(); });
    dialog->show();
    dialog->button(0)->click();
    EXPECT_EQ(closedCount, 1);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return guard.isNull(); }));
}

TEST(KivoTipDialogTest, OpensCentredOnThePrimaryScreenWithoutOne) {
    KivoTipDialog dialog("dialog_room");
    // This dialog lives on the stack, so it must not delete itself on close.
    dialog.setDeleteOnClose(false);
    dialog.setText("a tip");
    dialog.setButtonList({"confirm"});
    dialog.setScreen(nullptr);
    dialog.init({{"one", "line"}});
    dialog.show();
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(dialog.screen(), primary);
    // Integer centres of odd and even sizes can differ by a pixel on each axis, hence a total of 2
    // across x and y.
    EXPECT_LE((dialog.geometry().center() - primary->geometry().center()).manhattanLength(), 2);
    EXPECT_GT(dialog.width(), 0);
}

TEST(KivoTipDialogTest, ANewButtonListReplacesTheOldAndTheTextsAreLaidOutAboveTheButtons) {
    KivoTipDialog dialog("dialog_room");
    dialog.setDeleteOnClose(false);
    dialog.setButtonList({"a", "b", "c"});
    // Watches button "c" at index 2, which the shorter list below has no place for. It must leave
    // both the index and, a little later, memory.
    QPointer<QAbstractButton> old = dialog.button(2);
    dialog.setButtonList({"cancel", "confirm"});
    EXPECT_EQ(dialog.buttonList(), QStringList({"cancel", "confirm"}));
    EXPECT_EQ(dialog.button(2), nullptr);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return old.isNull(); }));
    dialog.setHeadText("Stop sharing");
    dialog.setText("Everyone stops seeing your screen.");
    dialog.init({});
    dialog.show();
    auto* head = dialog.findChild<QLabel*>("head_label");
    auto* text = dialog.findChild<QLabel*>("text_label");
    ASSERT_TRUE(head && text);
    EXPECT_TRUE(head->isVisible());
    EXPECT_LT(head->geometry().bottom(), text->geometry().top());
    EXPECT_LT(text->geometry().bottom(), dialog.button(0)->geometry().top());
    EXPECT_EQ(dialog.button(0)->geometry().top(), dialog.button(1)->geometry().top()) << "one row";
    // Clearing the headline while the dialog is open must hide its label too.
    dialog.setHeadText(QString());
    EXPECT_FALSE(head->isVisible());
}

// Escape presses the first of several buttons; Return and the keypad's
// Enter press the last while it is drawn as the answer asked for.
// A shown and activated cancel-or-confirm question; `clicked` gathers
// "<index> <text>" of each click.
KivoTipDialog* shownCancelOrConfirm(bool checked, QStringList& clicked) {
    // The dialog deletes itself once a button is pressed. Its function keeps a reference to the
    // caller's list, so that list has to outlive the dialog.
    auto* dialog = new KivoTipDialog("dialog_room");
    dialog->setButtonList({"cancel", "confirm"});
    dialog->setIsChecked(checked);
    dialog->init({});
    dialog->registerButtonClickFunc(
        [&clicked](int index, const QString& text) { clicked << QStringLiteral("%1 %2").arg(index).arg(text); });
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

TEST(KivoTipDialogTest, EscapePressesTheCancelAndReturnTheCheckedAnswer) {
    struct Case {
        bool checked;
        Qt::Key key;
        QStringList clicked;
    };
    const Case cases[] = {
        {true, Qt::Key_Escape, {"0 cancel"}},  {true, Qt::Key_Return, {"1 confirm"}},
        {true, Qt::Key_Enter, {"1 confirm"}},  {false, Qt::Key_Escape, {"0 cancel"}},
        {false, Qt::Key_Return, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.checked) + " key " + std::to_string(c.key));
        QStringList clicked;
        KivoTipDialog* dialog = shownCancelOrConfirm(c.checked, clicked);
        QPointer<KivoTipDialog> guard(dialog);
        // Activation is only requested by the helper and may arrive later, so the key waits for
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // Qt tells the keypad's Enter from the main Return by a key of its own, sent here with the
        // keypad modifier as a real keypad would.
        QTest::keyClick(dialog, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(clicked, c.clicked);
        // An answered dialog may already be gone. If it still exists, it may be visible only when
        // no button was pressed: with checked false, Return clicks nothing and the question stays
        // open.
        if (guard) {
            EXPECT_EQ(guard->isVisible(), c.clicked.isEmpty());
        }
        // Removes a dialog that no key answered before its list goes out of scope; deleting null
        // does nothing.
        delete guard.data();
    }
}

// Tab reaches the buttons (a click never gives them the focus), rings the
// one it reaches, and Return or Space press that one; it goes round them.
TEST(KivoTipDialogTest, TabRingsAButtonThatReturnAndSpacePress) {
    struct Case {
        bool checked;
        QList<Qt::Key> keys;
        QStringList clicked;
    };
    // The first Tab lands on confirm and the second goes round to cancel, so Tab, Tab, Return
    // gives "0 cancel". The unchecked rows show that Return works on a focused button even when no
    // button is drawn as the answer.
    const Case cases[] = {
        {true, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, {"0 cancel"}},
        {true, {Qt::Key_Tab, Qt::Key_Space}, {"1 confirm"}},
        {false, {Qt::Key_Tab, Qt::Key_Return}, {"1 confirm"}},
        {false, {Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Space}, {"0 cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.checked << " " << c.keys.size() << " keys ending " << c.keys.last());
        QStringList clicked;
        KivoTipDialog* dialog = shownCancelOrConfirm(c.checked, clicked);
        QPointer<KivoTipDialog> guard(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // The helper's list of texts must come back empty; joining it by lines makes a failure
        // print them.
        EXPECT_EQ(kivo_testing::pressAtFocus(dialog, c.keys).join('\n').toStdString(), "");
        EXPECT_EQ(clicked, c.clicked);
        delete guard.data();
    }
}

// Whatever answers the question (Return, Escape, a click), the field that
// had the focus in the window it was asked over has it again.
TEST(KivoTipDialogTest, AnAnsweredQuestionGivesTheFocusBack) {
    enum class Answer { Return, Escape, Click };
    for (const bool owned : {true, false}) {
        for (const Answer answer : {Answer::Return, Answer::Escape, Answer::Click}) {
            SCOPED_TRACE(testing::Message() << (owned ? "owned" : "free") << ", answer " << static_cast<int>(answer));
            // A new field takes the focus before the dialog exists, so each round has a focus to
            // hand back.
            kivo_testing::FocusedField behind;
            ASSERT_TRUE(behind.focus());

            auto* dialog = new KivoTipDialog("dialog_room");
            QPointer<KivoTipDialog> guard(dialog);
            dialog->setButtonList({"cancel", "confirm"});
            dialog->setIsChecked(true);
            dialog->init({});
            // The focus must come back both when the dialog is owned by the window behind it and
            // when it stands alone.
            if (owned)
                kivo_owned_dialog::own(dialog, &behind.window);
            dialog->show();
            dialog->activateWindow();
            // focusWidget() below belongs to the active window, so the keys would miss the dialog
            // if sent before it is active.
            ASSERT_TRUE(kivo_testing::waitUntil([&] { return QApplication::activeWindow() == dialog; }));
            if (answer == Answer::Click)
                QTest::mouseClick(dialog->button(1), Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), answer == Answer::Return ? Qt::Key_Return : Qt::Key_Escape);
            // The focus is checked only after the dialog has gone, when nothing of it can still
            // hold the focus.
            ASSERT_TRUE(kivo_testing::waitUntil([&] { return guard.isNull(); }));
            EXPECT_TRUE(behind.hasFocusBack());
        }
    }
}

}  // namespace
