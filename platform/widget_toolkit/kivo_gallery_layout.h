// A strip of equal cells that keep the item aspect ratio: a row when the
// area is wider than tall, else a column; at most `maxCount` cells, shrunk
// so the strip fits, centred. The reference area of setAspectRatio is kept
// for callers.
#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include "platform/widget_toolkit/kivo_layout.h"

class KivoGalleryLayout : public KivoLayout {
    Q_OBJECT
  public:
    explicit KivoGalleryLayout(QWidget* parent = nullptr);
    ~KivoGalleryLayout() override;

    void setAspectRatio(const QSize& referenceArea, const QSize& itemSize, int maxCount);
    QSize itemAspect() const { return m_itemSize; }
    int maxCount() const { return m_maxCount; }
    void setGeometry(const QRect& rect) override;
    // A page of the strip: up to maxCount() cells in one row.
    QSize pageGrid(int items) const override;
    // The widget the strip is measured against (kept only).
    void setReferenceWidget(QWidget* widget) { m_reference = widget; }
    QWidget* referenceWidget() const { return m_reference.data(); }

  private:
    QSize m_referenceArea = QSize(1280, 83);
    QSize m_itemSize = QSize(16, 9);
    int m_maxCount = 9;
    QPointer<QWidget> m_reference;
};
