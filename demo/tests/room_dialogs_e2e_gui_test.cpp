// The room's dialogs as a person meets them, end to end on a demo client in
// a class of the local services, under a window manager (openbox): each is
// the room window's own (transient for it), takes the keyboard when it
// opens and keeps it while it is open, a click on the room behind
// included, and Escape closes it; the invitation and the settings open
// centred on the room window wherever it stands, and the invitation's
// "copied" toast leaves its texts and its copy button clear; a screen share's windows are named
// in the client's language, its tool windows out of the task list. Clicks land where the X server
// shows each control, keys go where the server has the focus.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFormLayout>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QWindow>

#include <functional>

#include "common/context/context_helper.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/share_steps.h"
#include "fixtures/demo_session.h"
#include "fixtures/local_services_fixture.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_border_view.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_thumbnail_view_item.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "sorvelbase/tests/support/own_picture_on_screen.h"
#include "sorvelbase/tests/support/x_person.h"
#include "testing/compositing_manager.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

namespace {

using kivo_testing::waitUntil;
using sorvel_test::XPerson;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
const QString kRoomId = QStringLiteral("730066601");
constexpr xcb_keysym_t kQ = 'q';

// The X window a shown window stands in: its handle's (the toolkit may have
// made that anew since the widget last told its own).
unsigned long xid(const QWidget* window) {
    return window->windowHandle()->winId();
}

// The first shown top-level window of that object name.
QWidget* shownWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == name)
            return window;
    }
    return nullptr;
}

class RoomDialogsEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(services.running()) << services.error();
        // Scheduled to begin now: the invitation shows its start time.
        ASSERT_TRUE(services
                        .call(QJsonObject{{"cmd", "schedule.add"},
                                          {"room_id", kRoomId},
                                          {"room_type", 1},
                                          {"begin_timestamp", QDateTime::currentMSecsSinceEpoch()}})
                        .value("ok")
                        .toBool());
        ASSERT_TRUE(demo.start());
        ASSERT_TRUE(demo.waitForLoginDialog(kDeadlineMs));
        demo.quickJoin(kRoomId, 1, role());
        ASSERT_TRUE(waitUntil(
            [&] {
                QAbstractButton* quit = room_watch::findShown<QAbstractButton>("quit_room_btn");
                room = quit != nullptr ? quit->window() : nullptr;
                return room != nullptr && room->windowHandle()->isExposed();
            },
            kDeadlineMs))
            << demo.listener.calls.join(' ').toStdString();
        // The window manager placed it, and the toolkit knows where.
        ASSERT_TRUE(waitUntil([&] { return placeKnown(room); }, kDeadlineMs));
    }

    // The class's student; the teacher in the fixture below.
    virtual int role() const { return 2; }
    bool placeKnown(QWidget* window) {
        return window->windowHandle()->isExposed() &&
               desktop.placeOf(xid(window)).topLeft() == window->mapToGlobal(QPoint(0, 0));
    }
    // Where `widget` stands on the screen, as the X server has its window.
    QRect placeOf(const QWidget* widget) {
        const QWidget* window = widget->window();
        const QRect framed = desktop.placeOf(xid(window));
        return QRect(framed.topLeft() + widget->mapTo(window, QPoint(0, 0)), widget->size());
    }
    void clickOn(const QWidget* widget) { person.clickAt(placeOf(widget).center()); }
    // The middle of the room window, clear of its bars.
    void clickTheRoom() { person.clickAt(desktop.placeOf(xid(room)).center()); }
    bool hasFocus(const QWidget* window) {
        return QGuiApplication::focusWindow() == window->windowHandle() &&
               desktop.focus() == xid(window);
    }
    QPoint offCentre(const QWidget* window) {
        return desktop.placeOf(xid(window)).center() - desktop.placeOf(xid(room)).center();
    }
    // Moves the room window as a drag of its title would, and waits for the
    // toolkit to know.
    void moveRoomBy(const QPoint& by) {
        const QPoint to = desktop.placeOf(xid(room)).topLeft() + by;
        desktop.moveWindow(xid(room), to);
        ASSERT_TRUE(waitUntil(
            [&] { return desktop.placeOf(xid(room)).topLeft() == to && placeKnown(room); },
            kDeadlineMs));
    }

    demo_test::LocalServicesFixture services;
    demo_test::DemoSession demo;
    QWidget* room = nullptr;
    kivo_testing::XDesktop desktop;
    XPerson person;
};

