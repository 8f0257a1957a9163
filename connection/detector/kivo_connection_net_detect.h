// Process-wide front of the network detector. Every operation forwards to the
// detector (NetDetectorImpl, made with the facade; SetDetector replaces it)
// and returns at once; without one, starts give 0 and the rest do nothing.
// Init does nothing: the detector is ready from the start. Any thread may call.
#pragma once

#include <cstdint>
#include <memory>

#include "base/base_export.h"
#include "connection/detector/kivo_net_detector.h"

namespace KIVO {
namespace CONNECTION {

class KIVO_BASE_API KivoConnectionNetDetect {
  public:
    // Null only after process exit has begun.
    static std::shared_ptr<KivoConnectionNetDetect> GetInstance();

    KivoConnectionNetDetect();
    virtual ~KivoConnectionNetDetect();

    // Installs the detector the facade forwards to (null removes it).
    void SetDetector(const std::shared_ptr<INetDetector>& detector);

    void Init();
    void UnInit();
    uint32_t StartTCPDetect(const KivoNetDetectRequest& request,
                            const KivoNetDetectCallback& callback);
    void StopTCPDetect(uint32_t id);
    uint32_t StartUDPDetect(const KivoNetDetectRequest& request,
                            const KivoNetDetectCallback& callback);
    void StopUDPDetect(uint32_t id);
    // 0 for an empty URL.
    uint32_t StartHTTPDetect(const KivoHttpDetectRequest& request,
                             const KivoNetDetectCallback& callback);
    void StopHTTPDetect(uint32_t id);
    void SetReportDetectDelegate(const KivoDetectReportDelegate& delegate);

  private:
    std::shared_ptr<INetDetector> detector() const;

    std::shared_ptr<INetDetector> impl_;
};

}  // namespace CONNECTION
}  // namespace KIVO
