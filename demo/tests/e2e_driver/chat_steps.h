// The scripted user's chat steps over the chat panels' real pages: "chat
// <text>" types the text into the send box (its native face while that
// stands in for the page, which pointing at it loads) and sends it; "chat_switch"
// opens the send box's options menu from its page's menu button and picks
// its first entry, the switch of the room's chat, writing "chat_menu <1|0>"
// (whether the entry is checked as it opened) and then "chat_switched". The
// lines the message list page shows are written as "chat_lines <JSON array
// of their texts>" whenever they change, those of them the list shows (the
// list shown, the line neither cut by its edge nor over a clear area) as
// "chat_shown <JSON array>", and what the send box offers as
// "chat_box <1|0> <key>": whether its input takes text, and the in-room key
// of the text it shows in the empty input (the text for another);
// "chat_draft" writes "chat_draft <face|page|popup> <text>", what the send
// box's input holds (the face's or the page's, whichever shows; the chat's
// own window's while it shows). The pages
// are read through an object of the driver's own, published beside the
// panel's. Main thread.
#pragma once

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QJsonDocument>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "ui/in_room/bottom_toolbar/chat_send_box_face.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

class ChatSteps : public QObject {
    Q_OBJECT

  public:
    explicit ChatSteps(ResultFile* out)
        : m_out(out),
          m_box(out, QStringLiteral("chat_box")),
          m_lines(out, QStringLiteral("chat_lines")),
          m_shown(out, QStringLiteral("chat_shown")) {}

    void say(const QString& text) { m_pending << text; }
    void switchRoomChat() {
        m_switchStep = 1;
        m_pointedForSwitch = false;
    }
    void readDraft() { m_draftAsked = true; }

    void tick() {
        auto* box = room_watch::findShown<TeachingToolView>(QStringLiteral("chat_send_box"));
        if (ChatSendBoxFace* face = shownFace(box)) {
            // What the user sees before the page; a user about to type or
            // open the menu points at it first, and types into what shows.
            this->box(face->input()->isEnabled(), face->input()->placeholderText());
            // Once a wish, as a person points once and waits, not each tick.
            if (!m_pending.isEmpty() || (m_switchStep == 1 && !m_pointedForSwitch)) {
                pointAt(face);
                m_pointedForSwitch = m_switchStep == 1;
            }
            if (!m_pending.isEmpty())
                typeInto(face->input(), m_pending.takeFirst());
            draft(QStringLiteral("face ") + face->draft());
        }
        // The chat's own window stands in for the box while it shows.
        TeachingToolView* popup = room_watch::shownChatPopup();
        if (popup != nullptr && popup->isLoad()) {
            if (m_watchedPopup != popup) {
                m_watchedPopup = popup;
                popup->registerObject(QStringLiteral("__e2e_chat"), this);
            }
            if (m_draftAsked)
                popup->runJavaScript(QStringLiteral(
                    "if (window.__e2e_chat) window.__e2e_chat.draft("
                    "'popup ' + document.getElementById('input').value)"));
        } else if (box != nullptr && box->isLoad()) {
            watchBox(box);
            switchStep(box);
            // Asked again each tick till the page's bridge answers.
            if (m_draftAsked)
                box->runJavaScript(QStringLiteral(
                    "if (window.__e2e_chat) window.__e2e_chat.draft("
                    "'page ' + document.getElementById('input').value)"));
        }
        if (!m_pending.isEmpty()) {
            if (box != nullptr && box->isLoad()) {
                const QString literal =
                    QString::fromUtf8(QJsonDocument(QJsonArray{m_pending.takeFirst()})
                                          .toJson(QJsonDocument::Compact));
                box->runJavaScript(
                    QStringLiteral("(function (text) { var box = document.getElementById('input');"
                                   " box.value = text; document.getElementById('send').click();"
                                   " })(%1[0])")
                        .arg(literal));
            }
        }
        TeachingToolView* list = messageList();
        if (list == nullptr || !list->isLoad())
            return;
        if (m_watched != list) {
            m_watched = list;
            list->registerObject(QStringLiteral("__e2e_chat"), this);
            // A room entered again has a list of its own: its lines are told
            // even where they read as the last one's.
            m_lines.forget();
            m_shown.forget();
        }
        list->runJavaScript(
            QStringLiteral("if (window.__e2e_chat) window.__e2e_chat.lines(JSON.stringify("
                           "Array.from(document.querySelectorAll('.message .context'))"
                           ".map(function (e) { return e.textContent; })))"));
        list->runJavaScript(QStringLiteral(
            "if (window.__e2e_chat) window.__e2e_chat.shownLines(JSON.stringify("
            "Array.from(document.querySelectorAll('.message')).filter(function (row) {"
            " return getComputedStyle(row).visibility !== 'hidden'; })"
            ".map(function (row) { return row.querySelector('.context').textContent; })))"));
    }

