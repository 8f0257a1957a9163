#include "gateway/core/sv_gateway_impl.h"
#include "gateway/log/kivo_logger.h"

#include <atomic>
#include <mutex>

#include "base/json/kivo_json_parser.h"
#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_queue_runner.h"
#include "gateway/core/gateway_api_parse.h"
#include "gateway/core/gateway_result_text.h"
#include "gateway/core/gateway_seq.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/kivo_gateway_api.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_base.h"
#include "gateway/modules/sv_gateway_halladc_impl.h"
#include "gateway/modules/sv_gateway_meeting.h"
#include "gateway/modules/sv_gateway_room_modules.h"
#include "gateway/modules/sv_gateway_small_modules.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayImpl";
constexpr int kTaskIdleSleepMs = 10;
constexpr int kTaskPriorityMiddle = 1;

std::atomic<SVGatewayImpl*> g_gateway{nullptr};

// The first start arranges for all tasks to stop at exit, before the static
// objects built so far go away.
void StartIfStopped(CKIVOTaskBase* task) {
    if (!task || task->IsStarted())
        return;
    static std::once_flag exit_stop;
    std::call_once(exit_stop, [] { CKIVOTaskBase::StopAllAtExit(); });
    task->Start();
}

}  // namespace

SVGatewayImpl* SVGatewayImpl::Get() {
    static SVGatewayImpl* gateway = [] {
        auto* created = new SVGatewayImpl();
        g_gateway.store(created);
        return created;
    }();
    return gateway;
}

SVGatewayImpl::SVGatewayImpl()
    : halladc_(std::make_unique<SVGatewayHalladcImpl>()),
      roomImpl_(std::make_unique<SVGatewayRoomImpl>()),
      mainTask_(new CKIVOTaskIO("gateway_mt", kTaskIdleSleepMs, kTaskPriorityMiddle)),
      logTask_(new CKIVOTaskIO("gateway_log", kTaskIdleSleepMs, kTaskPriorityMiddle)),
      scopeHolder_(std::make_unique<UTILS::CKivoQueueRunner>()),
      logger_(std::make_shared<KivoLogger>(logTask_)) {
    base_ = std::make_shared<SVGatewayBase>();
    im_ = std::make_shared<SVGatewayIm>();
    meeting_ = std::make_shared<SVGatewayMeeting>();
    strataRoom_ = std::make_shared<SVGatewayStrataRoom>();
    liveRoom_ = std::make_shared<SVGatewayLiveRoom>();
    meetingRoom_ = std::make_shared<SVGatewayZizizuvAzer>();
    edu1v1Room_ = std::make_shared<SVGatewayEdu1v1Room>();
    share_ = std::make_shared<SVGatewayShare>();
    cloudDisk_ = std::make_shared<SVGatewayCloudDisk>();
    p2pCmd_ = std::make_shared<SVGatewayP2PCMD>();
    largeRoom_ = std::make_shared<SVGatewayLargeRoom>();
    plugin_ = std::make_shared<SVGatewayPlugin>();
    misc_ = std::make_shared<SVGatewayMisc>();
    record_ = std::make_shared<SVGatewayRecord>();

    moduleTable_["base"] = base_;
    moduleTable_["im"] = im_;
    moduleTable_["strata_room"] = strataRoom_;
    moduleTable_["room"] = meeting_;
    moduleTable_["live_room"] = liveRoom_;
    moduleTable_["meeting_room"] = meetingRoom_;
    moduleTable_["share"] = share_;
    moduleTable_["edu_1v1_room"] = edu1v1Room_;
    moduleTable_["cloud_disk"] = cloudDisk_;
    moduleTable_["large_room"] = largeRoom_;
    moduleTable_["plugin"] = plugin_;
    moduleTable_["misc"] = misc_;
    moduleTable_["record"] = record_;
}

CKIVOTaskBase* SVGatewayImpl::logTask() const {
    return logTask_;
}

void SVGatewayImpl::StartThreadIfNeeded() {
    std::lock_guard<std::mutex> lock(startLock_);
    StartIfStopped(mainTask_);
    StartIfStopped(logTask_);
}

