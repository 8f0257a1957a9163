// Values shared by the download pool, its runners and the task manager.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace KIVO {

// Where a download runner is in its life.
enum TaskState : int32_t {
    kTaskNew = 0,        // created, or reset for another start; not queued
    kTaskCancelled = 1,  // taken off the queue unstarted because it was cancelled
    kTaskQueued = 2,
    kTaskRunning = 3,    // a try is in flight
    kTaskFinished = 4,   // the end has been reported to the observers
};

// How a request ranks its download; see TaskManager::UpdatePriority.
enum PRIORITY : int32_t {
    kPriorityTop = 0,        // a new top value: the latest request goes first
    kPriorityCurrent = 1,    // the current top value (pre-downloads)
    kPriorityBelowTop = 2,   // one below it (save-as downloads)
};

// Result codes the transfer engine hands to its callers.
constexpr int kDocsTransferOk = 0;
constexpr int kDocsNotStarted = -100;
constexpr int kDocsDownloadFailed = -101;
constexpr int kDocsNetworkError = -102;
constexpr int kDocsFileWriteFailed = -105;
constexpr int kDocsUploadFailed = -109;
constexpr int kDocsUploadDuplicate = -119;

// (file name, result code as unsigned 32 bits).
using DownloadFinishCallback = std::function<void(const std::string&, uint32_t)>;
// (bytes since the client's previous report, bytes received, total bytes).
using DownloadProgressCallback = std::function<void(int64_t, int64_t, int64_t)>;
// (code: 0 progress, -109 failed; increment; bytes sent; total; upload seq).
using UploadProgressCallback =
    std::function<void(int32_t, uint64_t, int64_t, int64_t, uint32_t)>;

}  // namespace KIVO
