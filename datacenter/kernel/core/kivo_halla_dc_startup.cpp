// Start-up, shutdown and the network watch of the library singleton.
#include <mutex>

#include "base/socket/kivo_net.h"
#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_task.h"
#include "connection/agent/kivo_connection_agent.h"
#include "connection/monitor/kivo_connection_monitor.h"
#include "datacenter/kernel/apperror/kivo_app_error_rule.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/connection/kivo_halla_connection_center.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/core/kivo_sync_job.h"
#include "datacenter/kernel/exports/halladc_exports_support.h"
#include "datacenter/kernel/exports/halladc_exports_system.h"
#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/modules/meeting_room/kivo_halla_zizizuv_azer.h"
#include "datacenter/kernel/modules/push/kivo_halla_push.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/platform/kivo_halla_device_info.h"
#include "datacenter/kernel/platform/kivo_platform_info.h"
#include "datacenter/kernel/preference/kivo_halla_preference_fetch.h"
#include "datacenter/kernel/preference/kivo_halla_update_check.h"
#include "datacenter/kernel/report/kivo_halla_library_client_report.h"
#include "datacenter/kernel/reporter/kreporter.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/request/kivo_request_context.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/result/kivo_result_map.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"
#include "datacenter/kernel/upload/kivo_halla_library_uploader.h"

