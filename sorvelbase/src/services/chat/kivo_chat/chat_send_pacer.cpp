/*
 * Queues chat lines and lets them out one at a time through m_send. New lines, the timer and
 * answers all lead to sendNext, which does nothing while a line is in flight or the timer runs. A
 * line stays at the head of the queue until its final answer, so a refused one is repeated in its
 * place.
 */
#include "services/chat/kivo_chat/chat_send_pacer.h"

#include <QPointer>

#include <utility>

namespace sorvel {
namespace services {

ChatSendPacer::ChatSendPacer(Send send, QObject* parent)
    : QObject(parent), m_send(std::move(send)) {
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &ChatSendPacer::sendNext);
}

void ChatSendPacer::send(const QString& text, const Answer& answer) {
    m_waiting.enqueue(Line{text, answer});
    sendNext();
}

void ChatSendPacer::drop() {
    m_waiting.clear();
    m_wait.stop();
    m_inFlight = false;
    ++m_round;
}

void ChatSendPacer::sendNext() {
    if (m_inFlight || m_waiting.isEmpty() || m_wait.isActive())
        return;
    if (m_sinceSent.isValid() && m_sinceSent.elapsed() < kLeastIntervalMs) {
        // With 200 ms gone, the timer waits 500 - 200 = 300 ms and then calls sendNext.
        m_wait.start(static_cast<int>(kLeastIntervalMs - m_sinceSent.elapsed()));
        return;
    }
    // Set before m_send, because the answer may come inside that call and must find the flag to
    // clear.
    m_inFlight = true;
    m_sinceSent.start();
    const QPointer<ChatSendPacer> guard(this);
    const quint64 round = m_round;
    m_send(m_waiting.head().text, [guard, round](ChatServiceError error, quint64 messageId) {
        if (guard && guard->m_round == round)
            guard->onAnswer(error, messageId);
    });
}

void ChatSendPacer::onAnswer(ChatServiceError error, quint64 messageId) {
    m_inFlight = false;
    // Counted from the answer, which the library gave after it took the
    // line: its own clock then sees the interval too, however late the line
    // reached its thread.
    m_sinceSent.start();
    if (m_waiting.isEmpty())
        return;
    // Refusals that find tooSoon at 0 to 4 repeat the line; the sixth finds 5 and goes to the
    // caller.
    if (error == kChatSentTooOften && m_waiting.head().tooSoon < kMaxTooSoon) {
        ++m_waiting.head().tooSoon;
        sendNext();
        return;
    }
    // Dequeued before its answer runs, since that callback may send, drop or delete this pacer.
    const Line line = m_waiting.dequeue();
    const QPointer<ChatSendPacer> guard(this);
    if (line.answer)
        line.answer(error, messageId);
    if (guard)
        sendNext();
}

}  // namespace services
}  // namespace sorvel
