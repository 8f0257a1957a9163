// What the transfer engine takes from the SDK object that owns it: the HTTP
// client, the network type, the worker task "docs_mt", the cache paths, the
// sequence numbers and the answer sinks. Copied into the task manager at
// construction; every function may be called from any thread of the engine
// (the HTTP client's task, the pools' workers, "docs_mt").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/thread/kivo_callback_slot.h"

class CKIVOTaskBase;

namespace KIVO {
namespace CONNECTION {
class KivoConnectionHttp;
}

class TaskManager;

struct TransferEnv {
    // Null: the process-wide client.
    std::shared_ptr<CONNECTION::KivoConnectionHttp> http;
    // 0 means no network. Unset: always connected.
    std::function<int()> network_type;
    // "docs_mt": answers from the cache, pre-download jobs, upload ends.
    CKIVOTaskBase* main_task = nullptr;
    // The path of a cache file (file id, file name); empty when refused.
    // Unset: the library's document cache (KIVO::GetLocalFilePath).
    std::function<std::string(const std::string&, const std::string&)> local_path;
    // Unset: the library's request counter (KIVO::GetNextSeq).
    std::function<uint32_t()> next_seq;
    // The SDK's error notification (requesting file id, code), for -102.
    std::function<void(const std::string&, int)> error_callback;
    // After a pre-download ends: fetch the document's next page file
    // (file id, file name).
    std::function<void(const std::string&, const std::string&)> pre_download_next;

    // Upload ends: (upload key, 0 or -109); a failed upload also removes the
    // conversion client's request (request number).
    std::function<void(const std::string&, int)> upload_finished;
    std::function<void(uint32_t)> upload_task_remove;
    // The file store's request values.
    std::function<uint32_t()> app_id;
    std::function<std::string()> device_id;
    std::function<std::string()> user_id;
};

// What runners and upload tasks share with their task manager. The manager
// slot is cleared (and waited out) when the manager goes, so late
// completions find no manager.
struct TransferContext {
    TransferEnv env;
    KivoCallbackSlot<TaskManager*> manager;

    uint32_t NextSeq() const;
    std::shared_ptr<CONNECTION::KivoConnectionHttp> Http() const;
    int NetworkType() const { return env.network_type ? env.network_type() : 1; }
    std::string LocalPath(const std::string& file_id, const std::string& file_name) const;
};

}  // namespace KIVO
