// TShareCoursewarePage: the sharing area's page of whiteboards and
// documents: the whiteboard view under a tiled watermark layer, both filling
// the page. The page owns the view once attached. Main thread only.
#pragma once

#include <QPointer>
#include <QWidget>

class KivoWindowWatermark;
class QStackedLayout;

namespace sorvel {
namespace inroom {
namespace ui {

class TShareCoursewarePage : public QWidget {
  public:
    explicit TShareCoursewarePage(QWidget* parent);
    ~TShareCoursewarePage() override;

    // The page becomes the view's parent; the watermark stays above it.
    // Null detaches nothing and only forgets the pointer.
    void attachWhiteboardView(QWidget* view);
    QWidget* whiteboardView() const { return m_view; }
    void setWaterMark(const QString& text);
    KivoWindowWatermark* watermark() const { return m_watermark; }

  private:
    QPointer<QWidget> m_view;
    QStackedLayout* m_layers = nullptr;
    KivoWindowWatermark* m_watermark = nullptr;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
