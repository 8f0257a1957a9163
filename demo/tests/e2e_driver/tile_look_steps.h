// The scripted user's look at the room's video tiles: "tile_look <width>
// [<height>]" makes the windows that hold tiles that wide (their heights
// kept unless given), then, once they are laid out, writes
//   tile_name <free> <extra> <name>|<role>|<whole>  for each shown tile
//                           first: the name badge's first line, its role
//                           line ("" for none) and the whole caption; the
//                           width the tile leaves beside the badge and the
//                           width the whole caption on one line would take
//                           more
//   tile_cover <covered> <pixels>  for each shown tile: how many of its
//                           pixels its name badge paints over, of all
//   tile_names_clear <0|1> <n> <w>x<h>...  whether in each of the n shown
//                           tiles the name label (and its role line) lies
//                           whole inside the tile and meets none of the
//                           tile's shown icons and buttons, with each tile's
//                           size
// and saves the windows that hold tiles as SHOTS/<role>_tile_look_<n>.png.
// Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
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

    void look(int width, int height = 0) {
        m_width = width;
        m_height = height;
        m_step = 1;
    }

    void tick() {
        if (m_step == 1) {
            for (QWidget* window : windowsWithTiles())
                window->resize(m_width, m_height > 0 ? m_height : window->height());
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
                writeName(tile, badge, name);
                writeCover(window, tile, badge);
                QList<QRect> named{areaIn(tile, name)};
                if (auto* role = badge->findChild<QLabel*>(QStringLiteral("user_role"));
                    role && role->isVisible())
                    named << areaIn(tile, role);
                for (const QRect& area : named) {
                    clear = clear && tile->rect().contains(area);
                    for (QAbstractButton* icon : tile->findChildren<QAbstractButton*>()) {
                        if (icon->isVisible())
                            clear = clear && !areaIn(tile, icon).intersects(area);
                    }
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

    // The badge's captions, and whether the whole caption would fit on one
    // line where the badge stands: the extra width it would take beside the
    // microphone against the width the tile leaves beside the badge (on its
    // left in the corner, on both sides when centred).
    void writeName(QWidget* tile, QWidget* badge, QLabel* name) {
        auto* role = badge->findChild<QLabel*>(QStringLiteral("user_role"));
        const QString roleText = role && role->isVisible() ? role->text() : QString();
        const QString whole = name->toolTip().isEmpty() ? name->text() + roleText : name->toolTip();
        const QFontMetrics metrics(name->font());
        int wave = 0;
        for (QAbstractButton* button : badge->findChildren<QAbstractButton*>())
            wave += button->isVisible() ? button->width() : 0;
        const int lines = qMax(metrics.horizontalAdvance(name->text()) + wave,
                               role && role->isVisible()
                                   ? QFontMetrics(role->font()).horizontalAdvance(roleText)
                                   : 0);
        const int extra = metrics.horizontalAdvance(whole) + wave - lines;
        const QRect area = areaIn(tile, badge);
        const bool centred = qAbs(area.center().x() - tile->rect().center().x()) <= 1;
        const int free = centred ? 2 * area.left() : area.left();
        m_out->write(QStringLiteral("tile_name %1 %2 %3|%4|%5")
                         .arg(free)
                         .arg(extra)
                         .arg(name->text(), roleText, whole));
    }

    // The tile's pixels the badge changes: the window's picture of the
    // tile with the badge and without it, at once (the frame cannot move
    // between them).
    void writeCover(QWidget* window, QWidget* tile, QWidget* badge) {
        const QRect area(tile->mapTo(window, QPoint(0, 0)), tile->size());
        const QImage with = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        badge->setVisible(false);
        const QImage without = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        badge->setVisible(true);
        int covered = 0;
        for (int y = 0; y < qMin(with.height(), without.height()); ++y) {
            for (int x = 0; x < qMin(with.width(), without.width()); ++x)
                covered += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
        }
        m_out->write(QStringLiteral("tile_cover %1 %2").arg(covered).arg(with.width() * with.height()));
    }

    static QRect areaIn(QWidget* tile, QWidget* widget) {
        return QRect(widget->mapTo(tile, QPoint(0, 0)), widget->size());
    }

    ResultFile* m_out;
    QString m_shots;
    QString m_role;
    int m_step = 0;
    int m_width = 0;
    int m_height = 0;
    int m_wait = 0;
    int m_saved = 0;
};

}  // namespace tile_look_steps
