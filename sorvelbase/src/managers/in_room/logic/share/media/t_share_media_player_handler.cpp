/*
 * Turns a media file into a share in two stages and then mirrors the player's state to the room. A
 * load resets m_open and then waits for two events in either order, the load result and a first
 * picture; the later one makes checkIfLoadFinished call the share service. Afterwards the actions
 * drive the player through their slots, and the player's queued signals come back through
 * onPlayStateChanged. That method swaps two timers: one sends live progress, the other repeats the
 * picture and position kept in m_pauseInfo. Actions changed from code run the same slots as
 * actions changed by the user, so several methods are entered again from inside themselves.
 */
#include "managers/in_room/logic/share/media/t_share_media_player_handler.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>

#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/services/share/it_share_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "interfaces/services/stream/t_media_player.h"
#include "managers/in_room/logic/share/media/media_share_context.h"
#include "managers/in_room/logic/share/media/media_step_timer.h"
#include "managers/in_room/logic/share/share_state_tip.h"

using KIVO::STRATA::KivoMediaPlayerState;

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Code -6 gives an empty text, which makes the caller skip the tip. A code outside the list, such
// as -7, gets the general text built together with the number.
QString loadFailureText(int errorCode) {
    switch (errorCode) {
        case -1:
            return KivoWordings::m_media_play_file_error;
        case -2:
            return KivoWordings::m_media_play_path_error;
        case -3:
            return KivoWordings::m_media_play_codec_error;
        case -4:
            return KivoWordings::m_media_play_stream_not_supported;
        case -5:
            return KivoWordings::m_media_play_demux_error;
        case -6:
            return QString();
        default:
            return media_share::withCode(KivoWordings::m_media_play_failed, errorCode);
    }
}

// A deep copy; null for a frame without a whole picture (the empty frame).
QImage pictureOf(const TCustomVideoFrame& frame) {
    const int width = frame.param.width;
    const int height = frame.param.height;
    const int stride = frame.param.strides[0];
    // Four bytes a pixel are needed: a 1920 x 1080 picture wants a stride of at least 7680 and, at
    // that stride, 8294400 bytes in length. The product is taken in 64 bits so that large
    // dimensions cannot overflow an int and pass the test.
    if (!frame.data || width <= 0 || height <= 0 || stride < width * 4 ||
        static_cast<quint64>(stride) * static_cast<quint64>(height) > frame.length)
        return QImage();
    // The QImage constructor only wraps the frame's buffer, so without copy() the picture would
    // point into memory that goes away with the frame.
    return QImage(frame.data.get(), width, height, stride, QImage::Format_ARGB32).copy();
}

}  // namespace

TShareMediaPlayerHandler::TShareMediaPlayerHandler(QObject* parent)
    : QObject(parent),
      m_progressSyncTimer(TMediaStepTimer::create(this)),
      m_pauseTimer(TMediaStepTimer::create(this)),
      m_videoFrameCheckerTimer(TMediaStepTimer::create(this)),
      m_emptyFrame(std::make_shared<TCustomVideoFrame>()) {
    initPlayerActions();
    m_progressSyncTimer->setInterval(kProgressSyncMs);
    connect(m_progressSyncTimer, &TMediaStepTimer::timeout, this,
            &TShareMediaPlayerHandler::onProgressSyncTimeout);
    // Single shot, because it guards one wait per load: onLoadResourceResult arms it, and a first
    // frame or a new load stops it.
    m_videoFrameCheckerTimer->setSingleShot(true);
    connect(m_videoFrameCheckerTimer, &TMediaStepTimer::timeout, this,
            &TShareMediaPlayerHandler::onVideoFrameCheckerTimeout);
    m_pauseTimer->setInterval(kPauseRepeatMs);
    connect(m_pauseTimer, &TMediaStepTimer::timeout, this, &TShareMediaPlayerHandler::onPauseTimeout);
    // A zero-length array still gives a non-null pointer. With length 0, pictureOf turns this
    // frame down, so it counts as an arrived frame that has no picture.
    m_emptyFrame->data.reset(new unsigned char[0]);
    m_emptyFrame->length = 0;
}

