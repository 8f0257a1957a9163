#include "ui/in_room/member_list/member_table_view.h"

#include <QHeaderView>
#include <QScrollBar>

#include "common/widgets/kivo_hover_table_view.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"

namespace member_list_ui {

namespace {
constexpr int kScrollBarWidth = 6;
}

KivoHoverTableView* createMemberTableView(KivoFloatScrollBar** scrollBar) {
    auto* table = new KivoHoverTableView;
    table->setObjectName(QStringLiteral("member_list_tableview"));
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->verticalHeader()->hide();
    table->horizontalHeader()->hide();
    table->setShowGrid(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFocusPolicy(Qt::NoFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->verticalScrollBar()->setSingleStep(kRowHeight);
    table->setContextMenuPolicy(Qt::NoContextMenu);
    auto* bar = new KivoFloatScrollBar(Qt::Vertical, table);
    bar->setObjectName(QStringLiteral("floatscrollbar_room"));
    bar->setFixedWidth(kScrollBarWidth);
    if (scrollBar != nullptr)
        *scrollBar = bar;
    return table;
}

QPoint hoverBarPosition(const QWidget* owner,
                        const KivoHoverTableView* table,
                        int topOffset,
                        int row,
                        int scrolled) {
    const QPoint origin = owner->mapToGlobal(table->pos()) + QPoint(0, topOffset);
    return QPoint(origin.x(), origin.y() + row * kRowHeight - scrolled);
}

void scrollByWheel(KivoFloatScrollBar* scrollBar, int direction) {
    if (scrollBar == nullptr || direction == 0)
        return;
    scrollBar->setValue(scrollBar->value() + (direction > 0 ? -kWheelStep : kWheelStep));
}

}  // namespace member_list_ui
