// TChatMessageFeed: the chat lines of one page (the docked message list or
// the pop-up chat), fed from the chat logic. Each message ID goes to the page
// once; a withdrawn ID may come again. The IDs keep their insertion order,
// with a set beside them so that a long chat does not search the list per
// line. Nothing is queued while the page is missing or loading: its load end
// inserts the chat logic's whole list. Main thread.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include "interfaces/managers/chat_message_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class TPluginPageHost;

// One line as the pages' chat message object.
QJsonObject chatMessageObject(const TChatMessageModel& model);
// A line sent back by a page; fields missing or of another JSON type read
// as empty, zero or false ("show_translate_box" is never read).
TChatMessageModel chatMessageFromObject(const QVariantMap& object);

class TChatMessageFeed {
  public:
    // `tag` names the manager in log lines (a literal); `verbose` adds the
    // size and skip lines of the pop-up.
    TChatMessageFeed(const char* tag, TPluginPageHost* host, bool verbose);

    // Lines the page has not received yet, as "/InsertMessage".
    void insert(const QVector<TChatMessageModel>& models);
    // Every line again, as "/UpdateMessage" (the inserted IDs stay).
    void update(const QVector<TChatMessageModel>& models);
    // Withdrawn lines (decimal IDs), as "/deleteMessage".
    void remove(const QVector<QString>& ids);

  private:
    // False, with the warning, while the page cannot take a message.
    bool pageReady() const;
    void send(const QString& path, const QByteArray& json);

    const char* m_tag;
    TPluginPageHost* m_host;
    bool m_verbose;
    QList<quint64> m_insertedIds;
    QSet<quint64> m_inserted;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
