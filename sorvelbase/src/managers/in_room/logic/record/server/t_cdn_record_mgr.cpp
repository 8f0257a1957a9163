/*
 * Carries a server recording from start to end and feeds its picture and sound to the stream
 * service. A start goes straight to recording, or waits for the reply to a request and then for
 * the publish timer; both ways connect the signals, enter the recording state and end in
 * startPublishRecordStream. That opens the audio, sets up the capture and its encoder settings,
 * then publishes on the third channel. Video frames arrive as queued signals, audio blocks through
 * a gate shared with the engine's thread. A stop and a lost stream both halt the media first, then
 * go idle, then drop the connections.
 */
#include "managers/in_room/logic/record/server/t_cdn_record_mgr.h"

#include <cstring>
#include <mutex>

#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/audio_capture/it_audio_capture_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/record/it_record_service.h"
#include "interfaces/services/screen_capture/it_screen_capture_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "managers/in_room/logic/record/server/server_record_settings.h"
#include "managers/in_room/logic/record/server/server_record_video.h"

namespace sorvel {
namespace inroom {
namespace mgr {

// Holds the manager for the engine's thread: once the manager is going, no
// audio block reaches it.
struct ServerRecordAudioGate {
    // Held for the whole delivery of a block, so whoever clears the target waits for a block in
    // progress.
    std::mutex mutex;
    // Null from the manager's destructor on. The constructor sets it without the lock because no
    // audio handler holds the gate yet.
    TCdnRecordMgr* target = nullptr;
};

namespace {

const char kScreenCaptureId[] = "Sorvel.ITScreenCaptureService";
const char kShareScreenId[] = "Sorvel.ITShareScreenMgr";

// The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature. The
// compiler does not check these texts, so a changed parameter list must be changed here too.
const char kFrameSignal[] = "2videoFrameReady(TCustomVideoFrameSharedPtr)";
const char kFrameSlot[] = "1onLocalVideoFrameReady(TCustomVideoFrameSharedPtr)";
const char kPlayParamSignal[] = "2playParamChanged()";
const char kPlayParamSlot[] = "1onPlayParamChanged()";
const char kStopShareSignal[] = "2stopScreenShare()";
const char kStopShareSlot[] = "1onStopScreenShare()";

ITStreamService* streamService() {
    return context_helper::servicesInstance<ITStreamService>();
}

ITScreenCaptureService* screenCapture() {
    return context_helper::servicesInstance<ITScreenCaptureService>();
}

ITShareScreenMgr* shareScreen() {
    return context_helper::inMeetingInstance<ITShareScreenMgr>();
}

// A missing share manager counts as not sharing, so after true the caller may use shareScreen()
// directly.
bool isSharingScreen() {
    ITShareScreenMgr* share = shareScreen();
    return share != nullptr && share->isSharingScreen();
}

RoomConfig roomConfig() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig() : RoomConfig();
}

void showTooltip(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showNormalTooltip(text, ITTooltipUIMgr::kWindowPrimaryMain);
}

// Counts from 1, which leaves 0 free to mean that no start request is pending. The counter is not
// synchronised and belongs to the main thread.
quint64 nextRequestNumber() {
    static quint64 number = 0;
    return ++number;
}

}  // namespace

TCdnRecordMgr::TCdnRecordMgr(QObject* parent)
    : QObject(parent),
      m_publishTimer(new QTimer(this)),
      m_audioGate(std::make_shared<ServerRecordAudioGate>()) {
    // A queued connection stores its arguments by registered type name; without this the queued
    // video frames could not be delivered.
    qRegisterMetaType<TCustomVideoFrameSharedPtr>("TCustomVideoFrameSharedPtr");
    qRegisterMetaType<ITRecordMgr::RecordState>("ITRecordMgr::RecordState");
    m_audioGate->target = this;
    m_publishTimer->setSingleShot(true);
    m_publishTimer->setInterval(server_record_settings::kServerPublishDelayMs);
    connect(m_publishTimer, &QTimer::timeout, this, [this] {
        // A stop in the meantime keeps the stream unpublished.
        if (m_state == ITRecordMgr::kRecordStateRecording)
            startPublishRecordStream();
    });
}

// The audio connection's lambda shares ownership of the gate, so the gate may outlive the manager.
// Taking the lock waits for a block being delivered, and later blocks find no target. The
// disconnect alone would not do, since it does not wait for a call already running on another
// thread.
TCdnRecordMgr::~TCdnRecordMgr() {
    {
        std::lock_guard<std::mutex> lock(m_audioGate->mutex);
        m_audioGate->target = nullptr;
    }
    QObject::disconnect(m_audioConnection);
}

// If the wait is already running, QTimer starts it over with the new interval.
void TCdnRecordMgr::setPublishDelay(int milliseconds) {
    m_publishTimer->setInterval(milliseconds);
}

QString TCdnRecordMgr::rtmpPublishBase() {
    return QStringLiteral("rtmp://") + QLatin1String(server_record_settings::kRtmpPushHost) +
           QStringLiteral("/halla/");
}

void TCdnRecordMgr::setState(ITRecordMgr::RecordState state) {
    // Set before the signal goes out, so the engine's thread stops copying audio before any
    // listener reacts to a stop.
    m_recording = state == ITRecordMgr::kRecordStateRecording;
    if (m_state == state)
        return;
    // Stored before the signal, so a listener that asks for state() gets the new value. Setting
    // the same state again emits nothing.
    m_state = state;
    emit recordStateChanged(state);
}

// Large room with play mode 1: false, the server is asked. Large room with mode 2, or a room that
// is not large: true. The config is read on each call, so start, stop and publish reports go by
// the config of their own moment.
bool TCdnRecordMgr::isDirectPublish() const {
    if (!context_helper::servicesInstance<ITRoomEntranceService>())
        return true;
    const RoomConfig config = roomConfig();
    return !config.isLargeRoom() || config.streamPlayMode == 2;
}

// Empty when the stream service, the member service or the current member is missing; getStreamIds
// turns that into an empty list, not a list holding an empty id.
QString TCdnRecordMgr::recordStreamId() const {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    ITStreamService* streams = streamService();
    const TMemberModelSharedPointer current = members ? members->currentMember() : nullptr;
    if (!streams || !current)
        return QString();
    return streams->getRecordStreamID(current->id(), ITStreamService::kRecordStreamRecord);
}

QVector<QString> TCdnRecordMgr::getStreamIds() const {
    const QString id = recordStreamId();
    return id.isEmpty() ? QVector<QString>() : QVector<QString>{id};
}

// ---- start and stop ----

void TCdnRecordMgr::startRecord(QWidget* window) {
    if (!window) {
        HALLA_WARNING << "window is nullptr";
        return;
    }
    // The starting state is refused too, so a second start cannot send another request while the
    // first is pending.
    if (m_state != ITRecordMgr::kRecordStateIdle) {
        HALLA_WARNING << "record is not idle: " << m_state;
        return;
    }
    // Kept because the requested path reads it only when publishing begins, after the reply and
    // the delay. It is a guarded pointer: a window destroyed in the meantime reads as null.
    m_window = window;
    setState(ITRecordMgr::kRecordStateStarting);
    if (!isDirectPublish()) {
        sendStartRequest();
        return;
    }
    // Connected before the capture starts, so its first frames have a receiver. The recording
    // state comes before publishing because audio blocks are dropped outside it.
    initConnection();
    setState(ITRecordMgr::kRecordStateRecording);
    startPublishRecordStream();
}

void TCdnRecordMgr::stopRecord() {
    if (m_state == ITRecordMgr::kRecordStateIdle) {
        HALLA_INFO << "record is idle";
        return;
    }
    // Read before the state changes below; a start cancelled while still pending shows no end
    // message.
    const bool wasRecording = m_state == ITRecordMgr::kRecordStateRecording;
    // Sent for a pending start as well, without waiting for its reply.
    if (!isDirectPublish())
        sendStopRequest();
    // Makes a reply still on its way stale: with request 7 pending, a reply for 7 now meets 0 and
    // is not taken as a start.
    m_startRequest = 0;
    m_publishTimer->stop();
    stopPublishRecordStream();
    setState(ITRecordMgr::kRecordStateIdle);
    uninitConnection();
    // Told as a local recording's end is: the indicator alone going away
    // says nothing to someone looking at the class.
    if (wasRecording)
        showTooltip(KivoWordings::m_end_record);
}

void TCdnRecordMgr::sendStartRequest() {
    auto* records = context_helper::servicesInstance<ITRecordService>();
    if (!records) {
        // Nothing would ever answer: the start would stay pending for ever.
        HALLA_WARNING << "record service not run";
        setState(ITRecordMgr::kRecordStateIdle);
        return;
    }
    const quint64 request = nextRequestNumber();
    // Stored before the call, so the number is in place however soon the reply comes.
    m_startRequest = request;
    records->startRecord(getStreamIds(), this,
                         [this, request](int code) { onStartReply(request, code); });
}

void TCdnRecordMgr::onStartReply(quint64 request, int code) {
    HALLA_INFO << "start record result:" << code;
    if (request != m_startRequest || m_state != ITRecordMgr::kRecordStateStarting) {
        // The user stopped before the server answered: an acceptance would
        // leave the server recording what nobody publishes.
        HALLA_WARNING << "start reply after stop, ignored";
        // Only when idle. If the user has started again, request 8 is pending when the acceptance
        // of 7 arrives, and a stop here would end the recording just asked for.
        if (code == 0 && m_state == ITRecordMgr::kRecordStateIdle)
            sendStopRequest();
        return;
    }
    m_startRequest = 0;
    if (code != 0) {
        showTooltip(KivoWordings::m_tool_record_start_failed_retry);
        setState(ITRecordMgr::kRecordStateIdle);
        return;
    }
    // The recording state begins with the acceptance, while publishing waits for the timer. A stop
    // during that wait cancels the timer and counts as the end of a recording.
    initConnection();
    setState(ITRecordMgr::kRecordStateRecording);
    m_publishTimer->start();
}

// The result is only logged; no state waits for it, so the caller goes idle at once.
void TCdnRecordMgr::sendStopRequest() {
    auto* records = context_helper::servicesInstance<ITRecordService>();
    if (!records) {
        HALLA_WARNING << "record service not run";
        return;
    }
    records->stopRecord(getStreamIds(), this,
                        [](int code) { HALLA_INFO << "stop record result:" << code; });
}

// ---- connections ----

void TCdnRecordMgr::initConnection() {
    // Queued, so the frames are handled from the main thread's event loop whichever thread emits
    // them. Unique, so connecting twice does not send each frame twice.
    context_helper::tconnect(TContextEngine::kContextTypeServices, kScreenCaptureId, kFrameSignal,
                             this, kFrameSlot,
                             Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting, kShareScreenId,
                             kPlayParamSignal, this, kPlayParamSlot, Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting, kShareScreenId,
                             kStopShareSignal, this, kStopShareSlot, Qt::UniqueConnection);
}

// The publish state connection is left in place: the report that the stream ended can come after
// the stop and still has to remove the relay address.
void TCdnRecordMgr::uninitConnection() {
    context_helper::tdisconnect(TContextEngine::kContextTypeServices, kScreenCaptureId,
                                kFrameSignal, this, kFrameSlot);
    context_helper::tdisconnect(TContextEngine::kContextTypeInMeeting, kShareScreenId,
                                kPlayParamSignal, this, kPlayParamSlot);
    context_helper::tdisconnect(TContextEngine::kContextTypeInMeeting, kShareScreenId,
                                kStopShareSignal, this, kStopShareSlot);
}

// ---- publishing ----

void TCdnRecordMgr::startPublishRecordStream() {
    connectAudio(true);
    // Comes before publishing because it also sets the record channel's video configuration.
    startCaptureScreenData();
    ITStreamService* streams = streamService();
    if (!streams)
        return;
    streams->startPublishRecordStream(ITStreamService::kRecordStreamRecord);
    // Stays false if the connection failed, so the next start tries again.
    if (m_publishStateConnected)
        return;
    m_publishStateConnected = context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITStreamService"),
        "2publishStateUpdated(QString, KIVO::STRATA::KivoPublishChannel, "
        "KIVO::STRATA::KivoPublisherState)",
        this,
        "1onPublishStateUpdated(QString, KIVO::STRATA::KivoPublishChannel, "
        "KIVO::STRATA::KivoPublisherState)",
        Qt::UniqueConnection);
}

void TCdnRecordMgr::stopPublishRecordStream() {
    connectAudio(false);
    // The share uses the same capture service, so stopping the capture would take the picture from
    // the share. In that case only the record channel ends.
    if (isSharingScreen()) {
        HALLA_INFO << "is sharing screen";
    } else if (ITScreenCaptureService* capture = screenCapture()) {
        capture->setCaptureReady(false);
        capture->stopScreenCapture();
    }
    if (ITStreamService* streams = streamService())
        streams->stopPublish(KIVO::STRATA::KivoPublishChannelThird);
}

void TCdnRecordMgr::startCaptureScreenData() {
    ITScreenCaptureService* capture = screenCapture();
    if (!capture) {
        HALLA_CRITICAL << "capture service not run ";
        return;
    }
    // The capture is set up here unless a share already runs it. With sharing on but no capture
    // running, the record window is captured as if nothing were shared.
    if (!isSharingScreen() || !capture->isScreenCapture()) {
        // Must come before startScreenCapture, as it works out the m_frameRate passed there.
        initPlayParams();
        capture->setCaptureReady(true);
        capture->startScreenCapture(m_frameRate);
        return;
    }
    HALLA_INFO << "is sharing screen";
    if (ITStreamService* streams = streamService())
        streams->setVideoConfig(KIVO::STRATA::KivoPublishChannelThird, shareScreen()->getPlayParam());
}

// Points the capture at the record window and derives frame rate and encoder settings from its
// size. Used when publishing starts and again when a screen share ends during a recording.
void TCdnRecordMgr::initPlayParams() {
    ITScreenCaptureService* capture = screenCapture();
    if (!capture) {
        HALLA_CRITICAL << "screenCapture not create";
        return;
    }
    // A window that is gone gives id 0. A failure to set the window is logged and the set-up goes
    // on.
    const unsigned long long windowId = m_window ? static_cast<unsigned long long>(m_window->winId()) : 0;
    if (!capture->setScreenCaptureWindow(windowId))
        HALLA_CRITICAL << "captrue screen error";
    QSize points;
    qreal pixelRatio = 1;
    QRect rect;
    // Without a rectangle the size stays invalid and the ratio 1, for which planFor takes
    // 1920x1080.
    if (capture->windowRect(windowId, rect)) {
        points = rect.size();
        // Screens can differ in scale, so the ratio is that of the screen showing most of the
        // window: 1280x720 points at 1.5 are 1920x1080 pixels.
        pixelRatio = server_record_video::screenFromRect(rect)->devicePixelRatio();
    }
    capture->setScreenCaptureBlackBar(true);
    const RoomConfig config = roomConfig();
    const server_record_video::Plan plan = server_record_video::planFor(
        points, pixelRatio, config.screenShareResolution, config.maxScreenShareFps);
    m_frameRate = plan.frameRate;
    capture->setScreenCaptureFps(m_frameRate);
    if (ITStreamService* streams = streamService())
        streams->setVideoConfig(KIVO::STRATA::KivoPublishChannelThird, plan.config);
}

// ---- audio ----

void TCdnRecordMgr::connectAudio(bool on) {
    auto* audio = context_helper::servicesInstance<ITAudioCaptureService>();
    if (!audio) {
        HALLA_WARNING << "audio service not run";
        return;
    }
    if (!on) {
        // The engine's audio is switched off before the connection goes. Disconnecting also makes
        // m_audioConnection test false, so the next start connects anew.
        audio->enableCaptureAudioData(false);
        QObject::disconnect(m_audioConnection);
        return;
    }
    const std::shared_ptr<TStrataAudioDataHandler> handler = audio->audioDataHandler();
    // A connection to a lambda cannot be made unique by Qt, so this test keeps a repeated start
    // from delivering each block twice.
    if (handler && !m_audioConnection) {
        // Direct: the engine's buffer is valid only during its call.
        const std::shared_ptr<ServerRecordAudioGate> gate = m_audioGate;
        m_audioConnection = connect(
            handler.get(), &TStrataAudioDataHandler::audioDataCaputred, handler.get(),
            [gate](TStrataAudioDataHandler::AudioDataType type, const unsigned char* data,
                   uint dataLength, KIVO::STRATA::KivoAudioFrameParam param) {
                // The engine's thread holds the lock during the call, so the receiver should only
                // copy and post, never wait for the main thread.
                std::lock_guard<std::mutex> lock(gate->mutex);
                if (gate->target)
                    gate->target->onAudioDataCaptured(type, data, dataLength, param);
            },
            Qt::DirectConnection);
    }
    audio->enableCaptureAudioData(true);
}

void TCdnRecordMgr::onAudioDataCaptured(TStrataAudioDataHandler::AudioDataType type,
                                        const unsigned char* data,
                                        unsigned int dataLength,
                                        KIVO::STRATA::KivoAudioFrameParam param) {
    // Reads the atomic copy of the state because m_state belongs to the main thread.
    if (!m_recording || !data || dataLength == 0)
        return;
    if (type != TStrataAudioDataHandler::kAudioDataCaptured &&
        type != TStrataAudioDataHandler::kAudioDataMixed) {
        return;
    }
    auto frame = std::make_shared<TCustomAudioFrame>();
    frame->data.reset(new unsigned char[dataLength]);
    std::memcpy(frame->data.get(), data, dataLength);
    frame->length = dataLength;
    frame->param = param;
    // The lambda shares ownership of the copied block. Blocks reach the main thread in order, and
    // those still queued when the manager is destroyed are discarded with it.
    QMetaObject::invokeMethod(this, [this, frame] { sendAudioFrame(frame); }, Qt::QueuedConnection);
}

void TCdnRecordMgr::sendAudioFrame(const TCustomAudioFrameSharedPtr& frame) {
    // Checked again because a stop may have run between the copy and this call; such a block is
    // dropped.
    if (m_state != ITRecordMgr::kRecordStateRecording)
        return;
    if (ITStreamService* streams = streamService())
        streams->sendRecordCustomAudioFrame(frame);
}

// ---- media while recording ----

void TCdnRecordMgr::onLocalVideoFrameReady(TCustomVideoFrameSharedPtr frame) {
    // Frames are passed on in any state, with a flag telling whether a recording runs. One already
    // queued when the recording stops arrives with false.
    if (ITStreamService* streams = streamService())
        streams->sendRecordCustomVideoFrame(frame, m_state == ITRecordMgr::kRecordStateRecording);
}

void TCdnRecordMgr::onPlayParamChanged() {
    // While the screen is shared the record channel carries the share's picture, so it follows the
    // share's settings.
    if (m_state != ITRecordMgr::kRecordStateRecording)
        return;
    ITStreamService* streams = streamService();
    ITShareScreenMgr* share = shareScreen();
    if (streams && share)
        streams->setVideoConfig(KIVO::STRATA::KivoPublishChannelThird, share->getPlayParam());
}

void TCdnRecordMgr::onStopScreenShare() {
    // The shared picture is gone, so the capture target and the encoder settings return to the
    // record window.
    if (m_state == ITRecordMgr::kRecordStateRecording)
        initPlayParams();
}

void TCdnRecordMgr::onPublishStateUpdated(QString streamID,
                                          KIVO::STRATA::KivoPublishChannel channel,
                                          KIVO::STRATA::KivoPublisherState state) {
    HALLA_INFO << "channel:" << channel << " record stream publish state:" << state;
    if (channel != KIVO::STRATA::KivoPublishChannelThird)
        return;
    ITStreamService* streams = streamService();
    // Only direct publishing relays the stream. The address is added only while recording but
    // removed in any state, so a report arriving after a stop still clears it.
    if (isDirectPublish() && streams) {
        const QString url = rtmpPublishBase() + recordStreamId();
        // A late report after a stop adds no relay for a stream nobody records.
        if (state == KIVO::STRATA::KivoPublisherStatePublishing &&
            m_state == ITRecordMgr::kRecordStateRecording)
            streams->addPublishCdnUrl(url, streamID);
        else if (state == KIVO::STRATA::KivoPublisherStateNoPublish)
            streams->removePublishCdnUrl(url, streamID);
    }
    // The state tells a drop from a wanted end: stopRecord has gone idle by the time a later
    // report arrives, which then falls through to the last line.
    if (state == KIVO::STRATA::KivoPublisherStateNoPublish &&
        m_state == ITRecordMgr::kRecordStateRecording) {
        // The stream dropped by itself (network): ended here, restarted
        // after the reconnect.
        stopPublishRecordStream();
        setState(ITRecordMgr::kRecordStateIdle);
        uninitConnection();
        // TRecordMgr reads this when the member list is ready again. Other reports on this channel
        // clear it, such as publishing after the restart.
        m_needRestart = true;
        return;
    }
    m_needRestart = false;
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
