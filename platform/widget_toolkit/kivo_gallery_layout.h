// A strip of equal cells that keep the item aspect ratio: a row when the
// area is wider than tall, else a column; at most `maxCount` cells, shrunk
// so the strip fits, centred. The reference area of setAspectRatio is kept
// for callers.
#pragma once

#include <QSize>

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

  private:
    QSize m_referenceArea = QSize(1280, 83);
    QSize m_itemSize = QSize(16, 9);
    int m_maxCount = 9;
};
