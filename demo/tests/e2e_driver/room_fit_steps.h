// The room window's fit as the scripted user reads it:
//   room_size <w>x<h>        "room_size <w> <h>": the room window resized to
//                            w x h (no smaller than it allows), as laid out
//                            then
//   covered_controls <n> <names>  "covered_controls [<panel>]": the shown
//                            bars of the room window (title bar, tool bars)
//                            that its open panel (the member panel unless
//                            named, e.g. "courseware_disk") lies over, each
//                            followed by its shown parts under the panel
//                            (buttons, and whatever else draws there: a
//                            tool's caption is a part of its own), and the
//                            panel's own buttons that the room window cuts
//                            ("-" for none)
//   full_screen 1            "full_screen": the top bar's full-screen button
//                            clicked; once the window shows full screen with
//                            its bottom bar laid out over the content
//   window_state <normal|maximised|full_screen>  "window_state": the room
//                            window's state, read after the tick's other
//                            watches (what it showed before is written first)
//   clipboard <text>         "clipboard": what the clipboard holds ("-" for
//                            nothing)
//   room_title <text>        "room_title": what the room window's title bar
//                            reads ("-" without a room window)
//   bottom_bar <chat> <w> <least> <room> <n> <faults>  "bottom_bar":
//                            whether the bottom bar shows the chat box whole
//                            and clear of each of its shown buttons (1, else
//                            0), the chat box's width and least width, the
//                            room the central tools with whole captions leave
//                            it (less the gaps), and the bar's n captions that
//                            are not whole or shortened, "|" between them ("-"
//                            for none)
//   badges_clear <0|1> <n> <names>  "badges_clear": whether each of the n
//                            shown tiles' name badges lies clear of the room
//                            window's shown bars, with the names of those
//                            that do not ("-" for none)
//   share_controls <tools> <n> <pairs>  "share_controls": the sharing area's
//                            shown canvas tools, and the n pairs of its
//                            controls (close button, canvas tools) that lie
//                            on each other, under the open member panel or
//                            under the room's top or bottom bar, as
//                            "close/<tool>", "<control>/member_list",
//                            "<control>/<bar>" ("-" for none)
// Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "sorvelbase/tests/support/mouse_clicks.h"
#include "testing/text_fit.h"
#include "ui/global/t_main_window.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"
#include "ui/in_room/normal_sharing/t_normal_sharing_page.h"

namespace room_fit_steps {

inline QRect areaIn(const QWidget* window, const QWidget* widget) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

inline QString nameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

class RoomFitSteps {
  public:
    explicit RoomFitSteps(ResultFile* out) : m_out(out) {}

    bool handle(const QByteArray& command) {
        if (command.startsWith("room_size ")) {
            const QList<QByteArray> size = command.mid(10).split(' ');
            m_size = QSize(size.value(0).toInt(), size.value(1).toInt());
            m_step = kResize;
        } else if (command == "covered_controls" || command.startsWith("covered_controls ")) {
            m_panel = command.size() > 17 ? QString::fromUtf8(command.mid(17))
                                          : QStringLiteral("member_list");
            m_step = kCovered;
        } else if (command == "full_screen") {
            m_step = kFullScreen;
        } else if (command == "badges_clear") {
            m_step = kBadges;
        } else if (command == "share_controls") {
            m_step = kShareControls;
        } else if (command == "bottom_bar") {
            m_step = kBottomBar;
        } else if (command == "window_state") {
            m_step = kState;
        } else if (command == "room_title") {
            sorvel::global::ui::TMainWindow* room = roomWindow();
            m_out->write("room_title " + (room ? room->titleBar()->title() : QStringLiteral("-")));
        } else if (command == "clipboard") {
            const QString held = QGuiApplication::clipboard()->text();
            m_out->write("clipboard " + (held.isEmpty() ? QStringLiteral("-") : held));
        } else {
            return false;
        }
        return true;
    }

