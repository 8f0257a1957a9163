// A button of TMessageDialog. With a count-down its caption reads
// "text(N<seconds word>)" and ticks once a second (tests may shorten the
// tick) from construction; at zero it emits countdownTimeout. A click emits
// clickedWithInfo with its info, the count-down being the seconds left.
// Main thread only; owned by its Qt parent.
#pragma once

#include "common/widgets/message_dialog.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

class QTimerEvent;

class MessageButton : public KivoToolButton {
    Q_OBJECT
  public:
    MessageButton(const TMessageDialog::ButtonInfo& info, QWidget* parent);

    const TMessageDialog::ButtonInfo& info() const { return m_info; }
    void updateTimerText();

    // The translated word for seconds, installed at start-up.
    static void setSecondsWord(const QString& word);
    // Tests: the count-down's tick, for buttons made afterwards; a value
    // below 1 restores the second.
    static void setTickInterval(int milliseconds);

  public slots:
    void onClicked();

  signals:
    void clickedWithInfo(const TMessageDialog::ButtonInfo& info);
    void countdownTimeout();

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    TMessageDialog::ButtonInfo m_info;
    int m_timerId = 0;
    int m_remainingSeconds = 0;
};
