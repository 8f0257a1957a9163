// Who holds the room's tiles and what the settings window offers, read from
// the real widgets:
//   tile_sources <id,...|none>  "tile_sources": the source of every tile
//                               that shows (a member's user ID, or the host
//                               placeholder's ID), sorted
//   settings_rows <key,...>     "settings_rows": once a settings window
//                               shows, the keys of the pages its list offers,
//                               in list order
//   language_row 0|1            written with it: whether its accessibility
//                               page holds the language row
// Main thread.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QListWidget>
#include <QStackedWidget>
#include <QStringList>
#include <QWidget>

#include "e2e_driver/result_file.h"
#include "e2e_driver/settings_steps.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_page.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"

namespace seat_steps {

class SeatSteps {
  public:
    explicit SeatSteps(ResultFile* out) : m_out(out) {}

    bool handle(const QByteArray& command) {
        if (command == "tile_sources")
            writeTileSources();
        else if (command == "settings_rows")
            m_rowsAsked = true;
        else
            return false;
        return true;
    }

    // Every 100 ms.
    void tick() {
        if (!m_rowsAsked)
            return;
        KivoSettingsContainer* container = settings_steps::shownContainer();
        if (container == nullptr)
            return;
        m_rowsAsked = false;
        QStringList keys;
        for (int row = 0; row < container->pageList()->count(); ++row) {
            auto* page = qobject_cast<KivoSettingsPage*>(container->pageStack()->widget(row));
            if (page != nullptr && !container->pageList()->item(row)->isHidden())
                keys << page->name();
        }
        QWidget* accessibility = container->pageOf(QStringLiteral("accessibility"));
        auto* language =
            accessibility ? accessibility->findChild<QComboBox*>(QStringLiteral("language_combo"))
                          : nullptr;
        m_out->write("settings_rows " + keys.join(','));
        m_out->write(QStringLiteral("language_row %1").arg(language != nullptr ? 1 : 0));
    }

  private:
    void writeTileSources() {
        QStringList ids;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (auto* tile : window->findChildren<KivoVideoSourcePlayer*>()) {
                if (tile->isVisible() && tile->attachedSource())
                    ids << tile->attachedSource()->id();
            }
        }
        ids.sort();
        m_out->write("tile_sources " + (ids.isEmpty() ? QStringLiteral("none") : ids.join(',')));
    }

    ResultFile* m_out;
    bool m_rowsAsked = false;
};

}  // namespace seat_steps
