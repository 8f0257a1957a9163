// The scripted user's settings steps, over the engine stand-in's cameras (the
// second one, "camera-1", paints its pattern in the opposite hue):
//   settings_camera_page     "settings_camera": the bottom tool bar's camera
//                            menu's settings button opened the settings
//                            window, its camera row clicked
//   settings_preview <hue>   the camera page's preview moves in the own
//                            stream's hue turned by 0 or 180 degrees, on a
//                            change
//   settings_camera_picked   the second camera chosen in the camera list
//   settings_shot <file>     the settings window saved once the preview
//                            moves in the turned hue
//   tile_turned <uid>        "watch_turned <uid>": that member's tile moves in
//                            its stream's hue turned by 180 degrees
//   tile_turned_shot <file>  the window holding it, saved just before
// The pictures are also kept as <role>_<kind>_<language>.png where
// KIVO_SHOT_DIR names a folder. Main thread.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>

#include <functional>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/share_steps.h"
#include "testing/pattern_probe.h"
#include "old_controllers/settings/kivo_settings_camera_page.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "sorvelbase/tests/support/mouse_clicks.h"

namespace settings_steps {

// The name the engine stand-in gives "camera-1" in its device list.
inline QString secondCameraName() {
    return QStringLiteral("Stand-in Camera 2");
}
constexpr int kOppositeHue = 180;

inline KivoSettingsContainer* shownContainer() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto* container = window->findChild<KivoSettingsContainer*>())
            return container;
    }
    return nullptr;
}

// Clicks the row of page `key` in the shown settings window's page list, as
// a user does; true once that page is the current one.
inline bool choosePage(KivoSettingsContainer* container, const QString& key) {
    QWidget* page = container ? container->pageOf(key) : nullptr;
    if (page == nullptr)
        return false;
    const int row = container->pageStack()->indexOf(page);
    QListWidget* rows = container->pageList();
    if (row < 0 || row >= rows->count())
        return false;
    const QRect area = rows->visualItemRect(rows->item(row));
    QMouseEvent press(QEvent::MouseButtonPress, area.center(),
                      rows->viewport()->mapToGlobal(area.center()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, area.center(),
                        rows->viewport()->mapToGlobal(area.center()), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rows->viewport(), &release);
    return container->currentPage() == key;
}

class SettingsSteps {
  public:
    SettingsSteps(ResultFile* out, const QString& shots, const QString& role,
                  const QString& language, std::function<QString()> ownUserId)
        : m_out(out), m_preview(out, "settings_preview"), m_shots(shots), m_role(role),
          m_language(language), m_ownUserId(ownUserId) {}

    void openCameraPage() { m_step = kOpenMenu; }
    void watchTurned(const QString& userId) { m_turnedUser = userId; }

    // Every 100 ms.
    void tick() {
        stepCamera();
        watchPreview();
        watchTurnedTile();
    }

  private:
    enum Step { kIdle, kOpenMenu, kOpenWindow, kChooseRow, kPickCamera, kWatch };

    void keep(QWidget* window, const QString& kind) {
        const QImage picture = window->grab().toImage();
        const QString file = QStringLiteral("%1/%2_%3.png").arg(m_shots, m_role, kind);
        picture.save(file);
        sorvel_test::keepShot(picture, QStringLiteral("%1_%2_%3.png").arg(m_role, kind, m_language));
        m_out->write(QStringLiteral("%1 %2").arg(kind, file));
    }

    void stepCamera() {
        if (m_step == kOpenMenu) {
            if (QAbstractButton* arrow = share_steps::visibleButton(QStringLiteral("camera_device_extern"))) {
                arrow->click();
                m_step = kOpenWindow;
            }
        } else if (m_step == kOpenWindow) {
            if (QAbstractButton* more = share_steps::visibleButton(QStringLiteral("menu_btn_camera_more"))) {
                sorvel_test::leftClick(more);
                m_step = kChooseRow;
            }
        } else if (m_step == kChooseRow) {
            KivoSettingsContainer* container = shownContainer();
            auto* page = container ? container->pageAs<KivoSettingsCameraPage>("camera") : nullptr;
            if (page == nullptr || !choosePage(container, QStringLiteral("camera")))
                return;
            m_page = page;
            m_out->write("settings_camera_page");
            m_step = kPickCamera;
        } else if (m_step == kPickCamera) {
            // The unturned preview first, so that the change shows.
            if (m_preview.value() != QLatin1String("0"))
                return;
            const int index = m_page->cameraList()->findText(secondCameraName());
            if (index < 0)
                return;
            m_page->cameraList()->setCurrentIndex(index);
            m_out->write("settings_camera_picked");
            m_step = kWatch;
        }
    }

    // The preview's hue: the own stream's, turned or not, once it moves.
    void watchPreview() {
        if (m_page == nullptr || !m_page->isVisible()) {
            m_previewBefore = QImage();
            return;
        }
        if (m_ownStream.isEmpty())
            m_ownStream = pattern_probe::mainStreamOf(
                pattern_probe::calledStreams("kivo_strata_start_publishing_stream"), m_ownUserId());
        QWidget* window = m_page->window();
        const QImage now = window->grab().toImage();
        for (const int shift : {0, kOppositeHue}) {
            const QRect area = pattern_probe::patternArea(now, m_ownStream, shift);
            if (!pattern_probe::changedWithin(m_previewBefore, now, area))
                continue;
            m_preview.set(QString::number(shift));
            if (shift == kOppositeHue && m_step == kWatch && !m_previewSaved) {
                m_previewSaved = true;
                keep(window, QStringLiteral("settings_shot"));
            }
        }
        m_previewBefore = now;
    }

    // Another member's tile in its turned hue, moving between grabs.
    void watchTurnedTile() {
        if (m_turnedUser.isEmpty() || m_turnedSeen)
            return;
        if (m_turnedStream.isEmpty())
            m_turnedStream = pattern_probe::mainStreamOf(
                pattern_probe::calledStreams("kivo_strata_start_playing_stream"), m_turnedUser);
        if (m_turnedStream.isEmpty())
            return;
        QHash<QWidget*, QImage> grabs;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            const QImage now = window->grab().toImage();
            grabs.insert(window, now);
            const QRect area = pattern_probe::patternAreaInPlayers(
                now, m_turnedStream, room_watch::playerRects(window), kOppositeHue);
            if (!m_turnedSeen && pattern_probe::changedWithin(m_tilesBefore.value(window), now, area)) {
                m_turnedSeen = true;
                keep(window, QStringLiteral("tile_turned_shot"));
                m_out->write("tile_turned " + m_turnedUser);
            }
        }
        m_tilesBefore = grabs;
    }

    ResultFile* m_out;
    ChangeLine m_preview;
    QString m_shots;
    QString m_role;
    QString m_language;
    std::function<QString()> m_ownUserId;
    Step m_step = kIdle;
    QPointer<KivoSettingsCameraPage> m_page;
    QString m_ownStream;
    QImage m_previewBefore;
    bool m_previewSaved = false;
    QString m_turnedUser;
    QString m_turnedStream;
    bool m_turnedSeen = false;
    QHash<QWidget*, QImage> m_tilesBefore;
};

}  // namespace settings_steps
