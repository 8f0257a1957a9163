// KIVO::LOGGER::KivoLogWriterImpl: the log writer of one module name.
//
// Callers pay for formatting, scrambling and one short lock only (records
// wait in one list that a single job drains); the disk work runs on the
// task "KivoLogWriter<module>", so file, size and number are touched there
// alone once Init has set them. Lines are flushed one by one at level 4 and
// every fourth line otherwise. No line is dropped for lack of room. A file
// that cannot be opened drops lines until a later Init opens one; write
// errors are ignored.
//
// Lifetime: the manager keeps every writer until the process ends; the
// destructor stops the task after its queued work and closes the file.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "docsview/logger/kivo_log_writer.h"

class CKIVOTaskIO;

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
}
namespace LOGGER {

class KivoLogWriterImpl : public KivoLogWriter {
  public:
    explicit KivoLogWriterImpl(const std::string& name);
    ~KivoLogWriterImpl() override;
    KivoLogWriterImpl(const KivoLogWriterImpl&) = delete;
    KivoLogWriterImpl& operator=(const KivoLogWriterImpl&) = delete;

    // A count below 1 counts as 1; a later Init (after Uninit) builds the
    // path list anew.
    void Init(const std::string& folder,
              const std::string& fileName,
              uint64_t maxFileSize,
              int fileCount) override;
    void Uninit() override;
    void SetHeadInfo(const std::string& text) override;
    void SetLevel(int level) override;
    int GetLevel() override;
    void Write(int level, const std::string& text, bool withPrefix) override;
    const std::vector<std::string>& GetLogFiles() override;

    const std::string& GetName() const { return name_; }
    // The normalised folder, ending with "/"; empty before the first Init.
    std::string GetFolder() const;
    bool IsInited() const { return initialised_.load(std::memory_order_acquire); }
    // Returns once every line queued before it is on disk (at once on the
    // writer's own task or while it does not run).
    void Flush();

    // The prefix of a line at `level` on the calling thread (without the
    // text and line feed).
    static std::string MakePrefix(int level);

  private:
    std::string FilePath(int index) const;
    struct PendingRecord {
        bool head;  // a head record: written only into an open file, never counted
        std::string text;
    };
    void Enqueue(bool head, std::string record);
    void Drain();
    void WriteLine(const std::string& scrambled);
    void WriteRecord(const std::string& scrambled);
    void CloseFile();
    void Queue(std::function<void()> job);

    std::atomic<bool> initialised_{false};
    const std::string name_;
    CKIVOTaskIO* task_;
    std::unique_ptr<UTILS::CKivoQueueRunner> runner_;
    // Writer's task only (and Init before it queues anything).
    FILE* file_ = nullptr;
    std::atomic<int> level_{kKivoLogDebug};
    uint64_t max_file_size_ = 5242880;
    uint64_t current_size_ = 0;
    int file_count_ = 3;
    int current_index_ = 1;
    // Init and Uninit one at a time; never held by the writer's jobs.
    std::mutex lifecycle_mutex_;
    // The fields Init sets and the readers of folder, head and paths; held
    // briefly, never while waiting for the task.
    mutable std::mutex mutex_;
    std::string folder_;
    std::string file_name_;
    std::string head_;
    std::vector<std::string> log_files_;
    // Held by Flush while it waits and by Uninit while it stops the task;
    // never by the writer's jobs.
    std::mutex stop_mutex_;
    // Records waiting for the writer's task, in call order.
    std::mutex pending_mutex_;
    std::vector<PendingRecord> pending_;
};

}  // namespace LOGGER
}  // namespace KIVO
