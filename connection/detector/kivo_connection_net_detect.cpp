#include "connection/detector/kivo_connection_net_detect.h"

#include "connection/base/kivo_process_singleton.h"
#include "connection/detector/net_detector_impl.h"

namespace KIVO {
namespace CONNECTION {

std::shared_ptr<KivoConnectionNetDetect> KivoConnectionNetDetect::GetInstance() {
    return KivoProcessSingleton<KivoConnectionNetDetect>::Get();
}

KivoConnectionNetDetect::KivoConnectionNetDetect() {
    auto detector = std::make_shared<NetDetectorImpl>();
    detector->Init();
    impl_ = detector;
}

KivoConnectionNetDetect::~KivoConnectionNetDetect() = default;

void KivoConnectionNetDetect::SetDetector(const std::shared_ptr<INetDetector>& detector) {
    std::atomic_store(&impl_, detector);
}

std::shared_ptr<INetDetector> KivoConnectionNetDetect::detector() const {
    return std::atomic_load(&impl_);
}

void KivoConnectionNetDetect::Init() {}

void KivoConnectionNetDetect::UnInit() {
    if (auto impl = detector())
        impl->UnInit();
}

uint32_t KivoConnectionNetDetect::StartTCPDetect(const KivoNetDetectRequest& request,
                                                 const KivoNetDetectCallback& callback) {
    auto impl = detector();
    return impl ? impl->StartTCPDetect(request, callback) : 0;
}

void KivoConnectionNetDetect::StopTCPDetect(uint32_t id) {
    if (auto impl = detector())
        impl->StopTCPDetect(id);
}

uint32_t KivoConnectionNetDetect::StartUDPDetect(const KivoNetDetectRequest& request,
                                                 const KivoNetDetectCallback& callback) {
    auto impl = detector();
    return impl ? impl->StartUDPDetect(request, callback) : 0;
}

void KivoConnectionNetDetect::StopUDPDetect(uint32_t id) {
    if (auto impl = detector())
        impl->StopUDPDetect(id);
}

uint32_t KivoConnectionNetDetect::StartHTTPDetect(const KivoHttpDetectRequest& request,
                                                  const KivoNetDetectCallback& callback) {
    auto impl = detector();
    if (!impl || request.url.empty())
        return 0;
    return impl->StartHTTPDetect(request, callback);
}

void KivoConnectionNetDetect::StopHTTPDetect(uint32_t id) {
    if (auto impl = detector())
        impl->StopHTTPDetect(id);
}

void KivoConnectionNetDetect::SetReportDetectDelegate(const KivoDetectReportDelegate& delegate) {
    if (auto impl = detector())
        impl->SetReportDetectDelegate(delegate);
}

}  // namespace CONNECTION
}  // namespace KIVO
