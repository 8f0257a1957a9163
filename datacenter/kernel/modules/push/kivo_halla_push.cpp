#include "datacenter/kernel/modules/push/kivo_halla_push.h"

#include <algorithm>
#include <ctime>

#include <rapidjson/document.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/modules/push/push_environment.h"
#include "datacenter/kernel/modules/push/push_log.h"
#include "datacenter/kernel/modules/push/push_message_json.h"
#include "service.access.general.pb.h"
#include "service.access.message.pb.h"

namespace KIVO {

namespace {

constexpr unsigned kPlatformIos = 4;
constexpr unsigned kPlatformAndroid = 8;

// Parses a frame body; false (after the length line) when it does not parse.
template <typename Message>
std::shared_ptr<Message> ParseBody(const char* name, const std::string& body) {
    PUSH_LOG(2, "%s, message len: %d", name, static_cast<int>(body.size()));
    auto message = std::make_shared<Message>();
    if (!message->ParseFromArray(body.data(), static_cast<int>(body.size()))) {
        PUSH_LOG(3, "%s, parse failed, dropped", name);
        return nullptr;
    }
    return message;
}

}  // namespace

KivoHallaPush::KivoHallaPush(IPushEnvironment* environment,
                             CKIVOTaskBase* main_task,
                             const PushSettings& settings)
    : center_(environment, settings),
      token_(settings.default_push_token),
      environment_(environment),
      main_task_(main_task),
      settings_(settings) {}

KivoHallaPush::~KivoHallaPush() {
    KillTimer(kKivoAllTimers);
}

void KivoHallaPush::RunOnMain(const std::function<void()>& job) {
    UTILS::CKivoQueueRunner::run_job(&runner_, job, main_task_);
}

void KivoHallaPush::Init() {
    center_.Init([this](bool success) { OnConnect(success); }, [this] { OnDisConnect(); });
    center_.SetStreamErrorHook([this] { OnStreamError(); });
    center_.RegisterHandler(protocol::ACCESS_LOGIN, [this](const std::string& b) { OnLogin(b); });
    center_.RegisterHandler(protocol::ACCESS_LOGOUT, [this](const std::string& b) { OnLogout(b); });
    center_.RegisterHandler(protocol::PING_PONG, [this](const std::string& b) { OnPingpong(b); });
    center_.RegisterHandler(protocol::HEART_BEAT, [this](const std::string& b) { OnHeratbeat(b); });
    center_.RegisterHandler(protocol::ACCESS_GET_MESSAGE,
                            [this](const std::string& b) { OnGetMessage(b); });
    center_.RegisterHandler(protocol::ACCESS_PUSH_MESSAGE,
                            [this](const std::string& b) { OnPushMessage(b); });
    inited_.store(true, std::memory_order_release);
}

void KivoHallaPush::UnInit() {
    inited_.store(false, std::memory_order_release);
    for (unsigned cmd :
         {protocol::ACCESS_LOGIN, protocol::ACCESS_LOGOUT, protocol::PING_PONG,
          protocol::HEART_BEAT, protocol::ACCESS_GET_MESSAGE, protocol::ACCESS_PUSH_MESSAGE}) {
        center_.DeregisterHandler(cmd);
    }
    center_.UnInit();
    // A later Init starts the heartbeat again with its first connect result.
    KillTimer(kHeartbeatTimerId);
    RunOnMain([this] { heartbeat_started_ = false; });
}

void KivoHallaPush::SetToken(std::string& json) {
    PUSH_LOG(2, "%s", "SetToken");
    const std::string text = json;
    RunOnMain([this, text] {
        UTILS::KivoJsonParser parser(text.c_str());
        if (!parser.IsValid() || !parser.HasMember("push_token")) {
            return;
        }
        const std::string token = parser["push_token"];
        if (token.empty()) {
            return;
        }
        const bool changed = token != token_;
        if (changed) {
            token_ = token;
            Login();
        }
        PUSH_LOG(2, "SetToken, push token set, changed: %d", changed ? 1 : 0);
    });
}

void KivoHallaPush::Login() {
    PUSH_LOG(2, "%s", "Login");
    RunOnMain([this] {
        if (center_.isConnect()) {
            ReLogin();
        } else {
            ReConnect();
        }
    });
}

unsigned KivoHallaPush::ProductId() {
    return environment_->IsSorvelSDK() ? 1 : 2;
}

void KivoHallaPush::BuildCommonData(protocol::CommonRequest* common) {
    const unsigned platform = environment_->GetPlatformType();
    common->set_deviceid(environment_->GetDeviceId());
    common->set_devicename(environment_->GetAppInfo("device_name"));
    common->set_systemversion(environment_->GetAppInfo("system_version"));
    common->set_platformtype(platform);
    common->set_appversion(std::to_string(environment_->GetAppVersion()));
    common->set_appversionstring(environment_->GetAppVersionString());
    common->set_distributionnumber(environment_->GetDistributionNumber());
    common->set_value8(0);
    if (platform == kPlatformAndroid) {
        common->set_imei(environment_->GetAppInfo("imei_md5"));
        common->set_androidid(environment_->GetAppInfo("androidid_md5"));
    }
    if (platform == kPlatformIos) {
        common->set_idfa(environment_->GetAppInfo("idfa"));
    }
    common->set_mac(environment_->GetAppInfo("mac1_md5"));
}

void KivoHallaPush::ReLogin() {
    PUSH_LOG(2, "%s", "ReLogin");
    RunOnMain([this] {
        if (token_.empty()) {
            token_ = settings_.default_push_token;
        }
        const uint64_t user_id = PushUserId(environment_);
        const std::string device_id = environment_->GetDeviceId();
        PUSH_LOG(2, "appPush ReLogin uid:%llu", static_cast<unsigned long long>(user_id));
        PUSH_LOG(2, "appPush ReLogin productid:%d", static_cast<int>(ProductId()));
        PUSH_LOG(2, "appPush ReLogin devid:%s", device_id.c_str());
        protocol::LoginReq request;
        request.set_productid(ProductId());
        request.set_userid(user_id);
        request.set_deviceid(device_id);
        request.set_pushtoken(token_);
        BuildCommonData(request.mutable_common());
        center_.Send(protocol::ACCESS_LOGIN, &request);
    });
}

void KivoHallaPush::Heratbeat() {
    PUSH_LOG(2, "%s", "Heratbeat");
    RunOnMain([this] {
        const uint64_t user_id = PushUserId(environment_);
        PUSH_LOG(2, "appPush Heratbeat uid:%llu", static_cast<unsigned long long>(user_id));
        PUSH_LOG(2, "appPush Heratbeat productid:%d", static_cast<int>(ProductId()));
        protocol::HeartBeatReq request;
        request.set_productid(ProductId());
        request.set_userid(user_id);
        BuildCommonData(request.mutable_common());
        if (center_.Send(protocol::HEART_BEAT, &request) != 0) {
            ReConnect();
        }
    });
}

void KivoHallaPush::GetMsg() {
    PUSH_LOG(2, "%s", "GetMsg");
    RunOnMain([this] {
        protocol::GetMessageReq request;
        request.set_userid(PushUserId(environment_));
        BuildCommonData(request.mutable_common());
        center_.Send(protocol::ACCESS_GET_MESSAGE, &request);
    });
}

void KivoHallaPush::Logout() {
    PUSH_LOG(2, "%s", "Logout");
    RunOnMain([this] {
        protocol::LogoutReq request;
        center_.Send(protocol::ACCESS_LOGOUT, &request);
    });
}

void KivoHallaPush::ReConnect() {
    PUSH_LOG(2, "%s", "ReConnect");
    RunOnMain([this] {
        if (center_.isConnect()) {
            PUSH_LOG(2, "tcp already connected, begin disconect");
            center_.DisConnect();
        }
        if (addresses_.empty()) {
            const std::string host = environment_->GetBaseUrl(environment_->GetPushHost());
            PUSH_LOG(2, "tcp connect host: %s", host.c_str());
            addresses_ = environment_->LocalDNSResolve(host, settings_.resolve_timeout_ms);
            if (addresses_.empty()) {
                addresses_ = environment_->GetPushHostIPS();
            }
        }
        if (time(nullptr) % 2 != 0) {
            std::reverse(addresses_.begin(), addresses_.end());
        }
        for (const std::string& address : addresses_) {
            PUSH_LOG(2, "tcp connect %s", address.c_str());
        }
        if (!addresses_.empty()) {
            center_.Connect(addresses_, settings_.port);
        }
    });
}

void KivoHallaPush::OnNetTypeChanged() {
    RunOnMain([this] {
        addresses_.clear();
        ReConnect();
    });
}

void KivoHallaPush::OnTimer(unsigned int) {
    RunOnMain([this] {
        if (!inited_.load(std::memory_order_acquire)) {
            return;
        }
        KillTimer(kHeartbeatTimerId);
        Heratbeat();
        SetTimer(settings_.heartbeat_interval_ms, kHeartbeatTimerId, 0);
    });
}

void KivoHallaPush::OnConnect(bool success) {
    RunOnMain([this, success] {
        PUSH_LOG(2, "tcp connect %s", success ? "success" : "faild");
        if (success) {
            ReLogin();
        } else {
            // Every address failed: resolve afresh next time.
            addresses_.clear();
        }
        if (!heartbeat_started_ && inited_.load(std::memory_order_acquire)) {
            PUSH_LOG(2, "start Heratbeat");
            SetTimer(settings_.heartbeat_interval_ms, kHeartbeatTimerId, 0);
            heartbeat_started_ = true;
        }
    });
}

void KivoHallaPush::OnDisConnect() {
    PUSH_LOG(2, "OnDisConnect");
}

void KivoHallaPush::OnStreamError() {
    RunOnMain([this] {
        const auto now = std::chrono::steady_clock::now();
        const auto heartbeat = std::chrono::milliseconds(settings_.heartbeat_interval_ms);
        const bool repeated = last_stream_error_.time_since_epoch().count() != 0 &&
                              now - last_stream_error_ < heartbeat;
        if (!repeated)
            stream_error_delay_ms_ = 0;
        else if (stream_error_delay_ms_ == 0)
            stream_error_delay_ms_ = settings_.stream_error_retry_ms;
        else
            stream_error_delay_ms_ =
                std::min(stream_error_delay_ms_ * 2, settings_.heartbeat_interval_ms);
        last_stream_error_ = now;
        PUSH_LOG(3, "stream error, reconnect in %u ms", stream_error_delay_ms_);
        // Queued, not run: this is still inside the TCP client's callback.
        runner_.post_job(
            [this] {
                // A login or network change may have connected meanwhile.
                if (inited_.load(std::memory_order_acquire) && !center_.isConnect())
                    ReConnect();
            },
            main_task_, stream_error_delay_ms_);
    });
}

void KivoHallaPush::OnSessionReply(const char* name, const std::string& body) {
    std::shared_ptr<protocol::LoginResp> reply = ParseBody<protocol::LoginResp>(name, body);
    if (!reply) {
        return;
    }
    const std::string label = name;
    RunOnMain([this, reply, label] {
        PUSH_LOG(2, "%s, code: %d, message: %s", label.c_str(),
                 static_cast<int>(reply->ret().code()), reply->ret().message().c_str());
        if (reply->ret().code() == 0) {
            GetMsg();
        }
    });
}

void KivoHallaPush::OnLogin(const std::string& body) {
    OnSessionReply("OnLogin", body);
}

void KivoHallaPush::OnLogout(const std::string& body) {
    OnSessionReply("OnLogout", body);
}

void KivoHallaPush::OnPingpong(const std::string&) {}

void KivoHallaPush::OnHeratbeat(const std::string& body) {
    ParseBody<protocol::HeartBeatResp>("OnHeratbeat", body);
}

void KivoHallaPush::OnGetMessage(const std::string& body) {
    std::shared_ptr<protocol::GetMessageResp> reply =
        ParseBody<protocol::GetMessageResp>("OnGetMessage", body);
    if (!reply) {
        return;
    }
    RunOnMain([this, reply] {
        if (reply->msgs_size() == 0) {
            return;
        }
        rapidjson::Document document(rapidjson::kArrayType);
        for (const protocol::PushMessage& message : reply->msgs()) {
            AddMessage(message, document, document.GetAllocator());
        }
        const std::string text = PushJsonText(document);
        PUSH_LOG(2, "OnGetMessage, %s", text.c_str());
        NotifyPushMessage(text);
    });
}

void KivoHallaPush::OnPushMessage(const std::string& body) {
    std::shared_ptr<protocol::PushMessage> message =
        ParseBody<protocol::PushMessage>("OnPushMessage", body);
    if (!message) {
        return;
    }
    RunOnMain([this, message] {
        rapidjson::Document document(rapidjson::kArrayType);
        AddMessage(*message, document, document.GetAllocator());
        const std::string text = PushJsonText(document);
        PUSH_LOG(2, "OnPushMessage, %s", text.c_str());
        NotifyPushMessage(text);
    });
}

void KivoHallaPush::NotifyPushMessage(const std::string& list) {
    environment_->RouteNotify("/base/notify_app_push",
                              "{\"data\":{\"message_list\":" + list + "}}");
    const std::function<void(const std::string&)> callback = environment_->GetPushMessageCallback();
    if (!callback) {
        return;
    }
    PUSH_LOG(2, "[callback] %s", "NotifyPushMessage");
    callback(list);
}

}  // namespace KIVO
