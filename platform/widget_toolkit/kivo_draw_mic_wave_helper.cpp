/*
 * Turns a clamped level into one filled rectangle standing on the bottom edge, and records each
 * draw call, even one that paints nothing.
 */
#include "platform/widget_toolkit/kivo_draw_mic_wave_helper.h"

#include <algorithm>

#include <QPainter>

void KivoDrawMicWaveHelper::setSoundLevel(int level) {
    m_level = std::clamp(level, 0, kMaxLevel);
}

void KivoDrawMicWaveHelper::draw(QPainter* painter, const QRectF& rect) {
    ++m_draws;
    m_lastRect = rect;
    m_lastBars = 0;
    if (!painter || rect.isEmpty() || m_level == 0)
        return;
    m_lastBars = m_level;
    // At height 120 and level 3 a bar is 10 high, so the bottom 30 are filled.
    const qreal bar = rect.height() / kMaxLevel;
    const QRectF lit(rect.left(), rect.bottom() - bar * m_level, rect.width(), bar * m_level);
    painter->drawRect(lit);
}
