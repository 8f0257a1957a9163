// TShareMediaMgr: shares a local or cloud media file and lets every member
// follow the room's current media share. Only the sharer decodes the file
// (TShareMediaPlayerHandler) and publishes it as its auxiliary stream while
// the room is in share mode and it is not waiting; the others pull that
// stream. Play state and position travel as side information and extra info
// of the stream, and as the share's play state kept by the share service.
//
// Created by the in-room module by class name on a successful enter-room
// event; lives until the room is left. Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QScopedPointer>

#include "interfaces/managers/it_share_media_mgr.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TShareMediaMgrPrivate;

class TShareMediaMgr : public QObject, public ITShareMediaMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareMediaMgr)

  public:
    Q_INVOKABLE TShareMediaMgr();
    Q_INVOKABLE explicit TShareMediaMgr(QObject* parent);
    ~TShareMediaMgr() override;

    bool show(int type) override;
    void updateScene(QGraphicsScene* scene) override;
    void updateViewGeometry(QRectF rect) override;
    void hide() override;
    QSharedPointer<KivoVideoSourceModel> videoSource() override;
    QAction* getPlayerAction(ITShareMediaMgr::ActionType type) override;
    QSharedPointer<TShareModel> getShareModel() override;
    void openLocalMedia() override;
    void pauseLocalMedia() override;
    bool openCloudMedia(const QString& fileId, const QString& title) override;
    bool closeSharingModel(QSharedPointer<TShareModel> share) override;
    bool isSharingMedia() override;
    bool update(QSharedPointer<TShareModel> share) override;
    void setWatermark(const QString& text) override;

    // Chooses a media file as the open-file dialog does (caption, start
    // folder, filter); empty when cancelled. Null restores the dialog.
    using FileChooser =
        std::function<QString(const QString& caption, const QString& folder, const QString& filter)>;
    static void setFileChooser(FileChooser chooser);

  signals:
    void updatePlayerStateFromRemote(ITShareMediaMgr::VideoPlayState state);
    void updateProgressValue(qint64 seconds);

  private:
    friend class TShareMediaMgrPrivate;
    QScopedPointer<TShareMediaMgrPrivate> d;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
