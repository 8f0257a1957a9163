// Uploads, conversions, document information, save-as and cache downloads.
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"
#include "docsview/sdk/kivo_docs_file_helpers.h"
#include "docsview/sdk/kivo_docs_impl.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "docsview/transfer/kivo_task_manager.h"

namespace KIVO {
namespace {

constexpr const char* kTagUpload = "KEY_UPLOAD";
constexpr const char* kTagQuery = "KEY_QUERY";
constexpr const char* kTagLocal = "KEY_LOCAL";

}  // namespace

uint32_t KivoDocsImpl::Upload(const std::string& path, int32_t render_type) {
    const uint32_t seq = GetNextSeq();
    KIVO_DOCS_LOG(3, kTagUpload, "start,uSeq = %u file = %s renderType = %d", seq, path.c_str(),
                  render_type);
    RunOnMain([this, path, render_type, seq] {
        if (path.empty()) {
            KIVO_DOCS_LOG(2, kTagUpload, "Upload end, file = null");
            Upload_Progress_Callback(seq, KIVO_DOCS_EMPTY_ARGUMENT, 0, 0, 0, std::string());
            return;
        }
        conversion_->UploadDocument(seq, render_type, path);
        KIVO_DOCS_LOG(3, kTagUpload, "Upload end");
    });
    return seq;
}

void KivoDocsImpl::SetUploadSeqCache(uint32_t seq, const std::string& upload_key) {
    RunOnMain([this, seq, upload_key] { pending_uploads_.emplace_back(seq, upload_key); });
}

void KivoDocsImpl::NotifyUploadFinish(const std::string& upload_key, int32_t code) {
    if (code == 0)
        Convert(upload_key);
}

void KivoDocsImpl::Convert(const std::string& upload_key) {
    RunOnMain([this, upload_key] {
        auto it = pending_uploads_.begin();
        while (it != pending_uploads_.end() && it->second != upload_key)
            ++it;
        if (it == pending_uploads_.end()) {
            KIVO_DOCS_LOG(1, kTagUpload, "empty iter, hash = null");
            return;
        }
        const uint32_t seq = it->first;
        pending_uploads_.erase(it);
        if (upload_key.empty()) {
            KIVO_DOCS_LOG(2, kTagUpload, "Convert end, hash = null");
            ConvertStatus_Callback(seq, KIVO_DOCS_EMPTY_ARGUMENT, nullptr);
            return;
        }
        KIVO_DOCS_LOG(3, kTagUpload, "start, uSeq = %u hash = %s", seq, upload_key.c_str());
        conversion_->ConvertDocument(seq);
        KIVO_DOCS_LOG(3, kTagUpload, "Convert end");
    });
}

uint32_t KivoDocsImpl::CancelUpload(uint32_t convert_seq) {
    const uint32_t seq = GetNextSeq();
    KIVO_DOCS_LOG(3, kTagUpload, "start, uSeq = %u converSeq = %u", seq, convert_seq);
    RunOnMain([this, seq, convert_seq] {
        if (convert_seq == 0) {
            KIVO_DOCS_LOG(2, kTagUpload, "CancelUpload end, converSeq = null");
            CancelUpload_Callback(seq, KIVO_DOCS_EMPTY_ARGUMENT);
            return;
        }
        conversion_->Cancel(seq, convert_seq);
        KIVO_DOCS_LOG(3, kTagUpload, "CancelConvert end");
        for (auto it = pending_uploads_.begin(); it != pending_uploads_.end(); ++it) {
            if (it->first == convert_seq) {
                pending_uploads_.erase(it);
                break;
            }
        }
    });
    return seq;
}

uint32_t KivoDocsImpl::QueryFileInfo(const std::string& file_id) {
    const uint32_t seq = GetNextSeq();
    KIVO_DOCS_LOG(3, kTagQuery, "start, uSeq = %u fileId = %s,", seq, file_id.c_str());
    RunOnMain([this, seq, file_id] {
        if (file_id.empty())
            QueryDocInfo_Callback(seq, KIVO_DOCS_EMPTY_ARGUMENT, nullptr);
        else
            conversion_->QueryDocsInfo(seq, file_id, kActionFileInfo, "", "");
    });
    return seq;
}

uint32_t KivoDocsImpl::FileSaveAS(const std::string& file_id, const std::string& path,
                                  const std::string& auth_key) {
    const uint32_t seq = GetNextSeq();
    KIVO_DOCS_LOG(3, kTagLocal, "start, uSeq = %u fileId = %s,", seq, file_id.c_str());
    RunOnMain([this, seq, file_id, path, auth_key] {
        if (file_id.empty())
            FileSaveAs_Callback(seq, KIVO_DOCS_EMPTY_ARGUMENT);
        else
            conversion_->QueryDocsInfo(seq, file_id, kActionSaveAs, auth_key, path);
    });
    return seq;
}

uint32_t KivoDocsImpl::CancelSaveas(uint32_t given) {
    KIVO_DOCS_LOG(3, kTagLocal, "start, uSeq = %u,", given);
    const uint32_t seq = GetNextSeq();
    Post([] {});
    return seq;
}

uint32_t KivoDocsImpl::FileCacheSave(const std::string& file_id, const std::string& auth_key) {
    const uint32_t seq = GetNextSeq();
    KIVO_DOCS_LOG(3, kTagLocal, "start, uSeq = %u fileId = %s,", seq, file_id.c_str());
    RunOnMain([this, seq, file_id, auth_key] {
        if (file_id.empty()) {
            FileCacheSave_Callback(seq, KIVO_DOCS_EMPTY_ARGUMENT);
            return;
        }
        cache_requests_[seq] = file_id;
        conversion_->QueryDocsInfo(seq, file_id, kActionCacheDownload, auth_key, "");
    });
    return seq;
}

uint32_t KivoDocsImpl::CancelCache(uint32_t cache_seq) {
    const uint32_t seq = GetNextSeq();
    KIVO_DOCS_LOG(3, kTagLocal, "start, uSeq = %u cache_seq = %u,", seq, cache_seq);
    RunOnMain([this, seq, cache_seq] {
        auto found = cache_seq == 0 ? cache_requests_.end() : cache_requests_.find(cache_seq);
        if (found == cache_requests_.end()) {
            CancelCache_Callback(seq, KIVO_DOCS_EMPTY_ARGUMENT);
            return;
        }
        const std::string file_id = found->second;
        cache_requests_.erase(found);
        conversion_->CancelCacheDownloadTask(seq, cache_seq, file_id);
    });
    return seq;
}

uint32_t KivoDocsImpl::QueryCahceExist(const std::string& file_id, const std::string& auth_key) {
    const uint32_t seq = GetNextSeq();
    KIVO_DOCS_LOG(3, kTagQuery, "start, uSeq = %u fileId = %s,", seq, file_id.c_str());
    RunOnMain([this, seq, file_id, auth_key] {
        if (file_id.empty()) {
            QueryCacheExist_Callback(seq, KIVO_DOCS_EMPTY_ARGUMENT, false);
            return;
        }
        std::weak_ptr<std::atomic<bool>> alive = alive_;
        // The store answers on "ldc": the rest runs back on "docs_mt".
        data_operation_->ReadData(
            [this, alive, seq, file_id, auth_key](bool found, const std::string& value) {
                auto live = alive.lock();
                if (!live || !live->load())
                    return;
                Post([this, found, value, file_id, auth_key, seq] {
                    CacheExistRead(found, value, file_id, auth_key, seq);
                });
            },
            file_id);
    });
    return seq;
}

void KivoDocsImpl::CacheExistRead(bool found, const std::string& value,
                                  const std::string& file_id, const std::string& auth_key,
                                  uint32_t seq) {
    const size_t colon = found ? value.find(':') : std::string::npos;
    if (!found) {
        KIVO_DOCS_LOG(1, kTagQuery, "%s, file_id： %s, seq:%u", "GetHistoryRecord, failed to read",
                      file_id.c_str(), seq);
    } else if (colon != std::string::npos) {
        KIVO_DOCS_LOG(3, kTagQuery, "%s, file_id： %s, seq:%u", "GetHistoryRecord, success",
                      file_id.c_str(), seq);
        const std::string folder = value.substr(0, colon);
        const std::string list = value.substr(colon + 1);
        if (list.find(';') != std::string::npos) {
            bool all = true;
            size_t start = 0;
            size_t end = 0;
            while (all && (end = list.find(';', start)) != std::string::npos) {
                const std::string name = list.substr(start, end - start);
                // An unsafe folder or name gives no path: the file counts as missing.
                const std::string path = GetLocalFilePath(folder.c_str(), name.c_str()).c_str();
                all = !path.empty() && TaskManager::IsFileExist(path);
                start = end + 1;
            }
            QueryCacheExist_Callback(seq, 0, all);
            return;
        }
    }
    AskServiceCacheExist(file_id, auth_key, seq);
}

void KivoDocsImpl::AskServiceCacheExist(const std::string& file_id, const std::string& auth_key,
                                        uint32_t seq) {
    const bool send = cache_queries_.empty();
    cache_queries_[seq] = {file_id, auth_key, send};
    if (send)
        conversion_->QueryDocsInfo(seq, file_id, kActionCacheQuery, auth_key, "");
    KIVO_DOCS_LOG(3, kTagQuery, "put queue");
}

}  // namespace KIVO
