/*
 * Lends out video tiles from a fixed set of records. newPlayer() takes the first free record and
 * creates its tile if there is none yet; giveBackPlayer() hides the tile and frees the record for
 * the next loan. The inUse flag alone decides whether a record is free.
 */
#include "old_controllers/room_scene/sharing/desktop_video/kivo_video_player_pool.h"

#include <QWidget>

#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"

namespace {
// The tile's background icon only (no name banner of its own).
constexpr int kSourceIconOnly = 1;
}  // namespace

KivoVideoPlayerPool::KivoVideoPlayerPool(int count, int width, int height, QWidget* parent)
    : QObject(parent), m_width(width), m_height(height) {
    // Only empty records are made here, so a tile that is never needed costs nothing.
    for (int i = 0; i < count; ++i)
        m_items.append(VideoPlayerItem());
}

KivoVideoPlayerPool::~KivoVideoPlayerPool() {
    for (const VideoPlayerItem& item : qAsConst(m_items)) {
        // The QPointer turns null when a tile is destroyed elsewhere, for instance by its parent
        // widget, so no tile is deleted twice.
        if (item.player)
            item.player->deleteLater();
    }
}

KivoVideoSourcePlayer* KivoVideoPlayerPool::newPlayer() {
    for (VideoPlayerItem& item : m_items) {
        if (item.inUse)
            continue;
        item.inUse = true;
        // Covers the first loan as well as a record whose tile has been destroyed since.
        if (!item.player)
            item.player = createVideoPlayer(qobject_cast<QWidget*>(parent()), m_width, m_height);
        item.player->show();
        return item.player;
    }
    return nullptr;
}

KivoVideoSourcePlayer* KivoVideoPlayerPool::createVideoPlayer(QWidget* parent, int width, int height) {
    auto* surface = new KivoVideoSourcePlayerSurface(
        KivoVideoSourcePlayerSurface::kScreenShareStyle, nullptr);
    auto* player = new KivoVideoSourcePlayer(parent, surface);
    player->setObjectName(QStringLiteral("video_player"));
    // The tile is a graphics view: without these it scrolls its own scene.
    player->setFrameShape(QFrame::NoFrame);
    player->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    player->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    player->setFitMode(KivoVideoSourcePlayer::kFitModeAspectFit);
    player->setEnabledPixelPlus(true);
    player->setSourceIconDisplayFlag(kSourceIconOnly);
    player->setFixedSize(width, height);
    surface->setCloseAction(nullptr);
    // Handed out hidden; the caller shows it, as newPlayer() does.
    player->hide();
    return player;
}

bool KivoVideoPlayerPool::giveBackPlayer(KivoVideoSourcePlayer* player) {
    if (player == nullptr)
        return false;
    for (VideoPlayerItem& item : m_items) {
        // An unknown tile falls through to false, which tells the caller that it must dispose of
        // it.
        if (item.player != player)
            continue;
        player->hide();
        item.inUse = false;
        return true;
    }
    return false;
}
