// Upload tasks: one document's upload, to object storage by a signed PUT
// (OSSUploadTask) or to the document service's file store by a multipart
// POST (SFSUploadTask). Upload only starts the transfer; its end reaches the
// task manager's NotifyUploadFinsh, the file store's through "docs_mt".
//
// Threads: Upload on an upload pool worker; Cancel on "docs_mt"; progress and
// ends on the HTTP client's task. Always held by a std::shared_ptr. The
// access key secret and the security token are never logged; the access key
// ID only masked.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "docsview/transfer/kivo_transfer_types.h"

namespace KIVO {
namespace CONNECTION {
class HttpClient;
struct HttpContext;
}  // namespace CONNECTION

struct TransferContext;

// Object storage with temporary credentials from the document service.
struct KivoOSSInfo {
    std::string endpoint;
    std::string access_key_id;
    std::string access_key_secret;
    std::string bucket_name;
    std::string object_name;
    std::string security_token;
};

// The document service's own file store.
struct KivoSFSInfo {
    std::string api;  // the upload address
    std::string token;
    uint32_t expired_timestamp = 0;
    std::string object_name;
};

class BaseUploadTask {
  public:
    BaseUploadTask(std::shared_ptr<TransferContext> context,
                   const std::string& local_path,
                   const std::string& upload_key,
                   uint32_t request_seq);
    virtual ~BaseUploadTask() = default;
    BaseUploadTask(const BaseUploadTask&) = delete;
    BaseUploadTask& operator=(const BaseUploadTask&) = delete;

    // Starts the transfer; the task's sequence number.
    virtual uint32_t Upload() { return seq_; }
    virtual void Cancel() { cancelled_ = true; }
    bool IsCancelled() const { return cancelled_; }

    void SetProgressCallback(UploadProgressCallback callback);
    const std::string& UploadKey() const { return upload_key_; }
    const std::string& LocalPath() const { return local_path_; }
    uint32_t Seq() const { return seq_; }
    uint32_t RequestSeq() const { return request_seq_; }

  protected:
    void ReportProgress(int32_t code, uint64_t increment, int64_t sent, int64_t total);
    void ReportEnd(bool success, const std::string& object_key, bool notify);

    std::shared_ptr<TransferContext> context_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    UploadProgressCallback progress_;
    const std::string local_path_;
    const std::string upload_key_;
    const uint32_t seq_;
    const uint32_t request_seq_;
};

class OSSUploadTask : public BaseUploadTask, public std::enable_shared_from_this<OSSUploadTask> {
  public:
    OSSUploadTask(std::shared_ptr<TransferContext> context,
                  const KivoOSSInfo& info,
                  const std::string& local_path,
                  const std::string& upload_key,
                  uint32_t request_seq);

    uint32_t Upload() override;
    // Aborts a running transfer: its end reports nothing.
    void Cancel() override;

  private:
    void OnEnd(const CONNECTION::HttpContext& result);

    const KivoOSSInfo info_;
    std::weak_ptr<CONNECTION::HttpClient> client_;
};

class SFSUploadTask : public BaseUploadTask, public std::enable_shared_from_this<SFSUploadTask> {
  public:
    // The file store's upload address is at least this long.
    static constexpr size_t kMinApiLength = 16;

    SFSUploadTask(std::shared_ptr<TransferContext> context,
                  const KivoSFSInfo& info,
                  const std::string& local_path,
                  const std::string& upload_key,
                  uint32_t request_seq);

    // A cancel only marks the task: a running POST goes on to its end.
    uint32_t Upload() override;
    // The encrypted "req" part: {"s": hex} of the request values in key order.
    std::string RequestText() const;

  private:
    // Reports on "docs_mt"; a task gone by then still gets an (empty) end.
    static void OnEnd(const std::shared_ptr<TransferContext>& context,
                      const std::weak_ptr<SFSUploadTask>& self,
                      const std::shared_ptr<CONNECTION::HttpContext>& result,
                      uint32_t http_seq);

    const KivoSFSInfo info_;
};

// "abcd***": the first four characters of a key ID, for the log.
std::string MaskKeyId(const std::string& key_id);

}  // namespace KIVO