    // Every 100 ms.
    void tick() {
        sorvel::global::ui::TMainWindow* room = roomWindow();
        if (room == nullptr || m_step == kIdle)
            return;
        switch (m_step) {
            case kResize:
                room->resize(m_size);
                m_step = kResized;
                break;
            case kResized:
                // A tick later: the window and its parts are laid out.
                m_out->write(QStringLiteral("room_size %1x%2").arg(room->width()).arg(room->height()));
                m_step = kIdle;
                break;
            case kCovered:
                writeCovered(room);
                m_step = kIdle;
                break;
            case kFullScreen:
                if (auto* button = room_watch::findShown<QAbstractButton>("fullscreen_button")) {
                    sorvel_test::leftClick(button);
                    m_step = kFullScreenShown;
                }
                break;
            case kFullScreenShown:
                if (room->isFullScreen() &&
                    room->contentContainer()->geometry().bottom() == room->rect().bottom()) {
                    m_out->write("full_screen 1");
                    m_step = kIdle;
                }
                break;
            case kBadges:
                writeBadges(room);
                m_step = kIdle;
                break;
            case kShareControls:
                writeShareControls(room);
                m_step = kIdle;
                break;
            case kBottomBar:
                writeBottomBar(room);
                m_step = kIdle;
                break;
            case kState:
                m_out->write(QStringLiteral("window_state %1")
                                 .arg(room->isFullScreen()  ? "full_screen"
                                      : room->isMaximized() ? "maximised"
                                                            : "normal"));
                m_step = kIdle;
                break;
            default:
                break;
        }
    }

  private:
    enum Step {
        kIdle,
        kResize,
        kResized,
        kCovered,
        kFullScreen,
        kFullScreenShown,
        kBadges,
        kShareControls,
        kBottomBar,
        kState
    };

    static sorvel::global::ui::TMainWindow* roomWindow() {
        QWidget* quit = room_watch::findShown("quit_room_btn");
        return quit ? qobject_cast<sorvel::global::ui::TMainWindow*>(quit->window()) : nullptr;
    }

