// A scripted user of the demo client, for the end-to-end tests: the demo's
// own start-up (settings file, facade, libraries), then the steps a person
// would take, with what the in-room listener and the windows show written to
// a result file, one line each, flushed at once:
//   user <uid>, room <id>, join <code>, member_join <uid>, member_leave <uid>,
//   leave <code>, room_event <event>, started, left, shot <file>, fail <why>,
//   and the lines of room_watch.h (room_control, class, camera, mic, paints,
//   tile_gone, own_moves, pictures_now for "tiles_now", class_time for
//   "class_time"; "watch_again" has
//   each member's "paints" written anew once its picture moves), chat_steps.h (chat_lines, chat_box, chat_menu,
//   chat_switched), chat_typing_steps.h (chat_pressed, chat_typed, shortcut),
//   chat_press_steps.h (under_chat_press, under_chat_pressed, board_items),
//   board_steps.h (board_items, board_ink, board_box, board_tool, board_typed,
//   board_drawn, board_swiped, board_undone),
//   whiteboard_steps.h
//   (whiteboard_init, whiteboard_shown, whiteboard_stroke, whiteboard_ink),
//   class_control_steps.h (member_menu, member_picked, member_role,
//   lock_button, room_window, tip, end_clicked), room_switch_steps.h
//   (member_bar, member_mic, member_camera, own_mic, own_camera, room_tip,
//   switch_shot, mute_all_confirmed, unmute_all_confirmed, mic_clicked,
//   camera_clicked, cameras_off_confirmed)
//   share_steps.h (share_mode, sharing_tool, share_shot, share_clicked,
//   share_close_confirmed) and screen_share_steps.h (screen_picker,
//   screen_picked, screen_sharing, screen_stop_confirmed, screen_stop_asked,
//   stop_question_clear, screen_paints, screen_shot, open_shares),
//   cloud_disk_steps.h (cloud_disk_shown,
//   cloud_disk_opened, cloud_disk_uploading, cloud_disk_uploaded,
//   cloud_disk_upload_failed, document_colour, document_shot, media_colour,
//   media_shot_<colour>), camera_menu_steps.h (camera_menu_camera_off,
//   camera_menu_shown, camera_menu_preview, camera_menu_scroll_bars,
//   camera_menu_panel, camera_menu_shot, camera_menu_current) and
//   settings_steps.h
//   (settings_camera_page, settings_preview, settings_camera_picked,
//   settings_shot, tile_turned, tile_turned_shot) and record_steps.h
//   (record_clicked, record_state, record_tip, record_question, record_file,
//   record_opened, record_shot) and demo_settings_steps.h (feedback_clicked,
//   feedback_window, feedback_page, feedback_shot, feedback_submitted, upload_clicked,
//   upload_result, upload_tip) and chat_menu_steps.h (chat_page_menu,
//   chat_control, chat_control_triggered, chat_menu_shot) and stage_steps.h
//   (wait_view, room_tip, offstage_shown, own_tile_menu, stage_accepted)
//   and tool_steps.h (toolbox_picked, tool_panel, tool_text) and
//   notice_steps.h (reconnect_notice), front_steps.h (minimised),
//   invite_steps.h (invite_row, invite_copied), member_badge_steps.h
//   (member_badge), probe_steps.h (where,
//   repainted, repaint_missing, screen_frame), class_cancel_steps.h
//   (cancel_clicked, cancel_answered, cancel_question...) and
//   room_fit_steps.h (room_size, covered_controls, full_screen,
//   window_state, clipboard, room_title, badges_clear)
//
// A start on a home whose client runs writes "already_running" and ends.
//
// usage: demo_e2e_driver host RESULT SHOTS [TYPE [STEP...]]
//          logs in, schedules a class of TYPE (1 meeting room, the default;
//          3 one-to-one class; 5 large class) and joins it from the list;
//          STEP "start": clicks the large class's start button once it shows;
//          "login_picture": logs in only after a "close_picture";
//          "login_hold": logs in only after a "log_in" (writes "login_window
//          <0|1>" whenever the login window shows or goes); "stay": stays in
//          the class list, scheduling nothing; "name:<name>" types the name
//          into the login window's nickname field before the teacher link
//        demo_e2e_driver student RESULT SHOTS ROOM_ID NICKNAME [TYPE]
//          quick-joins ROOM_ID as a student, choosing the small class (1, the
//          default) or the large class (5) in the login window
// Windows are saved under SHOTS as <role>_<objectName or index>.png once a
// member is painted (or after 25 s), and as <role>_left_... when a member's
// tile went. Reads commands from its input, one a line: "leave" leaves the
// room through the quit button and the leave button of its dialog; "start"
// clicks the large class's start button once it shows ("started");
// "accept_stage", "own_tile_menu" and "close_tile_menu" are stage_steps.h's;
// "picture room", "picture menu" (its camera menu open) and, while the
// login window shows, "picture login" (its role choice open) save the screen
// over that window as SHOTS/<role>_<kind>.png once its drop-down's items and
// its tool buttons' icons show there (or after 30 s), and write the areas
// within it: "picture menu <x,y,w,h>", one "picture icon <icon line of
// fixtures/screen_pictures.h>" each, then "picture saved <file>";
// "close_picture" closes the drop-down ("picture closed"); "chat <text>"
// sends the text from the send box page, "chat_switch" switches the room's
// chat from the send box's options menu, "chat_draft" writes what its input
// holds, "tile_look <width>" is tile_look_steps.h's, "chat_look <width>" is
// chat_look_steps.h's, "type_chat <rest|arrive|server> <text>" chat_typing_steps.h's;
// "press_under_chat" chat_press_steps.h's;
// "board_tool", "board_text", "board_strokes", "board_swipe" and "board_undo"
// board_steps.h's;
// "members" opens the member list
// from the bottom toolbar and writes the lines of member_list_watch.h
// (member_row, member_caption), "member_press" clicks the member button
// whatever the list shows; "member_menu <uid> <key>", "lock",
// "end_room", "record" and "confirm" are class_control_steps.h's; "mute_all",
// "unmute_all", "cameras_off", "mic_click", "camera_click" and
// "save_member_list <name>"
// room_switch_steps.h's; "rejoin" quick-joins again (a student) once the
// login window shows, idle, and "rejoin <nickname>" under another nickname
// (another user ID); a host's "rejoin" joins the listed class again once the
// class list shows, idle; "count_widgets" writes "widgets <n>", how many
// widgets the program holds; "save <name>" saves each window as SHOTS/<role>_<name>_...png
// ("shot <file>"), and "class_list <rows>" tells the class list's rows while
// it shows ("list_shown 1|0" whether it shows, idle); "whiteboard" and
// "whiteboard_stroke" are whiteboard_steps.h's, "share_whiteboard",
// "board_question", "switch_share", "share_close" and "page_next"
// share_steps.h's, "share_screen
// [screen|region|window]", "stop_screen [ask|confirm]" and "shares_now"
// screen_share_steps.h's,
// "cloud_disk <name>", "cloud_disk_unplayed <name>", "cloud_disk_upload <path>"
// and "cloud_disk_upload_only <path>" cloud_disk_steps.h's,
// "camera_menu" and "camera_menu_camera" camera_menu_steps.h's, "settings_camera" and
// "watch_turned <uid>" settings_steps.h's, "record <where>",
// "stop_record <where>" and "record_time" record_steps.h's, "feedback", "feedback_submit" and
// "upload_log" demo_settings_steps.h's, "chat_right_click", "chat_options"
// and "chat_control" chat_menu_steps.h's, "toolbox <tool>" and
// "tool_click <tool> <id>" tool_steps.h's, "general_settings",
// "choose_language <index>" and "tell_camera" class_list_settings_steps.h's
// (which also writes "language <name>" at the start), "read_texts <what>"
// text_fit_steps.h's, "read_devices", "watch_preview", "mic_test" and
// "speaker_test" device_settings_steps.h's, "room_key <key>" and
// "tile_key <key>" room_key_steps.h's, "device_list_escape" and
// "settings_escape" device_list_key_steps.h's,
// "media <actions> <gap>" media_control_steps.h's, "disk_double_click <name>",
// "disk_menu <name>" and "disk_click <name>" cloud_disk_click_steps.h's;
// "minimise" front_steps.h's; "invite" invite_steps.h's; "cancel_class" and
// "cancel_answer <confirm|escape>" class_cancel_steps.h's; "where <name>",
// "repaint" and "screen_frame" probe_steps.h's; "room_size <w> <h>",
// "covered_controls", "full_screen", "window_state", "clipboard",
// "room_title" and "badges_clear" room_fit_steps.h's; "disk_open", "disk_save",
// "disk_rename", "disk_new_folder" and "disk_sort" cloud_disk_file_steps.h's;
// "wb_rows", "wb_canvas", "wb_tool" and "zoom_shown" board_probe_steps.h's;
// "placements" placement_steps.h's; "login_places", "login_texts",
// "popup_rows" and "join_as" join_window_steps.h's (DEMO_E2E_JOIN_BY_HAND: a
// student waits in the join window for them); "tile_sources" and
// "settings_rows" seat_steps.h's; "member_rows" member_rows_steps.h's;
// "disk_places" and "menu_items" disk_places_steps.h's; "busy_until <file>"
// keeps the main thread busy, as a loaded machine does, from "busy" until
// that file exists (at most a minute), then writes "busy_over"; "idle"
// stops every timer and grab of the scripted user (writes "idle"), so that
// the process's CPU time is the client's own, until "wake" (writes
// "awake"). Ends when its input closes.
// Started with no arguments (the program's restart) it writes
// restart_report.h's lines where DEMO_E2E_RESTART_REPORT says and ends.
// DEMO_E2E_LANGUAGE ("zh_CN", "zh_TW", "en", "ja" or "ko") stores the UI
// language before the login; the capture stand-in shows its generated
// screen unless DEMO_E2E_DESKTOP_WALK is set (a walk over a desktop: the real
// screen is shared, and the scripted user's own whiteboard view stays off it).
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <functional>

#include "app/kivo_entry.h"
#include "e2e_driver/board_probe_steps.h"
#include "e2e_driver/board_steps.h"
#include "e2e_driver/camera_menu_steps.h"
#include "e2e_driver/chat_menu_steps.h"
#include "e2e_driver/chat_steps.h"
#include "e2e_driver/chat_press_steps.h"
#include "e2e_driver/chat_typing_steps.h"
#include "e2e_driver/chat_look_steps.h"
#include "e2e_driver/tile_look_steps.h"
#include "e2e_driver/class_cancel_steps.h"
#include "e2e_driver/class_list_settings_steps.h"
#include "e2e_driver/class_control_steps.h"
#include "e2e_driver/cloud_disk_click_steps.h"
#include "e2e_driver/cloud_disk_file_steps.h"
#include "e2e_driver/cloud_disk_steps.h"
#include "e2e_driver/demo_settings_steps.h"
#include "e2e_driver/device_list_key_steps.h"
#include "e2e_driver/device_settings_steps.h"
#include "e2e_driver/disk_places_steps.h"
#include "e2e_driver/join_mask_steps.h"
#include "e2e_driver/join_window_steps.h"
#include "e2e_driver/log_watch_steps.h"
#include "e2e_driver/media_control_steps.h"
#include "e2e_driver/frame_copy_steps.h"
#include "e2e_driver/front_steps.h"
#include "e2e_driver/invite_steps.h"
#include "e2e_driver/member_badge_steps.h"
#include "e2e_driver/member_list_watch.h"
#include "e2e_driver/member_rows_steps.h"
#include "e2e_driver/notice_steps.h"
#include "e2e_driver/placement_steps.h"
#include "e2e_driver/probe_steps.h"
#include "e2e_driver/record_steps.h"
#include "e2e_driver/restart_report.h"
#include "e2e_driver/result_file.h"
#include "e2e_driver/room_fit_steps.h"
#include "e2e_driver/room_key_steps.h"
#include "e2e_driver/room_switch_steps.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/screen_share_steps.h"
#include "e2e_driver/seat_steps.h"
#include "e2e_driver/settings_steps.h"
#include "e2e_driver/share_steps.h"
#include "e2e_driver/stage_steps.h"
#include "e2e_driver/text_fit_steps.h"
#include "e2e_driver/tool_steps.h"
#include "e2e_driver/whiteboard_steps.h"
#include "fixtures/screen_pictures.h"
#include "kivo_halla/kivo_halla.h"
#include "kivo_halla/kivo_in_room_service.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "testing/qt_wait.h"
#include "widgets/kivo_spinner.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"

