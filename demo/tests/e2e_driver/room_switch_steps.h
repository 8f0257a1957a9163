// The host's room-wide microphone and camera switches as the scripted user
// works them, from the open member list's bottom bar, and what each member
// sees of them:
//   "mute_all" / "unmute_all"  clicks the bar's mute-all or unmute-all button
//       once it shows, saves its question and confirms it
//       ("mute_all_confirmed", "unmute_all_confirmed")
//   "cameras_off"  the same with the all-cameras-off button of the bar's
//       more pop-up ("cameras_off_confirmed")
//   "save_member_list <name>"  saves the open member list's panel
//   "mic_click" / "camera_click"  clicks the bottom toolbar's microphone or
//       camera switch once it shows, as the user would ("mic_clicked",
//       "camera_clicked")
// Lines written on a change:
//   member_bar shown|hidden   whether the open member list shows its bottom bar
//   member_mic <uid> 0|1      a row's microphone in the open member list
//   member_camera <uid> 0|1   a row's camera there
//   own_mic 0|1, own_camera 0|1  whether the bottom toolbar's microphone or
//                             camera is on
//   room_tip <key>            a notice of the room shown, by the key of its
//                             text ("other <text>" for the rest), once each;
//                             "<key>|<name>" for the end of a share or a
//                             stage change naming one
//   switch_shot <file>        a question, a notice's window or the list, saved
// The pictures are also kept as <role>_<what>_<language>.png where
// KIVO_SHOT_DIR names a folder. Main thread.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QToolButton>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "platform/widget_toolkit/kivo_indicator.h"

namespace room_switch_steps {

constexpr int kRowMapRole = Qt::UserRole + 1;

using room_watch::roomText;

// The key of a room notice's text about microphones, cameras, the stage, a
// broken share or the end of a share; empty for another.
inline QString tipKey(const QString& shown) {
    for (const char* key :
         {"turn_off_mic_by_host", "turn_on_mic_by_host", "all_attendee_camera_off_by_host",
          "all_attendee_camera_off", "all_attendee_mic_off_by_host", "all_attendee_mic_on_by_host",
          "all_attendee_not_allow_mic_on_by_host", "control_all_mic_off_failed",
          "control_all_mic_on_failed", "failure_to_close_the_conference",
          "screen_sharing_interpreted", "invite_to_stage_onstage", "invite_to_stage_left"}) {
        if (shown == roomText(key))
            return QString::fromLatin1(key);
    }
    // The end of a share or another's stage change, "<key>|<the name it
    // gives>" where the text names one.
    for (const char* key : {"share_screen_ended_tips", "sb_have_ended_sharing_module",
                            "screen_share_has_been_exited_p", "sb_ended_sharing_module_p",
                            "invite_to_stage_attendee_accept_placeholder_p",
                            "invite_to_stage_leave_placeholder_p"}) {
        const QStringList around = roomText(key).split(QStringLiteral("%1"));
        if (around.size() == 1 && shown == around.front())
            return QString::fromLatin1(key);
        if (around.size() == 2 && shown.size() > around.at(0).size() + around.at(1).size() &&
            shown.startsWith(around.at(0)) && shown.endsWith(around.at(1)))
            return QStringLiteral("%1|%2").arg(
                QLatin1String(key),
                shown.mid(around.at(0).size(),
                          shown.size() - around.at(0).size() - around.at(1).size()));
    }
    return QString();
}

class RoomSwitchSteps {
  public:
    RoomSwitchSteps(ResultFile* out,
                    const QString& shots,
                    const QString& role,
                    const QString& language)
        : m_out(out),
          m_bar(out, "member_bar"),
          m_ownMic(out, "own_mic"),
          m_ownCamera(out, "own_camera"),
          m_shots(shots),
          m_role(role),
          m_language(language) {}

    // Takes one of the commands above; false for any other.
    bool handle(const QByteArray& command) {
        if (command == "mute_all" || command == "unmute_all" || command == "cameras_off") {
            m_wanted = QString::fromLatin1(command);
            m_asked = false;
            m_moreClicked = false;
        } else if (command == "mic_click" || command == "camera_click") {
            m_ownClick = QString::fromLatin1(command);
        } else if (command.startsWith("save_member_list ")) {
            m_listShot = QString::fromUtf8(command.mid(17));
        } else {
            return false;
        }
        return true;
    }

    void tick() {
        watchList();
        watchOwnDevices();
        watchTips();
        if (!m_wanted.isEmpty())
            step();
        if (!m_ownClick.isEmpty())
            clickOwnSwitch();
    }

