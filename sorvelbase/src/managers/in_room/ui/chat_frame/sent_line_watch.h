// SentLineWatch: the lines a send box sent that the chat has neither taken
// (the line came back as the user's own) nor refused, oldest first. The box
// empties at once for each line it sends, so that what is typed next starts
// a line of its own; a line the chat refuses (sent too fast, too long) goes
// back to the box that sent it, to be sent again or shortened. Main thread.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "interfaces/managers/chat_message_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class SentLineWatch {
  public:
    void sent(const QString& text) { m_sent.append(text); }
    // Forgets the lines that `lines` hold as the user's own.
    void taken(const QVector<TChatMessageModel>& lines);
    // Whether `text` is a line of this box the chat had not answered yet
    // (it is then forgotten).
    bool refused(const QString& text) { return m_sent.removeOne(text); }

  private:
    QStringList m_sent;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
