// The scripted user's file steps in the host's cloud-disk window, each a
// person's clicks and keys there (the window opened from the share menu when
// it does not show):
//   disk_window <0|1>         whether the window shows, on a change
//   disk_tip <text>           a tip shown over the window, each time one shows
//   disk_tip_gone             such a tip no longer shows
//   disk_save_asked <name>    "disk_save <name>|<folder>": the row's menu entry
//                             for a local copy clicked and the folder dialog
//                             accepted with <folder>; written once the click
//                             returned (the copy asked for)
//   disk_editor <base>|<ext>  "disk_rename <name>|<text>": the row's rename
//                             entry clicked; what its editor holds and the
//                             extension shown beside it; then every character
//                             selected and <text> typed over them, and Return
//   disk_renamed <name>       that Return pressed
//   disk_folder_named <text>  "disk_new_folder [<text>]": the new-folder button
//                             clicked, and its name editor given <text> and
//                             Return as above; "disk_type <text>" the same
//                             in the editor that shows
//   disk_folder_escaped       "disk_new_folder_escape": the new-folder button
//                             clicked, and Escape pressed in its name editor
//   disk_move_confirmed <name> "disk_move <name>": the row's menu entry for a
//                             move clicked, then the move page's confirm
//                             with the target it opened on (the disk's top)
//   disk_move_keyed <name>    "disk_move_into <name>|<folder>": the row's menu
//                             entry for a move clicked, the folder's row of
//                             the move page clicked, then Return pressed
//                             (no button clicked)
//   disk_editor_shown 1|<text>  what a shown title editor holds, on a change
//                             ("0|" while none shows)
//   (disk_close)              the window's own close button clicked; the
//                             window then reads "disk_window 0"
//   disk_sorted <column> <asc|desc> <up|down|none>  "disk_sort <column>": the
//                             header of the list's column clicked (2 name,
//                             3 size, 4 time); the order the list takes after
//                             the click, and which way the arrow drawn in
//                             that column's caption points
//   disk_share_close <0|1> <w>x<h>  "disk_share_close": whether the shared
//                             page's close button shows whole in the room
//                             window of that size with the cloud-disk window
//                             open, the window lying nowhere over it and a
//                             click at its middle reaching it ("none" while
//                             no close or no cloud-disk window shows)
//   disk_board_tools <0|1> <w>x<h>  "disk_board_tools": the same for the
//                             board's tool column
//   disk_save_progress <text> the window's save progress, on a change
//   disk_cache_asked <name>   "disk_cache <name>": the row's menu entry for
//                             the cache clicked
//   disk_bars <name>:<filled>/<left>|...  the rows whose title cell draws a
//                             progress bar, with the pixels of the bar's
//                             middle line filled and those left, on a change
//                             ("-" while none draws one)
// The rows themselves are cloud_disk_click_steps.h's "disk_rows". Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <functional>

#include "e2e_driver/cloud_disk_steps.h"
#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/share_steps.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "sorvelbase/tests/support/sort_arrow_reading.h"
#include "sorvelbase/tests/support/mouse_clicks.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"

namespace cloud_disk_file_steps {

using sorvel::inroom::ui::TCoursewareListPage;

constexpr char kTold[] = "disk_tip_told";
// Ticks an opened share menu is given to show the cloud disk's item.
constexpr int kMenuPatienceTicks = 20;

class CloudDiskFileSteps {
  public:
    explicit CloudDiskFileSteps(ResultFile* out)
        : m_out(out), m_window(out, "disk_window"), m_progress(out, "disk_save_progress"),
          m_bars(out, "disk_bars"), m_editorShown(out, "disk_editor_shown") {
        // The folder dialog runs its own loop inside the menu's click.
        m_dialogTimer.setInterval(100);
        QObject::connect(&m_dialogTimer, &QTimer::timeout, [this] { fillFolderDialog(); });
    }

