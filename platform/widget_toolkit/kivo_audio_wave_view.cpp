/*
 * Draws a row of bars from a fixed cycle of heights. A timer that runs between the show and hide
 * events advances the phase and asks for a repaint, and painting reads the phase without changing
 * it.
 */
#include "platform/widget_toolkit/kivo_audio_wave_view.h"

#include <QPainter>
#include <QTimerEvent>

namespace {
constexpr int kStepMs = 100;
constexpr int kBars = 9;
constexpr int kBarWidth = 6;
constexpr int kBarGap = 6;
constexpr int kMaxHeight = 60;
// Relative heights of one cycle; each bar starts at its own offset.
constexpr int kCycle[] = {3, 5, 8, 10, 8, 5, 3, 2};
constexpr int kCycleLength = sizeof(kCycle) / sizeof(kCycle[0]);
}  // namespace

KivoAudioWaveView::KivoAudioWaveView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

KivoAudioWaveView::~KivoAudioWaveView() = default;

void KivoAudioWaveView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer.start(kStepMs, Qt::CoarseTimer, this);
}

void KivoAudioWaveView::hideEvent(QHideEvent* event) {
    m_timer.stop();
    QWidget::hideEvent(event);
}

void KivoAudioWaveView::timerEvent(QTimerEvent* event) {
    // Timers other than this one are left to the base class.
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Wraps so that the phase stays a valid start in the cycle.
    m_phase = (m_phase + 1) % kCycleLength;
    update();
}

void KivoAudioWaveView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#5b8fff")));
    const int total = kBars * kBarWidth + (kBars - 1) * kBarGap;
    // The row is 9 * 6 + 8 * 6 = 102 pixels wide; a narrower view cuts it at both ends.
    int x = (width() - total) / 2;
    const int centre = height() / 2;
    for (int bar = 0; bar < kBars; ++bar) {
        // Neighbouring bars are three steps apart in the cycle: at phase 0, bar 1 reads entry 3
        // and is 60 pixels high, bar 2 reads entry 6 and is 18.
        const int h = kMaxHeight * kCycle[(m_phase + bar * 3) % kCycleLength] / 10;
        painter.drawRoundedRect(QRectF(x, centre - h / 2.0, kBarWidth, h), 3, 3);
        x += kBarWidth + kBarGap;
    }
}
