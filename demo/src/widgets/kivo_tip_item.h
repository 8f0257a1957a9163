// A short message in a frameless window over a parent; it closes and
// deletes itself after its delay. GUI thread.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QWidget>

class KivoTipItem : public QWidget {
  public:
    static constexpr int kDefaultDelayMs = 3000;
    static constexpr int kHeight = 36;

    explicit KivoTipItem(QWidget* parent);

    void SetTip(const QString& text);
    // Global top-left.
    void setPos(const QPoint& position) { m_pos = position; }
    // 0 or less: 3000 ms.
    void setDelay(int ms) { m_delay = ms > 0 ? ms : kDefaultDelayMs; }
    int delay() const { return m_delay; }
    QString tip() const { return m_label->text(); }

    // Shows a new tip centred over the top of `parent` (the screen's centre
    // without one), `top` pixels down but below the parent's top bar, below
    // the tips still showing over it, and clear of the parent's headings,
    // fields and buttons where the parent has room for that. Always true.
    static bool showTopTip(QWidget* parent, QString text, int delayMs, int top);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Where the tip goes over its parent now, in global coordinates.
    QPoint placeOverParent() const;

    QLabel* m_label;
    int m_delay = 0;
    QPoint m_pos;
    int m_top = -1;
};
