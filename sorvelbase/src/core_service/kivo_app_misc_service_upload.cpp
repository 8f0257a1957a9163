// Log upload through the data-centre library, and the registry that lets its
// results (on the library's thread) reach a live service only.
#include <cstring>
#include <map>
#include <mutex>

#include "common/log/preformatted_line.h"
#include "core_service/halladc_functions.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_app_misc_service_p.h"

namespace {

constexpr char kTag[] = "AppService";
constexpr int kTextBufferBytes = 1024;

// Live services by token. The library keeps the token, never a pointer, so
// a result that arrives after a service is gone finds no entry.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::uintptr_t, KivoAppMiscServicePrivate*>& registry() {
    static std::map<std::uintptr_t, KivoAppMiscServicePrivate*> services;
    return services;
}

std::uintptr_t g_nextToken = 1;

// A text export into a buffer whose size it does not take: the last byte is
// kept a terminator whatever it writes.
QString textFrom(void (*fill)(char*)) {
    char buffer[kTextBufferBytes];
    std::memset(buffer, 0, sizeof(buffer));
    if (fill != nullptr)
        fill(buffer);
    buffer[kTextBufferBytes - 1] = '\0';
    return QString::fromUtf8(buffer);
}

}  // namespace

KivoAppMiscServicePrivate::KivoAppMiscServicePrivate(KivoAppMiscService* q) : QObject(q), q_ptr(q) {
    connect(this, &KivoAppMiscServicePrivate::appMiscvent, this,
            &KivoAppMiscServicePrivate::onAppMiscEvent, Qt::QueuedConnection);
    connectCallback();
}

void KivoAppMiscServicePrivate::connectCallback() {
    HALLA_LINE(kTag, "entry");
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        token = g_nextToken++;
        registry()[token] = this;
    }
    hallaDc().setLogUploadCallback(&KivoAppMiscServicePrivate::corvane_upload_log_callback,
                                   reinterpret_cast<void*>(token));
}

void KivoAppMiscServicePrivate::disconnectCallback() {
    HALLA_LINE(kTag, "entry");
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        registry().erase(token);
    }
    hallaDc().setLogUploadCallback(nullptr, nullptr);
}

void KivoAppMiscServicePrivate::corvane_upload_log_callback(unsigned int seq, int code, void* context) {
    if (context == nullptr)
        return;
    // Held while emitting, so the service cannot go away in between.
    std::lock_guard<std::mutex> lock(registryMutex());
    const auto found = registry().find(reinterpret_cast<std::uintptr_t>(context));
    if (found != registry().end())
        emit found->second->appMiscvent(seq, code, 1, QVariant());
}

void KivoAppMiscServicePrivate::onAppMiscEvent(unsigned int seq, int code, int key, const QVariant&) {
    HALLA_LINE(kTag, "seq:%d, code:%d, key:%d", static_cast<int>(seq), code, key);
    if (key != 1)
        return;
    const auto found = uploadCallbacks.find(seq);
    if (found == uploadCallbacks.end())
        return;
    const std::function<void(int)> callback = found.value();
    uploadCallbacks.erase(found);
    if (callback)
        callback(code);
}

void KivoAppMiscService::uploadLog(const std::string& text, std::function<void(int)> callback) {
    Q_D(KivoAppMiscService);
    const unsigned seq = hallaDc().startLogUpload(text.c_str());
    if (seq == 0) {
        HALLA_LINE(kTag, "upload log failed");
        if (callback)
            callback(kUploadRefused);
        return;
    }
    HALLA_LINE(kTag, "entry");
    d->uploadCallbacks.insert(seq, callback);
}

QString KivoAppMiscService::getUplogNameList() {
    return textFrom(hallaDc().uploadLogNames);
}

quint32 KivoAppMiscService::getUpLogThreshold() {
    return hallaDc().logUploadThreshold();
}

QString KivoAppMiscService::getUploadZipPath() {
    HALLA_LINE(kTag, "entry");
    return textFrom(hallaDc().logUploadZipPath);
}
