#include "ui/in_room/member_list/common/member_table_setup.h"

#include <QHeaderView>
#include <QScrollBar>

#include "common/widgets/kivo_hover_table_view.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"

namespace member_table_setup {

KivoHoverTableView* createTable() {
    auto* table = new KivoHoverTableView(nullptr);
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
    return table;
}

KivoFloatScrollBar* addFloatScrollBar(KivoHoverTableView* table) {
    auto* bar = new KivoFloatScrollBar(Qt::Vertical, table);
    bar->setObjectName(QStringLiteral("floatscrollbar_room"));
    bar->setFixedWidth(6);
    return bar;
}

void scrollOneRow(KivoFloatScrollBar* bar, int wheelDelta) {
    if (bar == nullptr || wheelDelta == 0)
        return;
    bar->setValue(bar->value() + (wheelDelta > 0 ? -kRowHeight : kRowHeight));
}

}  // namespace member_table_setup
