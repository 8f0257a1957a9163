// KIVO::CONNECTION::NetDetectorImpl: the process-wide network detector behind
// the KivoConnectionNetDetect facade. Runs TCP, UDP and HTTP probes by request
// id, keeps each pending probe under a key (target:port, url:port or url) so
// one target is not probed twice at once, hands each outcome to the caller's
// callback and, when asked, a report to the report delegate (TCP and HTTP).
//
// Threads: public operations may be called from any thread; they check their
// input, take an id and post a job to the connection layer's "net" task.
// Tables, probes and the delegate are touched only there, and callbacks and
// reports are called there. Always held by a std::shared_ptr (jobs hold weak
// references).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "connection/base/kivo_conn_base.h"
#include "connection/detector/detect_probe.h"
#include "connection/detector/kivo_net_detector.h"

namespace KIVO {
namespace CONNECTION {

class TCPDetector;
class UDPDetector;
class HTTPDetector;

class NetDetectorImpl : public INetDetector, public std::enable_shared_from_this<NetDetectorImpl> {
  public:
    // dns_module: where probes that ask for the DNS module resolve; null is
    // the connection layer's DNS module.
    explicit NetDetectorImpl(std::shared_ptr<BaseImpl> base = BaseImpl::GetInstance(),
                             std::shared_ptr<IHttpDnsSource> dns_module = nullptr);
    ~NetDetectorImpl() override;

    void Init() override;
    // Posts the forgetting of every pending probe (no callback, no report)
    // and of the delegate; returns without waiting for it.
    void UnInit() override;
    uint32_t StartTCPDetect(const KivoNetDetectRequest& request,
                            const KivoNetDetectCallback& callback) override;
    void StopTCPDetect(uint32_t id) override;
    uint32_t StartUDPDetect(const KivoNetDetectRequest& request,
                            const KivoNetDetectCallback& callback) override;
    void StopUDPDetect(uint32_t id) override;
    uint32_t StartHTTPDetect(const KivoHttpDetectRequest& request,
                             const KivoNetDetectCallback& callback) override;
    void StopHTTPDetect(uint32_t id) override;
    void SetReportDetectDelegate(const KivoDetectReportDelegate& delegate) override;

  private:
    template <class Probe>
    struct DetectInfo {
        uint32_t id = 0;
        KivoNetDetectCallback callback;
        std::shared_ptr<Probe> probe;
    };
    template <class Probe>
    using Table = std::map<std::string, std::shared_ptr<DetectInfo<Probe>>>;
    enum class Kind { kTcp, kUdp, kHttp };
    // What a delivery needs to know of its request.
    struct Delivery {
        Kind kind = Kind::kTcp;
        std::string key;
        uint32_t id = 0;
        bool need_report = false;
        int32_t report_tag = 0;
    };

    bool Post(const std::function<void()>& job);
    uint32_t StartTargetProbe(Kind kind, const KivoNetDetectRequest& request,
                              const KivoNetDetectCallback& callback);
    template <class Probe>
    void StartTargetJob(Table<Probe>* table, Kind kind, uint32_t id,
                        const KivoNetDetectRequest& request,
                        const KivoNetDetectCallback& callback);
    void StartHTTPJob(uint32_t id, const KivoHttpDetectRequest& request,
                      const KivoNetDetectCallback& callback);
    DetectProbeCallback ProbeCallback(const Delivery& delivery);
    void Deliver(const Delivery& delivery, int32_t code,
                 const std::shared_ptr<DetectProbeResult>& record);
    // Logs, calls back, reports, then removes the entry; nothing when the
    // entry is gone (stopped, replaced, UnInit).
    template <class Probe>
    void Deliver(Table<Probe>* table, const Delivery& delivery, int32_t code,
                 const std::shared_ptr<DetectProbeResult>& record);
    static void LogOutcome(const Delivery& delivery, int32_t code);
    template <class Probe>
    static void Stop(Table<Probe>* table, uint32_t id);

    std::shared_ptr<BaseImpl> base_;
    std::shared_ptr<IHttpDnsSource> dns_module_;
    Table<TCPDetector> tcp_;
    Table<UDPDetector> udp_;
    Table<HTTPDetector> http_;
    KivoDetectReportDelegate report_;
};

}  // namespace CONNECTION
}  // namespace KIVO
