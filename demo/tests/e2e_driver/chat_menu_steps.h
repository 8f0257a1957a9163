// The scripted user's steps on the chat panels' menus:
//   chat_page_menu <items>   "chat_right_click": a right click in the middle
//                            of the message list page; the texts of a menu
//                            that then shows, joined by "|", or "none" when
//                            none showed within 2 s
//   chat_control <text> <0|1>  "chat_options": the send box's options menu
//                            opened, its first entry's text and check
//   chat_control_triggered   "chat_control": that entry triggered
//   chat_menu_shot <file>    the options menu saved
// The picture is also kept as <role>_chat_menu_<n>_<language>.png where
// KIVO_SHOT_DIR names a folder. Main thread.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>

#include "e2e_driver/chat_steps.h"
#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "sorvelbase/tests/support/mouse_clicks.h"
#include "ui/in_room/plugin/teaching_tool_view.h"
#include "view/kivo_qcef_osr_view.h"

namespace chat_menu_steps {

using room_watch::shownMenu;

inline QString menuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts.join('|');
}

class ChatMenuSteps {
  public:
    ChatMenuSteps(ResultFile* out,
                  const QString& shots,
                  const QString& role,
                  const QString& language)
        : m_out(out), m_shots(shots), m_role(role), m_language(language) {}

    void rightClickMessages() { m_step = kRightClick; }
    void openOptions() {
        if (m_options)
            m_options->close();
        m_step = kOpenOptions;
    }
    void triggerControl() { m_step = kTriggerControl; }

    // Every 100 ms, and inside a menu's own loop too.
    void tick() {
        switch (m_step) {
            case kRightClick:
                if (auto* list = room_watch::findShown<TeachingToolView>("chat_message_list");
                    list && list->isVisible() && list->isLoad()) {
                    auto* page = list->findChild<KivoQCefOsrView*>();
                    QWidget* target = page && page->viewport() ? page->viewport() : page;
                    sorvel_test::clickAt(target, QRectF(target->rect()).center(), Qt::RightButton);
                    m_clock.start();
                    m_step = kWatchPageMenu;
                }
                break;
            case kWatchPageMenu:
                if (QMenu* menu = shownMenu()) {
                    m_out->write("chat_page_menu " + menuTexts(menu));
                    menu->close();
                    m_step = kIdle;
                } else if (m_clock.elapsed() > kMenuWaitMs) {
                    m_out->write("chat_page_menu none");
                    m_step = kIdle;
                }
                break;
            case kOpenOptions:
                if (ChatSendBoxFace* face = ChatSteps::shownFace(
                        room_watch::findShown<TeachingToolView>("chat_send_box")))
                    ChatSteps::pointAt(face);
                if (auto* box = room_watch::findShown<TeachingToolView>("chat_send_box");
                    box && box->isLoad()) {
                    box->runJavaScript("document.getElementById('menu').click()");
                    m_step = kReadOptions;
                }
                break;
            case kReadOptions:
                if (QMenu* menu = shownMenu();
                    menu && menu != m_options && !menu->actions().isEmpty()) {
                    const QAction* control = menu->actions().first();
                    m_out->write(QStringLiteral("chat_control %1 %2")
                                     .arg(control->isChecked() ? 1 : 0)
                                     .arg(control->text()));
                    save(menu);
                    m_options = menu;
                    m_step = kIdle;
                }
                break;
            case kTriggerControl:
                if (m_options) {
                    m_options->actions().first()->trigger();
                    m_options->close();
                    m_options = nullptr;
                    m_out->write("chat_control_triggered");
                }
                m_step = kIdle;
                break;
            default:
                break;
        }
    }

  private:
    enum Step { kIdle, kRightClick, kWatchPageMenu, kOpenOptions, kReadOptions, kTriggerControl };
    static constexpr int kMenuWaitMs = 2000;

    void save(QWidget* menu) {
        room_watch::saveShot(menu->grab().toImage(), m_shots,
                             QStringLiteral("%1_chat_menu_%2").arg(m_role).arg(++m_shotsTaken),
                             m_language, m_out, QStringLiteral("chat_menu_shot"));
    }

    ResultFile* m_out;
    QString m_shots;
    QString m_role;
    QString m_language;
    Step m_step = kIdle;
    QElapsedTimer m_clock;
    QPointer<QMenu> m_options;
    int m_shotsTaken = 0;
};

}  // namespace chat_menu_steps