namespace KIVO {

void KivoHallaDCImpl::WireServices() {
    settings_->SetFileWriteTask(runner_.get(), log_task_);
    connection_->SetSettings(settings_);
    connection_->SetReplyTask(runner_.get(), main_task_);

    KivoPreferenceFetchEnv env;
    env.is_inited = [this] { return IsInited(); };
    env.settings = settings_;
    std::shared_ptr<HallaConnectionCenter> connection = connection_;
    env.http_get = [connection](const std::string& url, HttpGetReplyCallback reply) {
        connection->HttpDirectGet(url, std::move(reply));
    };
    std::shared_ptr<KivoHallaDCRoute> router = router_;
    env.route_notify = [router](const std::string& name, const std::string& json) {
        router->RouteNotify(name.c_str(), json.c_str());
    };
    env.next_seq = [] { return GetNextSeq(); };
    env.runner = runner_.get();
    env.main_task = main_task_;
    preference_ = std::make_unique<KivoHallaPreferenceFetch>(std::move(env));

    KivoUpdateCheckEnv update_env;
    update_env.is_inited = [this] { return IsInited(); };
    update_env.settings = settings_;
    update_env.device_id = [this] { return GetDeviceIdText(); };
    update_env.http_post = [connection](const std::string& url, const kivo::strutf8& body,
                                        HttpReplyCallback reply) {
        connection->HttpDirectPost(url, body, std::move(reply));
    };
    update_env.next_seq = [] { return GetNextSeq(); };
    update_env.runner = runner_.get();
    update_env.main_task = main_task_;
    update_check_ = std::make_unique<KivoHallaUpdateCheck>(std::move(update_env));

    SetPushTokenHandler([this](std::string& json) {
        if (KivoHallaPush* push = GetPush())
            push->SetToken(json);
        else
            HALLADC_WARN("%s, push client not started, token dropped", "SetPushToken");
    });
    SetLibraryClientReportTransport(
        [connection](const std::string& path, const std::string& body, ClientReportReply reply) {
            connection->HttpDispatchPost(
                path, kivo::strutf8(body.c_str(), body.size()),
                [reply](uint32_t net_seq, std::shared_ptr<std::string> reply_body, uint32_t error) {
                    reply(error, std::move(reply_body), net_seq);
                });
        });
    auto app_error = [this](uint32_t seq, int code) { NotifyAppErrorCallback(seq, code, ""); };
    SetLibraryClientReportAppErrorHandler(app_error);
    SetLibraryUploaderAppErrorHandler(app_error);
}

void KivoHallaDCImpl::SetPushSettings(const PushSettings& settings) {
    PostToMainTask([this, settings] { push_settings_ = settings; });
}

void KivoHallaDCImpl::Init(uint32_t seq, const tagInitParam& param) {
    if (IsInited()) {
        router_->RouteCallbck(seq, "/base/init",
                              BuildRetJsonStr(0, "warn: already inited!").c_str());
        return;
    }
    HALLADC_INFO("KivoHallaDCImpl::Init ########## INIT HALLA DC ##########");
    HALLADC_INFO("Halladc version : %s", GetSDKVersion());
    kivonet_init();
    StartThreadIfNeeded();
    PostToMainTask([this, seq, param] { InitJob(seq, param); });
}

void KivoHallaDCImpl::ComputeDeviceIdentity() {
    std::string device_id;
    std::string platform;
    bool computed = false;
    {
        std::lock_guard<std::mutex> lock(identity_mutex_);
        // Only a real id latches: a failed first start must not leave the
        // empty id for the rest of the process.
        if (device_id_.empty()) {
            std::string folder = settings_->GetAppDataFolder();
            device_id_ = AV::KivoHallaDevcieInfo::GetDeviceId(kivo::strutf8(folder.c_str()),
                                                              settings_->GetLocalStorage().get());
            computed = true;
        }
        if (!platform_known_) {
            platform_text_ = PLATFORM::GetPlatformInfo();
            platform_known_ = true;
            computed = true;
        }
        device_id = device_id_;
        platform = platform_text_;
    }
    if (computed) {
        HALLADC_INFO("call once: device id = %s, platform info = %s", device_id.c_str(),
                     platform.c_str());
    }
    SetRequestContext({settings_, device_id, platform});
}

void KivoHallaDCImpl::AnswerInit(uint32_t seq, const std::string& json) {
    router_->RouteCallbck(seq, "/base/init", json.c_str());
}

void KivoHallaDCImpl::InitJob(uint32_t seq, const tagInitParam& param) {
    const bool settings_ok = settings_->Init(param);
    if (settings_ok)
        ComputeDeviceIdentity();
    if (!settings_ok) {
        HALLADC_ERROR("Init, settings error, notify init callback");
        AnswerInit(seq, BuildRetJsonStr(-2));
        return;
    }
    InitNetMonitor();
    const std::string device_id = GetDeviceIdText();
    kivo::strutf8 agent = GetUserAgent(device_id);
    connection_->SetUserAgent(std::string(agent.c_str(), agent.size()));
    connection_->Init();
    if (!GetPush())
        push_.store(new KivoHallaPush(this, main_task_, push_settings_), std::memory_order_release);
    GetPush()->Init();
    db_->Init(settings_->GetAppName(), GetDataBaseFile());
    SetInited(true);
    // Queued behind the opening of the database, so the read finds it open.
    room_->InitConferenceHistory();

    VariantMap data;
    data["default_user_id"] = settings_->GetDefUserID();
    VariantMap answer = BuildRetJson(0);
    answer["data"] = data;
    kivo::strutf8 text = BuildReqFromVariantMap(answer, false, 0);
    AnswerInit(seq, std::string(text.c_str(), text.size()));
    HALLADC_INFO("%s, success", "InitJob");
    FetchPreferenceData();
    AttachReporter();
    // The services started above registered exit handlers of their own
    // (the TLS library's clean-up among them): stop the tasks ahead of those.
    CKIVOTaskBase::StopAllAtExit();
}

void KivoHallaDCImpl::UnInit() {
    if (!IsInited())
        return;
    HALLADC_INFO("%s", "UnInit");
    SyncJobOnRunningTask(
        runner_.get(), [this] { UnInitJob(); }, main_task_);
}

void KivoHallaDCImpl::UnInitJob() {
    if (!IsInited())
        return;
    // A room does not outlive the library: disarm the heartbeats and the
    // serializers' gap timers before the services they use stop.
    meeting_room_->Reset();
    edu_1v1_room_->Reset();
    live_room_->Reset();
    large_room_->Reset();
    room_->ForgetMembershipCalls();
    db_->UnInit();
    connection_->UnInit();
    if (preference_)
        preference_->ForgetFetchInFlight();
    UnInitNetMonitor();
    if (KivoHallaPush* push = GetPush())
        push->UnInit();
    settings_->Uninit();
    if (std::shared_ptr<kreporter::Reporter> reporter = GetReporter())
        reporter->Uninit();
    SetInited(false);
    HALLADC_INFO("%s, success", "UnInitJob");
}

uint32_t KivoHallaDCImpl::FetchPreferenceData() {
    return preference_ ? preference_->FetchPreferenceData() : 0;
}

uint32_t KivoHallaDCImpl::CheckUpdate(int source) {
    return update_check_ ? update_check_->CheckUpdate(source) : 0;
}

void KivoHallaDCImpl::InitNetMonitor() {
    if (monitor_ && monitor_delegate_id_ != 0)
        monitor_->RemoveMonitorDelegate(monitor_delegate_id_);
    monitor_ = CONNECTION::KivoConnectionMonitor::GetInstance();
    monitor_delegate_id_ = 0;
    if (!monitor_)
        return;
    monitor_delegate_id_ =
        monitor_->RegisterMonitorDelegate([this](CONNECTION::KivoConnectionNetType type) {
            PostToMainTask([this, type] { NetStateChanged(type); });
        });
}

void KivoHallaDCImpl::UnInitNetMonitor() {
    if (monitor_ && monitor_delegate_id_ != 0)
        monitor_->RemoveMonitorDelegate(monitor_delegate_id_);
    monitor_delegate_id_ = 0;
    monitor_.reset();
    HALLADC_INFO("%s, over", __func__);
}

void KivoHallaDCImpl::NetStateChanged(int type) {
    // A report that raced the detach must not reconnect a stopped push channel.
    if (!monitor_)
        return;
    HALLADC_INFO("[KivoHallaDCImpl::NetStateChanged] net type: %d", type);
    const bool changed = settings_->SetNetworkType(type);
    settings_->SetNetworkConnected(type != 0);
    for (RoomModule module : {RoomModule::Live, RoomModule::MeetingRoom, RoomModule::Edu1v1Room,
                              RoomModule::LargeRoom}) {
        RoomModuleSetNetworkTypeChange(module, type);
    }
    if (auto agent = CONNECTION::KivoConnectionAgent::GetInstance())
        agent->SetDispatchResult(nullptr);
    if (!changed)
        return;
    if (KivoHallaPush* push = GetPush())
        push->OnNetTypeChanged();
    NotifyNetworkTypeChanged(type);
}

void KivoHallaDCImpl::NotifyNetworkTypeChanged(int type) {
    KivoHallaCallbackSlot slot = bridge_.GetCallback(kKivoHallaCallbackNetworkChanged);
    if (!slot.function)
        return;
    HALLADC_INFO("[notify] %s, typd: %d", __func__, type);
    reinterpret_cast<kivo_halladc_network_changed_func>(slot.function)(type, slot.context);
}

std::string KivoHallaDCImpl::GetDeviceIdText() const {
    std::lock_guard<std::mutex> lock(identity_mutex_);
    return device_id_;
}

std::string KivoHallaDCImpl::GetPlatformText() const {
    std::lock_guard<std::mutex> lock(identity_mutex_);
    return platform_text_;
}

}  // namespace KIVO
