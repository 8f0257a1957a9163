/*
 * Connects the room's events and the interface's calls to the private object, which holds the
 * current share, the video source and the player handler. Room events arrive through m_capture and
 * are passed on as plain calls. Opening a file first asks for permission, then checks for a media
 * share of one's own, and only then loads something new, whether the file is local or from the
 * cloud.
 */
#include "managers/in_room/logic/share/media/t_share_media_mgr.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/share_model.h"
#include "common/utils/file_dialog_fit.h"
#include "common/utils/file_dialog_parts.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_share_mgr.h"
#include "managers/in_room/logic/share/media/t_share_media_mgr_p.h"
#include "managers/in_room/logic/share/media/t_share_media_player_handler.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Shared by the whole process and empty by default, in which case selectLocalMedia uses Qt's
// dialog.
TShareMediaMgr::FileChooser& installedChooser() {
    static TShareMediaMgr::FileChooser chooser;
    return chooser;
}

const QStringList kMediaSuffixes = {
    QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("aac"), QStringLiteral("m4a"),
    QStringLiteral("avi"), QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v"),
    QStringLiteral("flv"), QStringLiteral("3gp"),
};

// One for the process: the next dialog opens where the last file was.
QString& lastOpenFolder() {
    static QString folder;
    return folder;
}

}  // namespace

// Delegates so that the type registration and event wiring exist in one place, whichever
// constructor is invoked by name.
TShareMediaMgr::TShareMediaMgr() : TShareMediaMgr(nullptr) {}

TShareMediaMgr::TShareMediaMgr(QObject* parent)
    : QObject(parent), d(new TShareMediaMgrPrivate(this)), m_capture(new TInRoomEventCapture(this)) {
    // Registered under these exact names so the types can be carried by queued connections and
    // looked up by name.
    qRegisterMetaType<KIVO::STRATA::KivoMediaPlayerState>("KIVO::STRATA::KivoMediaPlayerState");
    qRegisterMetaType<ITShareMediaMgr::VideoPlayState>("ITShareMediaMgr::VideoPlayState");
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) {
        // A failed entry leaves the private object untouched; leaving, being removed and
        // disconnecting are passed on without an error check.
        if (event->errorCode() == 0)
            d->onEnterRoom();
    };
    m_capture->leaveRoomHandler = [this](TInRoomEvent*) { d->onLeaveRoom(); };
    m_capture->waitingChangedHandler = [this](TInRoomEvent* event) {
        HALLA_INFO << "ENTRY";
        if (event->errorCode() == 0)
            d->onWaitingChanged(event->queryParam(TInRoomEvent::kParamWaiting).toBool());
        HALLA_INFO << "EXIT";
    };
    m_capture->roomKickOutHandler = [this](TInRoomEvent*) { d->onKickedOut(); };
    m_capture->roomDisconnectHandler = [this](TInRoomEvent* event) {
        d->onDisconnected(event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool());
    };
}

// Defined here because QScopedPointer needs the complete private class, which the header only
// declares.
TShareMediaMgr::~TShareMediaMgr() = default;

void TShareMediaMgr::setFileChooser(FileChooser chooser) {
    installedChooser() = std::move(chooser);
}

// The interface's view calls have no effect in this class; show still answers true.
bool TShareMediaMgr::show(int) {
    return true;
}

void TShareMediaMgr::updateScene(QGraphicsScene*) {}

void TShareMediaMgr::updateViewGeometry(QRectF) {}

void TShareMediaMgr::hide() {}

QSharedPointer<KivoVideoSourceModel> TShareMediaMgr::videoSource() {
    return d->videoSource;
}

QAction* TShareMediaMgr::getPlayerAction(ITShareMediaMgr::ActionType type) {
    TShareMediaPlayerHandler* handler = d->playerHandler;
    // The actions come from the player handler, so there are none without it. Callers have to
    // accept null, also for an unknown type.
    if (!handler)
        return nullptr;
    switch (type) {
        case kActionPlay:
            return handler->getPlayAction();
        case kActionVolume:
            return handler->getVolumeAction();
        case kActionProgress:
            return handler->getProgressAction();
        case kActionLength:
            return handler->getProgressMaxAction();
        default:
            return nullptr;
    }
}

QSharedPointer<TShareModel> TShareMediaMgr::getShareModel() {
    return d->currentShare;
}

void TShareMediaMgr::openLocalMedia() {
    if (!d->checkShareMediaIsAllow())
        return;
    // Decided before a file is chosen: with a media share of one's own, openAnotherMedia takes
    // over and no chooser opens here. Its first argument is true for a local file and false for a
    // cloud one.
    if (d->firstOwnMediaShare()) {
        d->openAnotherMedia(true, QString(), QString());
        return;
    }
    const QString path = d->selectLocalMedia();
    // An empty path means the user cancelled. The handler is tested only now, so the chooser
    // appears even without a player.
    if (!path.isEmpty() && d->playerHandler)
        d->playerHandler->loadResource(path);
}

QString TShareMediaMgrPrivate::selectLocalMedia() {
    file_dialog_fit::fitEveryChooser();
    // A reference, so both assignments below persist for the next dialog, and the start folder is
    // kept even after a cancel.
    QString& folder = lastOpenFolder();
    folder = file_dialog_parts::startFolder(folder);
    HALLA_INFO << "last open folder: " << folder;
    const QString filter =
        file_dialog_parts::nameFilter(KivoWordings::m_file_dialog_filter_media_p, kMediaSuffixes);
    const TShareMediaMgr::FileChooser& chooser = installedChooser();
    const QString path =
        chooser ? chooser(KivoWordings::m_open_media_file, folder, filter)
                : QFileDialog::getOpenFileName(nullptr, KivoWordings::m_open_media_file, folder, filter);
    // Only a chosen file moves the folder: picking /media/a/clip.mp4 makes the next dialog start
    // in /media/a.
    if (!path.isEmpty())
        folder = QFileInfo(path).absolutePath();
    return path;
}

void TShareMediaMgr::pauseLocalMedia() {
    if (d->playerHandler)
        d->playerHandler->pausePlay();
}

// False means sharing is not allowed or openCloudFile failed. With a media share of one's own the
// answer is true as soon as openAnotherMedia has been called, whatever comes of it.
bool TShareMediaMgr::openCloudMedia(const QString& fileId, const QString& title) {
    HALLA_INFO << "oss file id:" << fileId;
    if (!d->checkShareMediaIsAllow())
        return false;
    if (d->firstOwnMediaShare()) {
        d->openAnotherMedia(false, fileId, title);
        return true;
    }
    return d->openCloudFile(fileId, title);
}

bool TShareMediaMgr::closeSharingModel(QSharedPointer<TShareModel> share) {
    d->showCloseDialog(share);
    // True regardless of how the dialog ends, so it does not tell whether the share was closed.
    return true;
}

// Answers from the share manager's current model, not from d->currentShare, and regardless of who
// created the share. False without a manager or a share.
bool TShareMediaMgr::isSharingMedia() {
    const auto* manager = context_helper::inMeetingInstance<ITShareMgr>();
    const QSharedPointer<TShareModel> share = manager ? manager->currentShareModel() : nullptr;
    return share && share->getContentType() == kShareContentMediaFile;
}

bool TShareMediaMgr::update(QSharedPointer<TShareModel> share) {
    return d->update(share);
}

void TShareMediaMgr::setWatermark(const QString& text) {
    d->watermark = text;
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