    void writeCovered(sorvel::global::ui::TMainWindow* room) {
        QWidget* panel = nullptr;
        for (QWidget* child : room->findChildren<QWidget*>(m_panel)) {
            if (child->isVisible())
                panel = child;
        }
        QStringList covered;
        if (panel != nullptr) {
            const QRect panelArea = areaIn(room, panel);
            for (QWidget* bar : {static_cast<QWidget*>(room->titleBar()), room->topContainer(),
                                 room->bottomContainer()}) {
                if (!bar->isVisible() || !areaIn(room, bar).intersects(panelArea))
                    continue;
                covered << nameOf(bar);
                for (QWidget* part : bar->findChildren<QWidget*>()) {
                    if (part->isVisible() && part->window() == room &&
                        areaIn(room, part).intersects(panelArea) && isControl(part))
                        covered << nameOf(part);
                }
            }
            for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && !room->rect().contains(areaIn(room, button)))
                    covered << nameOf(button);
            }
        }
        m_out->write(QStringLiteral("covered_controls %1 %2")
                         .arg(covered.size())
                         .arg(covered.isEmpty() ? QStringLiteral("-") : covered.join(',')));
    }

    void writeShareControls(sorvel::global::ui::TMainWindow* room) {
        using sorvel::inroom::ui::TNormalSharingPage;
        TNormalSharingPage* page = nullptr;
        for (auto* shown : room->findChildren<TNormalSharingPage*>()) {
            if (shown->isVisible())
                page = shown;
        }
        QList<QPair<QString, QRect>> controls;
        if (page != nullptr && page->closeButtonContainer()->isVisible())
            controls << qMakePair(QStringLiteral("close"), areaIn(room, page->closeButtonContainer()));
        int tools = 0;
        if (page != nullptr && page->getToolBarView() != nullptr &&
            page->getToolBarView()->isVisible()) {
            for (QAbstractButton* tool : page->getToolBarView()->findChildren<QAbstractButton*>()) {
                if (!tool->isVisible())
                    continue;
                ++tools;
                controls << qMakePair(nameOf(tool), areaIn(room, tool));
            }
        }
        QWidget* panel = nullptr;
        for (QWidget* child : room->findChildren<QWidget*>(QStringLiteral("member_list"))) {
            if (child->isVisible())
                panel = child;
        }
        QStringList pairs;
        for (int i = 0; i < controls.size(); ++i) {
            if (i > 0 && controls[0].first == QLatin1String("close") &&
                controls[i].second.intersects(controls[0].second))
                pairs << "close/" + controls[i].first;
            if (panel != nullptr && controls[i].second.intersects(areaIn(room, panel)))
                pairs << controls[i].first + "/member_list";
            for (QWidget* bar : {room->topContainer(), room->bottomContainer()}) {
                if (bar->isVisible() && controls[i].second.intersects(areaIn(room, bar)))
                    pairs << controls[i].first + "/" + nameOf(bar);
            }
        }
        m_out->write(QStringLiteral("share_controls %1 %2 %3")
                         .arg(tools)
                         .arg(pairs.size())
                         .arg(pairs.isEmpty() ? QStringLiteral("-") : pairs.join(',')));
    }

    // A button, or a part that draws on its own with nothing shown inside.
    static bool isControl(const QWidget* part) {
        if (qobject_cast<const QAbstractButton*>(part) != nullptr)
            return true;
        for (const QWidget* child :
             part->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                return false;
        }
        return true;
    }

    void writeBottomBar(sorvel::global::ui::TMainWindow* room) {
        QWidget* bar = room->bottomContainer();
        QWidget* chat = bar->findChild<QWidget*>(QStringLiteral("chat_send_box"));
        bool chatShown = chat != nullptr && chat->isVisible() &&
                         QRect(QPoint(0, 0), bar->size()).contains(areaIn(bar, chat)) &&
                         room->rect().contains(areaIn(room, chat));
        for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
            if (chatShown && button->isVisible() && !chat->isAncestorOf(button) &&
                areaIn(bar, button).intersects(areaIn(bar, chat)))
                chatShown = false;
        }
        QStringList faults = text_fit::faults(bar, QStringLiteral("bottom bar"));
        // A caption cut short reads in its tool tip only: not whole here.
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            if (button->isVisible() && button->text().contains(QChar(0x2026)))
                faults << QStringLiteral("shortened: ") + button->text();
        }
        // The bar's gaps: the chat box 16 from its left, 8 between the bars.
        KivoToolBar* central = bar->findChild<sorvel::inroom::ui::TRoomBottomCentralPage*>();
        QWidget* tools = central != nullptr ? central->parentWidget() : bar;
        int toolsRight = tools->width();
        for (KivoToolBar* right :
             tools->findChildren<KivoToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (right != central && right->isVisible() && right->width() > 0)
                toolsRight = right->x() - 8;
        }
        const int chatRoom =
            central != nullptr ? toolsRight - central->wholeCaptionsWidth() - 8 - 16 : 0;
        m_out->write(QStringLiteral("bottom_bar %1 %2 %3 %4 %5 %6")
                         .arg(chatShown ? 1 : 0)
                         .arg(chat != nullptr ? chat->width() : 0)
                         .arg(chat != nullptr ? chat->minimumWidth() : 0)
                         .arg(chatRoom)
                         .arg(faults.size())
                         .arg(faults.isEmpty() ? QStringLiteral("-") : faults.join('|')));
    }

    void writeBadges(sorvel::global::ui::TMainWindow* room) {
        QList<QRect> bars;
        for (QWidget* bar : {room->topContainer(), room->bottomContainer()}) {
            if (bar->isVisible())
                bars << areaIn(room, bar);
        }
        int badges = 0;
        QStringList over;
        for (QWidget* badge : room->findChildren<QWidget*>(QStringLiteral("user_displayer"))) {
            if (!badge->isVisible())
                continue;
            ++badges;
            const QRect area = areaIn(room, badge);
            for (const QRect& bar : bars) {
                if (area.intersects(bar)) {
                    auto* name = badge->findChild<QLabel*>();
                    over << (name ? name->text() : nameOf(badge));
                    break;
                }
            }
        }
        m_out->write(QStringLiteral("badges_clear %1 %2 %3")
                         .arg(over.isEmpty() ? 1 : 0)
                         .arg(badges)
                         .arg(over.isEmpty() ? QStringLiteral("-") : over.join(',')));
    }

    ResultFile* m_out;
    Step m_step = kIdle;
    QSize m_size;
    QString m_panel;
};

}  // namespace room_fit_steps
