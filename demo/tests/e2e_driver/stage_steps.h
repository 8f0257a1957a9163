// What a large class's member sees of the waiting view, the room's tooltips
// and the stage, read from the real widgets, and the stage steps:
//   "accept_stage"   the accept button of the stage invitation ("stage_accepted")
//   "own_tile_menu"  hovers the own tile, clicks its more button and writes
//       "own_tile_menu <entry>|<entry>..." (what its menu offered), or
//       "own_tile_menu none" when the tile shows no more button, "no_tile"
//       when no tile shows the user; the stage entry by its key; the menu
//       stays open until "close_tile_menu"
// Lines written on a change:
//   wait_view <waiting line>|<count-down line, or "-" when hidden>, the
//                       waiting line by its key when it is the not-started one
//   room_tip <text>     a tooltip the room shows over its windows, by the key
//                       of its text for the stage refusals and the rights
//                       notices (chat, share, draw, microphone, camera)
//                       and the class start's
//   room_tip_window <window> <text>  the same tooltip (written first) and the
//                       window it shows over, by its object name else class
//   offstage_shown 1|0  whether a shown button, label or menu entry reads the
//                       in-room text of invite_to_stage_leave
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVariant>

#include <initializer_list>
#include <utility>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "platform/widget_toolkit/kivo_indicator.h"

namespace stage_steps {

using room_watch::roomText;
using room_watch::shownMenu;

class StageSteps {
  public:
    StageSteps(ResultFile* out, QString ownId)
        : m_out(out), m_ownId(std::move(ownId)), m_wait(out, "wait_view"),
          m_offStage(out, "offstage_shown") {}

    bool handle(const QByteArray& command) {
        if (command == "accept_stage")
            m_acceptWanted = true;
        else if (command == "own_tile_menu")
            m_menuStep = 1;
        else if (command == "close_tile_menu" && m_openMenu)
            m_openMenu->close();
        else
            return false;
        return true;
    }

    void tick() {
        watch();
        if (m_acceptWanted) {
            const QString acceptText = roomText("invite_to_stage_attendee_accept");
            if (QAbstractButton* accept = buttonStartingWith(acceptText)) {
                accept->click();
                m_acceptWanted = false;
                m_out->write("stage_accepted");
            }
        }
        menuStep();
    }

