// The room's dialogs on a real X display, answered as a person does through
// the server's pointer and keyboard: a dialog holds its window (a click
// behind it does nothing) and Escape answers it as its cancel or close button
// does.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "common/widgets/kivo_room_invite_window.h"
#include "common/widgets/message_button.h"
#include "common/widgets/message_dialog.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/ui/room_dialog/t_room_dialog_ui_mgr.h"
#include "support/in_room_fixture.h"
#include "support/recording_doubles.h"
#include "support/share_media_double.h"
#include "support/service_doubles.h"
#include "support/shown_dialog.h"
#include "support/video_tile_doubles.h"
#include "support/x_person.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"
#include "ui/in_room/top_toolbar/t_top_toolbar.h"

namespace {

using kivo_testing::waitUntil;
using sorvel::global::mgr::TDialogUIMgr;
using sorvel::inroom::mgr::TRoomDialogUIMgr;
using sorvel_test::XPerson;

// A room window with one tool of its own, which counts its clicks.
class RoomStandIn : public QWidget {
  public:
    // The button sits inside the window at a fixed place, so the pointer can hit it for real.
    // Every click that gets through raises the count, which is how the tests see whether a dialog
    // blocks the window.
    RoomStandIn() {
        setGeometry(40, 40, 800, 600);
        tool = new QPushButton(QStringLiteral("members"), this);
        tool->setGeometry(20, 20, 120, 40);
        QObject::connect(tool, &QPushButton::clicked, [this] { ++clicks; });
    }
    QPushButton* tool = nullptr;
    int clicks = 0;
};

// Public: the table of dialog kinds opens them.
class RoomDialogsDisplayTest : public ::testing::Test {
  public:
    // The tests need a real X server for pointer and keyboard, so any other Qt platform fails
    // here. The room must be exposed before it is added, since the dialogs attach to its native
    // window. The window handle is checked first because it is null until that window exists.
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        KivoWordings::translate();
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITDialogUIMgr", &dialogs);
        auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        meeting->addInterface("Sorvel.ITRecordMgr", &record);
        meeting->addInterface("Sorvel.ITShareMediaMgr", &media);
        room.show();
        ASSERT_TRUE(waitUntil([this] { return room.windowHandle() && room.windowHandle()->isExposed(); }));
        dialogs.addWindow(&room, ITDialogUIMgr::kWindowPrimaryMain);
    }

    void showLeave() {
        leave.showLeaveRoomDialog(ITDialogUIMgr::kWindowPrimaryMain,
                                  [this](ITRoomDialogUIMgr::ButtonType answer) {
                                      // Answers are kept as text, so one list serves all kinds of
                                      // dialog. Answer 2, for example, is stored as "leave dialog
                                      // 2".
                                      answers << QStringLiteral("leave dialog %1").arg(int(answer));
                                  });
    }

    sorvel_test::InRoomFixture world;
    TDialogUIMgr dialogs;
    // Refers to the dialog manager above, so it must be declared after it.
    sorvel_test::ShownDialog shown{dialogs};
    sorvel_test::FakeRecordMgr record;
    sorvel_test::FakeShareMediaMgr media;
    TRoomDialogUIMgr leave;
    RoomStandIn room;
    XPerson person;
    QStringList answers;
};

// One row of the table: how to open the dialog, the heading it must show and the text that Escape
// must leave in the answers.
struct DialogKind {
    const char* name;
    std::function<void(RoomDialogsDisplayTest&)> open;
    QString title;
    QString cancelAnswer;
};

TEST_F(RoomDialogsDisplayTest, EachDialogHoldsItsWindowAndEscapeCancelsIt) {
    // Built inside the test body, after SetUp has translated the wordings, because each row copies
    // its title. The first two rows differ only in the rights: none gives the leave dialog, {7}
    // the one that ends the room. Both expect the same cancel answer.
    const QList<DialogKind> kinds = {
        {"leave", [](RoomDialogsDisplayTest& t) { t.world.grant({}); t.showLeave(); },
         KivoWordings::m_conference_leave, "leave dialog 2"},
        {"end for all", [](RoomDialogsDisplayTest& t) { t.world.grant({7}); t.showLeave(); },
         KivoWordings::m_conference_end, "leave dialog 2"},
        {"notice with buttons",
         [](RoomDialogsDisplayTest& t) {
             // The answer comes as a bool, which arg() writes as a number: false gives "notice 0".
             t.dialogs.showSimpleConfirmDialog("Notice", "Turn the microphone on?", [&t](bool yes) {
                 t.answers << QStringLiteral("notice %1").arg(yes);
             });
         },
         "Notice", "notice 0"},
    };
    for (const DialogKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // All rows share one room, so answers and clicks start from zero for each of them.
        answers.clear();
        room.clicks = 0;
        kind.open(*this);
        ASSERT_TRUE(waitUntil([this] { return shown.get() != nullptr && shown.get()->windowHandle()->isExposed(); }));
        TMessageDialog* dialog = shown.get();
        EXPECT_EQ(shown.title(), kind.title);
        // The transient parent ties the dialog to the room's window for the window manager.
        EXPECT_EQ(dialog->windowHandle()->transientParent(), room.windowHandle());

        // The tool behind, then the dialog: once the dialog is active the
        // first click has been handled too.
        person.click(*room.tool);
        person.click(*dialog->findChild<QLabel*>("message_label"));
        ASSERT_TRUE(waitUntil([dialog] { return QApplication::activeWindow() == dialog; }));
        EXPECT_EQ(room.clicks, 0);
        EXPECT_TRUE(shown.get() != nullptr);

        // Answering destroys the dialog, so the raw pointer above must not be used after the key
        // press; this one turns null instead.
        QPointer<TMessageDialog> gone(dialog);
        person.press(XPerson::kEscape);
        ASSERT_TRUE(waitUntil([&gone] { return gone.isNull(); }));
        // Comparing the whole list also rules out a second answer for one key press.
        EXPECT_EQ(answers, QStringList({kind.cancelAnswer}));

        // Answered, the window takes clicks again.
        person.click(*room.tool);
        // The count goes from 0 to exactly 1, so the earlier click was dropped and not merely held
        // back until the dialog closed.
        EXPECT_TRUE(waitUntil([this] { return room.clicks == 1; }));
    }
}

