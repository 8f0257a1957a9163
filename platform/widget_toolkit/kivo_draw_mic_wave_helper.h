// Draws a speaking level as a wave of bars filling a rectangle from the
// bottom: level n of 12 lights n bars, with the painter's pen and brush.
// Keeps what it drew last so that callers and tests can read it back.
// Main thread only.
#pragma once

#include <QRectF>

class QPainter;

class KivoDrawMicWaveHelper {
  public:
    static constexpr int kMaxLevel = 12;

    // Clamped to 0 .. 12.
    void setSoundLevel(int level);
    int soundLevel() const { return m_level; }
    // Nothing is drawn into an empty rectangle or at level 0.
    void draw(QPainter* painter, const QRectF& rect);

    // The bars and rectangle of the last draw.
    int lastBarCount() const { return m_lastBars; }
    QRectF lastRect() const { return m_lastRect; }
    int drawCount() const { return m_draws; }

  private:
    int m_level = 0;
    int m_lastBars = 0;
    QRectF m_lastRect;
    int m_draws = 0;
};
