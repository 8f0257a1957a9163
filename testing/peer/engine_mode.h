// The peer driving the engine stand-in itself: it joins, publishes and plays,
// prints what the engine reports and measures the media it receives.
//
// Commands: init <app_id> <signature> [room_retry_seconds]; relay <address
// or ->; login <room> <user_id> <user_name>; logout <room>; publish
// <stream_id> [width height fps [kbps, else 1500]]; unpublish; play
// <stream_id>; layer <stream_id> <video layer: 1 base, 0 full> (plays or
// changes the play's layer); stop <stream_id>; command <room> <to user ID or *> <text>; sei <text>;
// mute_mic 0|1; camera 0|1; report <stream_id> (frames, first and last
// frame number, rising, hue, pitch; "report preview": the main channel's
// captured frames, the own preview); uninit; the whiteboard commands of
// whiteboard_commands.h.
// Events: room_state, user, stream, command, sei, publish, play,
// engine_uninit (see engine_mode.cpp for their fields).
#pragma once

#include "testing/peer/peer_io.h"
#include "testing/peer/stream_stats.h"

namespace kivo {
namespace peer {

class EngineMode : public PeerMode {
  public:
    EngineMode();
    void Register(CommandTable* table) override;
    void Shutdown() override;

    StreamStats& stats() { return stats_; }

  private:
    StreamStats stats_;
};

}  // namespace peer
}  // namespace kivo
