#include "ui/in_room/member_list/member_table_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "common/widgets/kivo_hover_table_view.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"

namespace member_list_ui {

namespace {
constexpr int kScrollBarWidth = 6;
// The hover bar's 22-pixel margin, less the style's own text margin.
constexpr int kNameIndent = 18;
}  // namespace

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

void paintIndentedItem(QPainter* painter, const QStyleOptionViewItem& item) {
    const QWidget* widget = item.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    QStyleOptionViewItem ground(item);
    ground.text.clear();
    ground.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &ground, painter, widget);
    QStyleOptionViewItem name(item);
    name.rect.adjust(kNameIndent, 0, 0, 0);
    name.backgroundBrush = Qt::NoBrush;
    name.state &= ~QStyle::State_Selected;
    if (item.state & QStyle::State_Selected)
        name.palette.setColor(QPalette::Text, item.palette.color(QPalette::HighlightedText));
    style->drawControl(QStyle::CE_ItemViewItem, &name, painter, widget);
}

void scrollByWheel(KivoFloatScrollBar* scrollBar, int direction) {
    if (scrollBar == nullptr || direction == 0)
        return;
    scrollBar->setValue(scrollBar->value() + (direction > 0 ? -kWheelStep : kWheelStep));
}

}  // namespace member_list_ui
