// The scripted user's cloud-disk steps and what it sees of a shared media
// file:
//   cloud_disk_shown <file>  "cloud_disk <name>" (host): the share menu's
//                           cloud-disk item opened the window, which lists
//                           the row of that name; saved
//   cloud_disk_opened       that row's title clicked
//   media_play_clicked      the window closed from its title bar once the
//                           own media page offers its centre play button,
//                           and that button clicked
//   media_unplayed          "cloud_disk_unplayed <name>": the same, the play
//                           button left as it is
//   cloud_disk_uploading    "cloud_disk_upload <path>" (host): the window
//                           opened as above, its upload button's item for
//                           ordinary files clicked, and the file dialog
//                           accepted with <path>
//   cloud_disk_uploaded     the row of that file's name finished its
//                           upload; its title is then clicked as above
//                           ("cloud_disk_upload_only <path>": not clicked)
//   cloud_disk_upload_failed  that row shows its upload failed instead
//   document_colour <colour>  the shown whiteboard view of a room window's sharing area
//                           paints the page colour "green" over a tenth
//                           of it, else "other"; "none" while none shows
//   document_shot <file>    the room window saved when green first paints
//   media_colour <colour>   the sharing area's media page, shown, paints
//                           mostly "red", "blue" or "other"; "none" while no
//                           such page shows; on a change
//   media_shot_<colour> <file>  the room window saved the first time "red"
//                           or "blue" paints
// The pictures are also kept as <role>_<kind>_<language>.png where
// KIVO_SHOT_DIR names a folder. Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTableView>
#include <QTimer>

#include "common/models/document_types.h"
#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/share_steps.h"
#include "sorvelbase/tests/support/mouse_clicks.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/normal_sharing/video_module_window/t_sharing_media_page.h"
#include "view/kivo_whiteboard_view.h"

namespace cloud_disk_steps {

// The colour most of a picture paints, of the fixture's two.
inline QString dominantColour(const QImage& picture) {
    int red = 0;
    int blue = 0;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb pixel = line[x];
            if (qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 80)
                ++red;
            else if (qBlue(pixel) > 180 && qRed(pixel) < 80 && qGreen(pixel) < 80)
                ++blue;
        }
    }
    // A fifth of the sampled page: the frame, not a stray icon.
    const int enough = (image.width() / 2) * (image.height() / 2) / 5;
    if (red >= enough && red > blue)
        return QStringLiteral("red");
    if (blue >= enough && blue > red)
        return QStringLiteral("blue");
    return QStringLiteral("other");
}

// The share of a picture whose pixels are a document page's green (the
// first page of the tests' generated deck, 0 0.6 0).
inline double greenShare(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int green = 0;
    int all = 0;
    for (int y = 0; y < image.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2, ++all) {
            const QRgb pixel = line[x];
            if (qGreen(pixel) > 125 && qGreen(pixel) < 180 && qRed(pixel) < 60 && qBlue(pixel) < 60)
                ++green;
        }
    }
    return all == 0 ? 0 : static_cast<double>(green) / all;
}

// The title cell of the list's row of that name; invalid when none.
inline QModelIndex titleCell(QTableView* view, const QString& name) {
    using Model = TCoursewareListModel;
    QAbstractItemModel* model = view->model();
    for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, Model::kTitleColumn);
        if (cell.data(Qt::DisplayRole).value<Model::TitleInfo>().title == name)
            return cell;
    }
    return QModelIndex();
}

// The shown file dialog, if any, given `typed` in its name field, as a person
// types it (a selection does not reach the field while it has the focus),
// then its accept slot run, as a click on its button runs it.
inline bool acceptShownFileDialog(const QString& typed) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog == nullptr || !dialog->isVisible())
            continue;
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(typed);
        else
            dialog->selectFile(typed);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    }
    return false;
}

class CloudDiskSteps {
  public:
    CloudDiskSteps(ResultFile* out, const QString& shots, const QString& role,
                   const QString& language)
        : m_out(out), m_colour(out, "media_colour"), m_document(out, "document_colour"),
          m_pictures(out, shots, role, language) {
        // The file dialog runs its own loop inside the click: the tick's
        // timer waits for the click to return, this one does not.
        m_dialogTimer.setInterval(100);
        QObject::connect(&m_dialogTimer, &QTimer::timeout, [this] { fillDialog(); });
    }

    void open(const QString& name, bool play = true) {
        m_name = name;
        m_play = play;
        m_upload.clear();
        startAtTheShareTool();
    }

    void upload(const QString& path, bool thenOpen = true) {
        m_name = QFileInfo(path).fileName();
        m_upload = path;
        m_openUploaded = thenOpen;
        startAtTheShareTool();
    }

    void tick() {
        stepOpen();
        watchMediaPage();
        watchDocument();
    }

  private:
    enum Step { kIdle, kOpenMenu, kClickUpload, kClickUploadItem, kUploaded, kClickRow, kPlay };

    // Each step begins with a click on the share tool: asked again, a menu
    // that closed meanwhile (another window came up) is opened anew, as a
    // person clicks the tool again.
    void startAtTheShareTool() {
        m_menuOpened = false;
        m_step = kOpenMenu;
    }

