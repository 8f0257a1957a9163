// KIVO::KivoHallaMeetingIM: the "/im" module, in-room messaging of every room
// type. Five names are relays: the caller's JSON object plus the identity
// members of im_request_fields.h goes encrypted to the room service under
// the API name, and the decrypted reply is the answer. "/im/withdraw" sends
// nothing itself: it is executed again as "/room/withdraw" and answered
// under that name with the room module's seq.
//
// Handlers run on the caller's thread and only queue; requests, the send
// rate limit and replies run on "halladc_mt". Created and registered once by
// the library singleton, which outlives every job.
#pragma once

#include <cstdint>
#include <string>

#include "datacenter/kernel/modules/im/im_request_fields.h"
#include "datacenter/kernel/route/kivo_api_route.h"

namespace KIVO {

class KivoHallaMeetingIM : public KivoApiRoute {
  public:
    // A send whose job runs this soon after the last accepted one is refused.
    static constexpr uint64_t kMinSendIntervalMs = 500;
    // Milliseconds of a monotonic clock.
    using Clock = uint64_t (*)();
    // The clock the send limit reads (the tick count unless replaced); null
    // restores it. Tests install theirs before sends run. Any thread.
    static void SetClockForTesting(Clock clock);

    KivoHallaMeetingIM() = default;
    void RegisterRouterFunctions() override;

    uint32_t send_message(const std::string& api, const std::string& params);
    uint32_t get_message(const std::string& api, const std::string& params);
    uint32_t translate(const std::string& api, const std::string& params);
    uint32_t get_usersig(const std::string& api, const std::string& params);
    uint32_t get_history_message(const std::string& api, const std::string& params);
    uint32_t withdraw(const std::string& api, const std::string& params);

  private:
    void SendMessageJob(uint32_t seq, const std::string& api, const std::string& params);
    // Send and get: the empty-body refusal and their own reply reading.
    void SendOrGet(ImRequest request,
                   const char* tag,
                   uint32_t seq,
                   const std::string& api,
                   const std::string& params);
    // History, translate and user signature: the common reply reading.
    void Relay(ImRequest request,
               const char* tag,
               uint32_t seq,
               const std::string& api,
               const std::string& params);

    uint64_t m_lastSendTime = 0;  // "halladc_mt" only; 0 until a send is accepted
};

}  // namespace KIVO
