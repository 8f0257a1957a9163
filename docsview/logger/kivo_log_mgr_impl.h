// KIVO::LOGGER::KivoLogMgrImpl: the document library's one logger manager.
// It keeps the log writers and log uploaders by module name (exact byte
// strings; entries live until the process ends), owns the worker task
// "KivoLoggerWorkerMain" on which upload steps and HTTP results run, and the
// log connection centre.
//
// Threads: every operation from any thread. Start and Stop may be called
// again and again; a stopped worker keeps its queued jobs for the next Start.
// The manager is made by the first Instance and never destroyed: log lines
// may come from any thread while the process exits.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class CKIVOTaskBase;
class CKIVOTaskIO;

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
}
namespace LOGGER {

class KivoLogWriter;
class KivoLogUploader;
class KivoLogConnectionCenter;

class KivoLogMgrImpl {
  public:
    static KivoLogMgrImpl* Instance();

    void Start();
    // Stops the worker (its queued jobs run first) and un-initialises the
    // connection centre, never the shared HTTP client.
    void Stop();
    bool IsStarted() const { return started_.load(); }

    std::shared_ptr<KivoLogWriter> GetWriter(const std::string& name);
    std::shared_ptr<KivoLogUploader> GetUploader(const std::string& name);
    bool HasWriter(const std::string& name);

    CKIVOTaskBase* GetWorkerTask();
    UTILS::CKivoQueueRunner* GetQueueRunner();
    // Initialises the centre on the first call.
    std::shared_ptr<KivoLogConnectionCenter> GetConnectionCenter();

  private:
    KivoLogMgrImpl();
    ~KivoLogMgrImpl() = delete;

    std::unique_ptr<UTILS::CKivoQueueRunner> queue_runner_;
    CKIVOTaskIO* worker_task_;
    std::shared_ptr<KivoLogConnectionCenter> connection_center_;
    std::mutex registry_mutex_;
    std::unordered_map<std::string, std::shared_ptr<KivoLogWriter>> writers_;
    std::unordered_map<std::string, std::shared_ptr<KivoLogUploader>> uploaders_;
    std::atomic<bool> started_{false};
    std::once_flag center_once_;
};

std::shared_ptr<KivoLogWriter> GetLogWriter(const std::string& name);
std::shared_ptr<KivoLogUploader> GetLogUploader(const std::string& name);

}  // namespace LOGGER
}  // namespace KIVO
