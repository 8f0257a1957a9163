// The courseware view of a plain whiteboard and of a paged document: the
// document's pages (a page view, below) and the whiteboard's drawings (a
// canvas view, on top) in one stack, paged by the whiteboard's synchronised
// scroll position. Local navigation moves that position through the base;
// remote changes arrive from it and move both layers without writing back.
// The spreadsheet view derives from it. Main thread.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>

#include "kivo_whiteboard_global.h"
#include "view/courseware/kivo_courseware_view.h"

class QAbstractScrollArea;
class QScrollBar;

namespace KIVOWHITEBOARDVIEW {

class KivoDocsView;
class KivoFileModel;
class KivoWhiteboard;
class KivoWhiteboardCanvas;
class KivoWhiteboardCanvasView;
struct KivoCoursewareBaseUIData;

class KIVOWHITEBOARDVIEW_EXPORT KivoStandardCourseView : public KivoCoursewareView {
    Q_OBJECT

public:
    explicit KivoStandardCourseView(QWidget* parent = nullptr);
    ~KivoStandardCourseView() override;

    // Pages of the document, else of the whiteboard.
    unsigned pageCount() override;
    // Always false: the view reads the base's flags itself.
    bool scrollBarEnabled(Qt::Orientation orientation) override;
    // Vertical only, and only with a document.
    void setScrollBarEnabled(Qt::Orientation orientation, bool enabled) override;
    int currentPage() override;
    void nextPage() override;
    void prevPage() override;
    // 1-based; 0 and pages beyond the count do nothing.
    void flipPage(unsigned page) override;
    void setScaleFactor(double factor) override;
    // Pages side by side; documents always page vertically.
    bool whiteboardIsHorizontal() override;
    void initFromModel(KivoWhiteboardModel* model) override;
    KivoFileModel* fileModel() override;

    // Re-applies the paging axis to the canvas.
    virtual void resetCanvasDirection();

    // Rebuilds the canvas and document layers for the model.
    void resetViewFromModel(KivoWhiteboardModel* model);
    // Re-attaches the current sheet's canvas to the canvas view.
    void updateCanvas();
    // The scroll fraction of a page's top in the document layer.
    float fileViewScrollValueFromPage(int page);
    void updateScrollBarStatus(Qt::Orientation orientation);
    // Moves the document layer's bar in proportion to the canvas layer's.
    void setPdfScrollBarValue(int canvasValue);
    void updatePdfViewAspectRatio();
    void initCanvas();
    void initDocsView();

    KivoDocsView* docsView() const { return m_docsView; }
    KivoWhiteboardCanvasView* canvasView() const;
    KivoCoursewareBaseUIData* uiData() const { return m_ui; }

public slots:
    void onCanvasLocalScrollValueChangedByMouseEvent(int value);
    bool syncWhiteboardScrollValueToView(float horizontal, float vertical,
                                         bool changedByRemote) override;
    void onCurrentPageChanged(int page);
    void onPdfRenderReady();
    void onPdfSizeChanged(QRect viewRect, QSize contentSize, int scrollMin, int scrollMax,
                          int scrollStep);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The bar of the paging axis; null without a valid model or area.
    QScrollBar* getScrollBar(QAbstractScrollArea* area);
    bool hasFile() const;
    // One page forward (+1) or back (-1), within the pages there are.
    void turnPage(int direction);
    bool modelValid() const;

    KivoCoursewareBaseUIData* m_ui = nullptr;
    KivoDocsView* m_docsView = nullptr;
    QPointer<KivoFileModel> m_fileModel;
    QPointer<KivoWhiteboardCanvas> m_canvas;
    // The whiteboard whose scroll notices this view follows.
    QPointer<KivoWhiteboard> m_whiteboard;
    quint32 m_currentPage = 0;
};

}  // namespace KIVOWHITEBOARDVIEW