TEST_F(RoomDialogsEndToEnd, TheLeaveDialogIsTheRoomWindowsAndKeepsTheKeyboardUntilEscape) {
    clickOn(room_watch::findShown<QAbstractButton>("quit_room_btn"));
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownWindow("message_dialog")) != nullptr; },
                          kDeadlineMs));
    EXPECT_EQ(desktop.transientFor(xid(dialog)), xid(room));
    ASSERT_TRUE(waitUntil([&] { return hasFocus(dialog); }, kDeadlineMs))
        << "the dialog opened without the keyboard";

    // A click on the room behind leaves the keyboard with the dialog.
    clickTheRoom();
    ASSERT_TRUE(waitUntil([&] { return desktop.pointerFree(); }, kDeadlineMs));
    person.press(XPerson::kEscape);
    EXPECT_TRUE(waitUntil([&] { return shownWindow("message_dialog") == nullptr; }, kDeadlineMs))
        << "Escape after a click on the room did not close the dialog";
    // Cancelled: the room stays, with the keyboard.
    EXPECT_TRUE(room->isVisible());
    EXPECT_FALSE(demo.listener.calls.join(' ').contains("leave"));
    EXPECT_TRUE(waitUntil([&] { return hasFocus(room); }, kDeadlineMs));
}

class RoomDialogsOfTheTeacherEndToEnd : public RoomDialogsEndToEnd {
  protected:
    int role() const override { return 1; }
};

// The teacher's ways out of the class (leaving it, ending it for all) are
// drawn in the room's red, as its own End button is; staying is not.
TEST_F(RoomDialogsOfTheTeacherEndToEnd, TheLeaveQuestionDrawsLeavingAndEndingInRedAndCancelNot) {
    clickOn(room_watch::findShown<QAbstractButton>("quit_room_btn"));
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownWindow("message_dialog")) != nullptr; },
                          kDeadlineMs));
    ASSERT_TRUE(waitUntil([&] { return hasFocus(dialog); }, kDeadlineMs));
    const QImage drawn = dialog->grab().toImage();
    sorvel_test::keepShot(drawn, QStringLiteral("leave_question_answers.png"));
    const auto isRed = [](const QColor& colour) {
        return colour.red() > 200 && colour.green() < 90 && colour.blue() < 90;
    };
    const struct {
        const char* key;
        bool red;
    } answers[] = {{"cancel", false}, {"conference_leave", true}, {"after_the_end_of_title", true}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.key);
        QAbstractButton* found = nullptr;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text() == room_watch::roomText(answer.key))
                found = button;
        }
        ASSERT_NE(found, nullptr);
        // Its ground, left of its caption and clear of its rounded corners.
        const QPoint ground = found->mapTo(dialog, QPoint(6, found->height() / 2));
        const QColor colour = drawn.pixelColor(ground * drawn.devicePixelRatio());
        EXPECT_EQ(isRed(colour), answer.red) << colour.name().toStdString();
    }
    person.press(XPerson::kEscape);
    EXPECT_TRUE(waitUntil([&] { return shownWindow("message_dialog") == nullptr; }, kDeadlineMs));
}

