// The scroll area that shows the pages of one document: it lays the pages
// out from the file model's sizes, paints the visible ones from a small
// cache of page images, asks the model for each missing or stale image at
// the pixel width it needs, and keeps the model's current page in step with
// scrolling.
//
// A document has real pages (layout, scrolling, the current page) and
// virtual pages (a real page split in parts; images are asked for, cached
// and drawn per virtual page). Every operation runs on the widget's thread
// except the two delivery slots, which run on the thread that emits the
// model's image signals; the cache is guarded for them.
#pragma once

#include <QAbstractScrollArea>
#include <QBrush>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <functional>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

class KivoDocsViewPrivate;
class KivoFileModelPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoDocsView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum PageMode { SinglePage = 0, MultiPage = 1 };
    Q_ENUM(PageMode)
    enum ZoomMode { CustomZoom = 0, FitToWidth = 1, FitInView = 2 };
    Q_ENUM(ZoomMode)
    enum VisualPageMode { Middle = 0 };
    Q_ENUM(VisualPageMode)

    explicit KivoDocsView(QWidget* parent = nullptr);
    ~KivoDocsView() override;

    // Binding another document drops the images of the previous one.
    void setFileModel(KivoFileModelPrivate* document);
    // Null when none is bound or it was destroyed.
    KivoFileModelPrivate* document() const;

    PageMode pageMode() const;
    ZoomMode zoomMode() const;
    double zoomFactor() const;
    int pageSpacing() const;
    QMargins documentMargins() const;
    void setPageSpacing(int spacing);
    void setDocumentMargins(QMargins margins);

    QSizeF pageSize() const;
    // Both -1 x -1 unless a document is bound and ready.
    QSizeF rawDocumentSize() const;
    QSizeF scaledDocumentSize() const;
    int visualPage(VisualPageMode mode = Middle) const;
    // Top of the page's rectangle; 0 for a page not laid out.
    qreal yPositionForPage(int page) const;
    void requestCover();
    // Drops the cached images and their order.
    void clearCache();
    void setBackgroundBrush(QBrush brush);
    bool isOptimizedForLcd() const;
    void enableOptimizedForLcd(bool enable);
    void enableLoading(bool enable);
    // Turns the pre-fitted size of a small image into its page size; an
    // empty function keeps the size as it is.
    void registerSmallImageSizer(std::function<QSizeF(QSizeF)> sizer);

    // The library's own classes reach the private part directly.
    KivoDocsViewPrivate* d_func() const { return d; }

public slots:
    void setPageMode(PageMode mode);
    void setZoomMode(ZoomMode mode);
    void setZoomFactor(double factor);
    void setPageImageCache(QString docsId, uint virtualPageNumber, const QPixmap& buffer);
    void setImageCache(QString docsId, uint virtualPageNumber, uint width, uint heigth,
                       QString path, bool smallImage);
    void onViewUpdate();

protected slots:
    void onDocDestoryed();

signals:
    void documentChanged_doc(KIVOWHITEBOARDVIEW::KivoFileModelPrivate* document);
    void pageModeChanged_doc(KIVOWHITEBOARDVIEW::KivoDocsView::PageMode pageMode);
    void zoomModeChanged_doc(KIVOWHITEBOARDVIEW::KivoDocsView::ZoomMode zoomMode);
    void zoomFactorChanged_doc(double zoomFactor);
    void pageSpacingChanged_doc(int pageSpacing);
    void documentMarginsChanged_doc(QMargins documentMargins);
    void renderReady_doc();
    void coverReady_doc(QImage cover);
    void visualPageChanged_doc(int page);
    void viewUpdate();
    void sizeChanged_doc(QRect viewRect, QSize contentSize, int scrollMin, int scrollMax,
                         int scrollStep);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class KivoDocsViewPrivate;
    KivoDocsViewPrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW
