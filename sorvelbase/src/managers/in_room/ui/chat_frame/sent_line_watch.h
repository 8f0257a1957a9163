// SentLineWatch: a send box keeps the text it sent until the chat takes it
// (the line comes back as the user's own); a line refused by the chat
// service (sent too fast) or by the length check stays in the box, to be
// sent again or shortened. Main thread.
#pragma once

#include <QString>
#include <QVector>

#include "interfaces/managers/chat_message_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class SentLineWatch {
  public:
    void sent(const QString& text) { m_sent = text; }
    // The text sent last when `lines` hold it as the user's own line (it is
    // then forgotten); an empty text otherwise.
    QString takenBy(const QVector<TChatMessageModel>& lines);

  private:
    QString m_sent;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
