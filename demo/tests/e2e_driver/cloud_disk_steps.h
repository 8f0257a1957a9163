// The scripted user's cloud-disk steps and what it sees of a shared media
// file:
//   cloud_disk_shown <file>  "cloud_disk <name>" (host): the share menu's
//                           cloud-disk item opened the window, which lists
//                           the row of that name; saved
//   cloud_disk_opened       that row's title clicked
//   media_play_clicked      the window closed from its title bar once the
//                           own media page offers its centre play button,
//                           and that button clicked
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
#include <QImage>
#include <QSet>
#include <QTableView>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/share_steps.h"
#include "sorvelbase/tests/support/mouse_clicks.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/normal_sharing/video_module_window/t_sharing_media_page.h"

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

class CloudDiskSteps {
  public:
    CloudDiskSteps(ResultFile* out, const QString& shots, const QString& role,
                   const QString& language)
        : m_out(out), m_colour(out, "media_colour"), m_pictures(out, shots, role, language) {}

    void open(const QString& name) {
        m_name = name;
        m_step = kOpenMenu;
    }

    void tick() {
        stepOpen();
        watchMediaPage();
    }

  private:
    enum Step { kIdle, kOpenMenu, kClickRow, kPlay };

    void stepOpen() {
        if (m_step == kOpenMenu) {
            if (share_steps::clickShareMenuItem(QStringLiteral("room_share__coursewares_disk"),
                                                &m_menuOpened))
                m_step = kClickRow;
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
            sorvel_test::leftClick(play);
            m_step = kIdle;
            m_out->write("media_play_clicked");
        }
    }

    static QModelIndex titleCell(QTableView* view, const QString& name) {
        using Model = TCoursewareListModel;
        QAbstractItemModel* model = view->model();
        for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, Model::kTitleColumn);
            if (cell.data(Qt::DisplayRole).value<Model::TitleInfo>().title == name)
                return cell;
        }
        return QModelIndex();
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
    share_steps::PictureKeeper m_pictures;
    QString m_name;
    bool m_menuOpened = false;
    Step m_step = kIdle;
    QSet<QString> m_saved;
};

}  // namespace cloud_disk_steps
