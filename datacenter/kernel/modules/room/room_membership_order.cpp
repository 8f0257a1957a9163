#include "datacenter/kernel/modules/room/room_membership_order.h"

#include <utility>

namespace KIVO {

void RoomMembershipOrder::Run(Send send) {
    waiting_.push_back(std::move(send));
    if (!out_)
        SendNext();
}

void RoomMembershipOrder::Forget() {
    waiting_.clear();
    out_ = false;
    ++sent_;
}

void RoomMembershipOrder::SendNext() {
    if (waiting_.empty())
        return;
    Send send = std::move(waiting_.front());
    waiting_.pop_front();
    out_ = true;
    const uint64_t call = ++sent_;
    send([this, call] {
        if (!out_ || call != sent_)
            return;
        out_ = false;
        SendNext();
    });
}

}  // namespace KIVO
