/*
 * Turns a ring of bars by stepping one number, the index of the leading bar, on a timer. Each tick
 * asks for a repaint, and the painting works out every bar's angle and fade from that index, so
 * nothing else is kept between frames. The setters write into one private state object; those that
 * alter the speed or the outer size also renew the timer's interval or the widget's fixed size.
 * start() and stop() switch the timer, the visibility and, where asked for, the parent's enabled
 * state together.
 */
#include "widgets/kivo_spinner.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QTimer>

namespace kivo_halla_demo {

// State and helpers behind the widget. It points back to its owner without owning it, while the
// owner's scoped pointer deletes it.
class KivoSpinnerPrivate {
  public:
    KivoSpinnerPrivate(KivoSpinner* owner, bool centre, bool disable)
        : q(owner), centerOnParent(centre), disableParentWhenSpinning(disable) {}

    // Runs from the owner's constructor body, once d is set. The timer is the owner's child, so Qt
    // deletes it with the widget. The explicit hide() keeps the spinner hidden when its parent is
    // shown later.
    void init() {
        timer = new QTimer(q);
        QObject::connect(timer, &QTimer::timeout, q, [this] { rotate(); });
        updateSize();
        updateTimer();
        q->hide();
    }
    void rotate() {
        ++currentCounter;
        // The index stays in 0 … numberOfLines - 1: with 8 bars, 7 steps to 8 and wraps to 0.
        if (currentCounter >= numberOfLines)
            currentCounter = 0;
        q->update();
    }
    void updateSize() {
        // Twice the ring's outer radius: (6 + 6) * 2 = 24 pixels a side by default.
        const int size = (innerRadius + lineLength) * 2;
        q->setFixedSize(size, size);
    }
    void updateTimer() { timer->setInterval(intervalMs()); }
    int intervalMs() const {
        // One tick moves the lead by one bar, so a turn takes numberOfLines ticks. By default 1000
        // / (8 * 1.5708) is 79.6, cut to 79 ms.
        return static_cast<int>(1000 / (numberOfLines * revolutionsPerSecond));
    }
    void updatePosition() {
        QWidget* parent = q->parentWidget();
        if (parent == nullptr || !centerOnParent)
            return;
        // In a parent 200 wide a spinner of 24 goes to x = 100 - 12 = 88. The offset counts by
        // half: 10 moves it 5 pixels.
        q->move(parent->width() / 2 - q->width() / 2 + offset.x() / 2,
                parent->height() / 2 - q->height() / 2 + offset.y() / 2);
    }

