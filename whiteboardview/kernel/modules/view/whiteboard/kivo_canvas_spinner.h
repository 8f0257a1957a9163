// A small busy indicator: bars around a circle, one of them the head with a
// fading trail behind it, advanced by a timer. Hidden and stopped until
// start(). GUI thread only.
#pragma once

#include <QColor>
#include <QWidget>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

class KivoCanvasSpinnerPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoCanvasSpinner : public QWidget {
    Q_OBJECT

public:
    // keepCentred: stays centred on its parent; lockParent: the parent is
    // disabled while it spins.
    explicit KivoCanvasSpinner(QWidget* parent = nullptr, bool keepCentred = true,
                               bool lockParent = true);
    KivoCanvasSpinner(Qt::WindowModality modality, QWidget* parent = nullptr,
                      bool keepCentred = true, bool lockParent = true);
    ~KivoCanvasSpinner() override;

    // Below 1 the bar count and the speed are refused: the timer's interval
    // divides by them.
    void setNumberOfLines(int lines);
    void setLineLength(int length);
    void setLineWidth(int width);
    void setInnerRadius(int radius);
    // Clamped to 0 .. 100.
    void setRoundness(double roundness);
    void setColor(QColor color);
    void setRevolutionsPerSecond(double revolutionsPerSecond);
    void setTrailFadePercentage(double trail);
    void setMinimumTrailOpacity(double minimumTrailOpacity);

    QColor color() const;
    double roundness() const;
    double minimumTrailOpacity() const;
    double trailFadePercentage() const;
    double revolutionsPersSecond() const;
    int numberOfLines() const;
    int lineLength() const;
    int lineWidth() const;
    int innerRadius() const;
    bool isSpinning() const;

public slots:
    void start();
    void stop();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class KivoCanvasSpinnerPrivate;
    KivoCanvasSpinnerPrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW
