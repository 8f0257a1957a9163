/*
 * Places a single item so that it keeps a width-to-height ratio, as large as the contents area
 * allows and centred in it. The item, the ratio and two optional scale factors live in the private
 * object, and setGeometry turns them into the item's rectangle. Adding or replacing the item runs
 * that placement at once on the stored rectangle, while a new ratio goes through update() and
 * waits for Qt's next layout pass.
 */
#include "view/kivo_fixed_ratio_layout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

namespace KIVOWHITEBOARDVIEW {

class KivoFixedAspectRatioLayoutPrivate {
public:
    explicit KivoFixedAspectRatioLayoutPrivate(KivoFixedAspectRatioLayout* layout) : q(layout) {}

    QLayoutItem* item = nullptr;
    QSize aspectRatio;
    QSizeF fixedSizeRatio{-1, -1};
    KivoFixedAspectRatioLayout* q;
};

namespace {

bool hasAspect(const QSize& aspect) {
    return aspect.width() > 0 && aspect.height() > 0;
}

// The fit inside W x H, without the fixed factors.
QSize fitAspect(int width, int height, const QSize& aspect) {
    if (!hasAspect(aspect))
        return QSize(width, height);
    // The width is tried first, with 0.5 added so that int() rounds half up. For 16:9 in 800 x 600
    // this gives 450.5, which fits, so the result is 800 x 450. In 800 x 400 the same 450.5 is too
    // tall, so the height rules and the width becomes int(711.1 + 0.5) = 711.
    const double fittedHeight = double(width) * aspect.height() / aspect.width() + 0.5;
    if (fittedHeight > height)
        return QSize(int(double(aspect.width()) * height / aspect.height() + 0.5), height);
    return QSize(width, int(fittedHeight));
}

}  // namespace

KivoFixedAspectRatioLayout::KivoFixedAspectRatioLayout(QWidget* parent, QSize aspectRatio,
                                                       int spacing)
    : QLayout(parent), d(new KivoFixedAspectRatioLayoutPrivate(this)) {
    d->aspectRatio = aspectRatio;
    setSpacing(spacing);
}

KivoFixedAspectRatioLayout::KivoFixedAspectRatioLayout(QSize aspectRatio, int spacing)
    : KivoFixedAspectRatioLayout(nullptr, aspectRatio, spacing) {}

KivoFixedAspectRatioLayout::~KivoFixedAspectRatioLayout() {
    // The item goes before the private object, because take() reads the pointer from there.
    delete take();
    delete d;
}

void KivoFixedAspectRatioLayout::setAspectRatio(QSize aspectRatio) {
    if (aspectRatio == d->aspectRatio)
        return;
    d->aspectRatio = aspectRatio;
    update();
}

QSize KivoFixedAspectRatioLayout::aspectRatio() const {
    return d->aspectRatio;
}

void KivoFixedAspectRatioLayout::enableFixedSizeRatio(bool enable, QSizeF ratio) {
    d->fixedSizeRatio = enable ? ratio : QSizeF(-1, -1);
}

QSizeF KivoFixedAspectRatioLayout::fixedSizeRatio() const {
    return d->fixedSizeRatio;
}

QSize KivoFixedAspectRatioLayout::calcuAspectSize(const QSize& area, const QSize& aspect,
                                                  const QMargins& margins) {
    return fitAspect(area.width() - margins.left() - margins.right(),
                     area.height() - margins.top() - margins.bottom(), aspect);
}

void KivoFixedAspectRatioLayout::addItem(QLayoutItem* item) {
    if (!item)
        return;
    if (d->item) {
        delete item;
        return;
    }
    d->item = item;
    setGeometry(geometry());
}

void KivoFixedAspectRatioLayout::add(QLayoutItem* item) {
    addItem(item);
}

void KivoFixedAspectRatioLayout::addWidget(QWidget* widget) {
    if (!widget || d->item)
        return;
    addItem(new QWidgetItem(widget));
}

// A null item is accepted: setGeometry then stops early, and the call amounts to take().
QLayoutItem* KivoFixedAspectRatioLayout::replaceItem(QLayoutItem* item) {
    QLayoutItem* old = d->item;
    d->item = item;
    setGeometry(geometry());
    return old;
}

QLayoutItem* KivoFixedAspectRatioLayout::take() {
    QLayoutItem* item = d->item;
    d->item = nullptr;
    return item;
}

bool KivoFixedAspectRatioLayout::hasItem() const {
    return d->item != nullptr;
}

int KivoFixedAspectRatioLayout::count() const {
    return d->item ? 1 : 0;
}

// Qt walks a layout's items until null comes back, so indexes past 0 must return null.
QLayoutItem* KivoFixedAspectRatioLayout::itemAt(int index) const {
    return index == 0 ? d->item : nullptr;
}

QLayoutItem* KivoFixedAspectRatioLayout::takeAt(int index) {
    return index == 0 ? take() : nullptr;
}

Qt::Orientations KivoFixedAspectRatioLayout::expandingDirections() const {
    return Qt::Horizontal | Qt::Vertical;
}

bool KivoFixedAspectRatioLayout::hasHeightForWidth() const {
    return false;
}

QSize KivoFixedAspectRatioLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    return d->item ? d->item->sizeHint() + margins : margins;
}

QSize KivoFixedAspectRatioLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    return d->item ? d->item->minimumSize() + margins : margins;
}

void KivoFixedAspectRatioLayout::setGeometry(const QRect& rect) {
    // Stores the rectangle that geometry() returns, which addItem and replaceItem pass back in
    // here.
    QLayout::setGeometry(rect);
    if (!d->item)
        return;
    const QMargins m = contentsMargins();
    const int width = rect.width() - m.left() - m.right();
    const int height = rect.height() - m.top() - m.bottom();
    QSize fitted = fitAspect(width, height, d->aspectRatio);
    // The factors need a usable ratio and act on the fitted size, cut down rather than rounded:
    // 0.5 and 0.5 on 711 x 400 give 355 x 200.
    if (hasAspect(d->aspectRatio) && d->fixedSizeRatio.width() > 0 &&
        d->fixedSizeRatio.height() > 0) {
        fitted = QSize(int(d->fixedSizeRatio.width() * fitted.width()),
                       int(d->fixedSizeRatio.height() * fitted.height()));
    }
    // From the rectangle's size only: its top-left corner is the origin.
    const int x = m.left() + std::max(0, width / 2 - fitted.width() / 2);
    // The max with 0 keeps an item larger than the area, as factors above 1 can make it, at the
    // margin instead of before it. Across, 711 in a width of 800 leaves 400 - 355 = 45 on the
    // left.
    const int y = m.top() + std::max(0, height / 2 - fitted.height() / 2);
    d->item->setGeometry(QRect(x, y, fitted.width(), fitted.height()));
}

}  // namespace KIVOWHITEBOARDVIEW
