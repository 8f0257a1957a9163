// A layout of one item that keeps the item at a set aspect ratio: the largest
// size of that ratio inside the layout's rectangle, centred, optionally
// scaled further by two factors. The courseware views put their page or
// slide widget into it so that it keeps the document's proportions.
//
// The layout owns its item from addItem/addWidget/replaceItem until take,
// takeAt or replaceItem hands it back. An item offered to a full layout is
// refused and deleted (Qt's addItem hands ownership over whether or not the
// layout keeps it); a refused widget is left alone. Main thread only.
#pragma once

#include <QLayout>
#include <QMargins>
#include <QSize>
#include <QSizeF>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

class KivoFixedAspectRatioLayoutPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoFixedAspectRatioLayout : public QLayout {
    Q_OBJECT

public:
    KivoFixedAspectRatioLayout(QWidget* parent, QSize aspectRatio, int spacing);
    KivoFixedAspectRatioLayout(QSize aspectRatio, int spacing);
    ~KivoFixedAspectRatioLayout() override;

    // Re-lays out only when the ratio changes; an invalid size means none
    // yet (the item then fills the rectangle).
    void setAspectRatio(QSize aspectRatio);
    QSize aspectRatio() const;
    // Factors applied after the fit; (-1, -1) when off. No relayout.
    void enableFixedSizeRatio(bool enable, QSizeF ratio);
    QSizeF fixedSizeRatio() const;

    // The largest size of `aspect` inside `area` less `margins`, each side
    // rounded half up. Both sides of `aspect` must be above 0; otherwise the
    // area less the margins.
    static QSize calcuAspectSize(const QSize& area, const QSize& aspect, const QMargins& margins);

    void addItem(QLayoutItem* item) override;
    void add(QLayoutItem* item);
    void addWidget(QWidget* widget);
    // Puts `item` in place and returns the previous one (the caller's now).
    QLayoutItem* replaceItem(QLayoutItem* item);
    QLayoutItem* take();
    bool hasItem() const;

    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    KivoFixedAspectRatioLayoutPrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW
