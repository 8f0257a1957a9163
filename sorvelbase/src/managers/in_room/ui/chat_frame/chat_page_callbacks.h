// The page callbacks both chat line pages take the same way. Main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace sorvel {
namespace inroom {
namespace mgr {

class SentLineWatch;
class TPluginPageHost;

namespace chat_page_callbacks {

// The callback's type, after the host's checks and the "type" check (its
// warning "can not type:"); false when the callback is to be ignored.
bool read(const char* tag,
          const TPluginPageHost& host,
          const QString& webJson,
          int* type,
          QVariant* data);
// Type 1000: the chat logic sends the text, which `watch` keeps till the
// chat takes or refuses it.
void sendText(const QVariant& data, SentLineWatch* watch);
// A line the page sent and the chat refused goes back to its input.
void giveBack(TPluginPageHost& host, const QString& text);
// Connects the panel's slot onSendTextRefused(QString) to the chat logic,
// once.
void connectRefusals(QObject* panel);
// Type 1103: the chat logic translates the line.
void translate(const QVariant& data);
// Connects the panel's line slots (onInsertMessageNotify,
// onUpdateMessageNotify, onDeleteMessageIds, onTranslateFailed) to the chat
// logic, each once.
void connectMessageFeed(QObject* panel);
// The chat logic's withdrawn IDs as the pages' decimal texts.
QVector<QString> idTexts(const QVector<quint64>& ids);

}  // namespace chat_page_callbacks
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
