// Download runners: one file's download through the transfer engine.
//
// BaseDownloadRunner fetches a document file into the document cache (through
// "<path>_tmp", resumed by the next try); URLDownloadRunner fetches a file
// into a path of the caller's (save-as) in memory, one runner per target
// path, so two copies of one file are two downloads. A runner holds its URLs,
// priority value, state, cancel flag and observers, and drives one HTTP
// transfer per try; every try ends in its task manager's NotifyDownloadFinsh.
//
// Threads: any. Always held by a std::shared_ptr. The runner's lock is taken
// after the task manager's and the pool's; observers are called with no lock
// held, so they may call back into the task manager.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "docsview/transfer/kivo_download_observer.h"
#include "docsview/transfer/kivo_transfer_types.h"

namespace KIVO {
namespace CONNECTION {
struct ProgressInfo;
struct HttpContext;
}  // namespace CONNECTION

struct TransferContext;

class BaseDownloadRunner {
  public:
    BaseDownloadRunner(std::shared_ptr<TransferContext> context,
                       const std::list<std::string>& urls,
                       const std::string& file_name,
                       const std::string& file_id,
                       const std::string& requesting_file_id,
                       PRIORITY kind);
    virtual ~BaseDownloadRunner() = default;
    BaseDownloadRunner(const BaseDownloadRunner&) = delete;
    BaseDownloadRunner& operator=(const BaseDownloadRunner&) = delete;

    // Starts one try; its end reaches the task manager.
    virtual void Run(std::weak_ptr<BaseDownloadRunner> self);
    virtual bool Cancel();
    bool IsCancel() const;
    void ClearCancel();
    void Attach(const std::shared_ptr<BaseDownloadObserver>& observer);
    virtual void NotifyDownloadFinshCallback(const std::string& file_name, int code);
    void NotifyDownloadProgressCallback(const CONNECTION::ProgressInfo& info);

    void SetState(TaskState state);
    TaskState State() const;
    int32_t SetPriority(PRIORITY kind);
    int32_t Priority() const;
    // Drop the observers of one cache request / of every normal request; the
    // runner is cancelled once none is left. True unless the cancel refuses.
    bool CancelCacheTask(uint32_t seq);
    bool CancelNormalTask();

    void SetNetworkChanged(bool changed);
    bool NetworkChanged() const;
    // True once a try failed on the last URL of the list.
    bool UrlsExhausted() const;
    std::string CurrentUrl() const;

    // The runner's entry in its task manager's download table.
    static std::string KeyOf(const std::string& file_id, const std::string& file_name) {
        return file_id + file_name;
    }
    virtual std::string Key() const { return KeyOf(file_id_, file_name_); }

    uint32_t Seq() const { return seq_; }
    const std::string& FileName() const { return file_name_; }
    const std::string& FileId() const { return file_id_; }
    const std::string& RequestingFileId() const { return requesting_file_id_; }
    virtual bool IsUrlRunner() const { return false; }

    // Whether a request number was started by a runner and not yet
    // completed; it is forgotten here.
    static bool TakeHttpSeq(uint32_t seq);

  protected:
    // Starts the request; reports -100 at once when the client refuses it.
    void StartTry(std::weak_ptr<BaseDownloadRunner> self, bool in_memory);
    // A failed try: the next URL becomes current, or the list is exhausted.
    void MoveToNextUrl();
    // A failure no other URL can mend: the try is reported as the last.
    void GiveUpUrls();
    void ReportTry(uint32_t error);
    std::vector<std::shared_ptr<BaseDownloadObserver>> ObserversIfLive() const;

    std::shared_ptr<TransferContext> context_;
    mutable std::recursive_mutex mutex_;
    bool cancelled_ = false;
    int32_t priority_ = 0;
    TaskState state_ = kTaskNew;
    const uint32_t seq_;
    std::list<std::string> remaining_urls_;
    std::string current_url_;
    bool urls_exhausted_ = false;
    const std::string file_name_;
    const std::string file_id_;
    const std::string requesting_file_id_;
    float last_progress_ = 0;
    bool network_changed_ = false;
    std::vector<std::shared_ptr<BaseDownloadObserver>> observers_;

  private:
    static void OnCompletion(const std::weak_ptr<BaseDownloadRunner>& self,
                             const std::shared_ptr<TransferContext>& context,
                             bool in_memory,
                             const CONNECTION::HttpContext& result);
};

class URLDownloadRunner : public BaseDownloadRunner {
  public:
    static constexpr unsigned kTimeoutMs = 50000;

    URLDownloadRunner(std::shared_ptr<TransferContext> context,
                      const std::list<std::string>& urls,
                      const std::string& target_path,
                      const std::string& file_id,
                      const std::string& requesting_file_id,
                      PRIORITY kind);

    void Run(std::weak_ptr<BaseDownloadRunner> self) override;
    // Also drops every observer.
    bool Cancel() override;
    void NotifyDownloadFinshCallback(const std::string& file_name, int code) override;
    bool IsUrlRunner() const override { return true; }

    static std::string KeyOf(const std::string& file_id, const std::string& target_path) {
        return BaseDownloadRunner::KeyOf(file_id, kFileName) + target_path;
    }
    std::string Key() const override { return KeyOf(file_id_, target_path_); }
    const std::string& TargetPath() const { return target_path_; }

  private:
    friend class BaseDownloadRunner;
    // The name its observers hear at the end.
    static constexpr char kFileName[] = "URL";
    // Writes the body to the target path; 0 or -105.
    int SaveBody(const std::string& body);

    const std::string target_path_;
};

}  // namespace KIVO
