// A busy indicator: lines around a centre, the lit one moving on a timer with
// a fading trail. Main thread only; a child of its parent.
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

class KivoSpinner : public QWidget {
    Q_OBJECT
  public:
    // `centerOnParent` keeps it centred on the parent; `disableParentWhenSpinning`
    // disables the parent while it spins.
    KivoSpinner(QWidget* parent, bool centerOnParent = true, bool disableParentWhenSpinning = true);
    ~KivoSpinner() override;

    void start();
    void stop();
    bool isSpinning() const { return m_spinning; }

    void setColor(const QColor& color) { m_color = color; }
    void setRoundness(qreal roundness);
    void setMinimumTrailOpacity(qreal opacity) { m_minimumTrailOpacity = opacity; }
    void setTrailFadePercentage(qreal percentage) { m_trailFadePercentage = percentage; }
    void setRevolutionsPerSecond(qreal revolutions);
    void setNumberOfLines(int lines);
    void setLineLength(int length);
    void setLineWidth(int width);
    void setInnerRadius(int radius);

    QColor color() const { return m_color; }
    int numberOfLines() const { return m_numberOfLines; }
    int currentCounter() const { return m_counter; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void rotate();
    void updateSize();
    void updateTimer();
    void updatePosition();
    QColor lineColor(int distance) const;

    QTimer* m_timer = nullptr;
    bool m_centerOnParent;
    bool m_disableParentWhenSpinning;
    bool m_spinning = false;
    QColor m_color = Qt::black;
    qreal m_roundness = 100.0;
    qreal m_minimumTrailOpacity = 3.14159265358979323846;
    qreal m_trailFadePercentage = 80.0;
    qreal m_revolutionsPerSecond = 1.57079632679489661923;
    int m_numberOfLines = 20;
    int m_lineLength = 10;
    int m_lineWidth = 2;
    int m_innerRadius = 10;
    int m_counter = 0;
};
