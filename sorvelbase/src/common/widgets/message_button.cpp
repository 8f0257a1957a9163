/*
 * A dialog button that can count down in its caption. The constructor starts a timer when the info
 * asks for one, timerEvent() lowers the seconds and rewrites the caption, and the end of the count
 * or a click is reported by signal.
 */
#include "common/widgets/message_button.h"

#include <QCoreApplication>
#include <QTimerEvent>

namespace {

const int kTickMs = 1000;
int g_tickMs = kTickMs;

QString& secondsWord() {
    // Translated on first use, not at static initialization, when no translator could be installed
    // yet.
    static QString word = QCoreApplication::translate("MessageButton", "s");
    return word;
}

}  // namespace

MessageButton::MessageButton(const TMessageDialog::ButtonInfo& info, QWidget* parent)
    : KivoToolButton(info.name, parent), m_info(info) {
    connect(this, &QToolButton::clicked, this, &MessageButton::onClicked);
    if (m_info.countdown < 1) {
        setText(m_info.text);
        return;
    }
    if (m_timerId != 0) {
        killTimer(m_timerId);
    }
    m_remainingSeconds = m_info.countdown;
    // A count of 3 shows 3, 2, 1; the third tick emits countdownTimeout without showing 0.
    m_timerId = startTimer(g_tickMs, Qt::CoarseTimer);
    updateTimerText();
}

void MessageButton::updateTimerText() {
    setText(
        QString("%1(%2%3)").arg(m_info.text, QString::number(m_remainingSeconds), secondsWord()));
}

void MessageButton::setSecondsWord(const QString& word) {
    secondsWord() = word;
}

void MessageButton::setTickInterval(int milliseconds) {
    g_tickMs = milliseconds < 1 ? kTickMs : milliseconds;
}

void MessageButton::onClicked() {
    // The receiver learns how much of the count-down was left.
    TMessageDialog::ButtonInfo clicked = m_info;
    if (m_info.countdown >= 1)
        clicked.countdown = m_remainingSeconds;
    emit clickedWithInfo(clicked);
}

void MessageButton::timerEvent(QTimerEvent* event) {
    // Timers started elsewhere in the object go to the base class.
    if (m_timerId == 0 || event->timerId() != m_timerId) {
        KivoToolButton::timerEvent(event);
        return;
    }
    --m_remainingSeconds;
    if (m_remainingSeconds > 0) {
        updateTimerText();
        return;
    }
    // Stopped before the signal, so the timeout is reported once.
    killTimer(m_timerId);
    m_timerId = 0;
    emit countdownTimeout();
}
