// TZoomAbilityImpl: turns a host window into a frame around a scroll area
// whose widget is a content window, and keeps the content at the host's size
// times a scale between a minimum and a maximum. Scroll bars follow the zoom
// state (mode 1), and after every change of size the scroll position is put
// back at the stored fractions of the ranges. A child of the host; the
// scroll area is the host's central widget and owns the content window once
// the factory has re-parented it. Main thread only; the host-resize
// re-scaling and the position and size requests run as queued calls.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QSize>

class KivoWindow;
class QScrollArea;
class QScrollBar;

namespace sorvel {
namespace inroom {
namespace ui {

class TZoomAbilityImpl : public QObject {
    Q_OBJECT
  public:
    // 0: the content is not scaled; 1: scaled, scroll bars only while zoomed;
    // any other value: scaled, scroll bars left as they are.
    enum ZoomMode : int { kZoomModeNone = 0, kZoomModeScrollWhenZoomed = 1 };

    // `factory` receives the new scroll area and returns the content window
    // (expected to re-parent it to the scroll area); it may return null.
    TZoomAbilityImpl(std::function<KivoWindow*(QScrollArea*)> factory, KivoWindow* host);
    ~TZoomAbilityImpl() override;

    QWidget* window() const;
    QScrollArea* scrollArea() const { return m_scrollArea; }
    double scaleValue() const { return m_scale; }
    double minimumScale() const { return m_minimum; }
    double maximumScale() const { return m_maximum; }
    ZoomMode zoomMode() const { return m_mode; }

    // Ignored outside the zoom range (its ends included).
    void manualSetScale(double scale);
    // One step towards the maximum or minimum, never past it.
    void zoomIn();
    void zoomOut();
    // Refused (false) for a minimum of 0 or less or above the maximum. A
    // scale outside the new range moves to its minimum.
    bool setZoomRange(double minimum, double maximum);
    void setZoomMode(ZoomMode mode);
    // "Ctrl++", "Ctrl+=", "Ctrl+-", "Ctrl+0": true and acted on; others false.
    bool handleHotKeyEvent(const QString& key);
    // Keeps where each scroll bar stands as a fraction of its maximum (0 for
    // a maximum of 0), to be restored after the next change of size.
    void saveScrollScalePercent();

  signals:
    void scaleValueChanged(double scale);
    void updateAfterResize();
    void sizeSync(QSize size);
    void posSync(QPoint point);

  public slots:
    void reset();
    void onHoriScrollRangeChanged(int min, int max);
    void onVeriScrollRangeChanged(int min, int max);
    void onUpdateAfterResize();
    void onSizeSync(QSize size);
    void onPosSync(QPoint point);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void changeScale(double scale, double divisor);
    // Applies the scale, recovering the unscaled content size with `divisor`.
    void apply(double divisor);
    void updateScrollBars();
    void watchScrollRanges();

    QPointer<KivoWindow> m_host;
    QScrollArea* m_scrollArea = nullptr;
    QPointer<KivoWindow> m_content;
    double m_previousScale = 1.0;
    double m_scale = 1.0;
    double m_horizontalFraction = 1.0;
    double m_verticalFraction = 1.0;
    double m_minimum = 1.0;
    double m_maximum = 3.0;
    double m_step = 0.25;
    ZoomMode m_mode = kZoomModeNone;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
