#include "datacenter/kernel/exports/halladc_exports_system.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/exports/halladc_exports_support.h"
#include "datacenter/kernel/platform/kivo_platform_info.h"
#include "datacenter/kernel/request/kivo_request_context.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/upload/kivo_halla_library_uploader.h"

namespace KIVO {
namespace {

// Callers allocate this much for the copied texts.
constexpr size_t kCallerBufferSize = 1024;

// Set by the singleton's load-time constructor, which may run before this
// unit's own static initialisers: built on first use and never destroyed,
// so no initialiser or exit-time destructor can undo it.
struct PushTokenSlot {
    std::mutex mutex;
    std::function<void(std::string&)> handler;
};

PushTokenSlot& ThePushTokenSlot() {
    static PushTokenSlot* slot = new PushTokenSlot();
    return *slot;
}

std::shared_ptr<KivoHallaSettings> Settings() {
    return GetRequestContext().settings;
}

unsigned long long AsNumber(void* fn) {
    return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(fn));
}

// A process-lifetime copy of a text that is set once: the first non-empty
// value stays, so the pointer handed out never dangles or changes.
class OnceText {
  public:
    const char* Get(const std::string& current) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!set_ && !current.empty()) {
            text_ = current;
            set_ = true;
        }
        return text_.c_str();
    }

  private:
    std::mutex mutex_;
    std::string text_;
    bool set_ = false;
};

void Register(int index, void* fn, void* context) {
    KivoHallaDCImpl::Instance().GetBridge().RegisterCallback(index, fn, context);
}

}  // namespace

void CopyToCallerBuffer(const std::string& text, char* buffer, size_t capacity) {
    if (!buffer || capacity == 0)
        return;
    size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
    // Step back over continuation bytes so no character is split.
    if (length < text.size()) {
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    text.copy(buffer, length);
    buffer[length] = '\0';
}

std::string JoinLogNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += name + "|";
    return joined;
}

void SetPushTokenHandler(std::function<void(std::string& json)> handler) {
    PushTokenSlot& slot = ThePushTokenSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.handler = std::move(handler);
}

}  // namespace KIVO

using KIVO::KivoHallaDCImpl;

void kivo_halladc_push_reg_message_notify(kivo_halladc_push_message_func fn, void* user_context) {
    HALLADC_INFO("[API] %s, %llu", "kivo_halladc_push_reg_message_notify",
                 KIVO::AsNumber(reinterpret_cast<void*>(fn)));
    KIVO::Register(kKivoHallaCallbackPushMessage, reinterpret_cast<void*>(fn), user_context);
}

void kivo_halladc_push_set_token(const char* token_json) {
    HALLADC_INFO("[API] %s", "kivo_halladc_push_set_token");
    std::string text = token_json ? token_json : "";
    std::function<void(std::string&)> handler;
    {
        KIVO::PushTokenSlot& slot = KIVO::ThePushTokenSlot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        handler = slot.handler;
    }
    if (handler)
        handler(text);
    else
        HALLADC_WARN("%s, no push client, token dropped", "kivo_halladc_push_set_token");
}

const char* kivo_halladc_systems_get_guid(void) {
    static KIVO::OnceText* guid = new KIVO::OnceText();
    const char* id = guid->Get(KIVO::GetRequestContext().device_id);
    HALLADC_INFO("[API] %s, %s", "kivo_halladc_systems_get_guid", id);
    return id;
}

int kivo_halladc_systems_get_platform_type(void) {
    auto settings = KIVO::Settings();
    return settings ? settings->GetPlatformType() : 0;
}

const char* kivo_halladc_systems_get_platform_info(void) {
    static KIVO::OnceText* info = new KIVO::OnceText();
    return info->Get(KIVO::GetRequestContext().platform_text);
}

double kivo_halladc_systems_get_cpu_usage(void) {
    return KIVO::HARDWAREMONITOR::GetCPUUsage();
}

double kivo_halladc_systems_get_memory_usage(void) {
    return KIVO::HARDWAREMONITOR::GetMemoryUsage();
}

bool kivo_halladc_systems_is_network_connected(void) {
    auto settings = KIVO::Settings();
    return settings ? settings->IsNetworkConnected() : false;
}

int kivo_halladc_systems_current_network_type(void) {
    auto settings = KIVO::Settings();
    return settings ? settings->GetNetworkType() : 32;
}

void kivo_halladc_systems_reg_network_changed_notify(kivo_halladc_network_changed_func fn,
                                                     void* user_context) {
    HALLADC_INFO("[API] %s, %llu", "kivo_halladc_systems_reg_network_changed_notify",
                 KIVO::AsNumber(reinterpret_cast<void*>(fn)));
    KIVO::Register(kKivoHallaCallbackNetworkChanged, reinterpret_cast<void*>(fn), user_context);
}

unsigned int d827409d83954a81(const char* zip_name) {
    HALLADC_INFO("[API] %s", "d827409d83954a81");
    // The result is posted to the main task: it must run before init too.
    KivoHallaDCImpl::Instance().StartThreadIfNeeded();
    KIVO::KivoHallaUpload& upload = KIVO::LibraryUploader();
    std::shared_ptr<KIVO::UploadParam> param = upload.MakeUploadParam();
    if (zip_name)
        param->zip_name = zip_name;
    return upload.UploadLog(param);
}

void d827409d83954a82(kivo_halladc_upload_log_func fn, void* user_context) {
    HALLADC_INFO("[API] %s, %llu", "d827409d83954a82", KIVO::AsNumber(reinterpret_cast<void*>(fn)));
    KIVO::Register(kKivoHallaCallbackUploadLog, reinterpret_cast<void*>(fn), user_context);
}

void d827409d83954a83(char* buffer) {
    HALLADC_INFO("[API] %s", "d827409d83954a83");
    auto settings = KIVO::Settings();
    if (!settings)
        return;
    KIVO::CopyToCallerBuffer(KIVO::JoinLogNames(settings->GetUploadableLogNames()), buffer,
                             KIVO::kCallerBufferSize);
}

unsigned int d827409d83954a84(void) {
    HALLADC_INFO("[API] %s", "d827409d83954a84");
    auto settings = KIVO::Settings();
    return settings ? settings->GetUploadMaxSize() : 0;
}

void d827409d83954a85(char* buffer) {
    HALLADC_INFO("[API] %s", "d827409d83954a85");
    auto settings = KIVO::Settings();
    if (!settings)
        return;
    KIVO::CopyToCallerBuffer(settings->GetLogFolder(), buffer, KIVO::kCallerBufferSize);
}

void d827409d83954a86(void) {
    HALLADC_INFO("[API] %s", "d827409d83954a86");
    KivoHallaDCImpl::Instance().StartThreadIfNeeded();
    KIVO::LibraryUploader().CheckUpload();
}

void d827409d83954a87(const char* record_json) {
    HALLADC_INFO("[API] %s", "d827409d83954a87");
    if (!record_json || !*record_json)
        return;
    KIVO::LibraryUploader().SetCheckInfo(record_json);
}
