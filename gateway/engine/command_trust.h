// Whether a custom command's sender may run the commands that act on this
// user or the room's shares. Trusted: a sender ID listed in the settings'
// service command senders (the service's own role sends with the empty ID),
// or, in meeting rooms and one-to-one classes, a member whose role in the
// room module's attendee list is 1 or 4. The list is asked of the
// data-centre library, which answers from its cache.
//
// Commands keep their arrival order: one that waits for the list holds back
// every later one. "gateway_mt" only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "gateway/core/gateway_api_context.h"

namespace KIVO {

class CommandTrust {
  public:
    using Job = std::function<void(bool trusted)>;

    // Command numbers that need a trusted sender.
    static bool NeedsTrust(uint32_t number);

    // Runs `job` in arrival order; `trusted` is only looked up when
    // `needs_trust`, else it is true.
    void Submit(const std::string& sender_id, int32_t room_type, bool needs_trust, Job job);
    size_t waiting() const { return queue_.size(); }

  private:
    struct Pending {
        std::string senderId;
        int32_t roomType = 0;
        bool needsTrust = false;
        Job job;
    };

    void Pump();
    void OnAttendeeList(const GatewayApiContextPtr& context);

    std::deque<Pending> queue_;
    bool asking_ = false;
};

// True when the attendee-list answer lists `sender_id` with role 1 or 4.
bool IsRoomHost(const std::string& attendee_list_result, const std::string& sender_id);

}  // namespace KIVO