  private:
    void watch() {
        if (auto* view = room_watch::findShown("large_wait_sharing_view")) {
            auto* desc = view->findChild<QLabel*>("desc_info");
            auto* time = view->findChild<QLabel*>("time_info");
            const QString timeText =
                time && time->isVisibleTo(view)
                    ? QTextDocumentFragment::fromHtml(time->text()).toPlainText()
                    : QStringLiteral("-");
            const QString line = desc ? desc->text() : QString();
            if (view->isVisible())
                m_wait.set(knownKey(line, {"large_room_tips_not_start_attendee"}) + '|' +
                           timeText);
        }
        m_tips.removeAll(nullptr);
        const QString offText = roomText("invite_to_stage_leave");
        bool offShown = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                if (!widget->isVisible())
                    continue;
                if (widget->inherits("KivoIndicator") && !m_tips.contains(widget)) {
                    m_tips.append(widget);
                    m_out->write(QStringLiteral("room_tip_window %1 %2")
                                     .arg(window->objectName().isEmpty()
                                              ? QString::fromLatin1(window->metaObject()->className())
                                              : window->objectName(),
                                          static_cast<KivoIndicator*>(widget)->text()));
                    m_out->write("room_tip " +
                                 knownKey(static_cast<KivoIndicator*>(widget)->text(),
                                          {"invite_to_stage_failed_room_not_start",
                                           "invite_to_stage_failed_full",
                                           "invite_to_stage_sent",
                                           "live_open_mic_not_joined",
                                           "live_open_camera_not_joined",
                                           "member_has_been_banned_by_you",
                                           "member_has_been_remove_banned_by_you",
                                           "chat_enabled_by_host_tips",
                                           "chat_disabled_by_host_tips",
                                           "control_allow_on_chat_enable_tips",
                                           "control_allow_on_chat_disable_tips",
                                           "live_member_list_allow_audience_chat_by_host",
                                           "live_member_list_forbid_audience_chat_by_host",
                                           "live_member_list_allow_audience_chat_already",
                                           "live_member_list_forbid_audience_chat_already",
                                           "pen_authorization_open_by_host",
                                           "pen_authorization_recycle_by_host",
                                           "share_authotization_granted",
                                           "authorization_granted",
                                           "authorization_cancelled",
                                           "turn_on_mic_by_host",
                                           "turn_off_mic_by_host",
                                           "all_attendee_camera_off_by_host",
                                           "all_attendee_camera_off",
                                           "large_room_tips_start_succeeded",
                                           "large_room_tips_room_is_start"}));
                }
                if (auto* button = qobject_cast<QAbstractButton*>(widget))
                    offShown = offShown || button->text() == offText;
                if (auto* label = qobject_cast<QLabel*>(widget))
                    offShown = offShown || label->text() == offText;
            }
            if (auto* menu = qobject_cast<QMenu*>(window)) {
                for (QAction* action : menu->actions())
                    offShown = offShown || (action->isVisible() && action->text() == offText);
            }
        }
        m_offStage.set(offShown ? "1" : "0");
    }

    // Hover the own tile, click its more button, read the menu.
    void menuStep() {
        if (m_menuStep == 0)
            return;
        KivoVideoSourcePlayerSurface* tile = ownTile();
        if (tile == nullptr) {
            m_out->write("own_tile_menu no_tile");
            m_menuStep = 0;
            return;
        }
        if (m_menuStep == 1) {
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(tile, &enter);
            tile->setSoundLevel(0, false);
            m_menuStep = 2;
            return;
        }
        if (m_menuStep == 2) {
            QToolButton* more = moreButton(tile);
            if (more == nullptr || !more->isVisible()) {
                m_out->write("own_tile_menu none");
                m_menuStep = 0;
                return;
            }
            more->click();
            m_menuStep = 3;
            return;
        }
        QMenu* menu = shownMenu();
        QStringList offered;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
            if (!action->isSeparator())
                offered << knownKey(action->text(), {"invite_to_stage_leave"});
        }
        m_out->write("own_tile_menu " + (offered.isEmpty() ? QStringLiteral("none")
                                                           : offered.join('|')));
        m_openMenu = menu;
        m_menuStep = 0;
    }

    KivoVideoSourcePlayerSurface* ownTile() const {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                if (widget->isVisible() && widget->inherits("KivoVideoSourcePlayerSurface")) {
                    auto* tile = static_cast<KivoVideoSourcePlayerSurface*>(widget);
                    if (memberId(tile) == m_ownId)
                        return tile;
                }
            }
        }
        return nullptr;
    }

    // The last of the row beside the microphone button (a shown camera
    // button is raised, which reorders the children, not the row).
    static QToolButton* moreButton(const QWidget* tile) {
        auto* mic = tile->findChild<QToolButton*>(QStringLiteral("mic_button"));
        QLayout* row = mic && mic->parentWidget() ? mic->parentWidget()->layout() : nullptr;
        QLayoutItem* last = row && row->count() > 0 ? row->itemAt(row->count() - 1) : nullptr;
        return last ? qobject_cast<QToolButton*>(last->widget()) : nullptr;
    }

    // The tile's member, kept on its name label.
    static QString memberId(const QWidget* tile) {
        for (const QLabel* label : tile->findChildren<QLabel*>()) {
            const QVariant id = label->property("id");
            if (id.isValid())
                return id.toString();
        }
        return QString();
    }

    // The key among `keys` whose in-room text `text` is; else the text.
    static QString knownKey(const QString& text, std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            if (text == roomText(key))
                return QString::fromLatin1(key);
        }
        return text;
    }

    static QAbstractButton* buttonStartingWith(const QString& text) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->text().startsWith(text))
                    return button;
            }
        }
        return nullptr;
    }

    ResultFile* m_out;
    QString m_ownId;
    ChangeLine m_wait;
    ChangeLine m_offStage;
    QList<QPointer<QWidget>> m_tips;
    QPointer<QMenu> m_openMenu;
    bool m_acceptWanted = false;
    int m_menuStep = 0;
};

}  // namespace stage_steps
