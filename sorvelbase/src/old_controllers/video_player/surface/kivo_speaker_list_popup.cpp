/*
 * Builds a list of names inside a menu and selects the row of the current ID. The view sits in a
 * container wrapped in a widget action, which is how a QMenu shows a widget. The model is filled
 * before the height and current row are set. The caller gets the view back but does not own it.
 */
#include "old_controllers/video_player/surface/kivo_speaker_list_popup.h"

#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QStyle>
#include <QWidgetAction>

#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace kivo_speaker_list {

QListView* addTo(QMenu* submenu, const QVector<ItemInfo>& rows, const QString& currentId) {
    auto* container = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint |
                                               Qt::WindowStaysOnTopHint |
                                               Qt::NoDropShadowWindowHint);
    container->setObjectName(QStringLiteral("container_listview"));
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("video_surface_listview"), sheet)) {
        container->setStyleSheet(sheet);
        // Polishing again makes the style evaluate the container afresh against the new sheet.
        container->style()->unpolish(container);
        container->style()->polish(container);
    }
    auto* layout = new QHBoxLayout(container);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QListView(container);
    view->setObjectName(QStringLiteral("listveiw_namelist"));
    view->setFixedWidth(124);
    view->setFocusPolicy(Qt::NoFocus);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bar = new KivoFloatScrollBar(Qt::Vertical, view);
    bar->setObjectName(QStringLiteral("floatscrollbar_room"));
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("floatscrollbar_room"), sheet))
        bar->setStyleSheet(sheet);
    bar->setFixedWidth(6);
    bar->setOffset(QPoint(0, 0));
    layout->addWidget(view);

    auto* holder = new QWidgetAction(submenu);
    // The container has no parent until here, where the action takes ownership. The action and the
    // model are children of the submenu and are deleted with it.
    holder->setDefaultWidget(container);
    submenu->addAction(holder);

    auto* model = new KivoSurfaceMenuModel(submenu);
    model->initData(rows);
    // Built in the order of rows, so each name has the same row number as its entry there.
    QStringList names;
    for (const ItemInfo& row : rows)
        names << row.name;
    model->setStringList(names);
    view->setModel(model);
    // The height covers at most kVisibleRows rows, and the rest are reached by scrolling. An empty
    // list gets height 0.
    view->setFixedHeight(kRowHeight * std::min<int>(rows.size(), kVisibleRows));

    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        if (model->data(index, KivoSurfaceMenuModel::kUserIdRole).toString() != currentId)
            continue;
        // The view emits nothing while a row is preselected, and its former blocking state is
        // restored afterwards. The loop has no early exit, so with duplicate IDs the last match
        // becomes current; without a match this loop selects nothing.
        const bool blocked = view->blockSignals(true);
        view->setCurrentIndex(index);
        view->blockSignals(blocked);
    }
    return view;
}

}  // namespace kivo_speaker_list