    // Commands of this file; false for any other.
    bool handle(const QByteArray& command) {
        const QString text = QString::fromUtf8(command);
        const auto argument = [&](int skip) {
            const QString rest = text.mid(skip);
            m_name = rest.section(QLatin1Char('|'), 0, 0);
            m_text = rest.section(QLatin1Char('|'), 1);
        };
        if (text == QLatin1String("disk_open")) {
            start(kIdle);
        } else if (text.startsWith(QLatin1String("disk_save "))) {
            argument(10);
            start(kSaveMenu);
        } else if (text.startsWith(QLatin1String("disk_cache "))) {
            argument(11);
            start(kCacheMenu);
        } else if (text.startsWith(QLatin1String("disk_rename "))) {
            argument(12);
            start(kRenameMenu);
        } else if (text == QLatin1String("disk_new_folder_escape")) {
            m_escape = true;
            start(kNewFolder);
        } else if (text == QLatin1String("disk_new_folder") ||
                   text.startsWith(QLatin1String("disk_new_folder "))) {
            m_text = text.mid(16);
            start(kNewFolder);
        } else if (text.startsWith(QLatin1String("disk_move "))) {
            argument(10);
            m_moveByKey = false;
            start(kMoveMenu);
        } else if (text.startsWith(QLatin1String("disk_move_into "))) {
            argument(15);
            m_moveByKey = true;
            start(kMoveMenu);
        } else if (text.startsWith(QLatin1String("disk_type "))) {
            m_text = text.mid(10);
            m_newFolder = true;
            m_step = kEditor;
        } else if (text.startsWith(QLatin1String("disk_sort "))) {
            m_column = text.mid(10).toInt();
            start(kSort);
        } else if (text == QLatin1String("disk_share_close")) {
            writeReachBeside("btn_end_sharing", "disk_share_close");
        } else if (text == QLatin1String("disk_board_tools")) {
            writeReachBeside("canvas_tool", "disk_board_tools");
        } else if (text == QLatin1String("disk_close")) {
            QWidget* window = room_watch::findShown(QStringLiteral("courseware_disk"));
            auto* close = window != nullptr
                              ? window->findChild<QAbstractButton*>("title_close_button")
                              : nullptr;
            if (close != nullptr)
                sorvel_test::clickAt(close, QRectF(close->rect()).center());
        } else {
            return false;
        }
        return true;
    }

    // Every 100 ms.
    void tick() {
        QWidget* window = room_watch::findShown(QStringLiteral("courseware_disk"));
        m_window.set(window != nullptr && window->isVisible() ? "1" : "0");
        watchTips(window);
        watchProgress(window);
        watchBars();
        auto* editor = room_watch::findShown<QLineEdit>(QStringLiteral("item_title_editor"));
        m_editorShown.set(editor != nullptr && editor->isVisible() ? "1|" + editor->text()
                                                                   : QStringLiteral("0|"));
        if (!m_opening) {
            step();
            return;
        }
        if (window != nullptr && window->isVisible()) {
            m_opening = false;
            return;
        }
        // A menu that closed before its item was clicked (another window
        // came up) is opened again, as a person clicks the tool again.
        if (m_menuOpened && ++m_menuTicks > kMenuPatienceTicks)
            m_menuOpened = false;
        if (!m_menuOpened)
            m_menuTicks = 0;
        share_steps::clickShareMenuItem(QStringLiteral("room_share__coursewares_disk"),
                                        &m_menuOpened);
    }

  private:
    enum Step {
        kIdle,
        kSaveMenu,
        kCacheMenu,
        kRenameMenu,
        kEditor,
        kNewFolder,
        kSort,
        kMoveMenu,
        kMoveConfirm,
        kMoveByKey
    };

    void start(Step step) {
        m_step = step;
        QWidget* window = room_watch::findShown(QStringLiteral("courseware_disk"));
        m_opening = window == nullptr || !window->isVisible();
        m_menuOpened = false;
    }

    static TCoursewareListPage* page() {
        auto* page = room_watch::shownOfType<TCoursewareListPage>();
        return page != nullptr && page->isEnabled() ? page : nullptr;
    }

    void step() {
        switch (m_step) {
            case kSaveMenu:
                // The entry's click returns once the folder dialog closed.
                if (pickMenuEntry(room_watch::roomText("file_save_as"),
                                  [this] { m_dialogTimer.start(); })) {
                    m_out->write("disk_save_asked " + m_name);
                    m_step = kIdle;
                }
                break;
            case kCacheMenu:
                if (pickMenuEntry(room_watch::roomText("file_cache"))) {
                    m_out->write("disk_cache_asked " + m_name);
                    m_step = kIdle;
                }
                break;
            case kMoveMenu:
                if (pickMenuEntry(room_watch::roomText("file_move_to")))
                    m_step = m_moveByKey ? kMoveByKey : kMoveConfirm;
                break;
            case kMoveByKey:
                moveByKey();
                break;
            case kMoveConfirm:
                if (auto* confirm = room_watch::findShown<QAbstractButton>(
                        QStringLiteral("move_to_folder_confirm_btn"))) {
                    if (confirm->isVisible() && confirm->isEnabled()) {
                        sorvel_test::leftClick(confirm);
                        m_out->write("disk_move_confirmed " + m_name);
                        m_step = kIdle;
                    }
                }
                break;
            case kRenameMenu:
                if (pickMenuEntry(room_watch::roomText("file_rename")))
                    m_step = kEditor;
                break;
            case kNewFolder:
                if (TCoursewareListPage* list = page()) {
                    auto* button = list->findChild<QAbstractButton*>("list_new_dir_button");
                    if (button != nullptr && button->isVisible() && button->isEnabled()) {
                        sorvel_test::leftClick(button);
                        m_newFolder = true;
                        m_step = kEditor;
                    }
                }
                break;
            case kEditor:
                typeIntoEditor();
                break;
            case kSort:
                clickHeader();
                break;
            case kIdle:
                break;
        }
    }

