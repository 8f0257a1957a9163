// The abstract widget that shows one whiteboard model inside the whiteboard
// view widget: it binds the model (never owned), keeps the zoom state (scale
// 1.0 to 3.0, two offsets 0 to 1, the wheel switch and anchor) and the
// scroll-bar flags, hands drawing commands to the model's canvas, turns the
// whiteboard's scroll notices into scrollChanged and loads the document.
// Concrete views build their layers in initFromModel and map whiteboard
// positions onto their widgets. Main thread.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QSize>
#include <QtGlobal>
#include <functional>

#include "docsview/sdk/kivo_docs_api.h"
#include "engine/kivo_whiteboard_error.h"
#include "kivo_whiteboard_global.h"
#include "view/kivo_whiteboard_view_types.h"

namespace KIVOWHITEBOARDVIEW {

class KivoFileModel;
class KivoWhiteboard;
class KivoWhiteboardCanvas;
class KivoWhiteboardModel;

class KIVOWHITEBOARDVIEW_EXPORT KivoCoursewareView : public QFrame {
    Q_OBJECT
  public:
    static constexpr double kMinScaleFactor = 1.0;
    static constexpr double kMaxScaleFactor = 3.0;

    static double clampScaleFactor(double factor) {
        return qBound(kMinScaleFactor, factor, kMaxScaleFactor);
    }
    static double clampOffset(double offset) { return qBound(0.0, offset, 1.0); }

    explicit KivoCoursewareView(QWidget* parent = nullptr);
    ~KivoCoursewareView() override;

    // Binding the bound model again does nothing; null tears the layers down.
    void setModel(KivoWhiteboardModel* model);
    KivoWhiteboardModel* model() const;

    // Publishes a position (unless it came from the whiteboard) and loads
    // the graphics there.
    void scroll(float horizontal, float vertical);
    float horizontalScrollValue() const;
    float verticalScrollValue() const;
    // Scrolls the paging axis to mapping(current fraction), clamped to 0..1.
    void scrollWhiteboardToModel(const std::function<float(float)>& mapping);

    double scaleFactor() const { return m_scaleFactor; }
    double scaleXOffset() const { return m_scaleXOffset; }
    double scaleYOffset() const { return m_scaleYOffset; }
    void setScaleXOffset(double offset, bool fromUi);
    void setScaleYOffset(double offset, bool fromUi);
    KivoScaleViewAnchor scaleViewAnchor() const { return m_scaleViewAnchor; }
    void setScaleViewAnchor(KivoScaleViewAnchor anchor) { m_scaleViewAnchor = anchor; }
    bool wheelScaleEnabled() const { return m_wheelScaleEnabled; }

    void loadGraphicsWithCurrentScroll();
    void onWhiteboardScrollValueChanged(float horizontal, float vertical, bool changedByRemote);

    virtual unsigned pageCount();
    virtual void switchExcelSheet(const QString& sheetName);
    virtual QString currentExcelSheet();
    virtual bool canvasEnabled();
    // The colour last set (white until then).
    virtual QColor backgroundColor();
    virtual bool scrollBarEnabled(Qt::Orientation orientation);
    virtual void setScrollBarEnabled(Qt::Orientation orientation, bool enabled);
    virtual int currentPage();
    virtual KivoWhiteboardCanvas* canvas();
    virtual KivoWhiteboard* whiteboard();
    virtual void nextPage() = 0;
    virtual void prevPage() = 0;
    virtual void flipPage(unsigned page) = 0;
    virtual void nextStep() {}
    virtual void prevStep() {}
    virtual void stopPlay() {}
    virtual void setScaleFactor(double factor);
    virtual bool whiteboardIsHorizontal() = 0;
    virtual void onCanvasViewSizeChanged(const QSize& size);
    virtual bool syncWhiteboardScrollValueToView(float horizontal,
                                                 float vertical,
                                                 bool changedByRemote) = 0;
    virtual void initFromModel(KivoWhiteboardModel* model) = 0;
    virtual KivoFileModel* fileModel() = 0;

  public slots:
    virtual void setBackgroundColor(const QColor& color);
    virtual void setCanvasEnabled(bool enable);
    void undo();
    void redo();
    void clear();
    void reloadFile();
    void enableWheelScale(bool enable) { m_wheelScaleEnabled = enable; }
    void onFileModelLoadFinished(KivoDocsErrorCode errorCode);

  signals:
    void scrollChanged(KIVOWHITEBOARDVIEW::KivoWhiteboardScrollValue value);
    void currentPageChanged(int page);
    void sheetChanged(const QString& sheetName);
    void loadFileFinished(KIVOWHITEBOARDVIEW::KivoWhiteboardError error);
    void scaleFactorChanged(double scaleFactor);
    void scaleXOffsetChanged(double scaleXOffset, bool fromUi);
    void scaleYOffsetChanged(double scaleYOffset, bool fromUi);

  protected:
    QPointer<KivoWhiteboardModel> m_model;
    bool m_horizontalScrollBarEnabled = false;
    bool m_verticalScrollBarEnabled = false;
    // Set while a concrete view moves its widgets to a whiteboard position:
    // scroll() then writes nothing back.
    bool m_syncingScrollToView = false;
    KivoScaleViewAnchor m_scaleViewAnchor = kScaleViewAnchorCenter;
    double m_scaleFactor = 1.0;
    double m_scaleXOffset = 0.5;
    double m_scaleYOffset = 0.5;
    bool m_wheelScaleEnabled = false;
    QColor m_backgroundColor = Qt::white;

  private:
    // Clamps and stores; false (nothing logged) when fuzzily unchanged.
    bool storeOffset(double& stored, double offset, bool fromUi);
};

}  // namespace KIVOWHITEBOARDVIEW