TEST_F(RoomDialogsEndToEnd, TheInvitationIsAModalDialogCentredOnTheRoomWindowWhereverItStands) {
    auto* invite = room_watch::findShown<QAbstractButton>("invite");
    ASSERT_NE(invite, nullptr);
    const auto open = [&]() -> QWidget* {
        clickOn(invite);
        QWidget* window = nullptr;
        waitUntil(
            [&] {
                window = shownWindow("room_share_window");
                return window != nullptr && placeKnown(window);
            },
            kDeadlineMs);
        return window;
    };
    for (const QPoint& move : {QPoint(0, 0), QPoint(-160, -90)}) {
        SCOPED_TRACE(testing::Message() << "room moved by " << move.x() << "," << move.y());
        ASSERT_NO_FATAL_FAILURE(moveRoomBy(move));
        QWidget* window = open();
        ASSERT_NE(window, nullptr);
        const QPoint off = offCentre(window);
        EXPECT_LE(off.manhattanLength(), 2) << "off the room's centre by " << off.x() << "," << off.y();
        EXPECT_EQ(desktop.transientFor(xid(window)), xid(room));
        EXPECT_TRUE(waitUntil([&] { return hasFocus(window); }, kDeadlineMs))
            << "the invitation opened without the keyboard";

        // The member button behind it is held while it is open, and the
        // keyboard stays with the invitation.
        clickOn(room_watch::findShown<QAbstractButton>("member"));
        ASSERT_TRUE(waitUntil([&] { return desktop.pointerFree(); }, kDeadlineMs));
        person.press(XPerson::kEscape);
        ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }, kDeadlineMs))
            << "Escape after a click on the room did not close the invitation";
        QWidget* listed = room_watch::findShown("member_list_tableview");
        EXPECT_TRUE(listed == nullptr || !listed->isVisible())
            << "the member list opened behind the invitation";
    }
}

// The invitation and the leave question show on the screen what they draw
// (a window may paint nothing there while its own grab is whole), without a
// compositing manager and with one.
TEST_F(RoomDialogsEndToEnd, TheInvitationAndTheLeaveQuestionShowOnTheScreenWhatTheyDraw) {
    const std::string missing = kivo_testing::CompositingManager::missing();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    kivo_testing::CompositingManager compositor;
    ASSERT_TRUE(compositor.stop());
    const struct {
        const char* button;
        const char* window;
    } dialogs[] = {{"invite", "room_share_window"}, {"quit_room_btn", "message_dialog"}};
    for (const bool blended : {false, true}) {
        if (blended) {
            ASSERT_TRUE(compositor.start());
        }
        for (const auto& dialog : dialogs) {
            SCOPED_TRACE(testing::Message() << dialog.window << (blended ? " blended" : " unblended"));
            clickOn(room_watch::findShown<QAbstractButton>(dialog.button));
            QWidget* window = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    window = shownWindow(dialog.window);
                    return window != nullptr && placeKnown(window) && hasFocus(window);
                },
                kDeadlineMs));
            QStringList found;
            waitUntil(
                [&] {
                    found = sorvel_test::screenDifferences(window, placeOf(window), QColor(), 8);
                    return found.isEmpty();
                },
                kDeadlineMs);
            EXPECT_TRUE(found.isEmpty()) << found.join("; ").toStdString();
            person.press(XPerson::kEscape);
            ASSERT_TRUE(waitUntil([&] { return shownWindow(dialog.window) == nullptr; }, kDeadlineMs));
        }
    }
}

TEST_F(RoomDialogsEndToEnd, TheCopiedToastLeavesTheInvitationsTextsClear) {
    clickOn(room_watch::findShown<QAbstractButton>("invite"));
    QWidget* window = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            window = shownWindow("room_share_window");
            return window != nullptr && window->windowHandle()->isExposed();
        },
        kDeadlineMs));
    auto* copy = window->findChild<QAbstractButton*>("copy_text_button");
    ASSERT_NE(copy, nullptr);
    clickOn(copy);
    QLabel* toast = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        toast = window->findChild<QLabel*>("text_hud");
        return toast != nullptr && toast->isVisible();
    }, kDeadlineMs));
    const QRect toastPlace(toast->mapTo(window, QPoint(0, 0)), toast->size());
    // The button that copied stays in sight beside its answer.
    EXPECT_FALSE(toastPlace.intersects(QRect(copy->mapTo(window, QPoint(0, 0)), copy->size())))
        << "the toast lies over the copy button";
    EXPECT_TRUE(window->rect().contains(toastPlace)) << "the toast is cut at the window's edge";
    auto* form = window->findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    // ID, subject and start time: a class scheduled with no host has no host line.
    ASSERT_EQ(form->rowCount(), 3) << "no start time row to judge";
    for (int row = 0; row < form->rowCount(); ++row) {
        for (QFormLayout::ItemRole role : {QFormLayout::LabelRole, QFormLayout::FieldRole}) {
            QLayoutItem* item = form->itemAt(row, role);
            auto* text = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
            if (text == nullptr)
                continue;
            const QRect textPlace(text->mapTo(window, QPoint(0, 0)), text->size());
            EXPECT_FALSE(toastPlace.intersects(textPlace)) << "the toast lies over " << text->text().toStdString();
        }
    }
}

