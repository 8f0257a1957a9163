// KIVO::RoomMembershipOrder: the room service hears one client's attends
// and quits in the order the client asked for them. Each goes out once the
// one before it has its answer, whatever the answer: two on the wire at once
// may be carried out in either order, and a quit carried out after the
// attend that followed it drops a member that has just come back.
//
// "halladc_mt" only. A call's `done` may run inside Run (a call answered at
// once) or later; a second `done` of the same call, or one from before
// Forget, changes nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace KIVO {

class RoomMembershipOrder {
  public:
    using Done = std::function<void()>;
    // Sends a call; it runs `done` once the call has been answered.
    using Send = std::function<void(Done done)>;

    // Sends now when no call is out, else after the calls asked before.
    void Run(Send send);
    // Drops the waiting calls and the one out: the library stopped, and no
    // answer comes for them.
    void Forget();
    // Whether a call is out: the next one waits.
    bool Busy() const { return out_; }

  private:
    void SendNext();

    std::deque<Send> waiting_;
    bool out_ = false;
    // Counts the calls sent; a `done` answers only the call sent last.
    uint64_t sent_ = 0;
};

}  // namespace KIVO
