/*
 * Drives the toolkit's interactive widgets and layouts the way a user or a window would, and
 * checks what they report back. Mouse events are delivered directly to a widget, while keys for
 * dialogs go through real focus and therefore wait for the dialog's window to become active first.
 * Objects that delete themselves are held by guarded pointers, and whatever depends on timers or
 * deferred deletion is awaited by running the event loop. Results are gathered in local variables
 * through callbacks or signal spies.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>

#include "platform/widget_toolkit/kivo_editable_tool_button.h"
#include "platform/widget_toolkit/kivo_gallery_layout.h"
#include "platform/widget_toolkit/kivo_grid_layout.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_local_notification_service.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_mouse_area.h"
#include "platform/widget_toolkit/kivo_spinner.h"
#include "platform/widget_toolkit/kivo_switch_button.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "platform/widget_toolkit/kivo_translucency.h"
#include "platform/widget_toolkit/kivo_widget.h"
#include "testing/dialog_keys.h"
#include "testing/focused_field.h"
#include "testing/qt_wait.h"

namespace {

// Delivers the event synchronously to the target, whether or not it is shown. The button is the
// left one throughout; the last argument is the state after the event, so a press passes the left
// button and a release passes none.
void sendMouse(QWidget* target, QEvent::Type type, Qt::MouseButtons buttons) {
    const QPoint centre = target->rect().center();
    QMouseEvent event(type, centre, target->mapToGlobal(centre), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void click(QWidget* target) {
    sendMouse(target, QEvent::MouseButtonPress, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, Qt::NoButton);
}

// A menu's fixed width is the least it takes: a longer caption, added or
// renamed, widens it to what its items ask for; short ones leave it alone.
TEST(ToolkitWidgetsTest, AFixedWidthMenuWidensToItsLongestCaption) {
    KivoMenu menu;
    menu.setFixedWidth(140);
    menu.addAction(QStringLiteral("Open"));
    // A short caption needs less than 140, so the fixed width stands.
    EXPECT_EQ(menu.width(), 140);
    QAction* longer = menu.addAction(QStringLiteral("Upload Animated PowerPoint Slides Here"));
    EXPECT_GT(menu.width(), 140);
    // The new width is what the menu's own size hint asks for, no more.
    EXPECT_EQ(menu.width(), menu.sizeHint().width());
    // Equal limits are what makes a width fixed, so widening has to move both together.
    EXPECT_EQ(menu.minimumWidth(), menu.maximumWidth()) << "still fixed";
    const int widened = menu.width();
    // Renaming goes through the action and not the menu, so the menu must notice the change of an
    // item it already has.
    longer->setText(longer->text() + QStringLiteral(" And More"));
    EXPECT_GT(menu.width(), widened);

    KivoMenu free;
    free.addAction(QStringLiteral("Upload Animated PowerPoint Slides Here"));
    // The widening must not fix the width of a menu that had not been given one.
    EXPECT_NE(free.minimumWidth(), free.maximumWidth()) << "a width nobody fixed stays free";
}

// Every menu has the toolkit's look: the theme's sheet under its name, no
// frame or shadow of the window system, a clear background where one is
// blended; made with or without a parent.
TEST(ToolkitWidgetsTest, AMenuHasTheToolkitsLook) {
    // Declared before the menus that name it as parent: locals are destroyed in reverse order, so
    // a child goes before its parent could delete it. The same holds for the free menu and the
    // titled one.
    QWidget owner;
    QString sheet;
    ASSERT_TRUE(KivoThemer::instance()->queryStyleSheet(QStringLiteral("kivo_menu"), sheet));
    KivoMenu free;
    KivoMenu owned(&owner);
    KivoMenu titled(QStringLiteral("sub"), &free);
    for (KivoMenu* menu : {&free, &owned, &titled}) {
        EXPECT_EQ(menu->objectName(), "kivo_menu");
        // The sheet is compared as text with the theme's own, so a menu must carry it unaltered.
        EXPECT_EQ(menu->styleSheet(), sheet);
        EXPECT_TRUE(menu->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(menu->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
        EXPECT_TRUE(menu->windowFlags().testFlag(Qt::Popup));
        EXPECT_TRUE(kivo_translucency::asksTranslucentBackground(menu));
    }
}

// A menu made with a parent is the parent's window's: it closes when that
// window hides, also after the parent moved to another window, and goes
// with the parent. A menu without one is nobody's.
TEST(ToolkitWidgetsTest, AMenuWithAParentClosesWithItsWindow) {
    QWidget first, second;
    for (QWidget* window : {&first, &second}) {
        window->resize(100, 100);
        window->show();
    }
    // The menu hangs from a widget inside the window and not from the window itself, so it has to
    // find out which window it belongs to.
    auto* owner = new QWidget(&first);
    QPointer<KivoMenu> menu = new KivoMenu(owner);
    menu->addAction(QStringLiteral("Open"));
    // Giving a widget a parent normally makes it an embedded child; the flag shows that the menu
    // remains a window of its own.
    EXPECT_TRUE(menu->windowFlags().testFlag(Qt::Popup)) << "still a pop-up window";
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(menu->isVisible());
    // These send the window events other than hiding, and the menu must not take them for a reason
    // to close.
    first.resize(120, 120);
    first.move(30, 30);
    first.repaint();
    EXPECT_TRUE(menu->isVisible()) << "its window moves and paints";
    second.hide();
    EXPECT_TRUE(menu->isVisible()) << "another window";
    first.hide();
    EXPECT_FALSE(menu->isVisible());

    first.show();
    second.show();
    // From here the menu's window is the second one. A menu that remembered the window it was made
    // in would close at the next hide and stay open when the second closes.
    owner->setParent(&second);
    menu->popup(QPoint(10, 10));
    first.hide();
    EXPECT_TRUE(menu->isVisible()) << "the window it left";
    second.close();
    EXPECT_FALSE(menu->isVisible());
    // The menu is a child of the owner, so the guarded pointer turns null with it.
    delete owner;
    EXPECT_TRUE(menu.isNull());

    first.show();
    KivoMenu free;
    free.addAction(QStringLiteral("Open"));
    free.popup(QPoint(10, 10));
    first.hide();
    EXPECT_TRUE(free.isVisible());
}

TEST(ToolkitWidgetsTest, SwitchReportsOnlyUserFlips) {
    KivoSwitchButton button;
    button.resize(36, 20);
    QSignalSpy changed(&button, &KivoSwitchButton::checkedChanged);
    button.setChecked(true);
    EXPECT_TRUE(button.getChecked());
    // Setting the state from code is silent, so code that reacts to the signal by setting the
    // switch does not set off another signal.
    EXPECT_EQ(changed.count(), 0);
    click(&button);
    EXPECT_FALSE(button.getChecked());
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the new state: the switch was on, so one click reports false.
    EXPECT_FALSE(changed.at(0).at(0).toBool());
}

TEST(ToolkitWidgetsTest, MouseAreaCallsItsFunctions) {
    QWidget target;
    target.resize(50, 50);
    auto* area = new KivoMouseArea(&target);
    QStringList calls;
    area->setEnterFunction([&calls] { calls << "enter"; });
    area->setLeaveFunction([&calls] { calls << "leave"; });
    area->setClickFunction([&calls] { calls << "click"; });
    QEvent enter(QEvent::Enter);
    // The events are sent to the target and not to the area, which therefore has to pick them up
    // from the widget it was made for.
    QApplication::sendEvent(&target, &enter);
    click(&target);
    sendMouse(&target, QEvent::MouseButtonRelease, Qt::NoButton);  // a release without a press
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&target, &leave);
    // One click for one press and release; the release on its own adds nothing, and the order is
    // that of the events.
    EXPECT_EQ(calls, QStringList({"enter", "click", "leave"}));
}

TEST(ToolkitWidgetsTest, HigherZStaysAboveSiblingsAddedLater) {
    QWidget parent;
    auto* cover = new KivoWidget("cover", &parent);
    cover->setZValue(1000);
    auto* later = new QWidget(&parent);
    // Raising the cover again may wait for the event loop, so pending events are run before the
    // order is read.
    kivo_testing::drainEvents();
    // Children are listed from the back to the front, so the sibling made later must still come
    // before the cover.
    EXPECT_EQ(parent.children().indexOf(later) < parent.children().indexOf(cover), true);
    EXPECT_EQ(parent.childAt(QPoint(1, 1)) == later, false);
}

TEST(ToolkitWidgetsTest, GridStaysWithinItsLimitsAndStripKeepsTheAspect) {
    QWidget host;
    host.resize(400, 300);
    // The grid is not installed on the host, so the test sets its geometry by hand after each
    // change and deletes it itself.
    auto* grid = new KivoGridLayout(1);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    struct Case {
        int items, maxRows, maxColumns;
        QSize grid;
    };
    // The expected size is columns by rows, and a limit of 0 means none. Five items need 3 x 2;
    // ten with at most 2 rows and 3 columns stay at 3 x 2, which leaves four without a place; no
    // items give 0 x 0.
    const Case cases[] = {{1, 0, 0, {1, 1}},  {4, 0, 0, {2, 2}}, {5, 0, 0, {3, 2}},
                          {10, 2, 3, {3, 2}}, {3, 1, 0, {3, 1}}, {0, 0, 0, {0, 0}}};
    for (const Case& c : cases) {
        grid->setMaxRowColumnDisplayCountOfEqualMode(c.maxRows, c.maxColumns);
        EXPECT_EQ(grid->gridFor(c.items), c.grid)
            << c.items << " " << c.maxRows << "x" << c.maxColumns;
    }
    grid->setMaxRowColumnDisplayCountOfEqualMode(2, 2);
    QList<QWidget*> seats;
    for (int i = 0; i < 5; ++i) {
        seats << new QWidget(&host);
        grid->addWidget(seats.back());
    }
    grid->setGeometry(QRect(0, 0, 400, 300));
    // 400 x 300 over 2 x 2 gives cells of 200 x 150, filled row by row, so the fourth seat starts
    // at (200, 150).
    EXPECT_EQ(seats.at(0)->geometry(), QRect(0, 0, 200, 150));
    EXPECT_EQ(seats.at(3)->geometry(), QRect(200, 150, 200, 150));
    // The fifth seat has no cell. It gets an empty geometry and is counted as hidden, though
    // hide() was not called on it.
    EXPECT_TRUE(seats.at(4)->geometry().isEmpty());
    EXPECT_EQ(grid->hiddenCount(), 1);
    // A hidden seat takes no place: the three that show fill the 2 x 2 grid
    // from the top left, and the one left out for room is shown instead.
    seats.at(1)->hide();
    grid->setGeometry(QRect(0, 0, 400, 300));
    EXPECT_EQ(seats.at(2)->geometry(), QRect(200, 0, 200, 150));
    EXPECT_EQ(seats.at(4)->geometry(), QRect(200, 150, 200, 150));
    EXPECT_EQ(grid->hiddenCount(), 0);
    // Two that show fill the page side by side.
    seats.at(3)->hide();
    seats.at(4)->hide();
    grid->setGeometry(QRect(0, 0, 400, 300));
    // The grid shrinks to two columns and one row, so a cell is 400 / 2 wide and the full 300
    // high.
    EXPECT_EQ(seats.at(0)->geometry(), QRect(0, 0, 200, 300));
    EXPECT_EQ(seats.at(2)->geometry(), QRect(200, 0, 200, 300));
    // Deleting a layout leaves its widgets alone; the seats belong to the host.
    delete grid;

    KivoGalleryLayout strip;
    strip.setAspectRatio(QSize(1280, 83), QSize(140, 79), 2);
    QList<QWidget*> tiles;
    for (int i = 0; i < 3; ++i) {
        tiles << new QWidget(&host);
        strip.addWidget(tiles.back());
    }
    strip.setGeometry(QRect(0, 0, 1000, 79));
    EXPECT_EQ(tiles.at(0)->geometry().size(), QSize(140, 79));
    // Two tiles of 140 fit the limit of 2 and are centred together: they take 280 of 1000 and
    // start at 500 - 140 = 360. The third is the hidden one counted below.
    EXPECT_EQ(tiles.at(0)->geometry().left(), 1000 / 2 - 140);
    EXPECT_EQ(strip.hiddenCount(), 1);
    // The strip too leaves a hidden tile out and centres the ones that show.
    tiles.at(0)->hide();
    strip.setGeometry(QRect(0, 0, 1000, 79));
    // The two remaining tiles move up: the second takes the place at 360 and the third, left out
    // before, the one at 500.
    EXPECT_EQ(tiles.at(1)->geometry().left(), 1000 / 2 - 140);
    EXPECT_EQ(tiles.at(2)->geometry().left(), 1000 / 2);
    EXPECT_EQ(strip.hiddenCount(), 0);
}

TEST(ToolkitWidgetsTest, TitleBarClosesOnlyWhenAllowed) {
    QWidget window;
    window.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&window] { return window.isVisible(); }));
    KivoTitleBar bar(&window, &window, true);
    QSignalSpy closeClicked(&bar, &KivoTitleBar::titleCloseClicked);
    // The function is asked on each click. A refusal keeps the window open, but the click is still
    // announced, so a listener must not take the signal for a closed window.
    bar.setClosableFunction([] { return false; });
    bar.closeButton()->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(closeClicked.count(), 1);
    bar.setClosableFunction([] { return true; });
    bar.closeButton()->click();
    EXPECT_FALSE(window.isVisible());
}

TEST(ToolkitWidgetsTest, EditableButtonCommitsAcceptedEntryIntoItsAction) {
    KivoEditableToolButton button("page");
    QAction action;
    button.attachAction(&action);
    QSignalSpy triggered(&action, &QAction::triggered);
    button.resize(60, 24);
    button.show();
    button.startEditing();
    button.lineEdit()->setText("12");
    // Emitted directly in place of a key press; it ends the entry, which puts the text into the
    // action and triggers it once.
    emit button.lineEdit()->returnPressed();
    EXPECT_EQ(action.text(), "12");
    EXPECT_EQ(triggered.count(), 1);
    button.setReadOnly(true);
    // Read-only turns the request to edit into nothing, without an error to handle.
    button.startEditing();
    EXPECT_FALSE(button.isEditing());
}

TEST(ToolkitWidgetsTest, SpinnerTurnsOnItsTimer) {
    QWidget host;
    auto* spinner = new KivoSpinner(&host, true, true);
    spinner->setNumberOfLines(8);
    spinner->start();
    EXPECT_TRUE(spinner->isSpinning());
    // While the spinner runs its parent is disabled, so the user cannot act on it; stopping has to
    // enable it again.
    EXPECT_FALSE(host.isEnabled());
    // The counter advances by a timer, which needs the event loop to run.
    EXPECT_TRUE(kivo_testing::waitUntil([spinner] { return spinner->currentCounter() > 0; }));
    spinner->stop();
    EXPECT_TRUE(host.isEnabled());
}

TEST(ToolkitWidgetsTest, DialogShowsPlainTextAndReportsThePressedButton) {
    QWidget parent;
    EXPECT_EQ(KivoIndicatorWrapper::showDialog(nullptr, "x", {"ok"}, nullptr), nullptr);
    int pressed = -1;
    // The call returns while the dialog is still open; the answer arrives later through the
    // function, as the index of the button in the list.
    QPointer<QDialog> dialog = KivoIndicatorWrapper::showDialog(
        &parent, "<b>warn</b>", {"no", "yes"}, [&pressed](int i) { pressed = i; });
    ASSERT_FALSE(dialog.isNull());
    auto* text = dialog->findChild<QLabel*>("indicator_dialog_text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    // Button names end in the same index, so this one is "yes".
    dialog->findChild<QPushButton*>("indicator_dialog_button_1")->click();
    EXPECT_EQ(pressed, 1);
    // The dialog deletes itself after the answer, not necessarily within the click, hence the
    // wait.
    EXPECT_TRUE(kivo_testing::waitUntil([&dialog] { return dialog.isNull(); }));
}

// Return presses the last button, the answer asked for, wherever the focus
// is; Escape answers as the first of several, the cancel, and leaves a lone
// button unpressed.
TEST(ToolkitWidgetsTest, DialogKeysPressTheLastButtonOrAnswerAsTheCancel) {
    struct Case {
        QStringList buttons;
        Qt::Key key;
        // The index expected from the callback, or -1 if it must not be called.
        int pressed;
    };
    const Case cases[] = {
        {{"ok"}, Qt::Key_Return, 0},         {{"ok"}, Qt::Key_Escape, -1},
        {{"no", "yes"}, Qt::Key_Return, 1},  {{"no", "yes"}, Qt::Key_Enter, 1},
        {{"no", "yes"}, Qt::Key_Escape, 0},  {{"no", "maybe", "yes"}, Qt::Key_Return, 2},
        {{"no", "maybe", "yes"}, Qt::Key_Escape, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons.join(' ').toStdString() + " key " + std::to_string(c.key));
        QWidget parent;
        parent.show();
        // A list and not a single number, so that an answer reported twice fails the comparison.
        QList<int> pressed;
        QPointer<QDialog> dialog = KivoIndicatorWrapper::showDialog(
            &parent, "text", c.buttons, [&pressed](int i) { pressed << i; });
        ASSERT_FALSE(dialog.isNull());
        EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
        dialog->activateWindow();
        // Keys depend on the focus, and that takes effect once the dialog's window is the active
        // one.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return QApplication::activeWindow() == dialog; }));
        // The focus is put on the first button on purpose: with several buttons, Return must still
        // answer with the last.
        dialog->findChild<QPushButton*>("indicator_dialog_button_0")->setFocus();
        // Key_Enter is the key of the numeric pad, and a real press of it carries the keypad
        // modifier.
        QTest::keyClick(dialog, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(pressed, c.pressed < 0 ? QList<int>() : QList<int>({c.pressed}));
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return dialog.isNull(); }))
            << "a key that answers closes the dialog, Escape always";
    }
}

// Whatever answers the dialog (Return, Escape, a click), the field that had
// the focus in the window it was asked over has it again.
TEST(ToolkitWidgetsTest, AnAnsweredDialogGivesTheFocusBack) {
    // Key_unknown is not a key to press here but stands for answering with a mouse click.
    for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_unknown}) {
        SCOPED_TRACE(answer);
        // Made anew for each way of answering, so focus left over from one round cannot satisfy
        // the next.
        kivo_testing::FocusedField behind;
        ASSERT_TRUE(behind.focus());
        QPointer<QDialog> dialog = KivoIndicatorWrapper::showDialog(&behind.window, "text", {"no", "yes"}, [](int) {});
        ASSERT_FALSE(dialog.isNull());
        dialog->activateWindow();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return QApplication::activeWindow() == dialog; }));
        if (answer == Qt::Key_unknown)
            QTest::mouseClick(dialog->findChild<QPushButton*>("indicator_dialog_button_1"), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : dialog.data(), answer);
        // The focus is judged after the dialog is gone, since it is the closing that should hand
        // it back.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.isNull(); }));
        EXPECT_TRUE(behind.hasFocusBack());
    }
}

// Tab rings the button it reaches and Return or Space press that one, not
// the last.
TEST(ToolkitWidgetsTest, DialogTabRingsAButtonThatReturnAndSpacePress) {
    struct Case {
        QList<Qt::Key> keys;
        int pressed;
    };
    // Starting from button 0 of two, Tab reaches 1 and a second Tab wraps to 0; Backtab wraps to 1
    // and a second one returns to 0. The last key of each list does the pressing.
    const Case cases[] = {
        {{Qt::Key_Tab, Qt::Key_Return}, 1},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, 0},
        {{Qt::Key_Backtab, Qt::Key_Space}, 1},
        {{Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Enter}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.size() << " keys ending " << c.keys.last());
        QWidget parent;
        parent.show();
        QList<int> pressed;
        QPointer<QDialog> dialog = KivoIndicatorWrapper::showDialog(
            &parent, "text", {"no", "yes"}, [&pressed](int i) { pressed << i; });
        ASSERT_FALSE(dialog.isNull());
        dialog->activateWindow();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return QApplication::activeWindow() == dialog; }));
        // Fixes the starting point that the expected indexes are counted from.
        dialog->findChild<QPushButton*>("indicator_dialog_button_0")->setFocus();
        // The helper's answers are joined into one text and compared with an empty one, so a
        // failure prints what it reported.
        EXPECT_EQ(kivo_testing::pressAtFocus(dialog, c.keys).join('\n').toStdString(), "");
        EXPECT_EQ(pressed, QList<int>({c.pressed}));
        // Ends the dialog while the list its callback refers to still exists; if it is already
        // gone the pointer is null and the delete does nothing.
        delete dialog.data();
    }
}

TEST(ToolkitWidgetsTest, NotificationsAreRecordedUntilAnsweredOrCancelled) {
    auto* service = KivoLocalNotificationService::instance();
    QSignalSpy fired(service, &KivoLocalNotificationService::notificationFired);
    // The time given is now, so the notification counts as delivered without a wait.
    service->scheduleNotification("m1", QDateTime::currentDateTime(), "t", "b", "join", "close", 0);
    service->scheduleNotification("m1", QDateTime::currentDateTime(), "t2", "b", "join", "close",
                                  0);
    service->scheduleNotification("m2", QDateTime::currentDateTime(), "t", "b", "look", "close", 0);
    // Three calls but two records: the second "m1" replaced the first and kept its place at the
    // front, with the new title.
    ASSERT_EQ(service->deliveredNotifications().size(), 2);
    EXPECT_EQ(service->deliveredNotifications().at(0).title, "t2");
    // Answering announces the identifier and drops the record.
    service->fireNotification("m1", true);
    ASSERT_EQ(fired.count(), 1);
    EXPECT_EQ(fired.at(0).at(0).toString(), "m1");
    EXPECT_FALSE(service->isDelivered("m1"));
    // The service is one shared instance, so clearing it also keeps "m2" from reaching other
    // tests.
    service->cancelAllDeliveredNotifications();
    EXPECT_TRUE(service->deliveredNotifications().isEmpty());
}

}  // namespace