// The window manager's list names each confirmation by a short title of its
// own: the one asked for, else its heading, else the notice's; never the
// program's name, which tells one window of it from no other.
TEST_F(RoomDialogsDisplayTest, EachConfirmationIsNamedInTheWindowListByAShortTitle) {
    // Sets heading and window name separately and leaves either one empty on request, with the
    // same message throughout.
    const auto withTitles = [](const QString& heading, const QString& name) {
        ITDialogUIMgr::DialogParam param;
        param.title = heading;
        param.windowTitle = name;
        param.message = QStringLiteral("Stop now?");
        return param;
    };
    struct Named {
        const char* what;
        ITDialogUIMgr::DialogParam param;
        QString listed;
    };
    // The rows cover the order of choice: a given name wins, even beside a long heading; without a
    // name the heading is used, as with "Close file"; with neither, the general notice title is
    // used.
    const QList<Named> confirmations = {
        {"no heading, no name", withTitles(QString(), QString()), KivoWordings::m_tip},
        {"a heading", withTitles(QStringLiteral("Close file"), QString()), QStringLiteral("Close file")},
        {"a name", withTitles(QString(), KivoWordings::m_toolbar_stop_record), KivoWordings::m_toolbar_stop_record},
        {"a name beside a long heading",
         withTitles(KivoWordings::m_close_file_tip, KivoWordings::m_confirm_to_close_file_title),
         KivoWordings::m_confirm_to_close_file_title},
    };
    kivo_testing::XDesktop desktop;
    for (const Named& confirmation : confirmations) {
        SCOPED_TRACE(confirmation.what);
        dialogs.showSimpleConfirmDialog(confirmation.param, [](bool) {});
        ASSERT_TRUE(waitUntil([this] { return shown.get() != nullptr && shown.get()->windowHandle()->isExposed(); }));
        QPointer<TMessageDialog> dialog(shown.get());
        // Reads the name from the X side by window id, so the check covers what the window manager
        // sees and not only what Qt has stored. Plain strings keep a failure message readable.
        EXPECT_EQ(desktop.windowManagerName(dialog->windowHandle()->winId()).toStdString(),
                  confirmation.listed.toStdString());
        // The name for the list must not leak into the dialog: its heading stays as asked for,
        // even when it is empty.
        EXPECT_EQ(shown.title(), confirmation.param.title);
        dialog->close();
        // The next row looks for the shown dialog again, so this one has to be gone first.
        ASSERT_TRUE(waitUntil([&dialog] { return dialog.isNull(); }));
    }
}

TEST_F(RoomDialogsDisplayTest, EscapeClosesTheInviteWindowAsItsCloseButtonDoes) {
    KivoRoomInviteWindow invite(nullptr, {{"conference_id", "1234567890"}, {"conference_subject", "Review"}}, 37);
    invite.move(200, 200);
    invite.show();
    ASSERT_TRUE(waitUntil([&invite] { return invite.windowHandle()->isExposed(); }));
    // A click on the title activates the window without pressing any of its buttons; keys go to
    // the active window only.
    person.click(*invite.findChild<QLabel*>("title_label"));
    ASSERT_TRUE(waitUntil([&invite] { return QApplication::activeWindow() == &invite; }));
    person.press(XPerson::kEscape);
    // The window lives on the stack, so closing may only hide it, and its visibility is what can
    // be checked.
    EXPECT_TRUE(waitUntil([&invite] { return !invite.isVisible(); }));
}

// The room's focus ring: the two pixels inside the control's edge, at the
// middle of each side, in the room's blue.
bool showsFocusRing(QWidget* control) {
    // Draws the control into an image of its own, so windows lying over it on the screen do not
    // matter.
    const QImage picture = control->grab().toImage();
    const int w = picture.width();
    const int h = picture.height();
    const QColor ring(0x5b, 0x8f, 0xff);
    // The points lie one pixel in from each edge. For a control of 120 by 40 they are (60, 1),
    // (60, 38), (1, 20) and (118, 20). One point of another colour is enough to answer false.
    for (const QPoint& at : {QPoint(w / 2, 1), QPoint(w / 2, h - 2), QPoint(1, h / 2), QPoint(w - 2, h / 2)}) {
        if (picture.pixelColor(at) != ring)
            return false;
    }
    return true;
}

