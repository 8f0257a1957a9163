// The room window end to end: the demo's start-up over the real facade, the
// in-room library's modules, services and UI managers, the gateway and
// data-centre libraries and the engine stand-in, against
// testing/fakes/local_services.py. A quick join opens one titled room window
// that no join mask covers once the room is entered, with the meeting
// toolbar at its bottom; the top bar's quit, confirmed, leaves the room once and
// closes the window. Qt warns of no timer refused on the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QToolButton>

#include <memory>

#include "common/context/context_helper.h"
#include "common/widgets/message_button.h"
#include "common/widgets/message_dialog.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "fixtures/demo_session.h"
#include "fixtures/local_services_fixture.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/managers/it_room_dialog_ui_mgr.h"
#include "old_controllers/login_mask/kivo_login_mask_view.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "services/room_service_texts.h"
#include "testing/captured_qt_messages.h"
#include "testing/qt_wait.h"
#include "ui/global/t_main_window.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace {

using sorvel::global::ui::TMainWindow;
using sorvel::inroom::ui::TRoomBottomCentralPage;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// The room service hears a leave as the room quit.
constexpr char kLeavePath[] = "/room/v2/quit";

TMainWindow* roomWindow(ITMainWindowUIMgr::MainWindowType type) {
    auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>();
    return windows ? qobject_cast<TMainWindow*>(windows->getMainWindow(type)) : nullptr;
}

// The visible room dialog's button of `id`.
MessageButton* dialogButton(int id) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<TMessageDialog*>(top);
        if (dialog == nullptr || !dialog->isVisible())
            continue;
        for (MessageButton* button : dialog->findChildren<MessageButton*>()) {
            if (button->info().id == id)
                return button;
        }
    }
    return nullptr;
}

TEST(RoomWindowEndToEnd, QuickJoinOpensTheRoomWindowAndItsQuitLeavesOnce) {
    const kivo_testing::CapturedQtMessages qtMessages;
    demo_test::LocalServicesFixture services;
    ASSERT_TRUE(services.running()) << services.error();
    demo_test::DemoSession demo;
    ASSERT_TRUE(demo.start());
    const QStringList& heard = demo.listener.calls;
    ASSERT_TRUE(demo.waitForLoginDialog(kDeadlineMs));

    // A meeting room with its ID as subject.
    const QString roomId = QStringLiteral("730012345");
    ASSERT_TRUE(services.scheduleClass(roomId));
    demo.quickJoin(roomId);
    ASSERT_TRUE(demo.waitForJoinOutcome(kDeadlineMs)) << heard.join(" ").toStdString();
    ASSERT_TRUE(heard.contains("join(0)")) << heard.join(" ").toStdString();

    // One window for the video and the sharing content, titled by the room.
    QPointer<TMainWindow> window = roomWindow(ITMainWindowUIMgr::kMainWindowPrimary);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(roomWindow(ITMainWindowUIMgr::kMainWindowSharing), window.data());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window->isVisible(); }, kDeadlineMs));
    EXPECT_EQ(window->titleBar()->title(),
              KivoWordings::m_room_title_with_id_p.arg(
                  roomId, KivoWordings::m_conference_id_placeholder_p.arg(roomId, 0, QChar(' '))));
    // Made at the enter-room result with its mask hidden, the window is
    // told the join succeeded: nothing covers it.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return window->joinMask()->isHidden() && !window->joinMask()->isFading(); },
        kDeadlineMs));

    // The meeting's central tools in the bottom container.
    auto* central = window->bottomContainer()->findChild<TRoomBottomCentralPage*>();
    ASSERT_NE(central, nullptr);
    EXPECT_NE(central->toCentralToolButton(RoomService::kToolNameMember), nullptr);
    EXPECT_TRUE(window->bottomContainer()->isVisible());

    // Quit from the top bar, then confirm.
    EXPECT_EQ(services.roomRequests(kLeavePath).size(), 0);
    auto* quit = window->topContainer()->findChild<QToolButton*>("quit_room_btn");
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(quit->isVisible());
    quit->click();
    MessageButton* leave = nullptr;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return (leave = dialogButton(ITRoomDialogUIMgr::kButtonLeave)) != nullptr; },
        kDeadlineMs));
    leave->click();

    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window.isNull() || !window->isVisible(); },
                                        kDeadlineMs));
    EXPECT_TRUE(kivo_testing::waitUntil(
        [] { return KivoCoreService::instance()->roomService() == nullptr; }, kDeadlineMs));
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return services.roomRequests(kLeavePath).size() >= 1; }, kDeadlineMs));
    EXPECT_EQ(roomWindow(ITMainWindowUIMgr::kMainWindowPrimary), nullptr);
    // The leave is over once its listener heard the result: one quit.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return heard.contains("leave(0)"); }, kDeadlineMs))
        << heard.join(" ").toStdString();
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(services.roomRequests(kLeavePath).size(), 1);
    EXPECT_EQ(services.roomRequests(kLeavePath).at(0).toObject().value("room_id").toString(),
              roomId)
        << QJsonDocument(services.roomRequests(kLeavePath)).toJson().toStdString();

    // Qt's network-interface polling stays off without a refused timer.
    EXPECT_EQ(qtMessages.count("Timers cannot have negative intervals"), 0);
    bool isNumber = false;
    EXPECT_GE(qEnvironmentVariableIntValue("QT_BEARER_POLL_TIMEOUT", &isNumber), 24 * 3600 * 1000);
    EXPECT_TRUE(isNumber);
}

}  // namespace