    void stepOpen() {
        if (m_step == kOpenMenu) {
            if (share_steps::clickShareMenuItem(QStringLiteral("room_share__coursewares_disk"),
                                                &m_menuOpened))
                m_step = m_upload.isEmpty() ? kClickRow : kClickUpload;
        } else if (m_step == kClickUpload) {
            auto* page = room_watch::shownOfType<sorvel::inroom::ui::TCoursewareListPage>();
            auto* button = page ? page->findChild<QAbstractButton*>("list_upload_button") : nullptr;
            if (button == nullptr || !button->isVisible() || !page->isEnabled())
                return;
            sorvel_test::leftClick(button);
            m_step = kClickUploadItem;
        } else if (m_step == kClickUploadItem) {
            clickUploadItem();
        } else if (m_step == kUploaded) {
            auto* page = room_watch::shownOfType<sorvel::inroom::ui::TCoursewareListPage>();
            const QModelIndex row = page ? titleCell(page->tableView(), m_name) : QModelIndex();
            const int status =
                row.isValid()
                    ? row.data(Qt::DisplayRole).value<TCoursewareListModel::TitleInfo>().docsStatus
                    : 0;
            if (status == kDocsStatusUploadFailed) {
                m_out->write("cloud_disk_upload_failed");
                m_step = kIdle;
            }
            if (status != kDocsStatusUploadSucceeded)
                return;
            m_out->write("cloud_disk_uploaded");
            m_step = m_openUploaded ? kClickRow : kIdle;
        } else if (m_step == kClickRow) {
            auto* page = room_watch::shownOfType<sorvel::inroom::ui::TCoursewareListPage>();
            if (page == nullptr || !page->isEnabled())
                return;
            const QModelIndex row = titleCell(page->tableView(), m_name);
            if (!row.isValid())
                return;
            m_pictures.keep(page->window(), QStringLiteral("cloud_disk_shown"));
            clickTitle(page->tableView(), row);
            m_step = kPlay;
            m_out->write("cloud_disk_opened");
        } else if (m_step == kPlay) {
            auto* media = room_watch::shownOfType<sorvel::inroom::ui::TSharingMediaPage>();
            if (media == nullptr || !media->isOperable())
                return;
            // The sharer starts the file, as a person would once the window
            // is out of the way.
            QWidget* disk = room_watch::findShown(QStringLiteral("courseware_disk"));
            if (disk != nullptr && disk->isVisible()) {
                if (auto* close = disk->findChild<QAbstractButton*>("title_close_button"))
                    close->click();
                return;
            }
            auto* play = media->findChild<QAbstractButton*>(QStringLiteral("center_play_btn"));
            if (play == nullptr || !play->isVisible())
                return;
            m_step = kIdle;
            if (!m_play) {
                m_out->write("media_unplayed");
                return;
            }
            sorvel_test::leftClick(play);
            m_out->write("media_play_clicked");
        }
    }

    // The upload menu's item for ordinary files, clicked where it is drawn.
    void clickUploadItem() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(window);
            if (menu == nullptr || !menu->isVisible())
                continue;
            for (QAction* action : menu->actions()) {
                if (action->text() !=
                    QCoreApplication::translate("sorvel", "file_upload_common_files"))
                    continue;
                m_step = kUploaded;
                m_dialogTimer.start();
                const QRect area = menu->actionGeometry(action);
                sorvel_test::clickAt(menu, QRectF(area).center());
                return;
            }
        }
    }

    void fillDialog() {
        if (!acceptShownFileDialog(m_upload))
            return;
        m_dialogTimer.stop();
        m_out->write("cloud_disk_uploading");
    }

    void watchDocument() {
        QWidget* view = nullptr;
        for (auto* found : QApplication::allWidgets()) {
            auto* board = qobject_cast<KIVOWHITEBOARDVIEW::KivoWhiteboardView*>(found);
            // A view that is a window of its own is the scripted user's
            // (whiteboard_steps.h), not the sharing area's.
            if (board != nullptr && !board->isWindow() && board->isVisible() &&
                board->window()->isVisible()) {
                view = board;
                break;
            }
        }
        if (view == nullptr) {
            m_document.set(QStringLiteral("none"));
            return;
        }
        QWidget* window = view->window();
        const QImage now =
            window->grab().toImage().copy(QRect(view->mapTo(window, QPoint(0, 0)), view->size()));
        const bool green = greenShare(now) >= 0.1;
        m_document.set(green ? QStringLiteral("green") : QStringLiteral("other"));
        if (green && !m_documentSaved) {
            m_documentSaved = true;
            m_pictures.keep(window, QStringLiteral("document_shot"));
        }
    }

    // Left of the cell's middle: its right end cancels transfers.
    static void clickTitle(QTableView* view, const QModelIndex& cell) {
        sorvel_test::clickCell(view, cell, 1.0 / 3);
    }

    void watchMediaPage() {
        auto* page = room_watch::shownOfType<sorvel::inroom::ui::TSharingMediaPage>();
        if (page == nullptr) {
            m_colour.set(QStringLiteral("none"));
            return;
        }
        QWidget* window = page->window();
        const QImage now =
            window->grab().toImage().copy(QRect(page->mapTo(window, QPoint(0, 0)), page->size()));
        const QString colour = dominantColour(now);
        m_colour.set(colour);
        if (colour != QLatin1String("other") && !m_saved.contains(colour)) {
            m_saved.insert(colour);
            m_pictures.keep(window, QStringLiteral("media_shot_") + colour);
        }
    }

    ResultFile* m_out;
    ChangeLine m_colour;
    ChangeLine m_document;
    share_steps::PictureKeeper m_pictures;
    QTimer m_dialogTimer;
    QString m_name;
    QString m_upload;
    bool m_play = true;
    bool m_documentSaved = false;
    bool m_openUploaded = true;
    bool m_menuOpened = false;
    Step m_step = kIdle;
    QSet<QString> m_saved;
};

}  // namespace cloud_disk_steps
