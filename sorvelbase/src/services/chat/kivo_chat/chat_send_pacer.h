// ChatSendPacer: the gateway chat's lines, sent one at a time in the order
// given. The IM library refuses a line sent within kLeastIntervalMs of the
// one before (-10701), so each line waits for the one before it to be
// answered and for that interval to pass after the answer; a line still
// refused as too soon is sent again after the interval, up to kMaxTooSoon
// times. A person typing fast thus sees every
// line go out, once, in order. Each line's answer comes once, unless the
// lines are dropped first. Main thread.
#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QTimer>

#include "interfaces/services/chat/it_chat_service.h"

namespace sorvel {
namespace services {

class ChatSendPacer : public QObject {
    Q_OBJECT

  public:
    static constexpr int kLeastIntervalMs = 500;
    static constexpr int kMaxTooSoon = 5;

    using Answer = std::function<void(ChatServiceError, quint64 messageId)>;
    // Sends one line and answers it once, now or later.
    using Send = std::function<void(const QString& text, const Answer& answer)>;

    ChatSendPacer(Send send, QObject* parent);

    void send(const QString& text, const Answer& answer);
    // The lines not yet answered are forgotten unanswered, as a room left
    // wants: none goes out later, and the answer of one already gone is
    // not taken for a later line's.
    void drop();

  private:
    struct Line {
        QString text;
        Answer answer;
        int tooSoon = 0;
    };

    void sendNext();
    void onAnswer(ChatServiceError error, quint64 messageId);

    Send m_send;
    QQueue<Line> m_waiting;
    bool m_inFlight = false;
    // Which sending an answer belongs to: a drop starts another.
    quint64 m_round = 0;
    QElapsedTimer m_sinceSent;
    QTimer m_wait;
};

}  // namespace services
}  // namespace sorvel
