/*
 * Mouse moves, pointer entry and window activation all lead to update(), which keeps the hovered
 * cell in m_hoverRow and m_hoverColumn, moves the selection and emits the signal only when the
 * cell changes. leaveEvent() resets that state itself.
 */
#include "common/widgets/kivo_hover_table_view.h"

#include <QCursor>
#include <QItemSelectionModel>
#include <QMouseEvent>

KivoHoverTableView::KivoHoverTableView(QWidget* parent) : QTableView(parent) {
    setMouseTracking(true);
}

void KivoHoverTableView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
}

void KivoHoverTableView::mouseMoveEvent(QMouseEvent* event) {
    // Over no cell indexAt() gives an invalid index, whose row and column are -1, so empty space
    // beside the cells clears the hover. The base handler is not called, so its drag selection
    // does not run.
    const QModelIndex index = indexAt(event->pos());
    update(index.row(), index.column());
}

bool KivoHoverTableView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
        followPointer();
    return QTableView::viewportEvent(event);
}

bool KivoHoverTableView::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        followPointer();
    return QTableView::event(event);
}

void KivoHoverTableView::followPointer() {
    const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->isVisible() || !viewport()->rect().contains(pos))
        return;
    const QModelIndex index = indexAt(pos);
    update(index.row(), index.column());
}

void KivoHoverTableView::update(int row, int column) {
    if (row == m_hoverRow && column == m_hoverColumn)
        return;
    // Stored before the selection changes, so a slot on that change that calls update() with the
    // same cell returns at once.
    m_hoverRow = row;
    m_hoverColumn = column;
    if (selectionBehavior() == QAbstractItemView::SelectRows) {
        selectRow(row);
    } else if (selectionBehavior() == QAbstractItemView::SelectItems && model() != nullptr &&
               selectionModel() != nullptr) {
        selectionModel()->select(model()->index(row, column),
                                 QItemSelectionModel::ClearAndSelect);
    }
    if (row == -1)
        clearSelection();
    emit signalHoverItemChanged(row, column);
}

// Emits even when no cell was hovered, unlike update().
void KivoHoverTableView::leaveEvent(QEvent*) {
    m_hoverRow = -1;
    m_hoverColumn = -1;
    emit signalHoverItemChanged(-1, -1);
    clearSelection();
}
