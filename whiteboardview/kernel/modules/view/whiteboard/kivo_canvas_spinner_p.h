// The spinner's state and the arithmetic of its trail.
#pragma once

#include <QColor>

class QTimer;

namespace KIVOWHITEBOARDVIEW {

class KivoCanvasSpinner;

class KivoCanvasSpinnerPrivate {
public:
    KivoCanvasSpinnerPrivate(KivoCanvasSpinner* spinner, bool keepCentred, bool lockParent);

    void init();
    void updatePosition();
    void updateTimer();
    void updateSize();
    void rotate();

    // How many places `line` is behind the head.
    static int lineCountDistanceFromPrimary(int line, int head, int lines);
    // The head keeps `color`; the trail fades over fadePercent of the bars
    // down to minimumOpacity percent.
    static QColor currentLineColor(int distance, int lines, double fadePercent,
                                   double minimumOpacity, QColor color);

    QColor m_color;
    double m_roundness = 50.0;
    double m_minimumTrailOpacity = 10.0;
    double m_trailFadePercentage = 30.0;
    double m_revolutionsPerSecond = 1.5707963267948966;
    int m_numberOfLines = 8;
    int m_lineLength = 6;
    int m_lineWidth = 2;
    int m_innerRadius = 6;
    QTimer* m_timer = nullptr;
    bool m_keepCentred;
    bool m_lockParent;
    int m_headLine = 0;
    bool m_spinning = false;
    KivoCanvasSpinner* q;
};

}  // namespace KIVOWHITEBOARDVIEW