TShareMediaPlayerHandler::~TShareMediaPlayerHandler() = default;

void TShareMediaPlayerHandler::initPlayerActions() {
    m_playAction = new QAction(this);
    m_playAction->setCheckable(true);
    // toggled fires only when the checked state really changes, which is what ends the re-entry
    // from startPlay, resumePlay and pausePlay.
    connect(m_playAction, &QAction::toggled, this, &TShareMediaPlayerHandler::onMediaPlayActionToggled);
    m_volumeAction = new QAction(this);
    connect(m_volumeAction, &QAction::changed, this, &TShareMediaPlayerHandler::onMediaVolumeValueChanged);
    m_progressAction = new QAction(this);
    connectProgressAction();
    m_lengthAction = new QAction(this);
}

// Kept apart from the other connections because onPlayProgressChanged removes this one and makes
// it again around its own write.
void TShareMediaPlayerHandler::connectProgressAction() {
    connect(m_progressAction, &QAction::changed, this,
            &TShareMediaPlayerHandler::onMediaProgressValueChanged);
}

// After clear(true) the pointer is null, so the next call builds and connects a fresh player.
// Because the connections are queued, a slot that asks the player for its state gets the state at
// delivery, which may be newer than the one that raised the signal.
TMediaPlayer* TShareMediaPlayerHandler::player() {
    if (m_player)
        return m_player;
    m_player = new TMediaPlayer(this);
    connect(m_player, &TMediaPlayer::loadResourceResult, this,
            &TShareMediaPlayerHandler::onLoadResourceResult, Qt::QueuedConnection);
    connect(m_player, &TMediaPlayer::videoFrameReady, this,
            &TShareMediaPlayerHandler::onVideoFrameReady, Qt::QueuedConnection);
    connect(m_player, &TMediaPlayer::audioFrameReady, this,
            &TShareMediaPlayerHandler::audioFrameReady, Qt::QueuedConnection);
    connect(m_player, &TMediaPlayer::playProgressChanged, this,
            &TShareMediaPlayerHandler::onPlayProgressChanged, Qt::QueuedConnection);
    connect(m_player, &TMediaPlayer::playStateChanged, this,
            &TShareMediaPlayerHandler::onPlayStateChanged, Qt::QueuedConnection);
    return m_player;
}

TShareModel::VideoPlayState TShareMediaPlayerHandler::convertStrataPlayState(KivoMediaPlayerState state) {
    switch (state) {
        case KIVO::STRATA::KivoMediaPlayerStatePlaying:
            return TShareModel::kVideoPlayStatePlaying;
        case KIVO::STRATA::KivoMediaPlayerStatePausing:
            return TShareModel::kVideoPlayStatePaused;
        default:
            return TShareModel::kVideoPlayStateInitial;
    }
}

void TShareMediaPlayerHandler::loadResource(const QString& path, const QString& title) {
    player()->stop();
    m_videoFrameCheckerTimer->stop();
    m_open.reset();
    m_open.title = title;
    // The number tells overlapping loads apart. If load 2 starts before the marker of load 1 is
    // delivered, that marker compares 1 with 2 and leaves the dropping on; the marker of load 2
    // ends it.
    const quint64 generation = ++m_loadGeneration;
    m_dropQueuedFrames = true;
    // Events queued for one object arrive in the order they were posted. Frames already waiting
    // therefore come before this marker and are dropped, while frames posted after the
    // loadResource call below come behind it and are kept.
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_loadGeneration)
                m_dropQueuedFrames = false;
        },
        Qt::QueuedConnection);
    player()->loadResource(path);
}

// If the action was unchecked, setChecked runs onMediaPlayActionToggled before it returns. The
// nested call finds the action already checked, so it goes no deeper.
bool TShareMediaPlayerHandler::startPlay() {
    if (m_playAction)
        m_playAction->setChecked(true);
    stopPauseRepeats();
    // From here on onVideoFrameReady stops replacing firstFramePicture, which keeps the preview at
    // what was shown before play.
    m_open.playStarted = true;
    player()->start();
    return true;
}