    KivoSpinner* q;
    QColor color{QStringLiteral("#0a84fe")};
    QPoint offset{0, 0};
    double roundness = 50.0;
    double minimumTrailOpacity = 10.0;
    double trailFadePercentage = 30.0;
    double revolutionsPerSecond = 1.5707963267948966;
    int numberOfLines = 8;
    int lineLength = 6;
    int lineWidth = 2;
    int innerRadius = 6;
    QTimer* timer = nullptr;
    bool centerOnParent;
    bool disableParentWhenSpinning;
    int currentCounter = 0;
    bool isSpinning = false;
};

KivoSpinner::KivoSpinner(QWidget* parent, bool centerOnParent, bool disableParentWhenSpinning)
    : QWidget(parent),
      d(new KivoSpinnerPrivate(this, centerOnParent, disableParentWhenSpinning)) {
    d->init();
}

KivoSpinner::KivoSpinner(Qt::WindowModality modality,
                         QWidget* parent,
                         bool centerOnParent,
                         bool disableParentWhenSpinning)
    : KivoSpinner(parent, centerOnParent, disableParentWhenSpinning) {
    setWindowModality(modality);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Defined here, where KivoSpinnerPrivate is complete: the scoped pointer cannot delete a type that
// is only declared.
KivoSpinner::~KivoSpinner() = default;

void KivoSpinner::start() {
    d->updatePosition();
    d->isSpinning = true;
    show();
    // Disabling the parent disables its children too, this widget among them; the timer and the
    // painting go on regardless.
    if (parentWidget() && d->disableParentWhenSpinning)
        parentWidget()->setEnabled(false);
    // A second start() while turning leaves the timer and the index alone, so the ring does not
    // jump.
    if (!d->timer->isActive()) {
        d->timer->start();
        d->currentCounter = 0;
    }
}

void KivoSpinner::stop() {
    d->isSpinning = false;
    hide();
    if (parentWidget() && d->disableParentWhenSpinning)
        parentWidget()->setEnabled(true);
    if (d->timer->isActive()) {
        d->timer->stop();
        d->currentCounter = 0;
    }
}

bool KivoSpinner::isSpinning() const {
    return d->isSpinning;
}

void KivoSpinner::setColor(const QColor& color) {
    d->color = color;
}

QColor KivoSpinner::color() const {
    return d->color;
}

void KivoSpinner::setRoundness(double roundness) {
    // A percentage, since the bars are drawn with Qt::RelativeSize: 120 is stored as 100, -5 as 0.
    d->roundness = std::max(0.0, std::min(100.0, roundness));
}

double KivoSpinner::roundness() const {
    return d->roundness;
}

void KivoSpinner::setMinimumTrailOpacity(double opacity) {
    d->minimumTrailOpacity = opacity;
}

double KivoSpinner::minimumTrailOpacity() const {
    return d->minimumTrailOpacity;
}

void KivoSpinner::setTrailFadePercentage(double percentage) {
    d->trailFadePercentage = percentage;
}

double KivoSpinner::trailFadePercentage() const {
    return d->trailFadePercentage;
}

void KivoSpinner::setRevolutionsPerSecond(double revolutions) {
    d->revolutionsPerSecond = revolutions;
    // QTimer takes a new interval while active, so a turning ring changes speed without a restart.
    d->updateTimer();
}

double KivoSpinner::revolutionsPersSecond() const {
    return d->revolutionsPerSecond;
}

void KivoSpinner::setNumberOfLines(int lines) {
    d->numberOfLines = lines;
    // An index kept from a larger count could lie past the new last bar.
    d->currentCounter = 0;
    d->updateTimer();
}

int KivoSpinner::numberOfLines() const {
    return d->numberOfLines;
}

void KivoSpinner::setLineLength(int length) {
    d->lineLength = length;
    d->updateSize();
}

int KivoSpinner::lineLength() const {
    return d->lineLength;
}

void KivoSpinner::setLineWidth(int width) {
    d->lineWidth = width;
    d->updateSize();
}

int KivoSpinner::lineWidth() const {
    return d->lineWidth;
}

void KivoSpinner::setInnerRadius(int radius) {
    d->innerRadius = radius;
    d->updateSize();
}

int KivoSpinner::innerRadius() const {
    return d->innerRadius;
}

void KivoSpinner::setOffset(const QPoint& offset) {
    d->offset = offset;
}

void KivoSpinner::setDisableParentWhenSpinning(bool disable) {
    d->disableParentWhenSpinning = disable;
}

int KivoSpinner::timerInterval() const {
    return d->timer->interval();
}

QColor KivoSpinner::currentLineColor(int distance,
                                     int lines,
                                     double trailFadePercentage,
                                     double minimumTrailOpacity,
                                     QColor color) {
    if (distance == 0)
        return color;
    const double minAlpha = minimumTrailOpacity / 100.0;
    // With 8 bars and 30 percent, 7 * 0.3 = 2.1 is rounded up to 3: three bars behind the lead
    // fade, the rest sit at the minimum.
    const int threshold = static_cast<int>(std::ceil((lines - 1) * trailFadePercentage / 100.0));
    if (distance > threshold) {
        color.setAlphaF(minAlpha);
    } else {
        const double alphaDiff = color.alphaF() - minAlpha;
        // From alpha 1.0 to a minimum of 0.1 the step is 0.9 / 4 = 0.225, giving 0.775, 0.55 and
        // 0.325. The + 1 keeps the last fading bar one step above the minimum.
        const double alpha = color.alphaF() - distance * (alphaDiff / (threshold + 1));
        color.setAlphaF(std::max(0.0, std::min(1.0, alpha)));
    }
    return color;
}

void KivoSpinner::paintEvent(QPaintEvent*) {
    // Centred anew at each paint, so the ring follows a parent resized since start().
    d->updatePosition();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (d->currentCounter >= d->numberOfLines)
        d->currentCounter = 0;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < d->numberOfLines; ++i) {
        painter.save();
        // The origin goes to the ring's centre, turns to the bar's angle, then moves out to the
        // inner radius. save() and restore() keep one bar's turn from adding to the next.
        painter.translate(d->innerRadius + d->lineLength, d->innerRadius + d->lineLength);
        painter.rotate(i * 360.0 / d->numberOfLines);
        painter.translate(d->innerRadius, 0);
        // How many steps ago bar i was the lead: with 8 bars and the index at 1, bar 6 gives -5 +
        // 8 = 3.
        int distance = d->currentCounter - i;
        if (distance < 0)
            distance += d->numberOfLines;
        painter.setBrush(currentLineColor(distance, d->numberOfLines, d->trailFadePercentage,
                                          d->minimumTrailOpacity, d->color));
        painter.drawRoundedRect(QRect(0, -d->lineWidth / 2, d->lineLength, d->lineWidth),
                                d->roundness, d->roundness, Qt::RelativeSize);
        painter.restore();
    }
}

}  // namespace kivo_halla_demo
