// The room window read as a person reads it, in simplified Chinese and in
// English: the demo's start-up over the real libraries and the local
// services. A host in a meeting room with a student's client beside it (two
// tiles), then in a large class before and after its start with a student
// joining; a student who joins a small class, a large class and a meeting
// room another client's host scheduled. In each state (camera on and off,
// recording, every drop-down, the tiles' menus, the invitation and the leave
// dialogs, the member rows' menus for each pair of roles met, the removal
// and mute-all questions, the bottom toolbar's drop-downs, each page of the
// settings window and the hot-key window) no visible label, button, tool
// tip, window title or menu item holds an unfilled placeholder or a key of
// the text table, and every caption of those windows and menus is whole or
// shortened with its whole text as tool tip (the room window at its default
// size). The room window is saved as a picture in each language, and every
// other window read is kept where KIVO_SHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "common/context/context_helper.h"
#include "common/widgets/kivo_hover_table_view.h"
#include "common/widgets/message_button.h"
#include "common/widgets/message_dialog.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "e2e_driver/room_watch.h"
#include "fixtures/demo_session.h"
#include "fixtures/local_services_fixture.h"
#include "fixtures/readable_texts.h"
#include "fixtures/room_walk.h"
#include "fixtures/scripted_user.h"
#include "interfaces/managers/it_record_mgr.h"
#include "interfaces/managers/it_room_dialog_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/logic/record/local/local_record_settings.h"
#include "old_controllers/login_mask/kivo_login_mask_view.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "sorvelbase/tests/support/mouse_clicks.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"
#include "ui/global/t_main_window.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_hover_view.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_widget.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"
#include "widgets/kivo_spinner.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"

namespace {

using sorvel::global::ui::TMainWindow;

constexpr int kDeadlineMs = 30000;
// A step of the media path (another client's picture) on a loaded machine.
constexpr int kPhaseMs = 60000;

struct Language {
    int stored;  // the settings' UI language
    const char* name;
    const char* cancel;  // the text table's "cancel" in it
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

class RoomTextsEndToEnd : public ::testing::TestWithParam<Language> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(services.running()) << services.error();
        ASSERT_TRUE(demo.start());
        // The in-room library fills its table in the stored language when its
        // gateway reports, from inside the event loop: store it before.
        const QString name = QCoreApplication::applicationName();
        QSettings stored(QSettings::IniFormat, QSettings::UserScope, name, name);
        stored.setValue("accessibility/language", GetParam().stored);
        stored.sync();
        ASSERT_TRUE(demo.waitForLoginDialog(kDeadlineMs));
        ASSERT_EQ(KivoWordings::m_cancel, QString::fromUtf8(GetParam().cancel));
        m_shots = QCoreApplication::applicationDirPath() + "/../e2e";
        QDir().mkpath(m_shots);
        // Recording runs the stand-in recorder.
        local_record_settings::current().recorderPath = QStringLiteral(KIVO_FAKE_RECORDER);
    }

    void TearDown() override {
        if (m_peer)
            m_peer->stop();
        EXPECT_TRUE(m_faults.isEmpty()) << m_faults.size() << " faults:\n"
                                        << m_faults.join('\n').toStdString();
    }

    KivoPreMeetingMgr* manager() { return demo.manager(); }
    bool idle() { return manager()->spinner() == nullptr || !manager()->spinner()->isSpinning(); }

    TMainWindow* room() {
        KivoAppMiscService* app = KivoCoreService::instance()->appMiscService();
        return app ? qobject_cast<TMainWindow*>(app->primaryRoomWindow()) : nullptr;
    }

    // The room window is up, uncovered, with its top bar's quit, at the size
    // it opens at on a screen that holds it (the offscreen one is smaller).
    bool waitForRoom() {
        const bool up = kivo_testing::waitUntil(
            [&] {
                TMainWindow* window = room();
                return window != nullptr && window->isVisible() && window->joinMask()->isHidden() &&
                       !window->joinMask()->isFading() &&
                       room_watch::findShown<KivoToolButton>("quit_room_btn") != nullptr;
            },
            kDeadlineMs);
        if (up)
            room()->resize(TMainWindow::kDefaultSize);
        return up;
    }

    // Reads the screen in `state`, every drop-down of the room window too,
    // and finds every caption of the room window whole (layouts settled).
    void read(const QString& state) {
        // Painted first, twice: a tile moves its name into a badge while it
        // draws its first picture, and lays the badge out after; the layouts
        // settle after each.
        for (int pass = 0; pass < 2; ++pass) {
            if (TMainWindow* window = room())
                window->grab();
            kivo_testing::drainEvents();
        }
        // What is read is the room in the language of the test: its member
        // tool's caption among the rest.
        QStringList texts;
        for (const readable_texts::Text& text : readable_texts::visibleTexts())
            texts << text.text;
        EXPECT_GT(texts.size(), 10) << state.toStdString();
        EXPECT_TRUE(texts.contains(KivoWordings::m_toolbar_member))
            << state.toStdString() << ": " << texts.join('|').toStdString();
        m_faults << readable_texts::faults(state);
        if (TMainWindow* window = room()) {
            m_faults << readable_texts::menuFaults(window, state);
            m_faults << text_fit::faults(window, state, readable_texts::ellipsisWordings());
        }
    }

    void save(const QString& name) {
        if (TMainWindow* window = room())
            window->grab().save(
                QStringLiteral("%1/texts_%2_%3.png").arg(m_shots, GetParam().name, name));
    }

    KivoToolButton* tool(const char* name) {
        return room_watch::findShown<KivoToolButton>(QString::fromLatin1(name));
    }

    // The first button of a visible room dialog that `matches`.
    static MessageButton* dialogButton(const std::function<bool(MessageButton*)>& matches) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<TMessageDialog*>(top);
            if (dialog == nullptr || !dialog->isVisible())
                continue;
            for (MessageButton* button : dialog->findChildren<MessageButton*>()) {
                if (matches(button))
                    return button;
            }
        }
        return nullptr;
    }
    static MessageButton* dialogButton(const QString& text) {
        return dialogButton([&](MessageButton* button) { return button->text() == text; });
    }

    void clickQuit() {
        KivoToolButton* quit = nullptr;
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                quit = room_watch::findShown<KivoToolButton>("quit_room_btn");
                return quit != nullptr;
            },
            kDeadlineMs));
        quit->click();
    }

    // The leave dialog of the top bar's quit, read and cancelled.
    void readLeaveDialog(const QString& state) {
        ASSERT_NO_FATAL_FAILURE(clickQuit());
        MessageButton* cancel = nullptr;
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return (cancel = dialogButton(KivoWordings::m_cancel)) != nullptr; },
            kDeadlineMs));
        read(state + ", leave dialog");
        cancel->click();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return dialogButton(KivoWordings::m_cancel) == nullptr; }, kDeadlineMs));
    }

    // The camera switched off and on again, read while off.
    // The local member's camera as the room knows it.
    static bool ownCameraOn() {
        auto* members = context_helper::servicesInstance<ITMemberListService>();
        const TMemberModelSharedPointer self =
            members ? members->currentMember() : TMemberModelSharedPointer();
        return self && self->cameraEnabled();
    }

    // Each switch waits for the room to have taken the one before.
    void readCameraOff(const QString& state) {
        KivoToolButton* camera = tool("camera_device");
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return camera->isChecked() == ownCameraOn(); },
                                            kDeadlineMs));
        const bool on = ownCameraOn();
        camera->click();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return ownCameraOn() != on && camera->isChecked() != on; }, kDeadlineMs));
        read(state + ", camera " + (on ? "off" : "on"));
        camera->click();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return ownCameraOn() == on && camera->isChecked() == on; }, kDeadlineMs));
    }

    // Each tile's menu, opened as its more button opens it; how many items
    // the menus offered.
    int readTileMenus(const QString& state) {
        int items = 0;
        for (KivoVideoSourcePlayerSurface* surface :
             room()->findChildren<KivoVideoSourcePlayerSurface*>()) {
            if (!surface->isVisible())
                continue;
            surface->onMoreMenuRequest(true);
            QApplication::processEvents();
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (qobject_cast<QMenu*>(top) == nullptr || !top->isVisible())
                    continue;
                QList<readable_texts::Text> texts;
                readable_texts::collect(top, &texts);
                items += texts.size();
                m_faults << readable_texts::faultsIn(texts, state + ", tile menu");
                top->close();
            }
        }
        return items;
    }

    QString language() const { return QString::fromLatin1(GetParam().name); }

    // The visible room dialog, read, then answered with its cancel button.
    void readAndCancelDialog(const QString& state) {
        MessageButton* cancel = nullptr;
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return (cancel = dialogButton(KivoWordings::m_cancel)) != nullptr; },
            kDeadlineMs))
            << state.toStdString();
        m_faults << room_walk::windowFaults(cancel->window(), state, language());
        cancel->click();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return dialogButton(KivoWordings::m_cancel) == nullptr; }, kDeadlineMs));
    }

    // The member a row of a member list stands for.
    static TMemberModelSharedPointer memberAt(QAbstractItemView* table, int row) {
        constexpr int kRowMapRole = Qt::UserRole + 1;
        const QString id =
            table->model()->index(row, 0).data(kRowMapRole).toMap().value("id").toString();
        auto* members = context_helper::servicesInstance<ITMemberListService>();
        return members ? members->getMemberWithUserID(id) : TMemberModelSharedPointer();
    }

    // The member menu of the first row the hover bar shows over, read,
    // with its entry `caption` triggered; false when it has none.
    template <class Panel>
    bool triggerMemberEntry(Panel* panel, const QString& state, const QString& caption) {
        bool triggered = false;
        room_walk::readMemberMenus(panel, state, language(), &m_faults, [&](int, QMenu* menu) {
            QAction* entry = triggered ? nullptr : room_walk::entryOf(menu, caption);
            if (entry == nullptr)
                return;
            triggered = true;
            menu->close();
            entry->trigger();
        });
        return triggered;
    }

    // A member list panel of type Panel, opened from the member tool, once it
    // holds `rows` members; null when it did not.
    template <class Panel>
    Panel* openMembers(int rows) {
        KivoToolButton* members = tool("member");
        if (members == nullptr)
            return nullptr;
        members->click();
        Panel* panel = nullptr;
        const bool shown = kivo_testing::waitUntil(
            [&] {
                if (m_peer)
                    m_peer->output();
                panel = room_watch::shownOfType<Panel>();
                return panel != nullptr && panel->tableView()->model() != nullptr &&
                       panel->tableView()->model()->rowCount() >= rows;
            },
            kPhaseMs);
        return shown ? panel : nullptr;
    }

    // The meeting member list and every menu its rows offer a host, for each
    // role the other member takes from them (attendee, assistant host,
    // waiting), with the removal's and the mute-all's questions.
    void readMeetingMembers(const QString& state) {
        auto* panel = openMembers<KivoMemberListWidget>(2);
        ASSERT_NE(panel, nullptr);
        m_faults << room_walk::windowFaults(panel->window(), state + ", member list", language());
        // The other member: the row the hover bar shows over.
        TMemberModelSharedPointer other;
        EXPECT_EQ(room_walk::readMemberMenusUntil(
                      panel, state + ", attendee", language(), &m_faults, 1,
                      [&](int row, QMenu*) { other = memberAt(panel->tableView(), row); }),
                  1);
        ASSERT_TRUE(other);
        const QString name = other->name();
        ASSERT_TRUE(triggerMemberEntry(panel, state, KivoWordings::m_meeting_remove));
        ASSERT_NO_FATAL_FAILURE(readAndCancelDialog(state + ", removal question"));

        ASSERT_TRUE(triggerMemberEntry(panel, state,
                                       KivoWordings::m_member_list_set_assis_host_p.arg(name)));
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return other->role() == kMemberRoleAssistantHost; }, kDeadlineMs));
        ASSERT_TRUE(triggerMemberEntry(panel, state + ", assistant host",
                                       KivoWordings::m_member_list_unset_assis_host_p.arg(name)));
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return other->role() == kMemberRoleAttendee; },
                                            kDeadlineMs));

        // A room with a waiting room offers to move the member there.
        if (triggerMemberEntry(panel, state,
                               KivoWordings::m_member_list_set_member_waiting_p.arg(name))) {
            ASSERT_TRUE(kivo_testing::waitUntil([&] { return other->meetingAttributes().isWait(); },
                                                kDeadlineMs));
            ASSERT_TRUE(
                triggerMemberEntry(panel, state + ", waiting",
                                   KivoWordings::m_member_list_unset_member_waiting_p.arg(name)));
            ASSERT_TRUE(kivo_testing::waitUntil(
                [&] { return !other->meetingAttributes().isWait(); }, kDeadlineMs));
        }

        if (panel->closeAllMicrphoneBtn()->isVisible()) {
            panel->closeAllMicrphoneBtn()->click();
            ASSERT_NO_FATAL_FAILURE(readAndCancelDialog(state + ", mute-all question"));
        }
        tool("member")->click();
    }

    // The meeting member list of an attendee and the menu of the host's row.
    void readMeetingMenusAsAttendee(const QString& state) {
        auto* panel = openMembers<KivoMemberListWidget>(2);
        ASSERT_NE(panel, nullptr);
        m_faults << room_walk::windowFaults(panel->window(), state + ", member list", language());
        EXPECT_EQ(room_walk::readMemberMenusUntil(panel, state, language(), &m_faults, 1), 1);
        tool("member")->click();
    }

    // The large-class member list, once it holds `rows` members, and the
    // menus its rows offer.
    void readLargeMembers(const QString& state, int rows) {
        auto* panel = openMembers<KivoLargeMemberListWidget>(rows);
        ASSERT_NE(panel, nullptr);
        m_faults << room_walk::windowFaults(panel->window(), state + ", member list", language());
        EXPECT_GE(room_walk::readMemberMenusUntil(panel, state, language(), &m_faults, rows - 1),
                  rows - 1);
        tool("member")->click();
    }

    // The bottom toolbar's drop-downs that show (at least `dropDowns`); with
    // `settings`, the camera's (a meeting room's toolbar has it) opens the
    // settings window, each of whose pages is read, and its accessibility
    // page the hot-key window.
    void readToolsAndSettings(const QString& state, int dropDowns, bool settings) {
        int shown = 0;
        for (const char* name :
             {"room_share", "conference_room_more", "live_room_more", "room_more_toolbox",
              "microphone_device_extern", "speaker_device_extern"})
            shown += room_walk::readDropDown(name, state, language(), &m_faults) ? 1 : 0;
        EXPECT_GE(shown, dropDowns) << state.toStdString();
        if (!settings)
            return;
        ASSERT_TRUE(
            room_walk::readDropDown("camera_device_extern", state, language(), &m_faults, true));
        QAbstractButton* open = room_walk::shownButton("menu_btn_camera_more");
        ASSERT_NE(open, nullptr);
        sorvel_test::leftClick(open);
        KivoSettingsContainer* container = nullptr;
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return (container = room_walk::shownSettings()) != nullptr; }, kDeadlineMs));
        EXPECT_GE(room_walk::readSettingsPages(container, state, language(), &m_faults), 5);
        container->setCurrentPage(QStringLiteral("accessibility"));
        auto* hotKeys = container->window()->findChild<QAbstractButton*>("hotKeyButton");
        ASSERT_NE(hotKeys, nullptr);
        hotKeys->click();
        KivoHotKeyWindow* window = nullptr;
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return (window = room_walk::shownHotKeyWindow()) != nullptr; }, kDeadlineMs));
        kivo_testing::drainEvents();
        m_faults << room_walk::windowFaults(window, state + ", hot keys", language());
        window->closeButton()->click();
        container->window()->hide();
        kivo_testing::drainEvents();
    }

    // Leaves as a user does: the quit, then the leave dialog's leave button.
    void leave() {
        ASSERT_NO_FATAL_FAILURE(clickQuit());
        MessageButton* leave = nullptr;
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                leave = dialogButton([](MessageButton* button) {
                    return button->info().id == ITRoomDialogUIMgr::kButtonLeave;
                });
                return leave != nullptr;
            },
            kDeadlineMs));
        leave->click();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return demo.listener.calls.contains("leave(0)"); }, kDeadlineMs))
            << demo.listener.calls.join(' ').toStdString();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return room() == nullptr || !room()->isVisible(); }, kDeadlineMs));
        demo.listener.calls.clear();
    }

    // Logs in and schedules a room from the list's button, and joins it
    // unless told not to; its ID.
    QString schedule(const char* button, bool join = true) {
        KivoLoginDialog* login = manager()->loginDialog();
        if (login != nullptr && login->isVisible())
            login->loginLink()->click();
        KivoArrangeMeetingWidget* list = nullptr;
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] {
                list = manager()->meetingList();
                return list != nullptr && list->isVisible() && idle();
            },
            kDeadlineMs));
        if (list == nullptr)
            return QString();
        const auto rowAt = [list](int index) {
            return qobject_cast<KivoMeetingListItem*>(
                list->listWidget()->itemWidget(list->listWidget()->item(index)));
        };
        QStringList listed;
        for (int i = 0; i < list->listWidget()->count(); ++i)
            listed << (rowAt(i) ? rowAt(i)->detailInfo().meetingNumber : QString());
        list->findChild<QPushButton*>(button)->click();
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return list->listWidget()->count() == listed.size() + 1 && idle(); },
            kDeadlineMs));
        // The new row, wherever the list sorts it.
        KivoMeetingListItem* row = nullptr;
        for (int i = 0; i < list->listWidget()->count() && row == nullptr; ++i) {
            if (rowAt(i) && !listed.contains(rowAt(i)->detailInfo().meetingNumber))
                row = rowAt(i);
        }
        if (row == nullptr)
            return QString();
        if (join)
            row->findChild<QPushButton*>("SvMeetingListjoinBtn")->click();
        return row->detailInfo().meetingNumber;
    }

    bool joined() {
        return demo.waitForJoinOutcome(kDeadlineMs) && demo.listener.calls.contains("join(0)");
    }

    demo_test::LocalServicesFixture services;
    demo_test::DemoSession demo;
    std::unique_ptr<demo_test::ScriptedUser> m_peer;
    QTemporaryDir m_root;
    QString m_shots;
    QStringList m_faults;
};