uint32_t SVGatewayImpl::Init(const char* config) {
    StartThreadIfNeeded();
    const uint32_t seq = GATEWAY::KivoGetNextSeq();
    auto text = std::make_shared<std::string>(config ? config : "");
    AsyncRunInMainTask([this, seq, text] {
        // Every init is answered: a caller waits for it.
        if (initState_ != kInitNone) {
            GW_INFO(kTag, "[%s], already init", __func__);
            InitCallback(seq, GATEWAY::kCodeAlreadyInit, "");
            return;
        }
        UTILS::KivoJsonParser json(text->c_str());
        if (!json.IsValid() || !json.GetDoc()->IsObject()) {
            GW_ERROR(kTag, "[%s], init config is not a json object", __func__);
            InitCallback(seq, GATEWAY::kCodeInvalidParams, "");
            return;
        }
        // Staged: they take effect only once the data-centre library agreed.
        pendingInit_ = ReadInitSettings(json);
        GW_INFO(kTag, "Gateway version : %s", SVGatewaySetting::GetSdkVersion());
        GW_INFO(kTag, "[%s], /base/init, seq: %u, init config: %s", __func__, seq,
                GATEWAY::LogSafe(*text).c_str());
        halladc_->Init(*text, seq);
        initState_ = kInitRunning;
        initSeq_ = seq;
    });
    return seq;
}

// Each init sets them from its own configuration: an init without "log"
// clears the folder; without senders, the service's role alone.
SVGatewayImpl::InitSettings SVGatewayImpl::ReadInitSettings(const UTILS::KivoJsonParser& json) const {
    InitSettings read;
    if (json.HasMember("log") && json["log"].IsValid())
        read.logFolder = json["log"]["folder"].GetString().c_str();
    // Not a text: none, as a missing member.
    read.mediaCaFile = json["media_ca_file"].GetString().c_str();
    read.isTest = json.HasMember("strata_istest") ? static_cast<bool>(json["strata_istest"])
                                                  : setting_.isTest;
    if (json.HasMember("service_command_senders")) {
        read.serviceCommandSenders.clear();
        UTILS::KivoJsonParser list = json["service_command_senders"];
        for (unsigned i = 0; i < list.GetSize(); ++i)
            read.serviceCommandSenders.push_back(static_cast<std::string>(list[i]));
    }
    return read;
}

void SVGatewayImpl::InitFinished(uint32_t seq, int code, const char* data) {
    // Initialised only when the data-centre library agreed; a refused init
    // leaves the folder, flags and trusted senders of the one before.
    if (initState_ == kInitRunning && seq == initSeq_) {
        initState_ = code == 0 ? kInitDone : kInitNone;
        if (code == 0) {
            setting_.logFolder = pendingInit_.logFolder;
            setting_.mediaCaFile = pendingInit_.mediaCaFile;
            setting_.isTest = pendingInit_.isTest;
            setting_.serviceCommandSenders = pendingInit_.serviceCommandSenders;
        }
    }
    InitCallback(seq, code, data);
}

uint32_t SVGatewayImpl::UnInit() {
    const uint32_t seq = GATEWAY::KivoGetNextSeq();
    GW_INFO(kTag, "[%s], request seq: %u", "UnInit", seq);
    AsyncRunInMainTask([this, seq] {
        if (initState_ != kInitNone) {
            GW_INFO(kTag, "[%s], first uninit", __func__);
            halladc_->UnInit();
            misc_->StopClockRequests();
            initState_ = kInitNone;
        }
        UninitCallback(seq);
        GW_INFO(kTag, "[%s], success", __func__);
    });
    return seq;
}

uint32_t SVGatewayImpl::Execute(const std::string& api,
                                const std::string& params,
                                bool needCallback,
                                uint32_t seq,
                                bool passThrough) {
    auto context = std::make_shared<GatewayApiContext>();
    context->api = std::make_shared<std::string>(api);
    context->params = std::make_shared<std::string>(params);
    context->seq = seq != 0 ? seq : GATEWAY::KivoGetNextSeq();
    context->needCallback = needCallback;
    context->passThrough = passThrough;
    return Execute(context);
}