TEST_F(RoomDialogsEndToEnd, TheSettingsOpenCentredOnTheRoomWindowWhereverItStands) {
    for (const QPoint& move : {QPoint(0, 0), QPoint(150, 80)}) {
        SCOPED_TRACE(testing::Message() << "room moved by " << move.x() << "," << move.y());
        ASSERT_NO_FATAL_FAILURE(moveRoomBy(move));
        clickTheRoom();
        ASSERT_TRUE(waitUntil([&] { return hasFocus(room); }, kDeadlineMs));
        person.press(kQ);
        QWidget* settings = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                settings = shownWindow("settings");
                return settings != nullptr && placeKnown(settings);
            },
            kDeadlineMs));
        const QPoint off = offCentre(settings);
        EXPECT_LE(off.manhattanLength(), 2) << "off the room's centre by " << off.x() << "," << off.y();
        EXPECT_EQ(desktop.transientFor(xid(settings)), xid(room));
        person.press(XPerson::kEscape);
        ASSERT_TRUE(waitUntil([&] { return shownWindow("settings") == nullptr; }, kDeadlineMs));
    }
}

template <class Window>
Window* shownOfType() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Window*>(window); found != nullptr && found->isVisible())
            return found;
    }
    return nullptr;
}

bool sharing() {
    auto* screens = context_helper::inMeetingInstance<ITShareScreenMgr>();
    return screens != nullptr && screens->isCurrentMemberSharingScreen();
}

// Each window of a screen share carries its name in the client's language;
// the share's own tool windows stay out of the task list; the stop's
// question is the floating bar's, takes the keyboard and closes on Escape
// (the share goes on); its confirm is the answer it asks for, and Return
// presses it: the share ends.
TEST_F(RoomDialogsEndToEnd, TheScreenSharesWindowsAreNamedAndItsStopQuestionClosesOnEscapeEndsOnReturn) {
    using room_watch::roomText;
    ASSERT_NE(share_steps::visibleButton("room_share"), nullptr);
    clickOn(share_steps::visibleButton("room_share"));
    ASSERT_TRUE(waitUntil([] { return share_steps::visibleButton("room_share__screen_share") != nullptr; },
                          kDeadlineMs));
    clickOn(share_steps::visibleButton("room_share__screen_share"));
    KivoShareThumbnailNSWindow* picker = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            picker = shownOfType<KivoShareThumbnailNSWindow>();
            return picker != nullptr && !picker->items().isEmpty();
        },
        kDeadlineMs));
    EXPECT_EQ(desktop.windowManagerName(xid(picker)), roomText("screen_share"));
    picker->items().first()->itemBtn()->click();
    picker->shareButton()->click();
    ASSERT_TRUE(waitUntil([] { return sharing(); }, kDeadlineMs));

    struct ToolWindow {
        const char* what;
        std::function<QWidget*()> window;
        const char* title;
        // Takes no input: kept from the window manager, so no list offers it.
        bool unmanaged = false;
    };
    QList<ToolWindow> tools = {
        {"floating bar", [] { return shownOfType<sorvel::inroom::ui::TScreenShareToolBar>(); },
         "share_screen_by_myself"},
        {"video strip",
         [] {
             QWidget* strip = room_watch::findShown("video_window");
             return strip != nullptr ? strip->window() : nullptr;
         },
         "video_area"},
    };
    // The border shows as its four edge windows, each named as the border.
    const auto edge = [](int side) -> QWidget* {
        auto* border = shownOfType<KivoScreenshotBorderView>();
        return border != nullptr ? border->edges().value(side) : nullptr;
    };
    const char* const sides[] = {"border's top", "border's bottom", "border's left", "border's right"};
    for (int side = 0; side < 4; ++side)
        tools << ToolWindow{sides[side], [edge, side] { return edge(side); }, "is_sharing_module", true};
    for (const ToolWindow& tool : tools) {
        SCOPED_TRACE(tool.what);
        QWidget* window = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                window = tool.window();
                return window != nullptr && window->windowHandle()->isExposed();
            },
            kDeadlineMs));
        EXPECT_EQ(desktop.windowManagerName(xid(window)), roomText(tool.title));
        EXPECT_NE(desktop.windowManagerName(xid(window)), QCoreApplication::applicationName());
        if (tool.unmanaged) {
            EXPECT_TRUE(desktop.overrideRedirect(xid(window)));
            continue;
        }
        EXPECT_TRUE(desktop.hasState(xid(window), "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_TRUE(desktop.hasState(xid(window), "_NET_WM_STATE_SKIP_PAGER"));
    }

    auto* bar = shownOfType<sorvel::inroom::ui::TScreenShareToolBar>();
    ASSERT_NE(bar, nullptr);
    const auto ask = [&]() -> QWidget* {
        clickOn(bar->stopButton());
        QWidget* question = nullptr;
        waitUntil([&] {
            question = shownWindow("dialog_room");
            return question != nullptr && question->windowHandle()->isExposed();
        }, kDeadlineMs);
        return question;
    };
    QWidget* question = ask();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(desktop.windowManagerName(xid(question)), roomText("share_screen_finish"));
    EXPECT_EQ(desktop.transientFor(xid(question)), xid(bar));
    ASSERT_TRUE(waitUntil([&] { return hasFocus(question); }, kDeadlineMs))
        << "the question opened without the keyboard";
    person.press(XPerson::kEscape);
    ASSERT_TRUE(waitUntil([&] { return shownWindow("dialog_room") == nullptr; }, kDeadlineMs))
        << "Escape did not close the question";
    EXPECT_TRUE(sharing());

    question = ask();
    ASSERT_NE(question, nullptr);
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : question->findChildren<QAbstractButton*>()) {
        if (button->text() == roomText("confirm"))
            confirm = button;
    }
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->property("button_weight").toInt(), 1) << "not drawn as the default";
    ASSERT_TRUE(waitUntil([&] { return hasFocus(question); }, kDeadlineMs));
    person.press(XPerson::kReturn);
    EXPECT_TRUE(waitUntil([] { return !sharing(); }, kDeadlineMs)) << "Return did not stop the share";
}

