// KivoVideoPlayerPool: a fixed number of reusable video tiles for the desktop
// video window. Tiles are made on their first loan, hidden while free and
// kept across pages, so a page turn only attaches new sources. Tiles are
// children of the pool's parent widget; the pool deletes (later) those that
// still exist when it goes. Main thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class KivoVideoSourcePlayer;

class KivoVideoPlayerPool : public QObject {
    Q_OBJECT

  public:
    struct VideoPlayerItem {
        QPointer<KivoVideoSourcePlayer> player;
        bool inUse = false;
    };

    KivoVideoPlayerPool(int count, int width, int height, QWidget* parent);
    ~KivoVideoPlayerPool() override;

    // The first free tile, shown; null when every tile is lent.
    KivoVideoSourcePlayer* newPlayer();
    // A tile of the window's look: screen-share overlay, whole frame
    // visible, fixed size, hidden. Also used for tiles outside the pool.
    static KivoVideoSourcePlayer* createVideoPlayer(QWidget* parent, int width, int height);
    // Hides a lent tile and frees its record; false for a tile the pool
    // does not hold.
    bool giveBackPlayer(KivoVideoSourcePlayer* player);

    int count() const { return m_items.size(); }

  private:
    QList<VideoPlayerItem> m_items;
    int m_width = 0;
    int m_height = 0;
};
