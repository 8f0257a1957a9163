// The scripted user's look at the room's video tiles: "tile_look <width>"
// makes the windows that hold tiles that wide (their heights kept), then,
// once they are laid out, writes
//   tile_names_clear <0|1> <n> <w>x<h>...  whether in each of the n shown
//                           tiles the name label lies whole inside the tile
//                           and meets none of the tile's shown icons and
//                           buttons, with each tile's size
// and saves the windows that hold tiles as SHOTS/<role>_tile_look_<n>.png.
// Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "e2e_driver/result_file.h"

namespace tile_look_steps {

class TileLookSteps {
  public:
    TileLookSteps(ResultFile* out, const QString& shots, const QString& role)
        : m_out(out), m_shots(shots), m_role(role) {}

    void look(int width) {
        m_width = width;
        m_step = 1;
    }

    void tick() {
        if (m_step == 1) {
            for (QWidget* window : windowsWithTiles())
                window->resize(m_width, window->height());
            m_step = 2;
            m_wait = kLayoutTicks;
            return;
        }
        if (m_step != 2 || --m_wait > 0)
            return;
        m_step = 0;
        int tiles = 0;
        bool clear = true;
        QStringList sizes;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            bool holdsTiles = false;
            for (QWidget* tile : window->findChildren<QWidget*>()) {
                if (!tile->inherits("KivoVideoSourcePlayerSurface") || !tile->isVisible())
                    continue;
                auto* badge = tile->findChild<QWidget*>(QStringLiteral("user_displayer"));
                QLabel* name = badge ? badge->findChild<QLabel*>() : nullptr;
                if (name == nullptr || !name->isVisible())
                    continue;
                holdsTiles = true;
                ++tiles;
                sizes << QStringLiteral("%1x%2").arg(tile->width()).arg(tile->height());
                const QRect named = areaIn(tile, name);
                clear = clear && tile->rect().contains(named);
                for (QAbstractButton* icon : tile->findChildren<QAbstractButton*>()) {
                    if (icon->isVisible())
                        clear = clear && !areaIn(tile, icon).intersects(named);
                }
            }
            if (holdsTiles)
                window->grab().save(QStringLiteral("%1/%2_tile_look_%3.png")
                                        .arg(m_shots, m_role)
                                        .arg(++m_saved));
        }
        m_out->write(QStringLiteral("tile_names_clear %1 %2 %3")
                         .arg(clear ? 1 : 0)
                         .arg(tiles)
                         .arg(sizes.join(' ')));
    }

  private:
    // Ticks for a resized window's layout and the tiles' own placing.
    static constexpr int kLayoutTicks = 5;

    static QList<QWidget*> windowsWithTiles() {
        QList<QWidget*> found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (QWidget* child : window->findChildren<QWidget*>()) {
                if (window->isVisible() && child->inherits("KivoVideoSourcePlayerSurface")) {
                    found << window;
                    break;
                }
            }
        }
        return found;
    }

    static QRect areaIn(QWidget* tile, QWidget* widget) {
        return QRect(widget->mapTo(tile, QPoint(0, 0)), widget->size());
    }

    ResultFile* m_out;
    QString m_shots;
    QString m_role;
    int m_step = 0;
    int m_width = 0;
    int m_wait = 0;
    int m_saved = 0;
};

}  // namespace tile_look_steps
