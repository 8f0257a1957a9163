// TScreenShareZoomAbilityPage: the zoomable page of another member's screen
// share and auxiliary camera. Its zoom ability holds the share's video page;
// an optional watermark overlay covers the whole page through every resize.
// Main thread only.
#pragma once

#include <functional>

#include "platform/widget_toolkit/kivo_window.h"

class KivoWindowWatermark;
class QScrollArea;

namespace sorvel {
namespace inroom {
namespace ui {

class TSharingVideoPage;
class TZoomAbilityImpl;

class TScreenShareZoomAbilityPage : public KivoWindow {
    Q_OBJECT
  public:
    TScreenShareZoomAbilityPage(std::function<KivoWindow*(QScrollArea*)> factory, bool watermark);
    ~TScreenShareZoomAbilityPage() override;

    TZoomAbilityImpl* zoomAbilityImpl() const { return m_zoom; }
    // Null when the page was built without one.
    KivoWindowWatermark* watermark() const { return m_watermark; }
    double scaleFactor() const;
    // Null without a content window.
    TSharingVideoPage* getVideoWindow() const;
    void onRoomPrepared();

  signals:
    void scaleValueChanged(double scale);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    TZoomAbilityImpl* m_zoom = nullptr;
    KivoWindowWatermark* m_watermark = nullptr;
};

// The plain zoomable window: the zoom ability and nothing else.
class TZoomAbilityPage : public KivoWindow {
    Q_OBJECT
  public:
    explicit TZoomAbilityPage(std::function<KivoWindow*(QScrollArea*)> factory);
    ~TZoomAbilityPage() override;

    TZoomAbilityImpl* zoomAbilityImpl() const { return m_zoom; }

  private:
    TZoomAbilityImpl* m_zoom = nullptr;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