// The screen picker is the room window's own: it opens with the keyboard,
// Escape cancels it (no share), and Return starts the share of the tile
// chosen, as its button does.
TEST_F(RoomDialogsEndToEnd, TheScreenPickerTakesTheKeyboardEscapeCancelsReturnShares) {
    const auto openPicker = [&]() -> KivoShareThumbnailNSWindow* {
        clickOn(share_steps::visibleButton("room_share"));
        if (!waitUntil([] { return share_steps::visibleButton("room_share__screen_share") != nullptr; },
                       kDeadlineMs))
            return nullptr;
        clickOn(share_steps::visibleButton("room_share__screen_share"));
        KivoShareThumbnailNSWindow* picker = nullptr;
        waitUntil(
            [&] {
                picker = shownOfType<KivoShareThumbnailNSWindow>();
                return picker != nullptr && !picker->items().isEmpty() && placeKnown(picker);
            },
            kDeadlineMs);
        return picker;
    };
    ASSERT_NE(share_steps::visibleButton("room_share"), nullptr);
    KivoShareThumbnailNSWindow* picker = openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(desktop.transientFor(xid(picker)), xid(room));
    ASSERT_TRUE(waitUntil([&] { return hasFocus(picker); }, kDeadlineMs))
        << "the picker opened without the keyboard";
    clickTheRoom();
    ASSERT_TRUE(waitUntil([&] { return hasFocus(picker); }, kDeadlineMs))
        << "a click on the room took the keyboard from the picker";
    person.press(XPerson::kEscape);
    ASSERT_TRUE(waitUntil([] { return shownOfType<KivoShareThumbnailNSWindow>() == nullptr; },
                          kDeadlineMs))
        << "Escape did not close the picker";
    EXPECT_FALSE(sharing());

    picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(waitUntil([&] { return hasFocus(picker); }, kDeadlineMs));
    clickOn(picker->items().first()->itemBtn());
    person.press(XPerson::kReturn);
    EXPECT_TRUE(waitUntil([] { return sharing(); }, kDeadlineMs)) << "Return did not start the share";
    EXPECT_EQ(shownOfType<KivoShareThumbnailNSWindow>(), nullptr);
}

}  // namespace