    // The row's context menu opened by a right click on its title, then the
    // entry of that text clicked where it is drawn.
    bool pickMenuEntry(const QString& entry, const std::function<void()>& beforeClick = {}) {
        TCoursewareListPage* list = page();
        if (list == nullptr)
            return false;
        QTableView* view = list->tableView();
        const QModelIndex cell = cloud_disk_steps::titleCell(view, m_name);
        if (!cell.isValid())
            return false;
        QMenu* menu = room_watch::shownMenu();
        if (menu == nullptr) {
            const QRect area = view->visualRect(cell);
            QWindow* window = view->window()->windowHandle();
            const QPoint at = view->viewport()->mapTo(
                view->window(), QPoint(area.left() + area.width() / 3, area.center().y()));
            QTest::mouseMove(window, at);
            QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, at);
            return false;
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                if (beforeClick)
                    beforeClick();
                sorvel_test::clickAt(menu, QRectF(menu->actionGeometry(action)).center());
                return true;
            }
        }
        return false;
    }

    // The target folder's row clicked in the move page's tree, then Return
    // as a person's key to the window.
    void moveByKey() {
        auto* tree = room_watch::findShown<QTreeView>(QStringLiteral("target_folder_tree"));
        if (tree == nullptr || !tree->isVisible() || tree->model() == nullptr)
            return;
        const QModelIndexList found = tree->model()->match(
            tree->model()->index(0, 0), Qt::DisplayRole, m_text, 1,
            Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty() || tree->visualRect(found.first()).isEmpty())
            return;
        sorvel_test::clickCell(tree, found.first());
        if (!tree->selectionModel()->isSelected(found.first()))
            return;
        // The click gives the window the keyboard, as a window manager does.
        if (QApplication::activeWindow() != tree->window()) {
            tree->window()->activateWindow();
            return;
        }
        QTest::keyClick(tree->window()->windowHandle(), Qt::Key_Return);
        m_out->write("disk_move_keyed " + m_name);
        m_step = kIdle;
    }

    void fillFolderDialog() {
        if (!cloud_disk_steps::acceptShownFileDialog(m_text))
            return;
        m_dialogTimer.stop();
    }

    // Every character selected and the text typed over them, as a person's
    // keys, then Return.
    void typeIntoEditor() {
        auto* editor = room_watch::findShown<QLineEdit>(QStringLiteral("item_title_editor"));
        if (editor == nullptr || !editor->isVisible())
            return;
        auto* label = editor->findChild<QLabel*>(QStringLiteral("item_title_extension"));
        const QString extension =
            label != nullptr && label->isVisible() ? label->text() : QString();
        if (m_escape) {
            QTest::keyClick(editor, Qt::Key_Escape);
            m_out->write("disk_folder_escaped");
            m_escape = m_newFolder = false;
            m_step = kIdle;
            return;
        }
        if (!m_newFolder)
            m_out->write(QStringLiteral("disk_editor %1|%2").arg(editor->text(), extension));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, m_text);
        QTest::keyClick(editor, Qt::Key_Return);
        m_out->write(m_newFolder ? "disk_folder_named " + m_text : "disk_renamed " + m_name);
        m_newFolder = false;
        m_step = kIdle;
    }

    void clickHeader() {
        TCoursewareListPage* list = page();
        if (list == nullptr || list->tableView()->model() == nullptr)
            return;
        QHeaderView* header = list->tableView()->horizontalHeader();
        const int left = header->sectionViewportPosition(m_column);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(left + header->sectionSize(m_column) / 2, header->height() / 2));
        m_out->write(QStringLiteral("disk_sorted %1 %2 %3")
                         .arg(header->sortIndicatorSection())
                         .arg(header->sortIndicatorOrder() == Qt::AscendingOrder ? "asc" : "desc")
                         .arg(sorvel_test::sortArrowDrawn(header, header->sortIndicatorSection())));
        m_step = kIdle;
    }

    void writeReachBeside(const char* name, const char* key) {
        QWidget* disk = room_watch::findShown(QStringLiteral("courseware_disk"));
        QWidget* kept = nullptr;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                kept = widget;
        }
        if (disk == nullptr || !disk->isVisible() || kept == nullptr) {
            m_out->write(QStringLiteral("%1 none").arg(key));
            return;
        }
        QWidget* room = kept->window();
        const QRect area(kept->mapTo(room, QPoint(0, 0)), kept->size());
        const QRect panel(disk->mapTo(room, QPoint(0, 0)), disk->size());
        QWidget* under = room->childAt(area.center());
        const bool reached = under != nullptr && (under == kept || kept->isAncestorOf(under));
        const bool reachable = reached && !panel.intersects(area) &&
                               room->rect().contains(area) && room->rect().contains(panel);
        sorvel_test::keepShot(room->grab().toImage(), QStringLiteral("%1_%2x%3.png")
                                                          .arg(key)
                                                          .arg(room->width())
                                                          .arg(room->height()));
        m_out->write(QStringLiteral("%1 %2 %3x%4")
                         .arg(key)
                         .arg(reachable ? 1 : 0)
                         .arg(room->width())
                         .arg(room->height()));
    }

    void watchTips(QWidget* window) {
        for (auto it = m_shownTips.begin(); it != m_shownTips.end();) {
            if (it->isNull() || !(*it)->isVisible()) {
                m_out->write("disk_tip_gone");
                it = m_shownTips.erase(it);
            } else {
                ++it;
            }
        }
        if (window == nullptr)
            return;
        // Marked once told: a later tip may be made at a closed one's address.
        for (KivoIndicator* tip : window->findChildren<KivoIndicator*>()) {
            if (!tip->isVisible() || tip->text().isEmpty() || tip->property(kTold).toBool())
                continue;
            tip->setProperty(kTold, true);
            m_shownTips.append(tip);
            m_out->write("disk_tip " + tip->text());
        }
    }

    // The line of the tab that shows (each area's list has one).
    void watchProgress(QWidget* window) {
        QString shown = QStringLiteral("-");
        const QList<QLabel*> lines =
            window != nullptr ? window->findChildren<QLabel*>(QStringLiteral("save_progress_label"))
                              : QList<QLabel*>();
        for (QLabel* line : lines) {
            if (line->isVisible())
                shown = line->text();
        }
        m_progress.set(shown);
    }

    // What a person sees of each row's bar: its middle line as drawn, the
    // first run of the bar's fill and track colours in the cell (the cancel
    // button beside it, in the track's colour, stands apart).
    void watchBars() {
        const TCoursewareListPage* list = room_watch::shownOfType<TCoursewareListPage>();
        QTableView* view = list != nullptr ? list->tableView() : nullptr;
        QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
        QStringList bars;
        for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, TCoursewareListModel::kTitleColumn);
            const QRect area = view->visualRect(cell);
            if (area.isEmpty())
                continue;
            const QImage drawn = view->viewport()->grab(area).toImage();
            int filled = 0;
            int length = 0;
            int gap = 0;
            for (int x = 0; x < drawn.width() && gap <= kBarGap; ++x) {
                const QColor pixel = drawn.pixelColor(x, drawn.height() / 2);
                const bool fill = closeTo(pixel, kBarFill);
                if (fill || closeTo(pixel, kBarTrack)) {
                    filled += fill ? 1 : 0;
                    length += length > 0 ? gap + 1 : 1;
                    gap = 0;
                } else if (length > 0) {
                    ++gap;
                }
            }
            if (length >= kLeastBar) {
                const auto info = cell.data(Qt::DisplayRole).value<TCoursewareListModel::TitleInfo>();
                bars << QStringLiteral("%1:%2/%3").arg(info.title).arg(filled).arg(length - filled);
            }
        }
        m_bars.set(bars.isEmpty() ? QStringLiteral("-") : bars.join('|'));
    }

    static bool closeTo(const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) < 6 && qAbs(a.green() - b.green()) < 6 &&
               qAbs(a.blue() - b.blue()) < 6;
    }

    // The title delegate's bar: 100 pixels long in these colours, its ends
    // blended over a pixel or two.
    const QColor kBarFill{QStringLiteral("#0a84fd")};
    const QColor kBarTrack{QStringLiteral("#464a4d")};
    static constexpr int kLeastBar = 60;
    static constexpr int kBarGap = 2;

    ResultFile* m_out;
    ChangeLine m_window;
    ChangeLine m_progress;
    ChangeLine m_bars;
    ChangeLine m_editorShown;
    QTimer m_dialogTimer;
    Step m_step = kIdle;
    bool m_opening = false;
    bool m_menuOpened = false;
    int m_menuTicks = 0;
    bool m_newFolder = false;
    bool m_escape = false;
    bool m_moveByKey = false;
    QString m_name;
    QString m_text;
    int m_column = 0;
    QList<QPointer<KivoIndicator>> m_shownTips;
};

}  // namespace cloud_disk_file_steps
