// A captioned on/off switch whose knob slides 1 px per 5 ms, painted by
// hand. A press while the knob slides is ignored. GUI thread.
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

class KivoSliderButton : public QWidget {
    Q_OBJECT

  public:
    explicit KivoSliderButton(QWidget* parent = nullptr);

    void setSliderBtnSize(const int& width, const int& height);
    void setSliderBtnColor(const QColor& on, const QColor& off, const QColor& knob);
    void setSliderBtnText(const QString& text);
    // At once, without animation or signal.
    void setButtonStatusOn(bool on);
    bool isButtonStatusOn() const { return m_on; }
    int knobOffset() const { return m_knobOffset; }
    bool isSliding() const { return m_timer->isActive(); }

  signals:
    // Every state change made by a press, before the knob moves.
    void signal_switch_on(bool on);

  public slots:
    void slot_update();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool m_on = false;
    int m_knobOffset = 0;
    int m_sliderWidth = 32;
    int m_sliderHeight = 20;
    // Both tracks stand out from a white page (3:1 at least) and the white
    // knob from either track, so that an off switch is seen as a switch.
    QColor m_onColor = QColor(0x29, 0x53, 0xff);
    QColor m_offColor = QColor(0x86, 0x8c, 0xa0);
    QColor m_knobColor = Qt::white;
    QString m_caption;
    QTimer* m_timer;
};
