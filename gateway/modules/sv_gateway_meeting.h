// Module "room": attend, quit and end carried out by the gateway itself;
// every other "/room/..." call is forwarded. Keeps the meeting status that
// turns away a second attend and the meeting model of the last successful
// attend. Runs on "gateway_mt"; the model pointer is also read from engine
// threads and is swapped atomically.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "gateway/modules/sv_gateway_execute_base.h"
#include "gateway/modules/sv_gateway_meeting_model.h"

namespace KIVO {

// 0 not joined, 1 attending, 2 attended.
enum SVMeetingStatus : int32_t {
    kMeetingNotJoined = 0,
    kMeetingAttending = 1,
    kMeetingAttended = 2,
};

class SVGatewayMeeting : public SVGatewayExecuteBase {
  public:
    using Meeting = SVGatewayMeetingModel;

    SVGatewayMeeting();

    void SetMeetingStatus(SVMeetingStatus status);
    SVMeetingStatus GetMeetingStatus() const { return meetingStatus_; }
    // True when an attend may go on; false when it has answered the call.
    bool CheckMeetingStatus(const GatewayApiContextPtr& context);
    // Any thread: the whole record of the last attend, or empty.
    SVGatewayMeetingModelPtr GetMeetingModel() const;
    // Changes at every successful attend, quit and end: work held back for
    // one room visit compares it.
    uint64_t attendGeneration() const { return attendGeneration_; }

  private:
    void Attend(const GatewayApiContextPtr& context);
    void Quit(const GatewayApiContextPtr& context);
    void End(const GatewayApiContextPtr& context);
    void OnAttendResult(const GatewayApiContextPtr& context, const std::string& room_id);
    void Answer(const GatewayApiContextPtr& context, const std::string& result);

    SVMeetingStatus meetingStatus_ = kMeetingNotJoined;
    SVGatewayMeetingModelPtr meetingModel_;
    // Also read where the data-centre library answers a quit.
    std::atomic<uint64_t> attendGeneration_{0};
    // The attend generation whose quit went to the data-centre library; the
    // gateway's own quit after the engine's logout report then sends nothing.
    uint64_t quitSentGeneration_ = 0;
};

}  // namespace KIVO
