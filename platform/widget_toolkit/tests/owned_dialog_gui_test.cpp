// A dialog of a window on a real X server with no window manager
// (scripts/xvfb-test), clicked as a person does: it is transient for its
// window, opens centred on it with the keyboard, and when a click on the
// window behind moves the focus there (the toolkit itself asks for it where
// no manager decides) the focus comes straight back, so that Escape still
// reaches the dialog's cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QPushButton>
#include <QWindow>

#include "platform/widget_toolkit/kivo_escape_key.h"
#include "platform/widget_toolkit/kivo_owned_dialog.h"
#include "sorvelbase/tests/support/x_person.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"

namespace {

using kivo_testing::waitUntil;

unsigned long xid(const QWidget* window) {
    return window->windowHandle()->winId();
}

// The window the dialog belongs to, shown on the display.
void showOwner(QWidget* owner) {
    owner->setGeometry(200, 150, 600, 400);
    owner->show();
    ASSERT_TRUE(waitUntil([&] { return owner->windowHandle()->isExposed(); }));
}

// The dialog's cancel, Escape's, counted; it hides the dialog.
void addCancel(QWidget* dialog, int* cancelled) {
    auto* cancel = new QPushButton(QStringLiteral("cancel"), dialog);
    QObject::connect(cancel, &QPushButton::clicked, [dialog, cancelled] {
        ++*cancelled;
        dialog->hide();
    });
    kivo_escape_key::clickOnEscape(cancel);
}

TEST(OwnedDialogTest, TheDialogKeepsTheKeyboardAgainstAClickOnItsWindowUntilEscapeCancelsIt) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    kivo_testing::XDesktop desktop;
    QWidget owner;
    ASSERT_NO_FATAL_FAILURE(showOwner(&owner));
    owner.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == owner.windowHandle(); }));

    QWidget dialog;
    dialog.resize(240, 120);
    int cancelled = 0;
    addCancel(&dialog, &cancelled);
    kivo_owned_dialog::own(&dialog, &owner);
    kivo_owned_dialog::showCentred(&dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog.windowHandle()->isExposed(); }));
    EXPECT_EQ(desktop.transientFor(xid(&dialog)), xid(&owner));
    EXPECT_EQ(desktop.placeOf(xid(&dialog)).center(), desktop.placeOf(xid(&owner)).center());
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }))
        << "the dialog opened without the keyboard";

    // The click hands the focus to the window behind, which hands it back.
    QList<QWindow*> focused;
    QObject scope;  // the record ends with the test
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &scope,
                     [&](QWindow* window) { focused << window; });
    desktop.click(desktop.placeOf(xid(&owner)).topLeft() + QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return focused.contains(owner.windowHandle()); }))
        << "the click did not reach the window behind";
    EXPECT_TRUE(waitUntil([&] {
        return focused.last() == dialog.windowHandle() && desktop.focus() == xid(&dialog);
    })) << "the window behind kept the keyboard";

    sorvel_test::XPerson person;
    person.press(sorvel_test::XPerson::kEscape);
    EXPECT_TRUE(waitUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(cancelled, 1);
}

// Escape with one of the dialog's lists open closes the list alone; the
// next Escape cancels the dialog.
TEST(OwnedDialogTest, EscapeInAnOpenListClosesTheListAndOnlyThenTheDialog) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    kivo_testing::XDesktop desktop;
    QWidget owner;
    ASSERT_NO_FATAL_FAILURE(showOwner(&owner));

    QWidget dialog;
    dialog.resize(240, 120);
    int cancelled = 0;
    addCancel(&dialog, &cancelled);
    auto* list = new QComboBox(&dialog);
    list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    list->move(20, 60);
    kivo_owned_dialog::own(&dialog, &owner);
    kivo_owned_dialog::showCentred(&dialog);
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }));

    list->showPopup();
    ASSERT_TRUE(waitUntil([&] { return list->view()->isVisible(); }));
    sorvel_test::XPerson person;
    person.press(sorvel_test::XPerson::kEscape);
    ASSERT_TRUE(waitUntil([&] { return !list->view()->isVisible(); }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(cancelled, 0);
    person.press(sorvel_test::XPerson::kEscape);
    EXPECT_TRUE(waitUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(cancelled, 1);
}

// With no list open every other key's check goes on: a line edit keeps
// the letters it types from the window's letter shortcut.
TEST(OwnedDialogTest, AWindowsLetterKeyStaysOutOfALineEditBesideTheEscapeKey) {
    QWidget dialog;
    int cancelled = 0;
    addCancel(&dialog, &cancelled);
    auto* edit = new QLineEdit(&dialog);
    edit->move(20, 60);
    int lettered = 0;
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_A), &dialog), &QShortcut::activated,
                     [&] { ++lettered; });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &dialog; }));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    EXPECT_EQ(lettered, 0);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
}

}  // namespace