uint32_t SVGatewayImpl::Execute(const GatewayApiContextPtr& context) {
    GW_INFO(kTag, "[%s], request seq: %u, api: %s, params: %s", "Execute", context->seq,
            context->api->c_str(), GATEWAY::LogSafe(*context->params).c_str());
    AsyncRunInMainTask([this, context] { Dispatch(context); });
    return context->seq;
}

void SVGatewayImpl::Dispatch(const GatewayApiContextPtr& context) {
    std::string module;
    std::string method;
    if (!ParseApi(*context->api, module, method)) {
        ExecuteCallback(context->seq, *context->api, std::string());
        return;
    }
    auto entry = moduleTable_.find(module);
    if (entry == moduleTable_.end()) {
        ExecuteCallback(context->seq, *context->api,
                        BuildGatewayRet(GATEWAY::kCodeNotSupportApi, "not suport api"));
        return;
    }
    entry->second->Execute(method, context);
}

void SVGatewayImpl::ExecuteCallback(uint32_t seq,
                                    const std::string& api,
                                    const std::string& result) {
    bridge_.Call(kCallbackExecute, [&](const KivoCallbackBridge::Slot& slot) {
        GW_INFO(kTag, "[callback] %s, seq: %u, api: %s, result:%s", "ExecuteCallback", seq,
                api.c_str(), GATEWAY::LogSafe(result).c_str());
        reinterpret_cast<kivo_gateway_execute_callback_func>(slot.first)(
            seq, api.c_str(), result.c_str(), slot.second);
    });
}

void SVGatewayImpl::ExecuteCallback(const GatewayApiContextPtr& context) {
    ExecuteCallback(context->seq, *context->api, context->result ? *context->result : "");
}

void SVGatewayImpl::NotifyCallback(const std::string& name, const std::string& json) {
    bridge_.Call(kCallbackNotify, [&](const KivoCallbackBridge::Slot& slot) {
        GW_INFO(kTag, "[notify] %s, notify: %s, result: %s", "NotifyCallback", name.c_str(),
                GATEWAY::LogSafe(json).c_str());
        reinterpret_cast<kivo_gateway_notify_callback_func>(slot.first)(name.c_str(), json.c_str(),
                                                                        slot.second);
    });
}

void SVGatewayImpl::InitCallback(uint32_t seq, int code, const char* data) {
    bridge_.Call(kCallbackInit, [&](const KivoCallbackBridge::Slot& slot) {
        GW_INFO(kTag, "[callback] %s, seq: %u", "InitCallback", seq);
        reinterpret_cast<kivo_gateway_init_callback_func>(slot.first)(seq, code, data ? data : "",
                                                                      slot.second);
    });
}

void SVGatewayImpl::UninitCallback(uint32_t seq) {
    bridge_.Call(kCallbackUninit, [&](const KivoCallbackBridge::Slot& slot) {
        GW_INFO(kTag, "[callback] %s, seq: %u", "UninitCallback", seq);
        reinterpret_cast<kivo_gateway_uninit_callback_func>(slot.first)(seq, slot.second);
    });
}

uint32_t SVGatewayImpl::AsyncRunInMainTask(std::function<void()> job) {
    return scopeHolder_->post_job(std::move(job), mainTask_);
}

uint32_t SVGatewayImpl::DelayRunInMainTask(std::function<void()> job, int64_t delay_ms) {
    return scopeHolder_->post_job(std::move(job), mainTask_, delay_ms < 1 ? 0 : delay_ms);
}

bool SVGatewayImpl::IsOnMainTask() const {
    return CKIVOTaskBase::GetCurrentTask() == mainTask_;
}

const char* SVGatewayImpl::GetDeviceID() const {
    return halladc_->GetDeviceID();
}

const char* SVGatewayImpl::GetPreferenceConfig(const char*) const {
    return "";
}

const char* SVGatewayImpl::GetSdkVersion() const {
    return SVGatewaySetting::GetSdkVersion();
}

uint64_t SVGatewayImpl::GetServerTimestamp() const {
    return static_cast<uint64_t>(misc_->GetServertTimesAPI());
}

}  // namespace KIVO
