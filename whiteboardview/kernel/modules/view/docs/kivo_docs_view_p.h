// The page view's state: layout, viewport and the page image cache.
#pragma once

#include <QBrush>
#include <QHash>
#include <QMap>
#include <QMargins>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QRecursiveMutex>
#include <QRect>
#include <QSizeF>
#include <QVector>
#include <functional>

#include "view/docs/kivo_docs_view.h"

class QPainter;

namespace KIVOWHITEBOARDVIEW {

class KivoFileModelPrivate;

struct DocsLayout {
    QSize size;  // the laid-out extent, margins included
    // Real page number to its rectangle (right and bottom inclusive), in
    // page number order.
    QMap<int, QRect> pageRects;
};

class KivoDocsViewPrivate {
public:
    explicit KivoDocsViewPrivate(KivoDocsView* view);

    void init();
    void documentStatusChanged();
    void updateDocumentLayout();
    void invalidateDocumentLayout();
    void invalidatePageCache();
    void currentPageChanged(int page);
    qreal yPositionForPage(int page) const;
    void calculateViewport();
    void setViewport(QRect viewport);
    void updateCurrentPage(bool silent);
    void updateScrollBars();
    void setCacheCount(int count);
    QSizeF calculateDocumentPageSize(int page) const;
    QSizeF rawDocumentSize() const;
    QSizeF scaledDocumentSize() const;
    DocsLayout calculateDocumentLayout();

    // The rectangle the viewport widget shows, in layout coordinates.
    QRect scrolledViewport() const;
    void requestRepaint();
    void emitSizeChanged();
    bool isReady() const;
    void disconnectDocument();
    // Enters a delivered page in the order vector, dropping the oldest page
    // past the cache's size. Under m_lock.
    void enterInOrder(int virtualPage);
    void requestPageImage(int virtualPage, const QRect& rect);
    void dropImages();
    // Stores a changed layout setting, lays out and repaints; false when
    // the value is the stored one (compared exactly).
    template <typename T>
    bool changeSetting(T& field, const T& value) {
        if (field == value)
            return false;
        field = value;
        updateDocumentLayout();
        requestRepaint();
        return true;
    }

    struct CachedImage {
        QPixmap pixmap;
        int width = 0;  // of the rectangle it was made for; 1 from a file
    };

    int m_docType = 0;
    KivoDocsView::PageMode m_pageMode = KivoDocsView::SinglePage;
    KivoDocsView::ZoomMode m_zoomMode = KivoDocsView::CustomZoom;
    double m_zoomFactor = 1.0;
    int m_pageSpacing = 0;
    QMargins m_documentMargins{6, 6, 6, 6};
    QBrush m_backgroundBrush;
    bool m_pageScrollGuard = false;
    QMetaObject::Connection m_statusConnection;
    QVector<QMetaObject::Connection> m_pageConnections;
    QRect m_viewport;
    bool m_loadingEnabled = true;
    std::function<QSizeF(QSizeF)> m_smallImageSizer;
    QHash<int, CachedImage> m_pageImages;
    QVector<int> m_pageImageOrder;
    int m_cacheCount = 3;
    int m_lastVisualPage = 0;
    DocsLayout m_layout;
    QMap<int, QRect> m_virtualPageRects;
    bool m_renderPending = true;
    double m_dpiScale = 1.0;
    bool m_lcdOptimized = false;
    mutable QRecursiveMutex m_lock;
    QPointer<KivoFileModelPrivate> m_document;
    // The bound document by identity, for its destroyed signal.
    QObject* m_boundObject = nullptr;
    KivoDocsView* q;
};

}  // namespace KIVOWHITEBOARDVIEW