TEST_P(RoomTextsEndToEnd, AHostReadsNoPlaceholderAndNoKeyInAMeetingRoomOrALargeClass) {
    // A meeting room the host scheduled, with a student's client in it.
    const QString roomId = schedule("arrangeMeetingBtn");
    ASSERT_FALSE(roomId.isEmpty());
    ASSERT_TRUE(joined()) << demo.listener.calls.join(' ').toStdString();
    ASSERT_TRUE(waitForRoom());
    m_peer = std::make_unique<demo_test::ScriptedUser>(
        "student", m_root, services.settingsFile(), qEnvironmentVariable("KIVO_STRATA_RELAY"),
        m_shots, std::vector<std::string>{roomId.toStdString(), "Bob", "1"});
    ASSERT_TRUE(m_peer->process->started()) << m_peer->process->error();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            m_peer->output();
            int tiles = 0;
            for (auto* surface : room()->findChildren<KivoVideoSourcePlayerSurface*>())
                tiles += surface->isVisible() ? 1 : 0;
            return tiles >= 2;
        },
        kPhaseMs))
        << m_peer->report().toStdString();
    read("meeting host");
    save("meeting_host");
    // With two tiles each menu offers to watch only that member.
    EXPECT_GE(readTileMenus("meeting host"), 2);
    ASSERT_NO_FATAL_FAILURE(readCameraOff("meeting host"));

    // The invitation window.
    ASSERT_NE(tool("invite"), nullptr);
    tool("invite")->click();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return room_watch::findShown("room_share_window_container") != nullptr; },
        kDeadlineMs));
    read("meeting host, invitation");
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "room_share_window")
            top->hide();
    }

    ASSERT_NO_FATAL_FAILURE(readMeetingMembers("meeting host"));
    ASSERT_NO_FATAL_FAILURE(readToolsAndSettings("meeting host", 2, true));

    // Recording, then the question before it stops.
    ASSERT_NE(tool("record"), nullptr);
    tool("record")->click();
    auto recordState = [] {
        auto* record = context_helper::inMeetingInstance<ITRecordMgr>();
        return record ? record->state() : ITRecordMgr::kRecordStateIdle;
    };
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return recordState() == ITRecordMgr::kRecordStateRecording; }, kDeadlineMs));
    read("meeting host, recording");
    save("meeting_host_recording");
    // The record tool again: the question before the recording stops.
    tool("record")->click();
    MessageButton* keep = nullptr;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return (keep = dialogButton(KivoWordings::m_cancel)) != nullptr; }, kDeadlineMs));
    read("meeting host, recording, stop question");
    keep->click();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return dialogButton(KivoWordings::m_cancel) == nullptr; }, kDeadlineMs));
    EXPECT_EQ(recordState(), ITRecordMgr::kRecordStateRecording);
    ASSERT_NO_FATAL_FAILURE(readLeaveDialog("meeting host, recording"));
    ASSERT_NO_FATAL_FAILURE(leave());

    // A large class, before and after its start.
    m_peer->stop();
    const QString largeClass = schedule("arrangeLargeBtn");
    ASSERT_FALSE(largeClass.isEmpty());
    ASSERT_TRUE(joined()) << demo.listener.calls.join(' ').toStdString();
    ASSERT_TRUE(waitForRoom());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return room_watch::findShown<KivoToolButton>("start_room_btn") != nullptr; },
        kDeadlineMs));
    read("large class host, not begun");
    ASSERT_NO_FATAL_FAILURE(readLeaveDialog("large class host, not begun"));
    // The start button takes a click once the class may begin.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            auto* start = room_watch::findShown<KivoToolButton>("start_room_btn");
            return start != nullptr && start->isEnabled();
        },
        kDeadlineMs));
    room_watch::findShown<KivoToolButton>("start_room_btn")->click();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return room_watch::stackIndex("container_large_room") == 1; }, kDeadlineMs));
    read("large class host, begun");
    save("large_class_host");
    // A student joins: the host's menu on their row.
    m_peer = std::make_unique<demo_test::ScriptedUser>(
        "student", m_root, services.settingsFile(), qEnvironmentVariable("KIVO_STRATA_RELAY"),
        m_shots, std::vector<std::string>{largeClass.toStdString(), "Bob", "5"});
    ASSERT_TRUE(m_peer->process->started()) << m_peer->process->error();
    ASSERT_NO_FATAL_FAILURE(readLargeMembers("large class host, begun", 2));
    ASSERT_NO_FATAL_FAILURE(readToolsAndSettings("large class host, begun", 2, false));
    ASSERT_NO_FATAL_FAILURE(readCameraOff("large class host, begun"));
    ASSERT_NO_FATAL_FAILURE(readLeaveDialog("large class host, begun"));
    ASSERT_NO_FATAL_FAILURE(leave());
}

