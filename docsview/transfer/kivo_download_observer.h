// The requesters' side of a download: each request for a file attaches one
// observer to the file's runner and hears its progress and end through it.
// Observers are called from the runner's fan-out (the HTTP client's task, or
// "docs_mt" for a file already in the cache), never under an engine lock.
#pragma once

#include <cstdint>
#include <string>

#include "docsview/transfer/kivo_transfer_types.h"

namespace KIVO {

class BaseDownloadObserver {
  public:
    enum Kind : int32_t { kNormal = 0, kCache = 1, kUrl = 2 };

    BaseDownloadObserver(DownloadFinishCallback finish, uint32_t seq)
        : BaseDownloadObserver(std::move(finish), nullptr, seq) {}
    BaseDownloadObserver(DownloadFinishCallback finish,
                         DownloadProgressCallback progress,
                         uint32_t seq,
                         Kind kind = kNormal)
        : finish_(std::move(finish)), progress_(std::move(progress)), kind_(kind), seq_(seq) {}
    virtual ~BaseDownloadObserver() = default;

    virtual void Update(const std::string& file_name, int code) {
        if (finish_)
            finish_(file_name, static_cast<uint32_t>(code));
    }
    virtual void Progress(int64_t increment, int64_t received, int64_t total) {
        if (progress_)
            progress_(increment, received, total);
    }

    Kind kind() const { return kind_; }
    uint32_t seq() const { return seq_; }

  private:
    DownloadFinishCallback finish_;
    DownloadProgressCallback progress_;
    Kind kind_;
    uint32_t seq_;
};

// One per cache request: its sequence number names the request it belongs to.
class CacheDownloadObserver : public BaseDownloadObserver {
  public:
    CacheDownloadObserver(DownloadFinishCallback finish, uint32_t seq)
        : BaseDownloadObserver(std::move(finish), nullptr, seq, kCache) {}
    CacheDownloadObserver(DownloadFinishCallback finish,
                          DownloadProgressCallback progress,
                          uint32_t seq)
        : BaseDownloadObserver(std::move(finish), std::move(progress), seq, kCache) {}
};

class URLDownloadObserver : public BaseDownloadObserver {
  public:
    URLDownloadObserver(DownloadFinishCallback finish, uint32_t seq)
        : BaseDownloadObserver(std::move(finish), nullptr, seq, kUrl) {}
    URLDownloadObserver(DownloadFinishCallback finish,
                        DownloadProgressCallback progress,
                        uint32_t seq)
        : BaseDownloadObserver(std::move(finish), std::move(progress), seq, kUrl) {}
};

}  // namespace KIVO