TEST_F(RoomDialogsDisplayTest, TheKeyboardsFocusShowsInTheRoomBarAndInADialog) {
    // The share service, the video sources, the room and the room service are all set up before
    // the bar is built.
    sorvel_test::FakeShareService shares;
    sorvel_test::FakeVideoSourcesMgr sources;
    world.addService(QStringLiteral("Sorvel.ITShareService"), &shares);
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface(QStringLiteral("Sorvel.ITVideoSourcesMgr"), &sources);
    world.setRoom(1, QStringLiteral("42"));
    KivoCoreService::instance()->initRoomService();
    {
        // The block ends the bar's life before the room service is taken down below.
        sorvel::inroom::ui::TTopToolbar bar(sorvel::inroom::ui::TTopToolbar::kTopToolBarVideo);
        bar.init();
        bar.setGeometry(100, 700, 800, sorvel::inroom::ui::TTopToolbar::kHeight);
        bar.show();
        ASSERT_TRUE(waitUntil([&bar] { return bar.windowHandle() && bar.windowHandle()->isExposed(); }));
        // In a bar 800 wide this is the point (400, 2), close to its top edge. The click is there
        // to make the bar active, so that it receives the keys that follow.
        person.clickAt(bar.mapToGlobal(QPoint(bar.width() / 2, 2)));
        ASSERT_TRUE(waitUntil([&bar] { return QApplication::activeWindow() == &bar; }));
        // The activation may put the focus on a tool already: no mark for it.
        QWidget* previous = bar.focusWidget();
        if (previous != nullptr) {
            EXPECT_FALSE(showsFocusRing(previous));
        }
        // Each Tab must move the focus on to another tool, put the ring on it and take it off the
        // one before. Three rounds show this for several tools in a row.
        for (int tab = 0; tab < 3; ++tab) {
            person.press(XPerson::kTab);
            // Captures the earlier tool by value, so the wait ends only when the focus has really
            // left it. The key travels through the X server and arrives later.
            ASSERT_TRUE(waitUntil([&bar, previous] {
                return bar.focusWidget() != nullptr && bar.focusWidget() != previous;
            }));
            QWidget* focused = bar.focusWidget();
            SCOPED_TRACE(focused->objectName().toStdString());
            EXPECT_TRUE(showsFocusRing(focused));
            if (previous != nullptr) {
                EXPECT_FALSE(showsFocusRing(previous));
            }
            previous = focused;
        }
    }
    KivoCoreService::instance()->uninitRoomService();

    showLeave();
    ASSERT_TRUE(waitUntil([this] { return shown.get() != nullptr && shown.get()->windowHandle()->isExposed(); }));
    TMessageDialog* dialog = shown.get();
    // Clicking the message text activates the dialog without answering it.
    person.click(*dialog->findChild<QLabel*>("message_label"));
    ASSERT_TRUE(waitUntil([dialog] { return QApplication::activeWindow() == dialog; }));
    const QList<MessageButton*> buttons = dialog->findChildren<MessageButton*>();
    for (MessageButton* button : buttons)
        EXPECT_FALSE(showsFocusRing(button)) << "no mark before a key moved the focus";
    // May be null, or a button that already has the focus without showing it. The wait below
    // therefore asks for a change and also for a message button.
    QWidget* before = dialog->focusWidget();
    person.press(XPerson::kTab);
    ASSERT_TRUE(waitUntil([dialog, before] {
        return dialog->focusWidget() != before && qobject_cast<MessageButton*>(dialog->focusWidget());
    }));
    EXPECT_TRUE(showsFocusRing(dialog->focusWidget()));
}

// The settings window needs the application's services and no room, hence a fixture of its own.
class RoomSettingsDisplayTest : public sorvel_test::AppServicesFixture {};

TEST_F(RoomSettingsDisplayTest, EscapeHidesTheSettingsWindowAsItsCloseButtonDoes) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    KivoSettingsController* controller = startAppService()->settings();
    controller->initialize();
    controller->showMainView(true);
    KivoWindow* window = controller->mainView();
    // The handle is null until the native window exists, so it is tested before it is asked for
    // its exposure.
    ASSERT_TRUE(waitUntil([window] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    XPerson person;
    // The title takes the click that activates the window, so no setting is changed on the way.
    person.click(*window->findChild<QLabel*>("title_label"));
    ASSERT_TRUE(waitUntil([window] { return QApplication::activeWindow() == window; }));
    person.press(XPerson::kEscape);
    EXPECT_TRUE(waitUntil([window] { return !window->isVisible(); }));
    // Hidden, not gone: it opens again as it was.
    controller->showMainView(true);
    // Checked through the pointer taken before Escape: the same window object is shown again, not
    // a new one.
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
