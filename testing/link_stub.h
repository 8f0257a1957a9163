// A link that is always connected and takes whatever its streams send, for
// programs that drive streams without a hub (benchmarks, fuzz targets).
// Override SendStreamData to see what is sent. Header only; not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "connection/link/kivo_link.h"

namespace kivo {
namespace testing {

class LinkStub : public KIVO::CONNECTION::KivoLink {
  public:
    using KivoLinkStream = KIVO::CONNECTION::KivoLinkStream;

    void SetLinkCallback(KIVO::CONNECTION::IKivoLinkCallback*) override {}
    void SetCryptoInfo(const std::string&, const std::string&) override {}
    void SetAppInfo(const KIVO::CONNECTION::KivoAppInfo&) override {}
    uint32_t GetLinkState() const override { return KIVO::CONNECTION::kLinkStateConnected; }
    uint64_t GetConnectionID() override { return 1; }
    bool Connect(const std::string&, int) override { return true; }
    void Disconnect() override {}
    std::shared_ptr<KivoLinkStream> GetStream(int32_t*) override { return nullptr; }
    std::shared_ptr<KivoLinkStream> CreateStream(int32_t*) override { return nullptr; }
    bool IsStreamLimitReached(int32_t*) override { return false; }
    bool SendStreamData(uint32_t, uint16_t, const std::string&, uint8_t, uint8_t) override {
        return true;
    }
    void CloseStream(uint32_t) override {}
    void MarkUnusedStream(uint32_t) override {}
    void RecvLinkCloseStreamData(uint32_t, const std::string&) override {}
    void RecvHeartbeatResponse(uint32_t) override {}
    void RecvConfigResponse(uint32_t, const std::string&) override {}
    void UpdateLastRecvTime(uint64_t) override {}
};

}  // namespace testing
}  // namespace kivo