void TShareMediaPlayerHandler::resumePlay() {
    if (m_playAction)
        m_playAction->setChecked(true);
    // The repeats must end before the player runs again, or a late tick would still tell the
    // members that the file is paused.
    stopPauseRepeats();
    player()->resume();
}

// Does not start the pause repeats itself: they begin in onPlayStateChanged, once the player
// reports the pause and its position can be read.
void TShareMediaPlayerHandler::pausePlay() {
    if (m_playAction)
        m_playAction->setChecked(false);
    m_progressSyncTimer->stop();
    player()->pause();
}

void TShareMediaPlayerHandler::stopPlay() {
    stopPauseRepeats();
    if (m_playAction)
        m_playAction->setChecked(false);
    m_progressSyncTimer->stop();
    player()->stop();
}

void TShareMediaPlayerHandler::clear(bool destroyPlayer) {
    stopPlay();
    if (destroyPlayer && m_player) {
        // Deletion waits for the event loop, and until then the QPointer would still hand out the
        // old player. Cutting the signals and clearing the pointer now makes the next player()
        // call create a new one.
        disconnect(m_player, nullptr, this, nullptr);
        m_player->deleteLater();
        m_player.clear();
    }
}

// Judged by the suffix after the last dot, in any letter case, and not by the content: "Song.MP3"
// is audio, while "talk.ogg" is treated as video and waits for a picture.
bool TShareMediaPlayerHandler::isAudioFile() {
    static const char* const kAudioSuffixes[] = {"mp3", "m4a", "aac", "wav"};
    const QString suffix = QFileInfo(player()->resourcePath()).suffix();
    for (const char* audio : kAudioSuffixes) {
        if (suffix.compare(QLatin1String(audio), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TShareMediaPlayerHandler::onLoadResourceResult(int errorCode) {
    HALLA_INFO << "error code:" << errorCode;
    if (errorCode != 0) {
        const QString text = loadFailureText(errorCode);
        if (!text.isEmpty())
            media_share::showTip(text);
        // A file that did not load would be shared broken.
        HALLA_INFO << "EXIT";
        // loadFinished stays false here, so a frame that still arrives cannot start a share.
        return;
    }
    if (m_playAction)
        m_playAction->setChecked(false);
    // Writing an action's data runs the connected slot, so a changed volume is passed on to the
    // player and a changed position becomes a seek to 0.
    if (m_volumeAction)
        m_volumeAction->setData(100);
    if (m_progressAction)
        m_progressAction->setData(static_cast<qulonglong>(0));
    // Milliseconds become whole seconds, rounded down: 125900 gives 125.
    if (m_lengthAction)
        m_lengthAction->setData(static_cast<qulonglong>(player()->getTotalDuration() / 1000));
    m_open.loadFinished = true;
    // An audio file has no picture to wait for. For video the first frame may already have come
    // before this result, and then no timer is needed.
    if (isAudioFile())
        m_open.firstFrameReady = true;
    else if (!m_open.firstFrameReady)
        m_videoFrameCheckerTimer->start(kFirstFrameWaitMs);
    checkIfLoadFinished();
    HALLA_INFO << "EXIT";
}

void TShareMediaPlayerHandler::onVideoFrameReady(std::shared_ptr<TCustomVideoFrame> frame) {
    if (!frame || m_dropQueuedFrames)
        return;
    // The picture first, so that the share made on the first frame has its size.
    if (!m_open.playStarted)
        m_open.firstFramePicture = pictureOf(*frame);
    // Entered once per load for video. If the load result is still out, checkIfLoadFinished does
    // nothing now and onLoadResourceResult calls it again.
    if (!m_open.firstFrameReady) {
        HALLA_INFO << "first frame arrived";
        m_videoFrameCheckerTimer->stop();
        m_open.firstFrameReady = true;
        checkIfLoadFinished();
    }
    m_lastFrame = frame;
    // A picture while paused is the one a seek moved to: the pause's
    // repeats show it from now on.
    const bool paused = player()->getCurrentState() == KIVO::STRATA::KivoMediaPlayerStatePausing;
    // Audio is left out so that its pauses keep repeating the empty frame set in
    // onPlayStateChanged.
    if ((m_progressSyncTimer->isActive() || paused) && !isAudioFile())
        m_pauseInfo.frame = m_lastFrame;
    emit videoFrameReady(frame);
}

void TShareMediaPlayerHandler::onVideoFrameCheckerTimeout() {
    HALLA_INFO << "ENTRY";
    m_videoFrameCheckerTimer->stop();
    // The empty frame takes the ordinary path, so a video with no picture after 2000 ms is still
    // shared, with width and height 0.
    onVideoFrameReady(m_emptyFrame);
}

void TShareMediaPlayerHandler::checkIfLoadFinished() {
    if (!m_open.isFinished())
        return;
    HALLA_INFO << "load finished, start share";
    TVideoMetaData metaData;
    metaData.localFilePath = player()->resourcePath();
    metaData.duration = static_cast<qint64>(player()->getTotalDuration() / 1000);
    metaData.isAudioFile = isAudioFile();
    if (ITStreamService* streams = media_share::streamService())
        metaData.streamId = streams->getAuxStreamID(media_share::currentUserId(), ITStreamService::kAuxStreamMedia);
    metaData.width = m_open.firstFramePicture.width();
    metaData.height = m_open.firstFramePicture.height();
    metaData.title = m_open.title;
    // The tip has to be ended on each way out: by the success callback, by the failure callback,
    // or below when the request did not start. The callbacks capture nothing, so they do not
    // depend on this handler still existing.
    share_state_tip::show(KivoWordings::m_starting_share);
    ITShareService* shares = media_share::shareService();
    const bool started = shares != nullptr && shares->shareVideo(
        metaData, [] { share_state_tip::end(KivoWordings::m_starting_share); },
        [](int errorCode) {
            share_state_tip::end(KivoWordings::m_starting_share);
            media_share::showTip(media_share::withCode(KivoWordings::m_media_play_failed, errorCode));
            HALLA_INFO << "fail to share local media, error code:" << errorCode;
        });
    if (!started) {
        share_state_tip::end(KivoWordings::m_starting_share);
        media_share::showTip(KivoWordings::m_media_play_failed);
    }
}

void TShareMediaPlayerHandler::onPlayStateChanged(KivoMediaPlayerState state) {
    switch (state) {
        case KIVO::STRATA::KivoMediaPlayerStatePlaying:
            // The first report goes out at once; the timer adds the following ones, so members do
            // not wait 500 ms to learn that play began.
            m_progressSyncTimer->start();
            emit syncStateAndProgressRequest(TShareModel::kVideoPlayStatePlaying,
                                             player()->getCurrentProgress());
            break;
        case KIVO::STRATA::KivoMediaPlayerStatePausing:
            m_progressSyncTimer->stop();
            m_pauseTimer->stop();
            // The count stays: a pause after an interrupted run sends only the rest.
            m_pauseInfo.frame = isAudioFile() ? m_emptyFrame : m_lastFrame;
            m_pauseInfo.position = player()->getCurrentProgress();
            startPauseRepeats();
            break;
        default:
            // Reached when play has ended or was stopped. The position goes back to 0 without a
            // seek, and pausePlay unchecks the action so that the next press is a real toggle and
            // reaches startPlay.
            onPlayProgressChanged(0);
            pausePlay();
            m_progressSyncTimer->stop();
            break;
    }
    emit playStateChanged(convertStrataPlayState(state));
}

void TShareMediaPlayerHandler::onProgressSyncTimeout() {
    emit syncStateAndProgressRequest(convertStrataPlayState(player()->getCurrentState()),
                                     player()->getCurrentProgress());
}

// Only a run that had reached the slow phase starts again from zero. After two quick sends, a
// resume and a new pause, three quick sends are left.
void TShareMediaPlayerHandler::startPauseRepeats() {
    if (m_pauseInfo.keeping) {
        m_pauseInfo.sendCount = 0;
        m_pauseInfo.keeping = false;
    }
    // The slow phase left the interval at 1000 ms, so it has to be set back.
    m_pauseTimer->setInterval(kPauseRepeatMs);
    m_pauseTimer->start();
}

void TShareMediaPlayerHandler::stopPauseRepeats() {
    if (m_pauseTimer->isActive())
        m_pauseTimer->stop();
    // A run that ended in full leaves five quick sends for the next pause;
    // an interrupted one keeps its count.
    if (m_pauseInfo.keeping)
        m_pauseInfo.clear();
}

void TShareMediaPlayerHandler::onPauseTimeout() {
    // Quick ticks at 500 to 2500 ms send and raise the count to 5. The tick at 3000 ms sends
    // nothing and only switches to the slow interval; later ticks send without counting.
    if (!m_pauseInfo.keeping && m_pauseInfo.sendCount >= kPauseRepeats) {
        // The members in the room know; one who comes in later gets no
        // picture of a paused player but these.
        m_pauseInfo.keeping = true;
        m_pauseTimer->setInterval(kPausedKeepMs);
        return;
    }
    if (!m_pauseInfo.keeping)
        ++m_pauseInfo.sendCount;
    sendPausedState();
}

void TShareMediaPlayerHandler::sendPausedState() {
    emit syncStateAndProgressRequest(TShareModel::kVideoPlayStatePaused, m_pauseInfo.position);
    if (m_pauseInfo.frame) {
        // A fresh time marks the repeated picture as current. The frame is shared, not copied, so
        // m_lastFrame or m_emptyFrame carries the new time too.
        m_pauseInfo.frame->timestamp = QDateTime::currentMSecsSinceEpoch();
        emit videoFrameReady(m_pauseInfo.frame);
    }
}

void TShareMediaPlayerHandler::onPlayProgressChanged(quint64 millisecond) {
    if (!m_progressAction)
        return;
    // Without this cut, each progress report would run onMediaProgressValueChanged and seek the
    // player to where it already is. It removes every connection from this action to the handler,
    // so one added elsewhere would be lost; other receivers still see the change.
    disconnect(m_progressAction, nullptr, this, nullptr);
    m_progressAction->setData(static_cast<qulonglong>(millisecond));
    connectProgressAction();
}

void TShareMediaPlayerHandler::onMediaPlayActionToggled(bool checked) {
    if (!checked) {
        pausePlay();
        return;
    }
    // A player that is already playing falls to the default case, so checking the action from code
    // while it plays does nothing more.
    switch (player()->getCurrentState()) {
        case KIVO::STRATA::KivoMediaPlayerStateNoPlay:
        case KIVO::STRATA::KivoMediaPlayerStatePlayEnded:
            startPlay();
            break;
        case KIVO::STRATA::KivoMediaPlayerStatePausing:
            resumePlay();
            break;
        default:
            break;
    }
}

void TShareMediaPlayerHandler::onMediaVolumeValueChanged() {
    if (m_volumeAction)
        player()->setPlayVolume(m_volumeAction->data().toInt());
}

void TShareMediaPlayerHandler::onMediaProgressValueChanged() {
    if (!m_progressAction)
        return;
    // A file that has ended is started and paused first, so the seek applies to an open playback
    // and leaves it paused there. The position is read afterwards; progress signals are queued, so
    // they have not overwritten it yet.
    if (player()->getCurrentState() == KIVO::STRATA::KivoMediaPlayerStatePlayEnded) {
        startPlay();
        pausePlay();
    }
    const qulonglong position = m_progressAction->data().toULongLong();
    player()->seekTo(position);
    // A paused file sends no progress: the members learn the new position
    // now, and the pause repeats tell it from here on.
    if (player()->getCurrentState() == KIVO::STRATA::KivoMediaPlayerStatePausing) {
        m_pauseInfo.position = position;
        // A new position deserves the full five quick sends, even if the earlier run was cut short
        // or had gone slow.
        m_pauseInfo.sendCount = 0;
        startPauseRepeats();
        emit syncStateAndProgressRequest(TShareModel::kVideoPlayStatePaused, position);
    }
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
