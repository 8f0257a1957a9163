/*
 * Carries page callbacks to the chat logic and the chat logic's signals to the panel that owns a
 * page. read() splits a page text into type and data; sendText() and translate() then take that
 * data, and giveBack() returns refused text to the page. The connect functions use Qt's text
 * signatures, so the panel must declare slots with exactly these names and parameter types: a
 * mismatch still compiles but makes no connection.
 */
#include "managers/in_room/ui/chat_frame/chat_page_callbacks.h"

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "interfaces/managers/it_chat_logic_mgr.h"
#include "managers/in_room/ui/chat_frame/chat_message_feed.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"
#include "managers/in_room/ui/chat_frame/sent_line_watch.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace chat_page_callbacks {

// On false neither *type nor *data has been written. An envelope without "data" is still accepted
// and leaves *data an invalid QVariant, which the functions below must cope with.
bool read(const char* tag,
          const TPluginPageHost& host,
          const QString& webJson,
          int* type,
          QVariant* data) {
    QVariantMap envelope;
    if (!host.readCallback(webJson, &envelope))
        return false;
    if (!plugin_bridge::envelopeType(envelope, type)) {
        HALLA_WARN_LINE(tag, "can not type:%s", plugin_bridge::loggable(webJson).constData());
        return false;
    }
    *data = envelope.value(QStringLiteral("data"));
    return true;
}

void sendText(const QVariant& data, SentLineWatch* watch) {
    const QString text = data.userType() == QMetaType::QString ? data.toString() : QString();
    // The watch is told first, so that a refusal emitted while logic->sendText() is still running
    // comes after it. It is told even when there is no chat logic.
    watch->sent(text);
    if (auto* logic = context_helper::inMeetingInstance<ITChatLogicMgr>())
        logic->sendText(text);
}

void giveBack(TPluginPageHost& host, const QString& text) {
    host.run(plugin_bridge::textScript(QStringLiteral("/SendIMRefused"), text));
}

void connectRefusals(QObject* panel) {
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITChatLogicMgr"),
                             SIGNAL(sendTextRefused(QString)), panel,
                             SLOT(onSendTextRefused(QString)), Qt::UniqueConnection);
}

// Data that is not a map becomes an empty one, and the chat logic then gets a model with empty,
// zero and false fields.
void translate(const QVariant& data) {
    if (auto* logic = context_helper::inMeetingInstance<ITChatLogicMgr>())
        logic->translate(chatMessageFromObject(data.toMap()));
}

void connectMessageFeed(QObject* panel) {
    using context_helper::tconnect;
    const auto meeting = TContextEngine::kContextTypeInMeeting;
    const QString logic = QStringLiteral("Sorvel.ITChatLogicMgr");
    tconnect(meeting, logic, SIGNAL(insertMessageNotify(QVector<TChatMessageModel>)), panel,
             SLOT(onInsertMessageNotify(QVector<TChatMessageModel>)), Qt::UniqueConnection);
    tconnect(meeting, logic, SIGNAL(updateMessageNotify(QVector<TChatMessageModel>)), panel,
             SLOT(onUpdateMessageNotify(QVector<TChatMessageModel>)), Qt::UniqueConnection);
    tconnect(meeting, logic, SIGNAL(deleteMessageNotify(QVector<quint64>)), panel,
             SLOT(onDeleteMessageIds(QVector<quint64>)), Qt::UniqueConnection);
    tconnect(meeting, logic, SIGNAL(translateFailed(TChatMessageModel, int)), panel,
             SLOT(onTranslateFailed(TChatMessageModel, int)), Qt::UniqueConnection);
}

// Decimal text keeps every digit, where a JSON number may not: 18446744073709551615 stays exact.
// TChatMessageFeed::remove() parses these texts back to find its records.
QVector<QString> idTexts(const QVector<quint64>& ids) {
    QVector<QString> texts;
    texts.reserve(ids.size());
    for (quint64 id : ids)
        texts << QString::number(id);
    return texts;
}

}  // namespace chat_page_callbacks
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
