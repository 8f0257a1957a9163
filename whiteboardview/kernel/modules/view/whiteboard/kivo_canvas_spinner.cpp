/*
 * Draws and animates the busy indicator. The constructor sets the defaults through init, which
 * also creates the timer, and start and stop run it; on a timeout rotate moves the head one bar on
 * and update asks for a paint. paintEvent then draws the bars from the head index, taking their
 * fading from lineCountDistanceFromPrimary and currentLineColor. Bar length and inner radius fix
 * both the widget's size and the centre of the drawing, and bar count and speed fix the timer's
 * interval, so their setters refresh what depends on them.
 */
#include "view/whiteboard/kivo_canvas_spinner.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "view/whiteboard/kivo_canvas_spinner_p.h"

namespace KIVOWHITEBOARDVIEW {

KivoCanvasSpinnerPrivate::KivoCanvasSpinnerPrivate(KivoCanvasSpinner* spinner, bool keepCentred,
                                                   bool lockParent)
    : m_keepCentred(keepCentred), m_lockParent(lockParent), q(spinner) {}

void KivoCanvasSpinnerPrivate::init() {
    m_color = QColor(QStringLiteral("#4c9efe"));
    m_roundness = 50.0;
    m_minimumTrailOpacity = 10.0;
    m_trailFadePercentage = 30.0;
    m_revolutionsPerSecond = 1.5707963267948966;
    m_numberOfLines = 8;
    m_lineLength = 6;
    m_lineWidth = 2;
    m_innerRadius = 6;
    m_headLine = 0;
    m_spinning = false;
    // A child of the widget, which deletes it; updateTimer below needs it to exist.
    m_timer = new QTimer(q);
    updateSize();
    updateTimer();
    q->hide();
}

void KivoCanvasSpinnerPrivate::updatePosition() {
    QWidget* parent = q->parentWidget();
    // A 24 pixel spinner in a 200 x 100 parent goes to (88, 38). Without a parent it stays where
    // it is.
    if (parent && m_keepCentred)
        q->move(parent->width() / 2 - q->width() / 2, parent->height() / 2 - q->height() / 2);
}

void KivoCanvasSpinnerPrivate::updateTimer() {
    // A tick moves the head one bar, so a turn takes as many ticks as there are bars: with 8 bars
    // and 1.5708 turns a second, 1000 / 12.566 is cut to 79 ms.
    m_timer->setInterval(int(1000 / (m_numberOfLines * m_revolutionsPerSecond)));
}

void KivoCanvasSpinnerPrivate::updateSize() {
    // Room for a bar on both sides of the centre: 2 * (6 + 6) = 24 pixels with the defaults.
    const int side = 2 * (m_lineLength + m_innerRadius);
    q->setFixedSize(side, side);
}

void KivoCanvasSpinnerPrivate::rotate() {
    ++m_headLine;
    if (m_headLine >= m_numberOfLines)
        m_headLine = 0;
}

int KivoCanvasSpinnerPrivate::lineCountDistanceFromPrimary(int line, int head, int lines) {
    // With 8 bars and the head at 1, bar 6 gives 1 - 6 = -5 and then 3. Both indexes must lie in 0
    // .. lines - 1 for one addition to be enough.
    int distance = head - line;
    if (distance < 0)
        distance += lines;
    return distance;
}

QColor KivoCanvasSpinnerPrivate::currentLineColor(int distance, int lines, double fadePercent,
                                                  double minimumOpacity, QColor color) {
    if (distance == 0)
        return color;
    const double minimumAlpha = minimumOpacity / 100.0;
    // Rounded up: 30 percent of the 7 bars that are not the head is 2.1, so 3 bars fade and the
    // other 4 stay at the minimum.
    const int trail = int(std::ceil((lines - 1) * fadePercent / 100.0));
    if (distance > trail) {
        color.setAlphaF(minimumAlpha);
        return color;
    }
    const double alpha = color.alphaF();
    // Dividing by trail + 1 keeps the last fading bar above the minimum: from alpha 1 towards 0.1
    // over 3 bars the values are 0.775, 0.55 and 0.325.
    const double faded = alpha - distance * (alpha - minimumAlpha) / (trail + 1);
    color.setAlphaF(std::clamp(faded, 0.0, 1.0));
    return color;
}

KivoCanvasSpinner::KivoCanvasSpinner(QWidget* parent, bool keepCentred, bool lockParent)
    : QWidget(parent), d(new KivoCanvasSpinnerPrivate(this, keepCentred, lockParent)) {
    d->init();
    connect(d->m_timer, &QTimer::timeout, this, [this] {
        d->rotate();
        update();
    });
}

KivoCanvasSpinner::KivoCanvasSpinner(Qt::WindowModality modality, QWidget* parent,
                                     bool keepCentred, bool lockParent)
    : KivoCanvasSpinner(parent, keepCentred, lockParent) {
    setWindowModality(modality);
    setAttribute(Qt::WA_TranslucentBackground);
}

KivoCanvasSpinner::~KivoCanvasSpinner() {
    delete d;
}

void KivoCanvasSpinner::start() {
    // Placed before it is shown, so it does not first appear in its old place.
    d->updatePosition();
    d->m_spinning = true;
    show();
    if (parentWidget() && d->m_lockParent)
        parentWidget()->setEnabled(false);
    // A start while already running leaves the head where it is, so the animation does not jump.
    if (!d->m_timer->isActive()) {
        d->m_timer->start();
        d->m_headLine = 0;
    }
}

void KivoCanvasSpinner::stop() {
    d->m_spinning = false;
    hide();
    if (parentWidget() && d->m_lockParent)
        parentWidget()->setEnabled(true);
    if (d->m_timer->isActive()) {
        d->m_timer->stop();
        d->m_headLine = 0;
    }
}

void KivoCanvasSpinner::setNumberOfLines(int lines) {
    if (lines < 1)
        return;
    d->m_numberOfLines = lines;
    // The old head may lie beyond a smaller count.
    d->m_headLine = 0;
    d->updateTimer();
}

void KivoCanvasSpinner::setLineLength(int length) {
    d->m_lineLength = length;
    d->updateSize();
}

void KivoCanvasSpinner::setLineWidth(int width) {
    d->m_lineWidth = width;
    d->updateSize();
}

void KivoCanvasSpinner::setInnerRadius(int radius) {
    d->m_innerRadius = radius;
    d->updateSize();
}

void KivoCanvasSpinner::setRoundness(double roundness) {
    d->m_roundness = std::clamp(roundness, 0.0, 100.0);
}

void KivoCanvasSpinner::setColor(QColor color) {
    d->m_color = color;
}

void KivoCanvasSpinner::setRevolutionsPerSecond(double revolutionsPerSecond) {
    // The interval divides by it (NaN refused too).
    if (!(revolutionsPerSecond >= 1.0))
        return;
    d->m_revolutionsPerSecond = revolutionsPerSecond;
    d->updateTimer();
}

void KivoCanvasSpinner::setTrailFadePercentage(double trail) {
    d->m_trailFadePercentage = trail;
}

void KivoCanvasSpinner::setMinimumTrailOpacity(double minimumTrailOpacity) {
    d->m_minimumTrailOpacity = minimumTrailOpacity;
}

QColor KivoCanvasSpinner::color() const { return d->m_color; }
double KivoCanvasSpinner::roundness() const { return d->m_roundness; }
double KivoCanvasSpinner::minimumTrailOpacity() const { return d->m_minimumTrailOpacity; }
double KivoCanvasSpinner::trailFadePercentage() const { return d->m_trailFadePercentage; }
double KivoCanvasSpinner::revolutionsPersSecond() const { return d->m_revolutionsPerSecond; }
int KivoCanvasSpinner::numberOfLines() const { return d->m_numberOfLines; }
int KivoCanvasSpinner::lineLength() const { return d->m_lineLength; }
int KivoCanvasSpinner::lineWidth() const { return d->m_lineWidth; }
int KivoCanvasSpinner::innerRadius() const { return d->m_innerRadius; }
bool KivoCanvasSpinner::isSpinning() const { return d->m_spinning; }

void KivoCanvasSpinner::paintEvent(QPaintEvent*) {
    // Nothing here watches the parent for resizes, so the centring is renewed with the paints.
    d->updatePosition();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (d->m_headLine >= d->m_numberOfLines)
        d->m_headLine = 0;
    painter.setPen(Qt::NoPen);
    // Half the side that updateSize sets, so the bars end at the widget's edge.
    const int centre = d->m_innerRadius + d->m_lineLength;
    for (int i = 0; i < d->m_numberOfLines; ++i) {
        painter.save();
        painter.translate(centre, centre);
        painter.rotate(qreal(i) * 360.0 / d->m_numberOfLines);
        // After the rotation the x axis points outward: by default a bar covers 6 to 12 from the
        // centre, and bar 2 of 8 is turned by 90 degrees.
        painter.translate(d->m_innerRadius, 0);
        const QColor color = KivoCanvasSpinnerPrivate::currentLineColor(
            KivoCanvasSpinnerPrivate::lineCountDistanceFromPrimary(i, d->m_headLine,
                                                                   d->m_numberOfLines),
            d->m_numberOfLines, d->m_trailFadePercentage, d->m_minimumTrailOpacity, d->m_color);
        painter.setBrush(QBrush(color));
        painter.drawRoundedRect(QRect(0, -(d->m_lineWidth / 2), d->m_lineLength, d->m_lineWidth),
                                d->m_roundness, d->m_roundness, Qt::RelativeSize);
        painter.restore();
    }
}

}  // namespace KIVOWHITEBOARDVIEW