  private:
    void step() {
        if (!m_asked) {
            const bool cameras = m_wanted == QLatin1String("cameras_off");
            if (cameras && !popupShown())
                return;
            const char* name = cameras                                 ? "close_all_video_btn"
                               : m_wanted == QLatin1String("mute_all") ? "close_all_micrphone_btn"
                                                                       : "open_all_micrphone_btn";
            auto* button = room_watch::findShown<QAbstractButton>(QString::fromLatin1(name));
            if (button != nullptr && button->isVisible()) {
                button->click();
                m_asked = true;
            }
            return;
        }
        QAbstractButton* confirm = room_watch::shownButtonWithText(roomText("confirm"));
        if (confirm == nullptr)
            return;
        save(confirm->window(), m_wanted + "_question");
        confirm->click();
        m_out->write(m_wanted + "_confirmed");
        m_wanted.clear();
    }

    // The switch a person sees: another window may hold a hidden one of
    // the same name.
    void clickOwnSwitch() {
        const bool mic = m_ownClick == QLatin1String("mic_click");
        const QString name =
            mic ? QStringLiteral("microphone_device") : QStringLiteral("camera_device");
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QToolButton* button : window->findChildren<QToolButton*>(name)) {
                if (!button->isVisible())
                    continue;
                button->click();
                m_out->write(mic ? "mic_clicked" : "camera_clicked");
                m_ownClick.clear();
                return;
            }
        }
    }

    // Opens the bar's more pop-up (one click: a second would close it); true
    // once it shows.
    bool popupShown() {
        if (auto* shown = room_watch::findShown<QAbstractButton>("close_all_video_btn")) {
            if (shown->isVisible())
                return true;
        }
        auto* more = room_watch::findShown<QAbstractButton>("more_menu_btn");
        if (more != nullptr && more->isVisible() && !m_moreClicked) {
            more->click();
            m_moreClicked = true;
        }
        return false;
    }

    void watchList() {
        auto* table = room_watch::findShown<QAbstractItemView>("member_list_tableview");
        if (table == nullptr || !table->isVisible())
            return;
        // The panel's own bar: the room window has another of that name.
        QWidget* panel = table->parentWidget();
        QWidget* bar = panel->findChild<QWidget*>(QStringLiteral("bottom_container"),
                                                  Qt::FindDirectChildrenOnly);
        m_bar.set(bar != nullptr && bar->isVisible() ? "shown" : "hidden");
        QAbstractItemModel* model = table->model();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const QVariantMap map = model->index(row, 0).data(kRowMapRole).toMap();
            const QString id = map.value("id").toString();
            if (id.isEmpty())
                continue;
            note(&m_mics, "member_mic", id, map.value("microphone").toBool());
            note(&m_cameras, "member_camera", id, map.value("camera").toBool());
        }
        if (!m_listShot.isEmpty()) {
            save(panel, "member_list_" + m_listShot);
            m_listShot.clear();
        }
    }

    void note(QHash<QString, QString>* last, const char* line, const QString& id, bool on) {
        const QString value = on ? "1" : "0";
        if (last->value(id) == value)
            return;
        last->insert(id, value);
        m_out->write(QStringLiteral("%1 %2 %3").arg(QLatin1String(line), id, value));
    }

    void watchOwnDevices() {
        if (auto* mic = room_watch::findShown<QToolButton>("microphone_device"))
            m_ownMic.set(mic->isChecked() ? "1" : "0");
        if (auto* camera = room_watch::findShown<QToolButton>("camera_device"))
            m_ownCamera.set(camera->isChecked() ? "1" : "0");
    }

    void watchTips() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (KivoIndicator* tip : top->findChildren<KivoIndicator*>()) {
                const QString shown = tip->text();
                if (!tip->isVisible() || shown.isEmpty() || m_tips.contains(shown))
                    continue;
                m_tips.insert(shown);
                const QString key = tipKey(shown);
                m_out->write("room_tip " + (key.isEmpty() ? "other " + shown : key));
                if (!key.isEmpty())
                    save(tip->window(), "tip_" + key.section('|', 0, 0));
            }
        }
    }

    void save(QWidget* window, const QString& what) {
        room_watch::saveShot(window->grab().toImage(), m_shots,
                             QStringLiteral("%1_%2").arg(m_role, what), m_language, m_out,
                             QStringLiteral("switch_shot"));
    }

    ResultFile* m_out;
    ChangeLine m_bar;
    ChangeLine m_ownMic;
    ChangeLine m_ownCamera;
    QString m_shots;
    QString m_role;
    QString m_language;
    QString m_wanted;
    QString m_ownClick;
    bool m_asked = false;
    bool m_moreClicked = false;
    QString m_listShot;
    QHash<QString, QString> m_mics;
    QHash<QString, QString> m_cameras;
    QSet<QString> m_tips;
};

}  // namespace room_switch_steps
