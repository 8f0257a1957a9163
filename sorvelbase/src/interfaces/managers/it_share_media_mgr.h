// The room's media-file sharing (in-meeting context, interface ID
// "Sorvel.ITShareMediaMgr"): shares a local or cloud media file, which only
// its sharer decodes, and lets every member follow the current media share.
// Signals of the implementation, reached by signature:
//   updatePlayerStateFromRemote(ITShareMediaMgr::VideoPlayState state): the
//     play state a member who is not the sharer shows;
//   updateProgressValue(qint64 seconds): the sharer's play position.
// Main thread.
#pragma once

#include <QObject>
#include <QRectF>
#include <QSharedPointer>
#include <QString>

class QAction;
class QGraphicsScene;
class KivoVideoSourceModel;
class TShareModel;

class ITShareMediaMgr {
  public:
    // The controls of the sharer's media page.
    enum ActionType : int {
        kActionPlay = 0,
        kActionVolume = 1,
        kActionProgress = 2,
        kActionLength = 3,
    };
    // The numbering of TShareModel::VideoPlayState.
    enum VideoPlayState : int {
        kVideoPlayStateInitial = 1,
        kVideoPlayStatePlaying = 2,
        kVideoPlayStatePaused = 3,
    };

    virtual ~ITShareMediaMgr() = default;

    // The sharing area shows the media through videoSource(); these four
    // only keep the interface it drives.
    virtual bool show(int type) = 0;
    virtual void updateScene(QGraphicsScene* scene) = 0;
    virtual void updateViewGeometry(QRectF rect) = 0;
    virtual void hide() = 0;
    // The source that shows the current media share; null before the first.
    virtual QSharedPointer<KivoVideoSourceModel> videoSource() = 0;
    // The sharer's control of that kind; null for others and out of a room.
    virtual QAction* getPlayerAction(ITShareMediaMgr::ActionType type) = 0;
    virtual QSharedPointer<TShareModel> getShareModel() = 0;
    // Lets the user choose a local media file and shares it.
    virtual void openLocalMedia() = 0;
    // Pauses the media file this client plays to the room, if any.
    virtual void pauseLocalMedia() = 0;
    // Shares a media file of the cloud disk under its name there (`title`);
    // false when refused at once.
    virtual bool openCloudMedia(const QString& fileId, const QString& title) = 0;
    // Asks the user, then closes the share; answers true at once.
    virtual bool closeSharingModel(QSharedPointer<TShareModel> share) = 0;
    // The share manager's current share is a media file.
    virtual bool isSharingMedia() = 0;
    // Shows that media share (null: none).
    virtual bool update(QSharedPointer<TShareModel> share) = 0;
    virtual void setWatermark(const QString& text) = 0;
};

Q_DECLARE_INTERFACE(ITShareMediaMgr, "Sorvel.ITShareMediaMgr")
Q_DECLARE_METATYPE(ITShareMediaMgr::VideoPlayState)