namespace {

constexpr int kMeetingRoom = 1;
constexpr int kOneToOneClass = 3;
constexpr int kLargeClass = 5;
// Holds the main thread, as a machine too loaded to run it does: what the
// client's other threads hand it meanwhile waits in its queue, in order.
void busyUntil(const QString& file, ResultFile* out) {
    out->write(QStringLiteral("busy"));
    QElapsedTimer held;
    held.start();
    while (!QFileInfo::exists(file) && held.elapsed() < 60000)
        QThread::msleep(10);
    out->write(QStringLiteral("busy_over"));
}

// The leave dialog's button for leaving without ending the room, in the
// language the in-room library loaded.
QString leaveText() {
    return QCoreApplication::translate("sorvel", "conference_leave");
}

class Listener : public kivo_halla::KivoInRoomServiceNotify {
  public:
    Listener(ResultFile* out,
             std::function<void(long long)> onJoin,
             std::function<void(long long)> onLeave,
             std::function<void()> onEntered)
        : m_out(out), m_onJoin(onJoin), m_onLeave(onLeave), m_onEntered(onEntered) {}
    void onInRoomEventNotify(kivo_halla::KivoRoomEvent event, const KString&) override {
        m_out->write(QStringLiteral("room_event %1").arg(static_cast<int>(event)));
    }
    void onMemberJoinRoom(const KString&, long long userID) override {
        m_out->write(QStringLiteral("member_join %1").arg(userID));
        m_onJoin(userID);
    }
    void onMemberLeaveRoom(const KString&, long long userID) override {
        m_out->write(QStringLiteral("member_leave %1").arg(userID));
        m_onLeave(userID);
    }
    void onJoinRoom(kivo_halla::KivoHallaError error) override {
        m_out->write(QStringLiteral("join %1").arg(error));
        if (error == kivo_halla::kKivoHallaSuccess)
            m_onEntered();
    }
    void onLeaveRoom(kivo_halla::KivoHallaError error) override {
        m_out->write(QStringLiteral("leave %1").arg(error));
    }

  private:
    ResultFile* m_out;
    std::function<void(long long)> m_onJoin;
    std::function<void(long long)> m_onLeave;
    std::function<void()> m_onEntered;
};

// One step at a time, each waiting for the windows it needs.
class HostScript {
  public:
    HostScript(KivoPreMeetingMgr* manager,
               ResultFile* out,
               int roomType,
               bool stay,
               const QString& typedName,
               std::function<bool()> mayLogIn)
        : m_manager(manager), m_out(out), m_roomType(roomType), m_stay(stay),
          m_typedName(typedName), m_mayLogIn(mayLogIn) {}

    // Joins the listed class again once the list shows, idle.
    void rejoin() {
        if (m_step > kJoinFromList)
            m_step = kJoinFromList;
    }

    void tick() {
        const bool idle = m_manager->spinner() == nullptr || !m_manager->spinner()->isSpinning();
        KivoArrangeMeetingWidget* list = m_manager->meetingList();
        switch (m_step) {
            case 0:
                if (m_manager->loginDialog() && m_manager->loginDialog()->isVisible() &&
                    m_mayLogIn()) {
                    typeName(m_manager->loginDialog()->nicknameEdit());
                    m_manager->loginDialog()->loginLink()->click();
                    ++m_step;
                }
                break;
            case 1:
                if (list && list->isVisible() && idle) {
                    m_out->write("user " + m_manager->userId());
                    if (m_stay) {
                        m_out->write("class_list_stay");
                        m_step = kStayed;
                        break;
                    }
                    schedule(list);
                    ++m_step;
                }
                break;
            case kJoinFromList:
                if (list && list->isVisible() && list->listWidget()->count() == 1 && idle) {
                    auto* row = qobject_cast<KivoMeetingListItem*>(
                        list->listWidget()->itemWidget(list->listWidget()->item(0)));
                    m_out->write("room " + row->detailInfo().meetingNumber);
                    row->findChild<QPushButton*>("SvMeetingListjoinBtn")->click();
                    ++m_step;
                }
                break;
            default:
                break;
        }
    }

  private:
    // A click into the field, then the name's keys.
    void typeName(QLineEdit* field) {
        if (m_typedName.isEmpty())
            return;
        field->setFocus();
        for (const QChar c : m_typedName) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }

    // The list's buttons schedule the two classes a user can choose there;
    // the one-to-one class has no button of its own.
    void schedule(KivoArrangeMeetingWidget* list) {
        if (m_roomType == kOneToOneClass) {
            m_manager->scheduleMeeting(static_cast<kivo_halla::KivoRoomType>(kOneToOneClass));
            return;
        }
        const char* button = m_roomType == kLargeClass ? "arrangeLargeBtn" : "arrangeMeetingBtn";
        list->findChild<QPushButton*>(button)->click();
    }

    static constexpr int kStayed = -1;
    static constexpr int kJoinFromList = 2;

    KivoPreMeetingMgr* m_manager;
    ResultFile* m_out;
    int m_roomType;
    bool m_stay;
    QString m_typedName;
    std::function<bool()> m_mayLogIn;
    int m_step = 0;
};

// The steps in the room: the class start, and leaving when asked. A host's
// leave dialog has a leave button; a student's question is answered by a
// "confirm" of its own, after which the room window goes.
class RoomSteps {
  public:
    RoomSteps(const QStringList& steps, ResultFile* out, room_watch::Controls* controls)
        : m_start(steps.contains("start")), m_out(out), m_controls(controls) {}

    void leave() {
        m_leave = true;
        m_quitClicked = false;
    }
    // The class start asked for later, once the start button shows.
    void start() { m_start = true; }

    void tick() {
        if (m_start && m_controls->clickStart()) {
            m_start = false;
            m_out->write("started");
        }
        if (!m_leave)
            return;
        if (!m_quitClicked) {
            if (auto* quit = room_watch::findShown<QAbstractButton>("quit_room_btn")) {
                quit->click();
                m_quitClicked = true;
            }
        } else if (QAbstractButton* leave = room_watch::shownButtonWithText(leaveText())) {
            leave->click();
            m_leave = false;
            m_out->write("left");
        } else if (!room_watch::findShown<QAbstractButton>("quit_room_btn")) {
            m_leave = false;
        }
    }

  private:
    bool m_start;
    bool m_leave = false;
    bool m_quitClicked = false;
    ResultFile* m_out;
    room_watch::Controls* m_controls;
};

// Pictures of the screen as the test asks for them: the window raised (no
// window manager stacks windows here), its drop-down opened, then the
// screen read until faultsIn finds nothing or the deadline passed, and saved.
class PictureSteps {
  public:
    PictureSteps(KivoPreMeetingMgr* manager,
                 const QString& folder,
                 const QString& role,
                 ResultFile* out)
        : m_manager(manager), m_folder(folder), m_role(role), m_out(out) {}

    // "login" (the role choice of the login window), "room" or "menu" (the
    // room window, with its camera menu open).
    void take(const QString& kind) {
        m_kind = kind;
        m_opened = false;
        m_clock.start();
    }

    void close() {
        m_kind.clear();
        if (m_manager->loginDialog() != nullptr)
            m_manager->loginDialog()->roleList()->hidePopup();
        if (QWidget* menu = screen_pictures::shownPopup())
            menu->hide();
        m_out->write("picture closed");
        m_closed = true;
    }
    bool closed() const { return m_closed; }

