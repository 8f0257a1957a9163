// The application-error rule, the room-service reset and the configuration
// request of the library singleton.
#include <cstring>
#include <ctime>

#include "base/util/kivo_strptime.h"
#include "datacenter/kernel/apperror/kivo_app_error_rule.h"
#include "datacenter/kernel/apperror/kivo_config_reply.h"
#include "datacenter/kernel/connection/kivo_halla_connection_center.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/result/kivo_result_map.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {
constexpr char kConfigPath[] = "config/getv2";
constexpr int kMaxHttpRetry = 6;
}  // namespace

// Returns the meeting type even if no module belongs to it and nothing was reset. module has no
// initial value and may be read only after the lookup returned true.
int KivoHallaDCImpl::ResetRoomService() {
    const int type = settings_->GetCurrentMeetingType();
    RoomModule module;
    if (RoomModuleOfMeetingType(type, &module))
        RoomModuleReset(module);
    return type;
}

// code works both ways: a stale error is replaced with kAppErrorStaleCode, and the room service
// and the host are left alone. A current error keeps its code, resets the room service and is
// announced.
void KivoHallaDCImpl::NotifyAppErrorCallback(unsigned seq, int& code, const char* message) {
    (void)message;
    const uint32_t login_seq = settings_->GetLoginSeq();
    if (IsStaleAppError(login_seq, seq, code)) {
        // Logged before the overwrite below, so the line shows the code that really came in.
        HALLADC_ERROR("%s, LoginSeq: %u, uSeq: %u, error_code = %d", __func__, login_seq, seq,
                      code);
        code = kAppErrorStaleCode;
        return;
    }
    // The reset comes before the notification, so by the time the host hears of the error the old
    // room state has already been reset.
    const int type = ResetRoomService();
    HALLADC_ERROR("%s, uSeq: %u, error_code = %d CurrentMeetingType = %d", __func__, seq, code,
                  type);
    router_->RouteNotify("/base/notify_error", BuildAppErrorNotify(code).c_str());
}

// Builds the request on the caller's thread and queues the sending on the main task. The returned
// seq is the one given, and the answer arrives under it through NotifyGetConfigCallback.
unsigned KivoHallaDCImpl::GetConfig(unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    VariantMap map;
    map["pid"] = static_cast<unsigned long long>(settings_->GetPID());
    const std::string token = settings_->GetSDKToken();
    // An empty token is left out of the request rather than sent as an empty field.
    if (!token.empty())
        map["sdk_token"] = token;
    map["device_id"] = GetDeviceIdText();
    map["secret_id"] = static_cast<unsigned long long>(settings_->GetSecretID());
    map["app_id"] = static_cast<unsigned long long>(settings_->GetAppID());
    map["verify_type"] = static_cast<int>(settings_->GetVerifyType());
    map["client_type"] = settings_->IsSorvelSDK() ? 1 : 0;
    // Uses the same key index with which ParseServiceReply decrypts replies.
    kivo::strutf8 built = BuildReqFromVariantMap(seq, map, false, kSorvelGeneralCryptoIndex);
    std::string body(built.c_str(), built.size());
    std::string url = settings_->GetMainDomainHost(kConfigPath);
    UTILS::CKivoQueueRunner::run_job(
        runner_.get(), [this, seq, body, url] { SendConfigRequest(seq, body, url); },
        GetMainTask());
    return seq;
}

// url serves only the log line for an empty body. The request itself goes out by path, and the
// transport works out the host or uses the agent.
void KivoHallaDCImpl::SendConfigRequest(uint32_t seq,
                                        const std::string& body,
                                        const std::string& url) {
    // Answered here with -100, so the host still gets its callback and can tell a request that
    // could not be built from a transport failure.
    if (body.empty()) {
        HALLADC_ERROR("GetConfig, seq: %u, invalid get url: %s, or lost request params: %s", seq,
                      url.c_str(), body.c_str());
        kivo::strutf8 text = ConvertVariantMapToJSON(BuildRetJson(-100));
        NotifyGetConfigCallback(seq, 0, std::string(text.c_str(), text.size()));
        return;
    }
    // The body key ships with every client: its ciphertext is logged by length.
    HALLADC_INFO("GetConfig, seq: %u, content: %zu bytes", seq, body.size());
    connection_->HttpDispatchPost(
        kConfigPath, kivo::strutf8(body.c_str(), body.size()),
        [this, seq](uint32_t net_seq, std::shared_ptr<std::string> reply, uint32_t error) {
            // The transport answers on its own reply task, so the handling moves back to the main
            // task. Both numbers travel along: seq identifies the host's request, net_seq the
            // connection's.
            UTILS::CKivoQueueRunner::run_job(
                runner_.get(),
                [this, seq, net_seq, reply, error] {
                    std::string answer = ConfigReplyAnswer(
                        seq, net_seq, error, reply, [this](uint32_t app_seq, int& code) {
                            // app_seq and code come from the reply reader. Passing code by
                            // reference lets the stale replacement get back to it.
                            NotifyAppErrorCallback(app_seq, code, nullptr);
                        });
                    NotifyGetConfigCallback(seq, 0, answer);
                },
                GetMainTask());
        });
}

