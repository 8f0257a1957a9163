/*
 * Draws and handles the select-all box inside a header view, and draws the matching box in the
 * rows. Mouse events over sections 0 and 1 are kept from the base header, while the others go on
 * to it. m_checked and m_hovered hold the box's state; each change asks the viewport for a
 * repaint, and paintSection reads them there. The header and TCoursewareListCheckDelegate share
 * paintRoundBox, so a change to its size or offset moves both.
 */
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_header_page.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionHeader>

#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace sorvel::inroom::ui {

namespace {

constexpr int kBoxSection = 1;

// The 16 x 16 round box centred in `cell`, then 4.5 px right and 1 px down.
void paintRoundBox(QPainter* painter, const QRect& cell, bool checked, bool hovered) {
    QRectF box(0, 0, 16, 16);
    // For a 40 x 40 cell at the origin the centred box starts at (12, 12) and the shift moves it
    // to (16.5, 13). Floating-point rectangles keep the half pixel.
    box.moveCenter(QRectF(cell).center());
    box.translate(4.5, 1);
    painter->setRenderHint(QPainter::Antialiasing);
    if (checked) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(QStringLiteral("#1c87fa")));
        painter->drawEllipse(box);
        QRect mark(0, 0, 8, 8);
        // The tick is centred on whole pixels, unlike the box, whose position may hold a fraction.
        mark.moveCenter(box.toRect().center());
        painter->drawPixmap(mark, KivoThemer::instance()->truncateIcon(
                                      QString::fromLatin1(Theme::Icon::kCloudDiskChecked)));
    } else {
        painter->setPen(QPen(QColor(hovered ? QStringLiteral("#0a84fe") : QStringLiteral("#85878b")),
                             1, Qt::SolidLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(box);
    }
}

// The sorted section's arrow: its middle this far from the section's right.
constexpr int kArrowRightInset = 14;

// A filled triangle around `middle`: its point up for an ascending order,
// down for a descending one, whatever the style would draw.
void paintSortArrow(QPainter* painter, const QPointF& middle, Qt::SortOrder order) {
    constexpr qreal kHalfWidth = 4;
    constexpr qreal kHalfHeight = 2.5;
    // y grows downwards, so the negative offset puts the point on top. The two other corners use
    // the opposite sign and form the flat side.
    const qreal tip = order == Qt::AscendingOrder ? -kHalfHeight : kHalfHeight;
    QPolygonF arrow;
    arrow << middle + QPointF(0, tip) << middle + QPointF(kHalfWidth, -tip)
          << middle + QPointF(-kHalfWidth, -tip);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(QStringLiteral("#85878b")));
    painter->drawPolygon(arrow);
}

}  // namespace

TCoursewareListHeaderPage::TCoursewareListHeaderPage(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    setSectionsClickable(true);
}

void TCoursewareListHeaderPage::setCheckState(bool checked) {
    m_checked = checked;
    // A header view paints its sections on the viewport, so that is the widget to update.
    viewport()->update();
}

bool TCoursewareListHeaderPage::isBoxSection(const QPoint& pos) const {
    // Right of the last section logicalIndexAt gives -1, which counts as no box section, so the
    // base class handles the event.
    const int section = logicalIndexAt(pos);
    return section == 0 || section == kBoxSection;
}

// The base header does not see a press over the box sections and so starts no sort click or resize
// there.
void TCoursewareListHeaderPage::mousePressEvent(QMouseEvent* event) {
    if (isBoxSection(event->pos()))
        return;
    QHeaderView::mousePressEvent(event);
}

void TCoursewareListHeaderPage::mouseReleaseEvent(QMouseEvent* event) {
    if (!isBoxSection(event->pos())) {
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    // The new state is set before the signal, so a slot that reads isChecked() sees it. The
    // repaint comes last and also shows what a slot may have changed through setCheckState.
    m_checked = !m_checked;
    emit checkStateChanged(m_checked);
    viewport()->update();
}

void TCoursewareListHeaderPage::enterEvent(QEvent* event) {
    // Just a real Enter event can be cast to QEnterEvent; for another type the position comes from
    // the cursor, mapped to the viewport.
    const QPoint pos = event->type() == QEvent::Enter
                           ? static_cast<QEnterEvent*>(event)->pos()
                           : viewport()->mapFromGlobal(QCursor::pos());
    if (isBoxSection(pos)) {
        m_hovered = true;
        viewport()->update();
        return;
    }
    QWidget::enterEvent(event);
}

void TCoursewareListHeaderPage::leaveEvent(QEvent* event) {
    m_hovered = false;
    viewport()->update();
    QWidget::leaveEvent(event);
}

void TCoursewareListHeaderPage::paintSection(QPainter* painter, const QRect& rect,
                                             int logicalIndex) const {
    // Tested before the sort indicator, so section 1 shows its box even if the header is sorted by
    // it. The flat fill replaces the style's own section background.
    if (logicalIndex == kBoxSection) {
        painter->save();
        painter->fillRect(rect, QColor(QStringLiteral("#2e3133")));
        paintRoundBox(painter, rect, m_checked, m_hovered);
        painter->restore();
    } else if (isSortIndicatorShown() && logicalIndex == sortIndicatorSection()) {
        paintSortedSection(painter, rect, logicalIndex);
    } else {
        QHeaderView::paintSection(painter, rect, logicalIndex);
    }
}

// Qt's header marks an ascending order with its "down" indicator, which
// styles draw either way: the section is drawn without one and the arrow
// added, so that every column reads alike.
void TCoursewareListHeaderPage::paintSortedSection(QPainter* painter, const QRect& rect,
                                                   int logicalIndex) const {
    // initStyleOption fills in what holds for the whole header; the rectangle, index, caption and
    // alignment of this section have to be set by hand.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant alignment =
        model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    // A model that gives no alignment for the section gets the header's default one.
    option.textAlignment =
        alignment.isValid() ? Qt::Alignment(alignment.toInt()) : defaultAlignment();
    option.sortIndicator = QStyleOptionHeader::None;
    // Saved apart: the style leaves the painter clipped to the caption's text.
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
    painter->save();
    // For a section from x 100 and 80 wide, rect.right() is 179, so the arrow's middle lies at
    // 165.
    paintSortArrow(painter, QPointF(rect.right() - kArrowRightInset, QRectF(rect).center().y()),
                   sortIndicatorOrder());
    painter->restore();
}

void TCoursewareListCheckDelegate::paint(QPainter* painter,
                                         const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The index's check state arrives through initStyleOption. A partly checked state counts as
    // unchecked, since the box has two looks.
    const bool checked = cell.checkState == Qt::Checked;
    // The row's own background, without the style's square box.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    // An option without a widget is drawn in the application's style.
    QStyle* style = cell.widget != nullptr ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    painter->save();
    paintRoundBox(painter, option.rect, checked, option.state & QStyle::State_MouseOver);
    painter->restore();
}

}  // namespace sorvel::inroom::ui
