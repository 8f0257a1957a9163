// The answer operations: each copies what it is given into a job for
// "docs_mt", where the registered callback of its slot is called.
#include <cstring>

#include "base/task/kivo_task.h"
#include "docsview/sdk/kivo_docs_impl.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {
namespace {

constexpr const char* kTagCallback = "KEY_DOCCB";

}  // namespace

void KivoDocsImpl::Upload_Progress_Callback(uint32_t seq, int32_t code, uint64_t,
                                            int64_t transferred, int64_t total,
                                            const std::string& text) {
    RunOnMain([this, seq, code, transferred, total, text] {
        if (code != 0) {
            for (auto it = pending_uploads_.begin(); it != pending_uploads_.end(); ++it) {
                if (it->first == seq) {
                    pending_uploads_.erase(it);
                    break;
                }
            }
        }
        if (seq == 0)
            return;
        KivoProgress progress{};
        progress.fraction = total == 0 ? 0.0f
                                       : static_cast<float>(static_cast<double>(transferred) /
                                                            static_cast<double>(total));
        if (transferred > total) {
            KIVO_DOCS_LOG(2, kTagCallback,
                          "callback lost,transfered > total(seq=%d,ec=%d, hash=%s, rate=%f/1.0)",
                          static_cast<int>(seq), code, text.c_str(), progress.fraction);
            return;
        }
        KIVO_DOCS_LOG(3, kTagCallback, "Upload_Progress_Callback, uSeq = %u, ec=%d, rate=%f", seq,
                      code, progress.fraction);
        CallSlot<kivo_docs_uploading_notify_func>(KIVO_DOCS_CB_UPLOADING, seq, code, text.c_str(),
                                                  static_cast<const KivoProgress*>(&progress));
    });
}

void KivoDocsImpl::ConvertStatus_Callback(uint32_t seq, int32_t code,
                                          const KivoDocsConvertInfo* info) {
    KivoDocsConvertInfo copy{};
    if (info)
        copy = *info;
    RunOnMain([this, seq, code, copy] {
        if (seq == 0)
            return;
        KIVO_DOCS_LOG(3, kTagCallback, "ConvertStatus_Callback, uSeq = %u, ec=%d, status=%u", seq,
                      code, copy.status);
        CallSlot<kivo_docs_convert_status_notify_func>(KIVO_DOCS_CB_CONVERT_STATUS, seq, code,
                                                       &copy);
    });
}

void KivoDocsImpl::CancelUpload_Callback(uint32_t seq, int32_t code) {
    RunOnMain([this, seq, code] {
        if (seq == 0)
            return;
        KIVO_DOCS_LOG(3, kTagCallback, "%s, uSeq = %u, ec=%d", "CancelUpload_Callback", seq, code);
        CallSlot<kivo_docs_cancel_upload_notify_func>(KIVO_DOCS_CB_CANCEL_UPLOAD, seq, code);
    });
}

void KivoDocsImpl::FileSaveAs_Callback(uint32_t seq, int32_t code) {
    RunOnMain([this, seq, code] {
        if (seq == 0)
            return;
        KIVO_DOCS_LOG(3, kTagCallback, "%s, uSeq = %u, ec=%d", "FileSaveAs_Callback", seq, code);
        CallSlot<kivo_docs_file_saveas_notify_func>(KIVO_DOCS_CB_SAVEAS, seq, code);
    });
}

void KivoDocsImpl::FileCacheSave_Callback(uint32_t seq, int32_t code) {
    RunOnMain([this, seq, code] {
        if (seq == 0)
            return;
        KIVO_DOCS_LOG(3, kTagCallback, "%s, uSeq = %u, ec=%d", "FileCacheSave_Callback", seq,
                      code);
        CallSlot<kivo_docs_download_cache_notify_func>(KIVO_DOCS_CB_DOWNLOAD_CACHE, seq, code);
        cache_requests_.erase(seq);
    });
}

