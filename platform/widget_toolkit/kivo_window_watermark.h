// KivoWindowWatermark: a mouse-transparent overlay, a child of the widget it
// marks, that tiles one text rotated by an angle over its whole area. The
// owner sizes it (it does not follow its parent by itself). Each setter
// repaints only when asked to, so a caller can configure it in one pass.
// Main thread only.
#pragma once

#include <QString>
#include <QWidget>

class KivoWindowWatermark : public QWidget {
    Q_OBJECT
  public:
    explicit KivoWindowWatermark(QWidget* parent);
    ~KivoWindowWatermark() override;

    void setText(const QString& text, bool update);
    QString text() const { return m_text; }
    // Lines wrap at this width (pixels); 0 or less: no wrapping.
    void setMaxRowWidth(int width, bool update);
    int maxRowWidth() const { return m_maxRowWidth; }
    // Degrees, clockwise as Qt counts them.
    void setRotateAngle(double angle, bool update);
    double rotateAngle() const { return m_angle; }
    // Distance between the origins of neighbouring copies of the text.
    void setSpacing(int horizontal, int vertical, bool update);
    int horizontalSpacing() const { return m_horizontalSpacing; }
    int verticalSpacing() const { return m_verticalSpacing; }
    // The three above in one pass, then a repaint.
    void setPattern(int maxRowWidth, double angle, int horizontalSpacing, int verticalSpacing);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void refresh(bool update);

    QString m_text;
    int m_maxRowWidth = 0;
    double m_angle = 0;
    int m_horizontalSpacing = 200;
    int m_verticalSpacing = 200;
};
