/*
 * Passes the logger's requests to one HTTP transport, which is built on first use and then kept. A
 * request goes through Transport, which restarts the logger and this centre if needed before
 * handing out the pointer. UnInit only resets a flag, so a later Init reuses the same transport.
 */
#include "docsview/logger/kivo_log_connection_center.h"

#include "connection/http/kivo_connection_http.h"
#include "datacenter/kernel/upload/upload_http_transport.h"
#include "docsview/logger/kivo_log_mgr_impl.h"

namespace KIVO {
namespace LOGGER {

KivoLogConnectionCenter::KivoLogConnectionCenter() = default;

KivoLogConnectionCenter::~KivoLogConnectionCenter() = default;

void KivoLogConnectionCenter::Init() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (initialised_)
        return;
    initialised_ = true;
    if (auto http = CONNECTION::KivoConnectionHttp::GetInstance())
        http->Init();
    if (!transport_) {
        transport_ = std::make_unique<KivoHallaUploadHttpTransport>(
            KivoLogMgrImpl::Instance()->GetWorkerTask(), nullptr);
    }
}

void KivoLogConnectionCenter::UnInit() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The transport stays: results of requests in flight still arrive.
    initialised_ = false;
}

bool KivoLogConnectionCenter::IsInited() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return initialised_;
}

KivoHallaUploadHttpTransport* KivoLogConnectionCenter::Transport() {
    // A stopped logger answers again: its worker and this centre start anew.
    KivoLogMgrImpl::Instance()->Start();
    // Init takes mutex_ itself and must run before the lock below: std::mutex is not recursive,
    // and calling it under the lock would deadlock.
    Init();
    std::lock_guard<std::mutex> lock(mutex_);
    return transport_.get();
}

void KivoLogConnectionCenter::HttpDirectPost(const std::string& url,
                                             const std::string& body,
                                             KivoLogHttpCallback cb) {
    Transport()->Post(url, body,
                      [cb](uint32_t error, std::shared_ptr<std::string> text, uint32_t seq) {
                          // The transport gives error, text, seq; the logger's callback takes seq,
                          // body, code, so the order is turned round.
                          if (cb)
                              cb(seq, std::move(text), error);
                      });
}

void KivoLogConnectionCenter::HttpDirectPut(const std::string& url,
                                            const std::vector<std::string>& headers,
                                            const std::string& filePath,
                                            KivoLogHttpCallback cb) {
    Transport()->Put(url, headers, filePath, [cb](uint32_t code) {
        if (cb)
            cb(0, nullptr, code);
    });
}

}  // namespace LOGGER
}  // namespace KIVO