TEST_P(RoomTextsEndToEnd, AStudentReadsNoPlaceholderAndNoKeyInASmallOrALargeClass) {
    ASSERT_TRUE(services.scheduleClass("730012345"));
    demo.quickJoin("730012345", 1);
    ASSERT_TRUE(joined()) << demo.listener.calls.join(' ').toStdString();
    ASSERT_TRUE(waitForRoom());
    read("small class student");
    save("small_class_student");
    ASSERT_NO_FATAL_FAILURE(readToolsAndSettings("small class student", 2, true));
    ASSERT_NO_FATAL_FAILURE(readCameraOff("small class student"));
    readTileMenus("small class student");
    ASSERT_NO_FATAL_FAILURE(readLeaveDialog("small class student"));
    ASSERT_NO_FATAL_FAILURE(leave());

    // A large class its teacher scheduled and has not begun: the waiting view.
    // The quick join's user is not the scheduler: a student.
    const QString largeClass = schedule("arrangeLargeBtn", false);
    ASSERT_FALSE(largeClass.isEmpty());
    demo.quickJoin(largeClass, 5);
    ASSERT_TRUE(joined()) << demo.listener.calls.join(' ').toStdString();
    ASSERT_TRUE(waitForRoom());
    read("large class student, not begun");
    save("large_class_student");
    // The waiting view may leave no tool.
    ASSERT_NO_FATAL_FAILURE(readToolsAndSettings("large class student, not begun", 0, false));
    ASSERT_NO_FATAL_FAILURE(readLeaveDialog("large class student, not begun"));
    ASSERT_NO_FATAL_FAILURE(leave());

    // A meeting room another client's host scheduled: the student's menu on
    // the host's row.
    m_peer = std::make_unique<demo_test::ScriptedUser>("host", m_root, services.settingsFile(),
                                                       qEnvironmentVariable("KIVO_STRATA_RELAY"),
                                                       m_shots, std::vector<std::string>{"1"});
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            m_peer->output();
            return m_peer->has("join 0");
        },
        kPhaseMs))
        << m_peer->report().toStdString();
    demo.quickJoin(m_peer->value("room"), 1);
    ASSERT_TRUE(joined()) << demo.listener.calls.join(' ').toStdString();
    ASSERT_TRUE(waitForRoom());
    ASSERT_NO_FATAL_FAILURE(readMeetingMenusAsAttendee("meeting student"));
    ASSERT_NO_FATAL_FAILURE(leave());
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         RoomTextsEndToEnd,
                         ::testing::Values(Language{0, "zh_CN", "取消"},
                                           Language{2, "en", "Cancel"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