    void tick() {
        if (m_kind.isEmpty())
            return;
        QWidget* window = target();
        if (window == nullptr)
            return;
        if (!m_opened) {
            window->raise();
            if (m_kind == "login")
                m_manager->loginDialog()->roleList()->showPopup();
            else if (m_kind == "menu")
                room_watch::findShown<QAbstractButton>("camera_device_extern")->click();
            m_opened = true;
            return;
        }
        QWidget* menu = screen_pictures::shownPopup();
        if (m_kind != "room" && menu == nullptr)
            return;
        const QRect area =
            menu ? window->frameGeometry().united(menu->frameGeometry()) : window->frameGeometry();
        const QImage picture = screen_pictures::grabScreen(area);
        const QPoint origin = area.topLeft();
        const QRect menuArea = menu ? menu->frameGeometry().translated(-origin) : QRect();
        QVector<screen_pictures::Icon> icons;
        if (m_kind != "login")
            icons = screen_pictures::iconsOf(window);
        for (screen_pictures::Icon& icon : icons)
            icon.area.translate(-origin);
        if (!screen_pictures::faultsIn(picture, menuArea, icons).isEmpty() &&
            m_clock.elapsed() < kivo_testing::kStepDeadlineMs)
            return;
        const QString file = QStringLiteral("%1/%2_%3.png").arg(m_folder, m_role, m_kind);
        picture.save(file);
        if (menu != nullptr)
            m_out->write("picture menu " + screen_pictures::rectText(menuArea));
        for (const screen_pictures::Icon& icon : icons)
            m_out->write("picture icon " + screen_pictures::iconLine(icon));
        m_out->write("picture saved " + file);
        m_kind.clear();
    }

  private:
    QWidget* target() const {
        if (m_kind == "login") {
            KivoLoginDialog* login = m_manager->loginDialog();
            return login != nullptr && login->isVisible() ? login : nullptr;
        }
        QWidget* quit = room_watch::findShown("quit_room_btn");
        if (quit == nullptr || room_watch::findShown("camera_device_extern") == nullptr)
            return nullptr;
        return quit->window();
    }