  public slots:
    // Once an ask.
    void draft(const QString& text) {
        if (!m_draftAsked)
            return;
        m_draftAsked = false;
        m_out->write("chat_draft " + text);
    }

    void lines(const QString& texts) {
        if (texts != QLatin1String("[]"))
            m_lines.set(texts);
    }

    // None while the list itself does not show.
    void shownLines(const QString& texts) {
        const TeachingToolView* list = messageList();
        m_shown.set(list != nullptr && list->isVisible() ? texts : QStringLiteral("[]"));
    }

    void box(bool enabled, const QString& placeholder) {
        QString shown = placeholder;
        for (const char* key : {"send_message_placeholder", "chat_disabled_by_host_tips",
                                "member_has_been_banned_by_you"}) {
            if (placeholder == QCoreApplication::translate("sorvel", key))
                shown = QLatin1String(key);
        }
        m_box.set(QStringLiteral("%1 %2").arg(enabled ? 1 : 0).arg(shown));
    }

    // The face while it stands in for the page (the box itself may be
    // hidden: a narrow window gives it way).
    static ChatSendBoxFace* shownFace(TeachingToolView* box) {
        auto* face = box ? box->findChild<ChatSendBoxFace*>() : nullptr;
        return face && !face->isHidden() ? face : nullptr;
    }
    static void pointAt(QWidget* widget) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(widget, &enter);
    }
    // As into the page's box: the text replaces what was there and Return
    // sends it; a disabled box takes nothing.
    static void typeInto(QLineEdit* input, const QString& text) {
        if (!input->isEnabled())
            return;
        input->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(input, &press);
    }

  private:
    void watchBox(TeachingToolView* box) {
        if (m_watchedBox != box) {
            m_watchedBox = box;
            box->registerObject(QStringLiteral("__e2e_chat"), this);
        }
        box->runJavaScript(
            QStringLiteral("if (window.__e2e_chat) { var input = document.getElementById('input');"
                           " window.__e2e_chat.box(!input.disabled, input.placeholder); }"));
    }

    // 1: press the page's menu button; 2: pick the switch once the menu shows.
    void switchStep(TeachingToolView* box) {
        if (m_switchStep == 1) {
            box->runJavaScript(QStringLiteral("document.getElementById('menu').click()"));
            m_switchStep = 2;
            return;
        }
        if (m_switchStep != 2)
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(window);
            if (menu == nullptr || !menu->isVisible() ||
                !menu->property("chat_options_menu").toBool() || menu->actions().isEmpty())
                continue;
            QAction* control = menu->actions().first();
            m_out->write(QStringLiteral("chat_menu %1").arg(control->isChecked() ? 1 : 0));
            control->trigger();
            menu->close();
            m_switchStep = 0;
            m_out->write(QStringLiteral("chat_switched"));
            return;
        }
    }

    ResultFile* m_out;
    ChangeLine m_box;
    QPointer<TeachingToolView> m_watchedBox;
    QPointer<TeachingToolView> m_watchedPopup;
    int m_switchStep = 0;
    bool m_pointedForSwitch = false;
    bool m_draftAsked = false;
    // Hidden while folded away or while the pop-up is open: found anyway.
    static TeachingToolView* messageList() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found =
                    window->findChild<TeachingToolView*>(QStringLiteral("chat_message_list")))
                return found;
            if (window->objectName() == QLatin1String("chat_message_list"))
                return qobject_cast<TeachingToolView*>(window);
        }
        return nullptr;
    }

    ChangeLine m_lines;
    ChangeLine m_shown;
    QStringList m_pending;
    QPointer<TeachingToolView> m_watched;
};
