// A KivoPdfCacheHost that records what the page cache asks of its owner.
// Download answers from a thread of its own, as the transfer engine does:
// it copies the page file from a source folder into the cache (when the
// source has it) and then calls `arrived` with the request. Thread-safe.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "docsview/pdf/kivo_pdf_cache_host.h"
#include "docsview/sdk/kivo_docs_file_helpers.h"

namespace kivo_docs_testing {

class CacheHostDouble : public KIVO::KivoPdfCacheHost {
  public:
    struct Fetch {
        std::vector<std::string> urls;
        std::string file_name, hash, file_id;
    };

    ~CacheHostDouble() override {
        for (std::thread& t : threads_)
            t.join();
    }

    bool GetRGBARevert() override { return rgba; }
    uint32_t GetMaxVirtualPageSize() override { return max_virtual_page_size; }
    void ResetSplitSize(int32_t width, int32_t height) override {
        std::lock_guard<std::mutex> lock(mutex_);
        split_resets.push_back({width, height});
    }
    void Download(const KIVO::PdfPageFileRequest& request) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            downloads.push_back(request);
        }
        threads_.emplace_back([this, request] {
            if (!source_folder.empty()) {
                const std::string to =
                    KIVO::GetLocalFilePath(request.hash.c_str(), request.file_name.c_str()).c_str();
                const std::string command =
                    "cp '" + source_folder + "/" + request.file_name + "' '" + to + "' 2>/dev/null";
                (void)std::system(command.c_str());
            }
            if (arrived)
                arrived(request);
            std::lock_guard<std::mutex> lock(mutex_);
            ++answered_;
            changed_.notify_all();
        });
    }
    void PreDownload(const std::vector<std::string>& urls, const std::string& file_name,
                     const std::string& hash, const std::string& file_id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        pre_downloads.push_back({urls, file_name, hash, file_id});
    }

    // Waits until `count` downloads have been answered.
    bool WaitAnswered(size_t count, int timeout_ms = 30000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                 [&] { return answered_ >= count; });
    }

    bool rgba = false;
    uint32_t max_virtual_page_size = 37748736;
    std::string source_folder;
    std::function<void(const KIVO::PdfPageFileRequest&)> arrived;

    // Read once the cache is idle.
    std::vector<std::pair<int32_t, int32_t>> split_resets;
    std::vector<KIVO::PdfPageFileRequest> downloads;
    std::vector<Fetch> pre_downloads;

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t answered_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace kivo_docs_testing