// The code argument is not forwarded; the host finds the result inside the JSON text.
void KivoHallaDCImpl::NotifyGetConfigCallback(unsigned seq, int code, const std::string& json) {
    (void)code;
    router_->RouteCallbck(seq, "/room/get_config", json.c_str());
}

// Tells whether another attempt is allowed. Only the network state and the retry count decide; the
// URL, address, port and error are just logged.
bool KivoHallaDCImpl::HandleHttpRequestError(const std::string& url,
                                             const std::string& ip,
                                             unsigned short port,
                                             unsigned seq,
                                             unsigned error,
                                             int retry_count) {
    HALLADC_INFO("%s, enter, url: %s, ip: %s, port: %u, seq: %u, err: %u, retry count: %d",
                 __func__, url.c_str(), ip.c_str(), static_cast<unsigned>(port), seq, error,
                 retry_count);
    if (!settings_->IsNetworkConnected()) {
        HALLADC_ERROR("%s, network is disconnected.", __func__);
        return false;
    }
    // With a limit of 6, counts 0 to 5 may try again and 6 is refused.
    if (retry_count >= kMaxHttpRetry) {
        HALLADC_ERROR("%s, retry count > max retry count.", __func__);
        return false;
    }
    return true;
}

// Reads the server's time as seconds since 1970 from a block of response headers. Each failed step
// logs its reason and returns 0, so callers must treat 0 as no time available.
int64_t KivoHallaDCImpl::GetTimeFromHttpHeader(std::shared_ptr<std::string> header) {
    if (!header)
        return 0;
    const size_t start = header->find("Date: ");
    if (start == std::string::npos) {
        HALLADC_INFO("[GetTimeFromHttpHeader] can not find key date");
        return 0;
    }
    const size_t from = start + strlen("Date: ");
    // The value has to end in a line break; a block cut off inside the date gives 0 rather than a
    // half-read value.
    const size_t end = header->find("\r\n", from);
    if (end == std::string::npos) {
        HALLADC_INFO("[GetTimeFromHttpHeader] can not find date's end");
        return 0;
    }
    const std::string date = header->substr(from, end - from);
    if (date.empty()) {
        HALLADC_INFO("[GetTimeFromHttpHeader] get date error");
        return 0;
    }
    HALLADC_INFO("[GetTimeFromHttpHeader] date from http header %s", date.c_str());
    struct tm calendar;
    // Clears the fields the format does not fill, such as the daylight saving flag, which would
    // otherwise hold stack garbage.
    memset(&calendar, 0, sizeof(calendar));
    // The blank at the end of the format consumes the space before the zone, so rest points
    // directly at "GMT".
    const char* rest = kivo_strptime(date.c_str(), "%a, %d %b %Y %H:%M:%S ", &calendar);
    if (!rest) {
        HALLADC_INFO("[GetTimeFromHttpHeader] strptime is nullptr");
        return 0;
    }
    // The zone must be the very last text: another zone, or anything after GMT, is rejected
    // because the conversion below assumes UTC.
    if (strcmp(rest, "GMT") != 0) {
        HALLADC_INFO("[GetTimeFromHttpHeader] don't have GMT");
        return 0;
    }
    calendar.tm_year += 70;
    // UTC whatever the host's time zone.
    const time_t seconds = timegm(&calendar);
    if (seconds == static_cast<time_t>(-1)) {
        HALLADC_INFO("[GetTimeFromHttpHeader] mktime error");
        return 0;
    }
    return static_cast<int64_t>(seconds);
}

}  // namespace KIVO
