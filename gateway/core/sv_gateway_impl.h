// The gateway singleton: callback bridge, settings record, the tasks
// "gateway_mt" (every job) and "gateway_log" (the log writer's), the module
// table and the bridges to the data-centre library and the engine room.
//
// Created when the library is loaded and never destroyed. The exported
// functions may be called from any thread: they take a number, copy their
// texts and post a job. Module code, the callbacks and everything that
// touches module state run on "gateway_mt".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gateway/core/gateway_api_context.h"
#include "gateway/core/kivo_callback_bridge.h"
#include "gateway/core/sv_gateway_setting.h"

class CKIVOTaskBase;
class CKIVOTaskIO;

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
class KivoJsonParser;
}  // namespace UTILS

class KivoLogger;
class SVGatewayExecuteBase;
class SVGatewayHalladcImpl;
class SVGatewayRoomImpl;
class SVGatewayBase;
class SVGatewayIm;
class SVGatewayMeeting;
class SVGatewayStrataRoom;
class SVGatewayLiveRoom;
class SVGatewayZizizuvAzer;
class SVGatewayEdu1v1Room;
class SVGatewayShare;
class SVGatewayCloudDisk;
class SVGatewayP2PCMD;
class SVGatewayLargeRoom;
class SVGatewayPlugin;
class SVGatewayMisc;
class SVGatewayRecord;

class SVGatewayImpl {
  public:
    static SVGatewayImpl* Get();

    // The bodies of kivo_gateway_init / kivo_gateway_uninit.
    uint32_t Init(const char* config);
    uint32_t UnInit();
    // `seq` 0 takes a new number. Posts the dispatch job; returns the number.
    uint32_t Execute(const std::string& api,
                     const std::string& params,
                     bool needCallback,
                     uint32_t seq,
                     bool passThrough);
    uint32_t Execute(const GatewayApiContextPtr& context);

    void ExecuteCallback(uint32_t seq, const std::string& api, const std::string& result);
    void ExecuteCallback(const GatewayApiContextPtr& context);
    void NotifyCallback(const std::string& name, const std::string& json);
    void InitCallback(uint32_t seq, int code, const char* data);
    // The data-centre library's answer to the init `seq`: when `code` is 0
    // the gateway is initialised and takes that init's settings; then the
    // init callback.
    void InitFinished(uint32_t seq, int code, const char* data);
    void UninitCallback(uint32_t seq);

    // Never run on the calling thread; 0 when the task refused the job.
    uint32_t AsyncRunInMainTask(std::function<void()> job);
    uint32_t DelayRunInMainTask(std::function<void()> job, int64_t delay_ms);
    bool IsOnMainTask() const;

    const char* GetDeviceID() const;
    const char* GetPreferenceConfig(const char* key) const;
    const char* GetSdkVersion() const;
    uint64_t GetServerTimestamp() const;

    KivoCallbackBridge& bridge() { return bridge_; }
    SVGatewaySetting& setting() { return setting_; }
    SVGatewayHalladcImpl& halladc() { return *halladc_; }
    SVGatewayRoomImpl& roomImpl() { return *roomImpl_; }
    KivoLogger& logger() { return *logger_; }
    CKIVOTaskBase* logTask() const;
    SVGatewayMeeting& meeting() { return *meeting_; }
    SVGatewayMisc& misc() { return *misc_; }
    SVGatewayZizizuvAzer& meetingRoom() { return *meetingRoom_; }
    SVGatewayLiveRoom& liveRoom() { return *liveRoom_; }
    SVGatewayEdu1v1Room& edu1v1Room() { return *edu1v1Room_; }
    SVGatewayLargeRoom& largeRoom() { return *largeRoom_; }
    SVGatewayShare& share() { return *share_; }
    SVGatewayStrataRoom& strataRoom() { return *strataRoom_; }
    SVGatewayP2PCMD& p2pCmd() { return *p2pCmd_; }
    bool initialized() const { return initState_ == kInitDone; }

  private:
    SVGatewayImpl();
    ~SVGatewayImpl() = delete;

    void StartThreadIfNeeded();
    // What an init's configuration sets in the settings record.
    struct InitSettings {
        std::string logFolder;
        std::string mediaCaFile;
        bool isTest = false;
        std::vector<std::string> serviceCommandSenders{std::string()};
    };
    InitSettings ReadInitSettings(const UTILS::KivoJsonParser& json) const;
    void Dispatch(const GatewayApiContextPtr& context);

    KivoCallbackBridge bridge_;
    SVGatewaySetting setting_;
    std::unique_ptr<SVGatewayHalladcImpl> halladc_;
    std::unique_ptr<SVGatewayRoomImpl> roomImpl_;
    CKIVOTaskIO* mainTask_;
    CKIVOTaskIO* logTask_;
    std::unique_ptr<UTILS::CKivoQueueRunner> scopeHolder_;
    std::shared_ptr<KivoLogger> logger_;
    enum InitState { kInitNone, kInitRunning, kInitDone };
    InitState initState_ = kInitNone;  // "gateway_mt" only
    uint32_t initSeq_ = 0;             // the init whose answer is awaited
    InitSettings pendingInit_;         // of that init
    std::mutex startLock_;

    std::shared_ptr<SVGatewayBase> base_;
    std::shared_ptr<SVGatewayIm> im_;
    std::shared_ptr<SVGatewayMeeting> meeting_;
    std::shared_ptr<SVGatewayStrataRoom> strataRoom_;
    std::shared_ptr<SVGatewayLiveRoom> liveRoom_;
    std::shared_ptr<SVGatewayZizizuvAzer> meetingRoom_;
    std::shared_ptr<SVGatewayEdu1v1Room> edu1v1Room_;
    std::shared_ptr<SVGatewayShare> share_;
    std::shared_ptr<SVGatewayCloudDisk> cloudDisk_;
    std::shared_ptr<SVGatewayP2PCMD> p2pCmd_;
    std::shared_ptr<SVGatewayLargeRoom> largeRoom_;
    std::shared_ptr<SVGatewayPlugin> plugin_;
    std::shared_ptr<SVGatewayMisc> misc_;
    std::shared_ptr<SVGatewayRecord> record_;
    std::map<std::string, std::shared_ptr<SVGatewayExecuteBase>> moduleTable_;
};

}  // namespace KIVO
