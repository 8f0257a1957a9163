// The cloud-disk window as a walker outside the process works it through
// the X server:
//   disk_places <JSON>  "disk_places": {"window": X ID, "rows": [[title, x, y,
//                       w, h], ...] (each row's title cell, top to bottom),
//                       "header": [[label, x, y, w, h], ...] (the name, size
//                       and time sections), "sorted": [section, 0 up | 1
//                       down], "sorted_by": the label of that section,
//                       "covered": [label, ...] (the sections whose middle
//                       another widget of the window lies over, where a
//                       click lands on that one), "buttons": {"upload",
//                       "new_dir", "move",
//                       "delete": [x, y, w, h]}, "editor": [x, y, w, h] or
//                       [] (a name being edited in place)} in screen
//                       coordinates ("disk_places none" while no list shows)
//   menu_items <JSON>   "menu_items": the entries of the menu that shows,
//                       [text, x, y, w, h] each ("menu_items none")
//   move_places <JSON>  "move_places": the move-to page's folders, every
//                       level shown, and its confirm button: {"rows":
//                       [[name, x, y, w, h], ...], "confirm": [x, y, w, h]}
//                       ("move_places none" while the page does not show)
// Main thread.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTreeView>

#include <utility>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"

namespace disk_places_steps {

inline QJsonArray screenRect(const QWidget* widget, const QRect& area) {
    const QPoint at = widget->mapToGlobal(area.topLeft());
    return QJsonArray{at.x(), at.y(), area.width(), area.height()};
}

// [text, x, y, w, h]
inline QJsonArray namedRect(const QString& text, const QJsonArray& rect) {
    QJsonArray row{text};
    for (const QJsonValue& value : rect)
        row.append(value);
    return row;
}

// Whether a click at the point of `widget` would reach a widget outside
// `owner` (a panel lying over the window) rather than the window.
inline bool underOtherWidget(const QWidget* owner, QWidget* widget, const QPoint& at) {
    QWidget* window = widget->window();
    QWidget* under = window->childAt(window->mapFromGlobal(widget->mapToGlobal(at)));
    return under != owner && !owner->isAncestorOf(under);
}

class DiskPlacesSteps {
  public:
    explicit DiskPlacesSteps(ResultFile* out) : m_out(out) {}

    bool handle(const QByteArray& command) {
        if (command == "disk_places")
            writePlaces();
        else if (command == "menu_items")
            writeMenu();
        else if (command == "move_places")
            writeMovePlaces();
        else
            return false;
        return true;
    }

  private:
    void writePlaces() {
        using Model = TCoursewareListModel;
        auto* page = room_watch::shownOfType<sorvel::inroom::ui::TCoursewareListPage>();
        QTableView* view = page != nullptr ? page->tableView() : nullptr;
        if (view == nullptr || view->model() == nullptr) {
            m_out->write(QStringLiteral("disk_places none"));
            return;
        }
        QAbstractItemModel* model = view->model();
        QJsonArray rows;
        for (int row = 0; view->isVisible() && row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, Model::kTitleColumn);
            rows.append(namedRect(cell.data(Qt::DisplayRole).value<Model::TitleInfo>().title,
                                  screenRect(view->viewport(), view->visualRect(cell))));
        }
        QHeaderView* header = view->horizontalHeader();
        QJsonArray sections;
        QJsonArray covered;
        QString sortedBy;
        for (const int column : {Model::kTitleColumn, Model::kSizeColumn, Model::kModifyTimeColumn}) {
            const QRect area(header->sectionViewportPosition(column), 0,
                             header->sectionSize(column), header->height());
            const QString label = model->headerData(column, Qt::Horizontal).toString();
            sections.append(namedRect(label, screenRect(header->viewport(), area)));
            if (underOtherWidget(page, header->viewport(), area.center()))
                covered.append(label);
            if (column == header->sortIndicatorSection())
                sortedBy = label;
        }
        QJsonObject buttons;
        for (const auto& named : {std::make_pair("upload", "list_upload_button"),
                                  std::make_pair("new_dir", "list_new_dir_button"),
                                  std::make_pair("move", "list_move_to_dir_button"),
                                  std::make_pair("delete", "list_delete_button")}) {
            auto* button = page->findChild<QAbstractButton*>(QString::fromLatin1(named.second));
            if (button != nullptr && button->isVisible())
                buttons.insert(QString::fromLatin1(named.first),
                               screenRect(button, button->rect()));
        }
        QJsonArray editor;
        for (auto* edit : view->viewport()->findChildren<QLineEdit*>()) {
            if (edit->isVisible())
                editor = screenRect(edit, edit->rect());
        }
        const QJsonObject places{
            {"window", QString::number(page->window()->winId())},
            {"rows", rows},
            {"header", sections},
            {"sorted", QJsonArray{header->sortIndicatorSection(),
                                  static_cast<int>(header->sortIndicatorOrder())}},
            {"sorted_by", sortedBy},
            {"covered", covered},
            {"buttons", buttons},
            {"editor", editor}};
        m_out->write(QStringLiteral("disk_places ") +
                     QString::fromUtf8(QJsonDocument(places).toJson(QJsonDocument::Compact)));
    }

    void writeMenu() {
        QMenu* menu = room_watch::shownMenu();
        if (menu == nullptr) {
            m_out->write(QStringLiteral("menu_items none"));
            return;
        }
        QJsonArray items;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isVisible())
                items.append(namedRect(action->text(),
                                       screenRect(menu, menu->actionGeometry(action))));
        }
        m_out->write(QStringLiteral("menu_items ") +
                     QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact)));
    }

    void writeMovePlaces() {
        auto* tree = room_watch::findShown<QTreeView>(QStringLiteral("target_folder_tree"));
        auto* confirm =
            room_watch::findShown<QAbstractButton>(QStringLiteral("move_to_folder_confirm_btn"));
        if (tree == nullptr || confirm == nullptr || !tree->isVisible()) {
            m_out->write(QStringLiteral("move_places none"));
            return;
        }
        tree->expandAll();
        QJsonArray rows;
        QAbstractItemModel* model = tree->model();
        QList<QModelIndex> todo{QModelIndex()};
        while (!todo.isEmpty()) {
            const QModelIndex parent = todo.takeFirst();
            for (int row = 0; model != nullptr && row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                rows.append(namedRect(index.data(Qt::DisplayRole).toString(),
                                      screenRect(tree->viewport(), tree->visualRect(index))));
                todo.append(index);
            }
        }
        const QJsonObject places{{"rows", rows}, {"confirm", screenRect(confirm, confirm->rect())}};
        m_out->write(QStringLiteral("move_places ") +
                     QString::fromUtf8(QJsonDocument(places).toJson(QJsonDocument::Compact)));
    }

    ResultFile* m_out;
};

}  // namespace disk_places_steps
