// A label whose size hint is set by its owner (0 by 0 until then) and that can
// measure its text. Main thread only.
#pragma once

#include <QLabel>
#include <QSize>

class TLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    void setSizeHint(const QSize& size);
    // Width of the current text's bounding rectangle in the label's font.
    int contentWidth() const;

  private:
    QSize m_sizeHint = QSize(0, 0);
};