void KivoDocsImpl::CancelCache_Callback(uint32_t seq, int32_t code) {
    RunOnMain([this, seq, code] {
        if (seq == 0)
            return;
        KIVO_DOCS_LOG(3, kTagCallback, "%s, uSeq = %u, ec=%d", "CancelCache_Callback", seq, code);
        CallSlot<kivo_docs_cancel_cache_notify_func>(KIVO_DOCS_CB_CANCEL_CACHE, seq, code);
    });
}

void KivoDocsImpl::QueryCacheExist_Callback(uint32_t seq, int32_t code, bool exists) {
    RunOnMain([this, seq, code, exists] {
        if (seq != 0) {
            KIVO_DOCS_LOG(3, kTagCallback, "%s, uSeq = %u, ec=%d, exist=%d",
                          "QueryCacheExist_Callback", seq, code, exists ? 1 : 0);
            CallSlot<kivo_docs_cache_exist_notify_func>(KIVO_DOCS_CB_CACHE_EXIST, seq, code,
                                                        exists);
        }
        // The queue sends one query at a time, lowest number first.
        if (cache_queries_.erase(seq) == 0)
            return;
        for (auto& entry : cache_queries_) {
            if (!entry.second.sent) {
                entry.second.sent = true;
                conversion_->QueryDocsInfo(entry.first, entry.second.file_id, kActionCacheQuery,
                                           entry.second.auth_key, std::string());
                break;
            }
        }
    });
}

void KivoDocsImpl::QueryDocInfo_Callback(uint32_t seq, int32_t code,
                                         const KivoDocsFileInfo* info) {
    KivoDocsFileInfo copy{};
    if (info)
        copy = *info;
    RunOnMain([this, seq, code, copy] {
        if (seq == 0)
            return;
        KIVO_DOCS_LOG(3, kTagCallback, "%s, uSeq = %u, ec=%d", "QueryDocInfo_Callback", seq, code);
        CallSlot<kivo_docs_query_file_info_notify_func>(KIVO_DOCS_CB_FILE_INFO, seq, code, &copy);
    });
}

void KivoDocsImpl::GetImage_Callback(uint32_t seq, int32_t code, int32_t status, int32_t source,
                                     const KivoDocsPageReply& reply) {
    KivoDocsPageReply copy = reply;
    RunOnMain([this, seq, code, status, source, copy] {
        if (seq == 0)
            return;
        KIVO_DOCS_LOG(3, kTagCallback,
                      "%s, uSeq = %u, ec=%d, status=%d, source=%d, page=%u, w=%u, h=%u",
                      "GetImage_Callback", seq, code, status, source, copy.page_number, copy.width,
                      copy.height);
        CallSlot<kivo_docs_get_page_image_notify_func>(KIVO_DOCS_CB_PAGE_IMAGE, seq, code, status,
                                                       source, &copy);
    });
}

void KivoDocsImpl::Download_Progress_Callback(uint32_t seq, int32_t code, float fraction) {
    RunOnMain([this, seq, code, fraction] {
        if (seq == 0)
            return;
        KivoProgress progress{};
        progress.fraction = fraction;
        KIVO_DOCS_LOG(3, kTagCallback, "%s, uSeq = %u, ec=%d, rate=%f",
                      "Download_Progress_Callback", seq, code, fraction);
        CallSlot<kivo_docs_downloading_notify_func>(KIVO_DOCS_CB_DOWNLOADING, seq, code,
                                                    static_cast<const KivoProgress*>(&progress));
    });
}

void KivoDocsImpl::Error_Callback(const std::string& file_id, int32_t code) {
    RunOnMain([this, file_id, code] {
        KIVO_DOCS_LOG(3, kTagCallback, "ec=%d file_id=%s(thiscb doesnot have Seq)", code,
                      file_id.c_str());
        CallSlot<kivo_docs_error_notify_func>(KIVO_DOCS_CB_ERROR, file_id.c_str(), code);
    });
}

}  // namespace KIVO
