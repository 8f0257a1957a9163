// What both member-row painters share: the strip of 16 x 16 status marks at
// a row's right end (share permission, microphone with its live sound wave,
// camera, then a room-kind mark), read from the member row map. Pixmaps are
// taken from the theme once, at construction (a theme change needs a new
// delegate). The wave follows the member's video source in the room; with
// no sources manager or no source the microphone stands alone.
// Main thread.
#pragma once

#include <functional>

#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRectF>
#include <QStyledItemDelegate>

#include "platform/widget_toolkit/kivo_draw_mic_wave_helper.h"

class KivoMemberRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using HitTest = std::function<bool(QModelIndex, QPoint&)>;

    static constexpr int kIconSize = 16;
    static constexpr int kIconTop = 12;  // below the row's top, in a 40 px row
    static constexpr char kWaveColour[] = "#0a84fe";

    // Kept for the panels; painting never calls it.
    void setSpeakerMuteFunc(HitTest hitTest) { m_speakerMute = std::move(hitTest); }
    const HitTest& speakerMuteFunc() const { return m_speakerMute; }

    // The screen ratio the wave's rectangle is chosen by: the primary
    // screen's unless replaced (tests draw at other ratios).
    void setScreenRatioSource(std::function<qreal()> source) { m_ratio = std::move(source); }
    // What the wave painter drew last.
    const KivoDrawMicWaveHelper& micWave() const { return m_wave; }

    // The left edge of strip slot 1 (rightmost) to 4 in row `r`.
    static int slotLeft(const QRect& r, int slot) { return r.right() - 34 - 24 * (slot - 1); }
    // The wave's rectangle over a microphone mark at `mic` for a screen
    // ratio; empty for a ratio without its own place.
    static QRectF waveRect(qreal ratio, const QPointF& mic);
    // Bars of 0 to 12 for an engine sound level.
    static int waveBars(float level);

  protected:
    explicit KivoMemberRowDelegate(QObject* parent);

    // Slots 1 to 3 with the wave.
    void paintDeviceMarks(QPainter* painter, const QRect& r, const QVariantMap& row) const;
    static void paintMark(QPainter* painter, int left, const QRect& r, const QPixmap& pixmap);
    static QPixmap themePixmap(const char* name);
    // The default family at a pixel size.
    static QFont pixelFont(int pixels);

  private:
    void paintWave(QPainter* painter, const QPoint& mic, const QString& memberId) const;

    QPixmap m_permissionOn;
    QPixmap m_permissionOff;
    QPixmap m_micOn;
    QPixmap m_micOff;
    QPixmap m_cameraOn;
    QPixmap m_cameraOff;
    mutable KivoDrawMicWaveHelper m_wave;
    HitTest m_speakerMute;
    std::function<qreal()> m_ratio;
};
