// The widget the library exports for showing one whiteboard: bound by ID, it
// finds the whiteboard's model through the engine's manager, holds the
// courseware view made for it and forwards page, step, sheet, drawing,
// scroll and zoom requests to it. The zoom settings (scale, offsets, anchor,
// wheel switch) live here and carry over to the next whiteboard's view; the
// view's signals come out as the widget's own, whiteboardId() already
// answering the new ID. Main thread.
#pragma once

#include <QColor>
#include <QFrame>

#include "engine/kivo_whiteboard_error.h"
#include "kivo_whiteboard_global.h"
#include "view/kivo_whiteboard_view_types.h"

namespace KIVOWHITEBOARDVIEW {

class KivoWhiteboardViewPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardView : public QFrame {
    Q_OBJECT
    Q_PROPERTY(KIVOWHITEBOARDVIEW::KivoWhiteboardScrollValue scrollValue READ currentScroll WRITE
                   scroll NOTIFY scrollChanged)
    Q_PROPERTY(quint64 whiteboardId READ whiteboardId WRITE setWhiteboardId)
    Q_PROPERTY(QString currentSheet READ currentExcelSheet WRITE switchExcelSheet)
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor)

  public:
    // The painter of the browser view inside a dynamic slide view.
    enum RenderFlag { kOpenGLRender = 0, kSoftwareRender = 1 };
    Q_ENUM(RenderFlag)
    using ScrollValue = KivoWhiteboardScrollValue;

    explicit KivoWhiteboardView(QWidget* parent = nullptr);
    explicit KivoWhiteboardView(RenderFlag renderFlag, QWidget* parent = nullptr);
    // An ID of 0 binds nothing.
    explicit KivoWhiteboardView(quint64 whiteboardId, QWidget* parent = nullptr);
    KivoWhiteboardView(quint64 whiteboardId, RenderFlag renderFlag, QWidget* parent = nullptr);
    ~KivoWhiteboardView() override;

    // The same ID again keeps the view; an unknown one leaves the widget
    // empty (whiteboardId() 0) with a warning.
    void setWhiteboardId(quint64 whiteboardId);
    quint64 whiteboardId() const;

    void scroll(const ScrollValue& value);
    ScrollValue currentScroll() const;
    int pageCount() const;
    int currentPage() const;
    void nextPage();
    void prevPage();
    // From 1.
    void flipPage(unsigned page);
    void nextStep();
    void prevStep();
    void stopPlay();
    void switchExcelSheet(const QString& sheetName);
    QString currentExcelSheet() const;
    bool canvasEnabled() const;
    void setCanvasEnabled(bool enable);
    QColor backgroundColor() const;
    bool scrollBarEnabled(Qt::Orientation orientation) const;
    void setScrollBarEnabled(Qt::Orientation orientation, bool enabled);
    double scaleFactor() const;
    // Reaches the next courseware view, not the current one.
    void setScaleViewAnchor(KivoScaleViewAnchor anchor);
    void enableWheelScale(bool enable);
    void setScaleXOffset(double offset);
    void setScaleYOffset(double offset);

  public slots:
    void setBackgroundColor(const QColor& color);
    void undo();
    void redo();
    void clear();
    void reloadFile();
    // 1.0 to 3.0; lost while no whiteboard is bound.
    void setScaleFactor(double factor);

  signals:
    void scrollChanged(KIVOWHITEBOARDVIEW::KivoWhiteboardScrollValue value);
    void currentPageChanged(int page);
    void sheetChanged(const QString& sheetName);
    void loadFileFinished(KIVOWHITEBOARDVIEW::KivoWhiteboardError error);
    void scaleChanged(double scaleFactor);
    void scaleXOffsetChanged(double xOffset);
    void scaleYOffsetChanged(double yOffset);

  private:
    friend class KivoWhiteboardViewPrivate;
    KivoWhiteboardViewPrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW
