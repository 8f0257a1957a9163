// The scripted user's clicks in the cloud-disk window, through the window
// system's pointer as a person's:
//   disk_double_clicked <name>  "disk_double_click <name>" (host): the share
//                          menu's cloud-disk item opened the window and the
//                          row of that name was double clicked; the second
//                          click came some 200 ms after the first, once the
//                          folder it opened showed its rows (or after 2 s),
//                          within the double-click time
//   disk_rows <names>      the rows the window lists, "|" between them, on a
//                          change
//   disk_menu <dx>,<dy>    "disk_menu <name>": that row right-clicked; where
//                          the menu opened, from the pointer
//   disk_clicked <name>    "disk_click <name>": that row clicked once
// Main thread.
#pragma once

#include <QAbstractItemModel>
#include <QMenu>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/share_steps.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"

namespace cloud_disk_click_steps {


class CloudDiskClickSteps {
  public:
    explicit CloudDiskClickSteps(ResultFile* out) : m_out(out), m_rows(out, "disk_rows") {}

    bool handle(const QByteArray& command) {
        const QString text = QString::fromUtf8(command);
        if (text.startsWith(QLatin1String("disk_double_click "))) {
            start(kOpenMenu, text.mid(18));
        } else if (text.startsWith(QLatin1String("disk_menu "))) {
            start(kRightClick, text.mid(10));
        } else if (text.startsWith(QLatin1String("disk_click "))) {
            start(kClick, text.mid(11));
        } else {
            return false;
        }
        return true;
    }

    void tick() {
        auto* page = room_watch::shownOfType<sorvel::inroom::ui::TCoursewareListPage>();
        QTableView* view = page != nullptr ? page->tableView() : nullptr;
        if (view != nullptr)
            m_rows.set(rowNames(view).join('|'));
        switch (m_step) {
            case kOpenMenu:
                if (share_steps::clickShareMenuItem(QStringLiteral("room_share__coursewares_disk"),
                                                    &m_menuOpened))
                    m_step = kFirstClick;
                break;
            case kFirstClick:
                if (view == nullptr || !page->isEnabled() || !rowOf(view, m_name).isValid())
                    break;
                m_before = rowNames(view);
                m_at = clickRow(view, rowOf(view, m_name));
                // The test library spaces its clicks a double-click time
                // apart; this one leaves the time open for the second.
                QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
                m_step = kSecondClick;
                break;
            case kSecondClick:
                // A person's second click comes whether the rows changed or not.
                // A person's second click comes some 200 ms after the first.
                ++m_waited;
                if (view != nullptr && (rowNames(view) == m_before || !page->isEnabled() ||
                                        m_waited < 2) &&
                    m_waited < 20)
                    break;
                clickAt(view, m_at);
                m_out->write("disk_double_clicked " + m_name);
                m_step = kIdle;
                break;
            case kRightClick:
                if (view != nullptr && rowOf(view, m_name).isValid())
                    rightClick(view, rowOf(view, m_name));
                break;
            case kClick:
                if (view != nullptr && rowOf(view, m_name).isValid()) {
                    clickRow(view, rowOf(view, m_name));
                    m_out->write("disk_clicked " + m_name);
                    m_step = kIdle;
                }
                break;
            default:
                break;
        }
    }

  private:
    enum Step { kIdle, kOpenMenu, kFirstClick, kSecondClick, kRightClick, kClick };

    void start(Step step, const QString& name) {
        m_name = name;
        m_step = step;
        m_waited = 0;
        m_menuOpened = false;
    }

    static QStringList rowNames(QTableView* view) {
        QStringList names;
        QAbstractItemModel* model = view->model();
        for (int row = 0; model != nullptr && row < model->rowCount(); ++row)
            names << titleOf(model->index(row, TCoursewareListModel::kTitleColumn));
        return names;
    }
    static QString titleOf(const QModelIndex& cell) {
        return cell.data(Qt::DisplayRole).value<TCoursewareListModel::TitleInfo>().title;
    }
    static QModelIndex rowOf(QTableView* view, const QString& name) {
        QAbstractItemModel* model = view->model();
        for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, TCoursewareListModel::kTitleColumn);
            if (titleOf(cell) == name)
                return cell;
        }
        return QModelIndex();
    }

    // The title, left of its cell's middle (the right end cancels transfers),
    // in the window's coordinates.
    static QPoint titlePoint(QTableView* view, const QModelIndex& cell) {
        const QRect area = view->visualRect(cell);
        const QPoint inViewport(area.left() + area.width() / 3, area.center().y());
        return view->viewport()->mapTo(view->window(), inViewport);
    }

    static QPoint clickRow(QTableView* view, const QModelIndex& cell) {
        const QPoint at = titlePoint(view, cell);
        clickAt(view, at);
        return at;
    }

    static void clickAt(QTableView* view, const QPoint& at) {
        QWindow* window = view->window()->windowHandle();
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    }

    void rightClick(QTableView* view, const QModelIndex& cell) {
        QWidget* top = view->window();
        const QPoint at = titlePoint(view, cell);
        QTest::mouseMove(top->windowHandle(), at);
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QMenu* menu = room_watch::shownMenu();
        if (menu == nullptr)
            return;
        const QPoint offset = menu->geometry().topLeft() - top->mapToGlobal(at);
        m_out->write(QStringLiteral("disk_menu %1,%2").arg(offset.x()).arg(offset.y()));
        menu->close();
        m_step = kIdle;
    }

    ResultFile* m_out;
    ChangeLine m_rows;
    Step m_step = kIdle;
    QString m_name;
    QStringList m_before;
    QPoint m_at;
    int m_waited = 0;
    bool m_menuOpened = false;
};

}  // namespace cloud_disk_click_steps
