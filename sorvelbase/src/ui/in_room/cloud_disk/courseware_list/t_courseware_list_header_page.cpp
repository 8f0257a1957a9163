#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_header_page.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace sorvel::inroom::ui {

namespace {
constexpr int kBoxSection = 1;
}

TCoursewareListHeaderPage::TCoursewareListHeaderPage(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    setSectionsClickable(true);
}

void TCoursewareListHeaderPage::setCheckState(bool checked) {
    m_checked = checked;
    viewport()->update();
}

bool TCoursewareListHeaderPage::isBoxSection(const QPoint& pos) const {
    const int section = logicalIndexAt(pos);
    return section == 0 || section == kBoxSection;
}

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
    m_checked = !m_checked;
    emit checkStateChanged(m_checked);
    viewport()->update();
}

void TCoursewareListHeaderPage::enterEvent(QEvent* event) {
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
    if (logicalIndex != kBoxSection) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    painter->fillRect(rect, QColor(QStringLiteral("#2e3133")));
    QRectF box(0, 0, 16, 16);
    box.moveCenter(QRectF(rect).center());
    box.translate(4.5, 1);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_checked) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(QStringLiteral("#1c87fa")));
        painter->drawEllipse(box);
        QRect mark(0, 0, 8, 8);
        mark.moveCenter(box.toRect().center());
        painter->drawPixmap(mark, KivoThemer::instance()->truncateIcon(
                                      QString::fromLatin1(Theme::Icon::kCloudDiskChecked)));
    } else {
        painter->setPen(QPen(QColor(m_hovered ? QStringLiteral("#0a84fe") : QStringLiteral("#85878b")),
                             1, Qt::SolidLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(box);
    }
    painter->restore();
}

}  // namespace sorvel::inroom::ui
