#include "services/screen_capture/t_screen_capture_service.h"

#include <cstring>
#include <cstdlib>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>

#include "common/log/log_stream.h"
#include "common/utils/platform_utils.h"
#include "entry/in_room_event_capture.h"
#include "services/screen_capture/t_screen_capture_service_p.h"

namespace sorvel {
namespace services {

namespace {

constexpr int kLibraryLogLevel = 4;
constexpr int kFrameLogInterval = 30;

// The services module creates the service by its class name.
void registerScreenCaptureServiceType() {
    qRegisterMetaType<TScreenCaptureService*>();
}

KivoWindowHandle low32(WId window) {
    return static_cast<KivoWindowHandle>(window & 0xFFFFFFFFu);
}

// A library text field: UTF-8 up to its NUL, never past the field.
QString fieldText(const char* field, size_t size) {
    return QString::fromUtf8(field, static_cast<int>(strnlen(field, size)));
}

// The library's image as a map; its bytes copied, never more than its
// width x height x 4 claims.
QVariantMap imageMap(const KivoThumbnailImage& image) {
    const qint64 limit =
        image.width > 0 && image.height > 0 ? qint64(image.width) * image.height * 4 : 0;
    const uint32_t length = image.bits ? static_cast<uint32_t>(qMin<qint64>(image.length, limit)) : 0;
    QVariantMap map;
    map.insert(QStringLiteral("width"), image.width);
    map.insert(QStringLiteral("height"), image.height);
    map.insert(QStringLiteral("format"), image.format);
    map.insert(QStringLiteral("len"), length);
    map.insert(QStringLiteral("bits"),
               QByteArray(reinterpret_cast<const char*>(image.bits), static_cast<int>(length)));
    return map;
}

// Counts the frames handed on over the process' life, for the log line.
std::atomic<int> g_frameCounter{0};

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerScreenCaptureServiceType)

std::atomic<bool> TScreenCaptureServicePrivate::m_readyCapture{false};

TScreenCaptureServicePrivate::TScreenCaptureServicePrivate(TScreenCaptureService* service)
    : QObject(service), q(service) {}

void TScreenCaptureServicePrivate::registerCaptureCallbacks() {
    kivo_screencapture_reg_captured_frame_available_notify(
        &TScreenCaptureServicePrivate::kivo_screencapture_captured_frame_available_notify, this);
    kivo_screencapture_reg_capture_error_notify(
        &TScreenCaptureServicePrivate::kivo_screencapture_capture_error_notify, this);
    kivo_screencapture_reg_captured_window_status_change_notify(
        &TScreenCaptureServicePrivate::kivo_screencapture_captured_window_status_change_notify, this);
    kivo_screencapture_reg_capture_process_window_change_notify(
        &TScreenCaptureServicePrivate::kivo_screencapture_capture_process_window_change_notify, this);
}

void TScreenCaptureServicePrivate::unregisterCaptureCallbacks() {
    kivo_screencapture_reg_captured_frame_available_notify(nullptr, nullptr);
    kivo_screencapture_reg_capture_error_notify(nullptr, nullptr);
    kivo_screencapture_reg_captured_window_status_change_notify(nullptr, nullptr);
    kivo_screencapture_reg_capture_process_window_change_notify(nullptr, nullptr);
}

QRect TScreenCaptureServicePrivate::toRect(const KivoScreenCaptureRect& rect) {
    return QRect(rect.left, rect.top, qAbs(rect.left - rect.right), qAbs(rect.bottom - rect.top));
}

QVariantMap TScreenCaptureServicePrivate::thumbnailMap(const KivoThumbnailWindowInfo& info) {
    QVariantMap map;
    map.insert(QStringLiteral("thumbnail_id"), static_cast<unsigned int>(info.thumbnail_id));
    map.insert(QStringLiteral("handle"), static_cast<quint64>(info.window));
    map.insert(QStringLiteral("window_title"), fieldText(info.title, sizeof info.title));
    map.insert(QStringLiteral("isScreen"), info.is_screen);
    map.insert(QStringLiteral("isSDKRender"), info.is_sdk_render);
    if (info.thumbnail)
        map.insert(QStringLiteral("image_bits"), imageMap(*info.thumbnail));
    if (info.icon)
        map.insert(QStringLiteral("icon_bits"), imageMap(*info.icon));
    return map;
}

QVariantMap TScreenCaptureServicePrivate::processWindowMap(const KivoScreenCaptureProcessWindow& window) {
    QVariantMap map;
    map.insert(QStringLiteral("handle"), static_cast<quint64>(window.window));
    map.insert(QStringLiteral("process_path"), fieldText(window.process_path, sizeof window.process_path));
    map.insert(QStringLiteral("window_title"), fieldText(window.window_title, sizeof window.window_title));
    return map;
}

int TScreenCaptureServicePrivate::engineFrameFormat(int pixelFormat) {
    using namespace KIVO::STRATA;
    // Built once, under the thread-safe start of a function-local static.
    static const QHash<int, int> table = {
        {KIVO_CAPTURE_PIXEL_UNKNOWN, KivoVideoFrameFormatUnknown},
        {KIVO_CAPTURE_PIXEL_I420, KivoVideoFrameFormatI420},
        {KIVO_CAPTURE_PIXEL_NV12, KivoVideoFrameFormatNV12},
        {KIVO_CAPTURE_PIXEL_NV21, KivoVideoFrameFormatNV21},
        {KIVO_CAPTURE_PIXEL_BGRA, KivoVideoFrameFormatBGRA32},
        {KIVO_CAPTURE_PIXEL_RGBA, KivoVideoFrameFormatRGBA32},
        {KIVO_CAPTURE_PIXEL_NV12_SURFACE, KivoVideoFrameFormatNV12},
    };
    return table.value(pixelFormat, KivoVideoFrameFormatUnknown);
}

void TScreenCaptureServicePrivate::kivo_screencapture_captured_frame_available_notify(
    const unsigned char* data, uint32_t length, const KivoScreenCaptureVideoCaptureFormat* format,
    uint64_t, uint32_t, void* userData) {
    if (!m_readyCapture.load(std::memory_order_acquire))
        return;
    if (!data || !format) {
        HALLA_WARNING << "callback data is empty: " << (data == nullptr);
        HALLA_WARNING << "callback video_frame_format:" << (format == nullptr);
        return;
    }
    const int counter = g_frameCounter.fetch_add(1, std::memory_order_relaxed);
    if (counter % kFrameLogInterval == 0)
        HALLA_INFO << "screen capture counter: " << counter;
    auto* d = static_cast<TScreenCaptureServicePrivate*>(userData);
    if (!d)
        return;
    auto frame = std::make_shared<TCustomVideoFrame>();
    frame->length = length;
    frame->data.reset(new unsigned char[length]);
    std::memcpy(frame->data.get(), data, length);
    frame->param.format = static_cast<KIVO::STRATA::KivoVideoFrameFormat>(engineFrameFormat(format->pixel_format));
    for (int i = 0; i < 4; ++i)
        frame->param.strides[i] = format->strides[i];
    frame->param.width = format->width;
    frame->param.height = format->height;
    frame->param.rotation = format->rotation;
    frame->timestamp = QDateTime::currentMSecsSinceEpoch();
    emit d->q->videoFrameReady(frame);
}

void TScreenCaptureServicePrivate::kivo_screencapture_capture_error_notify(KivoScreenCaptureCaptureError error,
                                                                           void* userData) {
    auto* d = static_cast<TScreenCaptureServicePrivate*>(userData);
    if (!d || error < 1 || error > 5)
        return;
    emit d->q->screenCaptureWindowError(error);
}

void TScreenCaptureServicePrivate::kivo_screencapture_captured_window_status_change_notify(
    KivoScreenCaptureWindowStatus status, KivoWindowHandle window, KivoScreenCaptureRect rect, void* userData) {
    auto* d = static_cast<TScreenCaptureServicePrivate*>(userData);
    if (!d)
        return;
    emit d->q->screenCaptureWindowStateChanged(status, static_cast<WId>(window), toRect(rect));
}

void TScreenCaptureServicePrivate::kivo_screencapture_capture_process_window_change_notify(
    KivoScreenCaptureWindowStatus status, KivoScreenCaptureProcessWindow window, void* userData) {
    auto* d = static_cast<TScreenCaptureServicePrivate*>(userData);
    if (!d)
        return;
    emit d->q->screenProcessWindowChanged(status, processWindowMap(window));
}

void TScreenCaptureServicePrivate::kivo_windowthumbnail_window_status_change_notify_func(
    KivoThumbnailWindowStatus status, const KivoThumbnailWindowInfo* info, void* userData) {
    const QVariantMap map = info ? thumbnailMap(*info) : QVariantMap();
    auto* d = static_cast<TScreenCaptureServicePrivate*>(userData);
    if (!d)
        return;
    emit d->q->thumbnailStatusChanged(static_cast<int>(status), map);
}

TScreenCaptureService::TScreenCaptureService(QObject* parent)
    : QObject(parent), d(new TScreenCaptureServicePrivate(this)) {
    qRegisterMetaType<KivoScreenCaptureWindowStatus>("KivoScreenCaptureWindowStatus");
    qRegisterMetaType<KivoWindowHandle>("KivoWindowHandle");
    qRegisterMetaType<WId>("WId");
    qRegisterMetaType<TCustomVideoFrameSharedPtr>("TCustomVideoFrameSharedPtr");
    const QByteArray logFolder =
        (sorvel::GetAppDataPath() + QDir::separator() + QStringLiteral("logs")).toUtf8();
    kivo_screencapture_set_log_level(kLibraryLogLevel, logFolder.constData());
    kivo_screencapture_init();

    auto* capture = new TInRoomEventCapture(this);
    capture->enterRoomHandler = [this](TInRoomEvent*) { d->registerCaptureCallbacks(); };
    capture->roomReconnectHandler = [this](TInRoomEvent*) { d->registerCaptureCallbacks(); };
    capture->leaveRoomHandler = [this](TInRoomEvent*) { d->unregisterCaptureCallbacks(); };
    capture->roomDisconnectHandler = [this](TInRoomEvent*) { d->unregisterCaptureCallbacks(); };
}

// A callback may be running on the library's thread with this object as its
// user data: every slot is cleared first, each clearing returning once its
// running call ended, so none can reach a destroyed service.
TScreenCaptureService::~TScreenCaptureService() {
    d->unregisterCaptureCallbacks();
    kivo_windowthumbnail_reg_window_status_change_notify(nullptr, nullptr);
    kivo_screencapture_uninit();
}

QVector<QVariantMap> TScreenCaptureService::enumThumbnailWindowList() {
    QVector<QVariantMap> result;
    uint32_t count = 0;
    KivoThumbnailWindowInfo* list = kivo_windowthumbnail_find_windows(&count);
    if (!list)
        return result;
    for (uint32_t i = 0; i < count; ++i)
        result.append(TScreenCaptureServicePrivate::thumbnailMap(list[i]));
    kivo_windowthumbnail_free_windows(list, count);
    return result;
}

bool TScreenCaptureService::unRegisterThumbnailWindow(int window) {
    return kivo_windowthumbnail_unregister(static_cast<KivoWindowHandle>(window));
}

void TScreenCaptureService::connectThumbnailStatusChange() {
    kivo_windowthumbnail_reg_window_status_change_notify(
        &TScreenCaptureServicePrivate::kivo_windowthumbnail_window_status_change_notify_func, d);
}

void TScreenCaptureService::disconnectThumbnailStatusChange() {
    kivo_windowthumbnail_reg_window_status_change_notify(nullptr, nullptr);
}

bool TScreenCaptureService::showSourceThumbnailWindow(WId window, int value) {
    return kivo_windowthumbnail_show_source_window(low32(window), value);
}

bool TScreenCaptureService::isScreenCapture() const {
    return kivo_screencapture_is_capturing() != 0;
}

bool TScreenCaptureService::registerThumbnailWindow(WId window) {
    return kivo_windowthumbnail_register(low32(window));
}

bool TScreenCaptureService::isEnableScreenShare(WId window) {
    return kivo_windowthumbnail_window_checkStatus(low32(window));
}

void TScreenCaptureService::setThumbnailWindowFindWindowsAsync(bool async) {
    kivo_windowthumbnail_find_windows_async(async);
}

void TScreenCaptureService::setCaptureReady(bool ready) {
    HALLA_INFO << "capture ready:" << ready;
    TScreenCaptureServicePrivate::m_readyCapture.store(ready, std::memory_order_release);
}

QVector<QVariantMap> TScreenCaptureService::enumScreenList() {
    QVector<QVariantMap> result;
    uint32_t count = 0;
    KivoScreenCaptureScreenItem* list = kivo_screencapture_enum_screen_list(&count);
    if (!list)
        return result;
    for (uint32_t i = 0; i < count; ++i) {
        QVariantMap map;
        map.insert(QStringLiteral("is_primary"), list[i].is_primary);
        map.insert(QStringLiteral("name"), static_cast<unsigned int>(list[i].screen_id));
        map.insert(QStringLiteral("index"), static_cast<unsigned int>(i));
        result.append(map);
    }
    kivo_screencapture_free_screen_list(list);
    return result;
}

bool TScreenCaptureService::windowRect(WId window, QRect& rect) {
    KivoScreenCaptureRect record{};
    if (!kivo_screencapture_get_window_rect(low32(window), &record))
        return false;
    rect = TScreenCaptureServicePrivate::toRect(record);
    return true;
}

void TScreenCaptureService::clearAllExcludedWindow() {
    kivo_screencapture_set_excluded_windows(nullptr, 0, false);
}

void TScreenCaptureService::setExcludedWindow(WId window, bool exclude) {
    if (window == 0)
        return;
    HALLA_INFO << "excluded window handle: " << window << ", exclude:" << exclude;
    const KivoWindowHandle handle = low32(window);
    kivo_screencapture_set_excluded_windows(&handle, 1, exclude);
}

void TScreenCaptureService::setCoverExcludedWindow(WId, bool) {}

void TScreenCaptureService::startScreenCapture(int fps) {
    HALLA_INFO << "ENTRY";
    kivo_screencapture_set_fps(fps);
    kivo_screencapture_start_capture();
}

void TScreenCaptureService::setScreenCaptureFps(int fps) {
    HALLA_INFO << "ENTRY";
    kivo_screencapture_set_fps(fps);
}

void TScreenCaptureService::stopScreenCapture() {
    HALLA_INFO << "ENTRY";
    kivo_screencapture_stop_capture();
    setScreenCaptureBlackBar(false);
}

void TScreenCaptureService::setScreenCaptureRect(QRect rect) {
    const KivoScreenCaptureRect record{rect.left(), rect.top(), rect.left() + rect.width(),
                                       rect.top() + rect.height()};
    if (!kivo_screencapture_set_target_rect(record))
        HALLA_WARNING << "capture region refused:" << rect;
}

void TScreenCaptureService::setScreenCaptureScreen(unsigned int screen) {
    kivo_screencapture_set_target_screen(screen);
}

bool TScreenCaptureService::setScreenCaptureWindow(WId window) {
    HALLA_INFO << "ENTRY";
    return kivo_screencapture_set_target_window(low32(window)) != 0;
}

bool TScreenCaptureService::setScreenCaptureWindowMode(KivoScreenCaptureWindowMode) {
    HALLA_INFO << "ENTRY";
    return false;
}

void TScreenCaptureService::setScreenCaptureBlackBar(bool enable) {
    d->blackBar = enable;
    HALLA_INFO << "set screen capture stream black bar:" << enable;
    kivo_screencapture_set_black_bar(enable);
}

void TScreenCaptureService::setScreenCaptureOutputSize(QSize size) {
    if (size.isEmpty()) {
        kivo_screencapture_set_output_size(0, 0);
        return;
    }
    kivo_screencapture_set_output_size(size.width(), size.height());
}

void TScreenCaptureService::setScreenCaptureClickedAnimation(bool enable) {
    kivo_screencapture_enable_click_animation(enable);
}

TCustomVideoFrameSharedPtr TScreenCaptureService::getcurrentFrame() {
    return TCustomVideoFrameSharedPtr();
}

bool TScreenCaptureService::screenCaptureBlackBar() const {
    return d->blackBar;
}

}  // namespace services
}  // namespace sorvel
