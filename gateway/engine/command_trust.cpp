/*
 * Decides whether a command's sender is trusted and runs the queued jobs one after another. Submit
 * appends a job, and Pump runs jobs from the front until it meets a sender that only the attendee
 * list can judge. Pump then asks the data-centre library and stops; OnAttendeeList takes the
 * answer, runs that front job and pumps again. The queue and the asking flag have no lock, so all
 * calls must stay on one task.
 */
#include "gateway/engine/command_trust.h"

#include <algorithm>
#include <memory>

#include "base/json/kivo_json_parser.h"
#include "gateway/core/gateway_seq.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/decimal_text.h"
#include "gateway/engine/gateway_calls.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_halladc_impl.h"

namespace KIVO {
namespace {
constexpr int kRoleHost = 1;
constexpr int kRoleCoHost = 4;

bool HasAttendeeList(int32_t room_type) {
    return room_type == 1 || room_type == 3 || room_type == 4;
}

// The ID is compared as text, so it must equal a settings entry character for character.
bool IsServiceSender(const std::string& sender_id) {
    const std::vector<std::string>& senders = SVGatewayImpl::Get()->setting().serviceCommandSenders;
    return std::find(senders.begin(), senders.end(), sender_id) != senders.end();
}

}  // namespace

bool CommandTrust::NeedsTrust(uint32_t number) {
    switch (number) {
        case 1104:
        case 1105:
        case 1108:
        case 3001:
        case 3002:
        case 3003:
        case 5004:
            return true;
        default:
            return false;
    }
}

bool IsRoomHost(const std::string& attendee_list_result, const std::string& sender_id) {
    uint64_t sender = 0;
    if (!GATEWAY::ReadDecimal(sender_id, &sender))
        return false;
    UTILS::KivoJsonParser json(attendee_list_result.c_str());
    if (static_cast<long long>(json["ret"]["code"]) != 0)
        return false;
    UTILS::KivoJsonParser list = json["data"]["attendee_list"];
    for (unsigned i = 0; i < list.GetSize(); ++i) {
        UTILS::KivoJsonParser attendee = list[i];
        if (static_cast<unsigned long long>(attendee["uid"]) != sender)
            continue;
        const int role = attendee["role"];
        // The first entry with the sender's uid decides: role 4 gives true, role 2 gives false,
        // and later entries are not read.
        return role == kRoleHost || role == kRoleCoHost;
    }
    return false;
}

void CommandTrust::Submit(const std::string& sender_id,
                          int32_t room_type,
                          bool needs_trust,
                          Job job) {
    queue_.push_back(Pending{sender_id, room_type, needs_trust, std::move(job)});
    Pump();
}

void CommandTrust::Pump() {
    while (!asking_ && !queue_.empty()) {
        Pending& front = queue_.front();
        if (front.needsTrust && !IsServiceSender(front.senderId) &&
            HasAttendeeList(front.roomType)) {
            auto context = std::make_shared<GatewayApiContext>();
            context->api = std::make_shared<std::string>(
                GATEWAY::RoomFamilyApi(front.roomType, "get_attendee_list"));
            context->params = std::make_shared<std::string>();
            context->seq = GATEWAY::KivoGetNextSeq();
            context->needCallback = false;
            // Set before the call, so that an answer delivered while Execute is still running can
            // clear it.
            asking_ = true;
            SVGatewayImpl::Get()->halladc().Execute(
                context, [this](const GatewayApiContextPtr& ctx) { OnAttendeeList(ctx); });
            return;
        }
        Pending pending = std::move(front);
        // Taken off before the job runs: a job that calls Submit re-enters Pump, which must not
        // find this entry again.
        queue_.pop_front();
        // Rooms without a list get their verdict here: an unlisted sender in room type 2 is
        // untrusted at once.
        pending.job(!pending.needsTrust || IsServiceSender(pending.senderId));
    }
}

void CommandTrust::OnAttendeeList(const GatewayApiContextPtr& context) {
    asking_ = false;
    if (queue_.empty())
        return;
    Pending pending = std::move(queue_.front());
    queue_.pop_front();
    pending.job(IsRoomHost(context->result ? *context->result : std::string(), pending.senderId));
    Pump();
}

}  // namespace KIVO
