// The scripted user's chat steps over the chat panels' real pages: "chat
// <text>" types the text into the send box page and sends it; the lines the
// message list page shows are written as "chat_lines <JSON array of their
// texts>" whenever they change. The page is read through an object of the
// driver's own, published beside the panel's. Main thread.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>
#include <QPointer>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

class ChatSteps : public QObject {
    Q_OBJECT

  public:
    explicit ChatSteps(ResultFile* out) : m_lines(out, QStringLiteral("chat_lines")) {}

    void say(const QString& text) { m_pending << text; }

    void tick() {
        if (!m_pending.isEmpty()) {
            auto* box = room_watch::findShown<TeachingToolView>(QStringLiteral("chat_send_box"));
            if (box != nullptr && box->isLoad()) {
                const QString literal = QString::fromUtf8(
                    QJsonDocument(QJsonArray{m_pending.takeFirst()}).toJson(QJsonDocument::Compact));
                box->runJavaScript(QStringLiteral(
                                       "(function (text) { var box = document.getElementById('input');"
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
        }
        list->runJavaScript(QStringLiteral(
            "if (window.__e2e_chat) window.__e2e_chat.lines(JSON.stringify("
            "Array.from(document.querySelectorAll('.message .context'))"
            ".map(function (e) { return e.textContent; })))"));
    }

  public slots:
    void lines(const QString& texts) {
        if (texts != QLatin1String("[]"))
            m_lines.set(texts);
    }

  private:
    // Hidden while folded away or while the pop-up is open: found anyway.
    static TeachingToolView* messageList() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = window->findChild<TeachingToolView*>(QStringLiteral("chat_message_list")))
                return found;
            if (window->objectName() == QLatin1String("chat_message_list"))
                return qobject_cast<TeachingToolView*>(window);
        }
        return nullptr;
    }

    ChangeLine m_lines;
    QStringList m_pending;
    QPointer<TeachingToolView> m_watched;
};
