// The scripted user's camera menu, opened with the own camera off, as the
// user sees it:
//   camera_menu_camera_off  "camera_menu": the camera button switched the own
//                           camera off (or it was off)
//   camera_menu_shown       the camera button's arrow then opened the menu
//   camera_menu_preview <moving|still>  its preview's picture changed between
//                           two reads and is no black box, or not; on a change
//   camera_menu_moves <n>   how many reads found it moved, up to
//                           kMovesCounted, on a change
//   camera_menu_scroll_bars <n>  the menu's scroll bars shown, on a change
//   camera_menu_panel <dark|light>  the colour of the menu's panel, on a change
//   camera_menu_shot <file> the menu saved once its preview moves, or after
//                           three seconds
//   camera_menu_current <name>  "camera_menu_camera": the camera button's
//                           arrow opened the menu, whose camera list shows
//                           that camera as the chosen one; the menu closed
// The picture is also kept as <role>_camera_menu_shot_<language>.png where
// KIVO_SHOT_DIR names a folder. Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QScrollBar>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/share_steps.h"
#include "testing/pattern_probe.h"

namespace camera_menu_steps {

// The shown window whose own preview area is the camera menu's. The menu is
// a popup child of the room window, so the room window holds the area too,
// in another window that its grab never shows.
inline QWidget* shownMenu() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QWidget* area : window->findChildren<QWidget*>(QStringLiteral("container_player"))) {
            if (area->window() == window)
                return window;
        }
    }
    return nullptr;
}

// Most of the area painted (near) black.
inline bool mostlyBlack(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int black = 0;
    int all = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2, ++all) {
            const QRgb pixel = image.pixel(x, y);
            black += qRed(pixel) < 24 && qGreen(pixel) < 24 && qBlue(pixel) < 24;
        }
    }
    return all == 0 || black * 2 > all;
}

class CameraMenuSteps {
  public:
    // Reads (100 ms apart) after which the menu is saved, moving or not.
    static constexpr int kReadsBeforeShot = 30;
    // Moves enough to tell a live preview from one that stopped after its
    // first frame or two.
    static constexpr int kMovesCounted = 5;
    // Ticks (100 ms) after which an arrow click that opened no menu is
    // made again.
    static constexpr int kTicksBeforeClickAgain = 50;

    CameraMenuSteps(ResultFile* out, const QString& shots, const QString& role,
                    const QString& language)
        : m_out(out), m_preview(out, "camera_menu_preview"),
          m_moves(out, "camera_menu_moves"),
          m_scrollBars(out, "camera_menu_scroll_bars"), m_panel(out, "camera_menu_panel"),
          m_pictures(out, shots, role, language) {}

    void open() { m_step = kCameraOff; }
    void tellCamera() { m_step = kTellCamera; }

    void tick() {
        step();
        watch();
    }

  private:
    enum Step { kIdle, kCameraOff, kOpen, kWatch, kTellCamera };

    void step() {
        if (m_step == kCameraOff) {
            QAbstractButton* camera = share_steps::visibleButton(QStringLiteral("camera_device"));
            if (camera == nullptr)
                return;
            // Clicked once; the button follows the member's camera.
            if (camera->isChecked()) {
                if (!m_cameraClicked)
                    camera->click();
                m_cameraClicked = true;
                return;
            }
            m_out->write("camera_menu_camera_off");
            m_step = kOpen;
        } else if (m_step == kTellCamera) {
            QWidget* menu = shownMenu();
            if (menu == nullptr) {
                // Clicked once; again only if the menu never came (the arrow
                // toggles it).
                QAbstractButton* arrow =
                    share_steps::visibleButton(QStringLiteral("camera_device_extern"));
                if (arrow != nullptr && m_ticksSinceClick++ % kTicksBeforeClickAgain == 0)
                    arrow->click();
                return;
            }
            auto* list = menu->findChild<QComboBox*>(QStringLiteral("menu_combo_camera_list"));
            if (list == nullptr || list->count() == 0)
                return;
            m_out->write("camera_menu_current " + list->currentText());
            menu->hide();
            m_ticksSinceClick = 0;
            m_step = kIdle;
        } else if (m_step == kOpen) {
            QAbstractButton* arrow =
                share_steps::visibleButton(QStringLiteral("camera_device_extern"));
            if (arrow == nullptr)
                return;
            arrow->click();
            if (shownMenu() == nullptr)
                return;
            m_out->write("camera_menu_shown");
            m_step = kWatch;
        }
    }

    void watch() {
        QWidget* menu = m_step == kWatch ? shownMenu() : nullptr;
        if (menu == nullptr)
            return;
        int shownBars = 0;
        for (QScrollBar* bar : menu->findChildren<QScrollBar*>())
            shownBars += bar->isVisible();
        m_scrollBars.set(QString::number(shownBars));
        const QImage now = menu->grab().toImage();
        const QRgb corner = now.pixel(now.width() / 2, 4);
        m_panel.set(qGray(corner) < 96 ? QStringLiteral("dark") : QStringLiteral("light"));
        QWidget* area = nullptr;
        for (QWidget* candidate : menu->findChildren<QWidget*>(QStringLiteral("container_player")))
            area = candidate->window() == menu ? candidate : area;
        const QRect preview(area->mapTo(menu, QPoint(0, 0)), area->size());
        const bool moving = pattern_probe::changedWithin(m_before, now, preview) &&
                            !mostlyBlack(now.copy(preview));
        m_before = now;
        // A still picture between two reads says little: only a move is news.
        if (moving || m_preview.value().isEmpty())
            m_preview.set(moving ? QStringLiteral("moving") : QStringLiteral("still"));
        if (moving && m_moveCount < kMovesCounted)
            m_moves.set(QString::number(++m_moveCount));
        if ((moving || ++m_reads > kReadsBeforeShot) && !m_saved) {
            m_saved = true;
            m_pictures.keep(menu, QStringLiteral("camera_menu_shot"));
        }
    }

    ResultFile* m_out;
    ChangeLine m_preview;
    ChangeLine m_moves;
    ChangeLine m_scrollBars;
    ChangeLine m_panel;
    share_steps::PictureKeeper m_pictures;
    Step m_step = kIdle;
    QImage m_before;
    bool m_saved = false;
    bool m_cameraClicked = false;
    int m_reads = 0;
    int m_moveCount = 0;
    int m_ticksSinceClick = 0;
};

}  // namespace camera_menu_steps
