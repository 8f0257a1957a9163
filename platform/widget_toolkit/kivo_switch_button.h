// An on/off switch drawn as a sliding knob. setChecked is the program's and
// never emits; checkedChanged reports a user's flip (click or space) only.
// Main thread only.
#pragma once

#include <QWidget>

class KivoSwitchButton : public QWidget {
    Q_OBJECT
  public:
    explicit KivoSwitchButton(QWidget* parent = nullptr);
    ~KivoSwitchButton() override;

    void setChecked(bool checked);
    bool getChecked() const { return m_checked; }
    QSize sizeHint() const override { return QSize(36, 20); }

  signals:
    void checkedChanged(bool checked);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void flip();

    bool m_checked = false;
};