    KivoPreMeetingMgr* m_manager;
    QString m_folder;
    QString m_role;
    ResultFile* m_out;
    QString m_kind;
    bool m_opened = false;
    bool m_closed = false;
    QElapsedTimer m_clock;
};

// The settings' UI language of a language name; -1 for none.
int storedLanguage(const QString& name) {
    const QStringList languages{"zh_CN", "zh_TW", "en", "ja", "ko"};
    return languages.indexOf(name);
}

int roomTypeArg(const QString& text) {
    const int type = text.isEmpty() ? kMeetingRoom : text.toInt();
    return type == kOneToOneClass || type == kLargeClass ? type : kMeetingRoom;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The program's restart for a new language starts it with no arguments.
    if (argc == 1 && qEnvironmentVariableIsSet("DEMO_E2E_RESTART_REPORT"))
        return restart_report::write(qEnvironmentVariable("DEMO_E2E_RESTART_REPORT"));
    const bool host = args.value(1) == "host";
    if ((!host && args.value(1) != "student") || args.size() < (host ? 4 : 6))
        return 2;
    ResultFile out(args.at(2));
    const QString shots = args.at(3);
    const QString role = args.at(1);
    const int roomType = roomTypeArg(args.value(host ? 4 : 6));

    // Whatever display the run has, the screen shared is the generated one,
    // unless the run is a walk over a desktop: its real screen is shared,
    // and the scripted user puts no window of its own on it.
    const bool desktopWalk = qEnvironmentVariableIsSet("DEMO_E2E_DESKTOP_WALK");
    if (!desktopWalk)
        kivo_screencapture_fake_use_pattern(true);
    // The start-up makes the application object, as in the program.
    KivoEntry entry;
    char* demoArgv[] = {argv[0], nullptr};
    const int started = kivoHallaDemoStart(1, demoArgv, &entry);
    if (started == kKivoDemoAlreadyRuns) {
        out.write("already_running");
        return 0;
    }
    if (started != 0) {
        out.write("fail start");
        return 1;
    }
    // The in-room library reads it when its gateway reports, inside the
    // event loop.
    const QString language = qEnvironmentVariable("DEMO_E2E_LANGUAGE");
    if (storedLanguage(language) >= 0) {
        const QString name = QCoreApplication::applicationName();
        QSettings stored(QSettings::IniFormat, QSettings::UserScope, name, name);
        stored.setValue("accessibility/language", storedLanguage(language));
        stored.sync();
    }
    KivoPreMeetingMgr* manager = entry.preMeetingMgr();
    room_watch::Controls controls(&out);
    room_watch::Tiles tiles(shots, role, &out);
    RoomSteps steps(host ? args.mid(5) : QStringList(), &out, &controls);
    const QString ownId = host ? QString() : KivoPreMeetingMgr::generateUserId(args.value(5));
    const auto own = [&] { return host ? manager->userId() : ownId; };
    Listener listener(
        &out,
        [&](long long userId) {
            tiles.setOwn(own());
            tiles.watch(QString::number(userId));
        },
        [&](long long userId) { tiles.left(QString::number(userId)); },
        // A room entered again: each member's picture is looked for anew.
        [&] { tiles.watchAgain(); });
    kivo_halla::KivoHalla::instance()->inRoomService()->installNotify(&listener);

    PictureSteps pictures(manager, shots, role, &out);
    ChatSteps chat(&out);
    chat_typing_steps::ChatTypingSteps chatTyping(&out);
    chat_press_steps::ChatPressSteps chatPresses(&out);
    board_steps::BoardSteps board(&out);
    chat_look_steps::ChatLookSteps chatLook(&out, shots, role,
                                            language.isEmpty() ? "default" : language);
    tile_look_steps::TileLookSteps tileLook(&out, shots, role);
    class_control_steps::ClassControlSteps classControls(&out);
    stage_steps::StageSteps stage(&out, ownId);
    room_switch_steps::RoomSwitchSteps roomSwitches(&out, shots, role,
                                                    language.isEmpty() ? "default" : language);
    member_list_watch::MemberListSteps memberList(&out, shots, role,
                                                  language.isEmpty() ? "default" : language);
    WhiteboardSteps whiteboard(host, &out, QStringLiteral("%1/%2_whiteboard.png").arg(shots, role));
    if (desktopWalk)
        whiteboard.keepViewOffScreen();
    whiteboard.watch();
    share_steps::ShareSteps share(&out, shots, role, &tiles);
    screen_share_steps::ScreenShareSteps screenShare(&out, shots, role,
                                                     language.isEmpty() ? "default" : language);
    cloud_disk_steps::CloudDiskSteps cloudDisk(&out, shots, role,
                                               language.isEmpty() ? "default" : language);
    camera_menu_steps::CameraMenuSteps cameraMenu(&out, shots, role,
                                                  language.isEmpty() ? "default" : language);
    settings_steps::SettingsSteps settings(&out, shots, role,
                                           language.isEmpty() ? "default" : language, own);
    demo_settings_steps::DemoSettingsSteps demoSettings(&out, shots, role,
                                                        language.isEmpty() ? "default" : language);
    chat_menu_steps::ChatMenuSteps chatMenus(&out, shots, role,
                                             language.isEmpty() ? "default" : language);
    record_steps::RecordSteps record(&out, shots, role, language.isEmpty() ? "default" : language);
    tool_steps::ToolSteps tools(&out);
    media_control_steps::MediaControlSteps mediaControls(&out);
    cloud_disk_click_steps::CloudDiskClickSteps diskClicks(&out);
    cloud_disk_file_steps::CloudDiskFileSteps diskFiles(&out);
    const bool loginPicture = host && args.mid(5).contains("login_picture");
    const bool loginHold = host && args.mid(5).contains("login_hold");
    bool loginReleased = false;
    QString typedName;
    for (const QString& step : args.mid(5)) {
        if (host && step.startsWith("name:"))
            typedName = step.mid(5);
    }
    HostScript script(manager, &out, roomType, host && args.mid(5).contains("stay"), typedName, [&] {
        return (!loginPicture || pictures.closed()) && (!loginHold || loginReleased);
    });
    ChangeLine loginWindow(&out, "login_window");
    class_list_settings_steps::ClassListSettingsSteps classListSettings(manager, &out);
    text_fit_steps::TextFitSteps textFit(&out, role, language.isEmpty() ? "default" : language);
    device_settings_steps::DeviceSettingsSteps deviceSettings(&out);
    room_key_steps::RoomKeySteps roomKeys(&out, shots, role);
    device_list_key_steps::DeviceListKeySteps deviceListKeys(&out);
    notice_steps::NoticeSteps notices(&out, shots, role, language.isEmpty() ? "default" : language);
    join_mask_steps::JoinMaskSteps joinMask(&out);
    log_watch_steps::LogWatchSteps logWatch(&out);
    front_steps::FrontSteps front(&out);
    frame_copy_steps::FrameCopySteps frameCopies(&out);
    invite_steps::InviteSteps invite(&out, shots, role);
    probe_steps::ProbeSteps probes(&out, shots, role);
    board_probe_steps::BoardProbeSteps boardProbe(&out);
    placement_steps::PlacementSteps placements(&out);
    join_window_steps::JoinWindowSteps joinWindow(manager, &out);
    seat_steps::SeatSteps seats(&out);
    member_rows_steps::MemberRowsSteps memberRows(&out);
    member_badge_steps::MemberBadgeSteps memberBadges(&out);
    disk_places_steps::DiskPlacesSteps diskPlaces(&out);
    // A student joined through the join window by a walker's pointer and keys.
    const bool joinByHand = !host && qEnvironmentVariableIsSet("DEMO_E2E_JOIN_BY_HAND");
    class_cancel_steps::ClassCancelSteps classCancel(manager, &out);
    room_fit_steps::RoomFitSteps roomFit(&out);
    QTimer ticks;
    bool quickJoined = false;
    const auto quickJoin = [&](const QString& nickname) {
        KivoLoginDialog::SvQuickJoinRoomInfo info;
        info.roomId = args.at(4);
        info.userName = nickname;
        info.role = 2;
        info.roomType = roomType == kLargeClass ? kLargeClass : kMeetingRoom;
        manager->joinMeetingQuickly(info);
    };
    // A join asked again goes through the login window, as a person's click
    // does: only once that window shows, idle (a removal or a leave brings
    // it back a moment after the services let the member go).
    QString rejoinName;
    const auto loginWindowIdle = [&] {
        return manager->loginDialog() && manager->loginDialog()->isVisible() &&
               (manager->spinner() == nullptr || !manager->spinner()->isSpinning());
    };
    // The rows of the class list while it shows.
    ChangeLine classList(&out, "class_list");
    ChangeLine listShown(&out, "list_shown");
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        bool listIdle = false;
        if (KivoArrangeMeetingWidget* list = manager->meetingList()) {
            listIdle = list->isVisible() &&
                       (manager->spinner() == nullptr || !manager->spinner()->isSpinning());
            if (listIdle)
                classList.set(QString::number(list->listWidget()->count()));
        }
        listShown.set(listIdle ? "1" : "0");
        if (loginHold)
            loginWindow.set(manager->loginDialog() && manager->loginDialog()->isVisible() ? "1"
                                                                                          : "0");
        controls.tick();
        steps.tick();
        pictures.tick();
        chat.tick();
        chatTyping.tick();
        chatPresses.tick();
        board.tick();
        chatLook.tick();
        tileLook.tick();
        classControls.tick();
        stage.tick();
        roomSwitches.tick();
        memberList.tick();
        memberBadges.tick();
        whiteboard.tick();
        share.tick();
        screenShare.tick();
        cloudDisk.tick();
        settings.tick();
        cameraMenu.tick();
        record.tick();
        chatMenus.tick();
        demoSettings.tick();
        tools.tick();
        classListSettings.tick();
        textFit.tick();
        deviceSettings.tick();
        roomKeys.tick();
        deviceListKeys.tick();
        notices.tick();
        joinMask.tick();
        mediaControls.tick();
        diskClicks.tick();
        diskFiles.tick();
        front.tick();
        frameCopies.tick();
        invite.tick();
        classCancel.tick();
        seats.tick();
        // Last: what it reads follows what the others wrote this tick.
        roomFit.tick();
        if (host) {
            script.tick();
        } else if (!quickJoined && manager->loginDialog() && manager->loginDialog()->isVisible()) {
            quickJoined = true;
            out.write("user " + ownId);
            if (!joinByHand)
                quickJoin(args.at(5));
        } else if (!rejoinName.isEmpty() && loginWindowIdle()) {
            quickJoin(rejoinName);
            rejoinName.clear();
        }
    });
    ticks.start(100);

    // The test sends commands, and ends the run by closing the input.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray commands;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof(buffer));
        if (n <= 0) {
            QApplication::quit();
            return;
        }
        commands.append(buffer, static_cast<int>(n));
        for (int end = commands.indexOf('\n'); end >= 0; end = commands.indexOf('\n')) {
            const QByteArray command = commands.left(end).trimmed();
            if (command == "leave")
                steps.leave();
            else if (command == "start")
                steps.start();
            else if (command == "idle") {
                ticks.stop();
                tiles.pause();
                out.write("idle");
            } else if (command == "wake") {
                ticks.start();
                tiles.resume();
                out.write("awake");
            } else if (stage.handle(command)) {
                // stage_steps.h's own
            } else if (chatTyping.handle(command)) {
                // chat_typing_steps.h's own
            } else if (chatPresses.handle(command)) {
                // chat_press_steps.h's own
            } else if (board.handle(command)) {
                // board_steps.h's own
            }
            else if (command.startsWith("picture "))
                pictures.take(QString::fromUtf8(command.mid(8)));
            else if (command == "close_picture")
                pictures.close();
            else if (command == "log_in")
                loginReleased = true;
            else if (command.startsWith("chat_look "))
                chatLook.look(command.mid(10).toInt());
            else if (command.startsWith("tile_look "))
            {
                const QList<QByteArray> size = command.mid(10).split(' ');
                tileLook.look(size.value(0).toInt(), size.value(1).toInt());
            }
            else if (command.startsWith("chat "))
                chat.say(QString::fromUtf8(command.mid(5)));
            else if (command == "chat_switch")
                chat.switchRoomChat();
            else if (command == "chat_draft")
                chat.readDraft();
            else if (command == "members")
                memberList.open();
            else if (command == "member_press")
                memberList.press();
            else if (classControls.handle(command)) {
                // class_control_steps.h's own
            } else if (roomSwitches.handle(command)) {
                // room_switch_steps.h's own
            } else if (tools.handle(command)) {
                // tool_steps.h's own
            } else if (classListSettings.handle(command)) {
                // class_list_settings_steps.h's own
            } else if (textFit.handle(command)) {
                // text_fit_steps.h's own
            } else if (deviceSettings.handle(command)) {
                // device_settings_steps.h's own
            } else if (roomKeys.handle(command)) {
                // room_key_steps.h's own
            } else if (deviceListKeys.handle(command)) {
                // device_list_key_steps.h's own
            } else if (joinMask.handle(command)) {
                // join_mask_steps.h's own
            } else if (logWatch.handle(command)) {
                // log_watch_steps.h's own
            } else if (mediaControls.handle(command)) {
                // media_control_steps.h's own
            } else if (diskClicks.handle(command)) {
                // cloud_disk_click_steps.h's own
            } else if (diskFiles.handle(command)) {
                // cloud_disk_file_steps.h's own
            } else if (front.handle(command)) {
                // front_steps.h's own
            } else if (invite.handle(command)) {
                // invite_steps.h's own
            } else if (probes.handle(command)) {
                // probe_steps.h's own
            } else if (boardProbe.handle(command)) {
                // board_probe_steps.h's own
            } else if (placements.handle(command)) {
                // placement_steps.h's own
            } else if (joinWindow.handle(command)) {
                // join_window_steps.h's own
            } else if (memberRows.handle(command)) {
                // member_rows_steps.h's own
            } else if (frameCopies.handle(command)) {
                // frame_copy_steps.h's own
            } else if (diskPlaces.handle(command)) {
                // disk_places_steps.h's own
            } else if (classCancel.handle(command)) {
                // class_cancel_steps.h's own
            } else if (seats.handle(command)) {
                // seat_steps.h's own
            } else if (roomFit.handle(command)) {
                // room_fit_steps.h's own
            } else if (command.startsWith("save "))
                room_watch::saveWindows(shots, role + '_' + QString::fromUtf8(command.mid(5)),
                                        &out);
            else if (command.startsWith("busy_until "))
                busyUntil(QString::fromUtf8(command.mid(11)), &out);
            else if (command == "count_widgets")
                out.write(QStringLiteral("widgets %1").arg(QApplication::allWidgets().size()));
            else if (command == "rejoin" && host)
                script.rejoin();
            else if (command == "rejoin" && !host)
                rejoinName = args.at(5);
            else if (command.startsWith("rejoin ") && !host)
                rejoinName = QString::fromUtf8(command.mid(7));
            else if (command == "whiteboard")
                whiteboard.start();
            else if (command == "whiteboard_stroke")
                whiteboard.drawStroke();
            else if (command == "share_whiteboard")
                share.shareWhiteboard();
            else if (command.startsWith("board_question "))
                share.answerBoardQuestion(QString::fromLatin1(command.mid(15)));
            else if (command.startsWith("switch_share "))
                share.switchShare(command.mid(13).toInt());
            else if (command == "share_close")
                share.closeShare();
            else if (command == "page_next")
                share.nextPage();
            else if (command == "tiles_now")
                tiles.tellNow();
            else if (command == "class_time")
                out.write(room_watch::classTimeLine());
            else if (command == "watch_again")
                tiles.watchAgain();
            else if (command == "share_screen")
                screenShare.shareScreen();
            else if (command.startsWith("share_screen "))
                screenShare.shareScreen(QString::fromUtf8(command.mid(13)));
            else if (command == "stop_screen")
                screenShare.stopScreen();
            else if (command == "stop_screen ask")
                screenShare.stopScreen(false);
            else if (command == "stop_screen confirm")
                screenShare.confirmStop();
            else if (command == "shares_now")
                screenShare.tellSharesNow();
            else if (command.startsWith("cloud_disk_upload_only "))
                cloudDisk.upload(QString::fromUtf8(command.mid(23)), false);
            else if (command.startsWith("cloud_disk_upload "))
                cloudDisk.upload(QString::fromUtf8(command.mid(18)));
            else if (command.startsWith("cloud_disk "))
                cloudDisk.open(QString::fromUtf8(command.mid(11)));
            else if (command.startsWith("cloud_disk_unplayed "))
                cloudDisk.open(QString::fromUtf8(command.mid(20)), false);
            else if (command == "camera_menu")
                cameraMenu.open();
            else if (command == "camera_menu_camera")
                cameraMenu.tellCamera();
            else if (command == "settings_camera")
                settings.openCameraPage();
            else if (command == "feedback")
                demoSettings.openFeedback();
            else if (command == "chat_right_click")
                chatMenus.rightClickMessages();
            else if (command == "chat_options")
                chatMenus.openOptions();
            else if (command == "chat_control")
                chatMenus.triggerControl();
            else if (command == "feedback_submit")
                demoSettings.submitFeedback();
            else if (command == "upload_log")
                demoSettings.uploadLog();
            else if (command.startsWith("record "))
                record.start(QString::fromUtf8(command.mid(7)));
            else if (command.startsWith("stop_record "))
                record.stop(QString::fromUtf8(command.mid(12)));
            else if (command == "record_time")
                out.write(record_steps::timeLine());
            else if (command.startsWith("watch_turned "))
                settings.watchTurned(QString::fromUtf8(command.mid(13)));
            commands.remove(0, end + 1);
        }
    });
    const int result = kivo_halla::KivoHalla::instance()->exec();
    whiteboard.stop();
    kivo_halla::KivoHalla::instance()->inRoomService()->removeNotify(&listener);
    kivoHallaDemoStop(&entry);
    return result;
}
