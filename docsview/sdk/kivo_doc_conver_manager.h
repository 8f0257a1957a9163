// KIVO::KivoDocConverManager: what the SDK object asks of the document
// service's client, and KIVO::DocConverManagerCallback, the sink through
// which that client answers.
//
// The SDK object creates the client once, with the sink, and owns it. The
// client may answer from any thread of its own; every sink function copies
// its arguments and hands them to "docs_mt", so a call returns at once and
// may come before the request that caused it has returned. Each answer
// carries the sequence number the request was given. After UnInit the
// client drops what it holds; calls made later are answered or dropped, never
// a crash.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "docsview/conversion/kivo_pdf_page.h"
#include "docsview/sdk/kivo_docs_api.h"

namespace KIVO {

class KivoDocsImpl;

// The kind of a document-access query. The two loads are answered by the
// load's answer; they differ only in whether the token was fetched for the
// request or taken from the cache. Any other value asks for file information.
enum ExcuteAction : int32_t {
    kActionFileInfo = 0,
    kActionSaveAs = 1,
    kActionCacheDownload = 2,
    kActionCacheQuery = 3,
    kActionLoad = 4,
    kActionLoadWithCachedToken = 5,
};

// In this order, each bound to the SDK object's answer of the same role.
struct DocConverManagerCallback {
    // (seq, code, unused, transferred, total, the document's hash)
    std::function<void(uint32_t, int32_t, uint64_t, int64_t, int64_t, const std::string&)>
        upload_progress;
    // (seq, code, record or null for an all-zero one)
    std::function<void(uint32_t, int32_t, const KivoDocsConvertInfo*)> convert_status;
    // The end of a page-file download (seq, code, page file name, hash,
    // file id, virtual page, rate, document type).
    std::function<void(uint32_t,
                       int32_t,
                       const std::string&,
                       const std::string&,
                       const std::string&,
                       int32_t,
                       float,
                       int32_t)>
        download;
    std::function<void(uint32_t, int32_t)> cancel_upload;
    // (seq, code, type, file name, hash, pages, sub-file count, low space)
    std::function<void(uint32_t,
                       int32_t,
                       int32_t,
                       const std::string&,
                       const std::string&,
                       const std::vector<PdfPage>&,
                       int32_t,
                       bool)>
        load;
    std::function<void(uint32_t, int32_t, const KivoDocsFileInfo*)> file_info;
    std::function<void(uint32_t, int32_t)> save_as;
    std::function<void(uint32_t, int32_t)> cache_download;
    std::function<void(uint32_t, int32_t, bool)> cache_exists;
    std::function<void(uint32_t, int32_t)> cancel_cache;
    // (seq, code, fraction done)
    std::function<void(uint32_t, int32_t, float)> download_progress;
};

class KivoDocConverManager {
  public:
    virtual ~KivoDocConverManager() = default;

    virtual void Init() = 0;
    virtual void UnInit() = 0;

    // Answers through upload_progress and convert_status; once its transfer
    // is queued the client calls KivoDocsImpl::SetUploadSeqCache(seq, key).
    virtual void UploadDocument(uint32_t seq, int32_t render_type, const std::string& path) = 0;
    virtual void ConvertDocument(uint32_t seq) = 0;
    // Answers cancel_upload with new_seq.
    virtual void Cancel(uint32_t new_seq, uint32_t convert_seq) = 0;
    // A failed upload was reported: forget it, start the next one.
    virtual void UploadTaskRemove(uint32_t seq) = 0;

    // Answers load.
    virtual void LoadDocument(uint32_t seq,
                              const std::string& file_id,
                              const std::string& auth_key) = 0;
    // One page file through the transfer engine; answers download.
    virtual void DownLoadDocument(uint32_t seq,
                                  const std::vector<std::string>& urls,
                                  const std::string& file_name,
                                  const std::string& hash,
                                  const std::string& file_id,
                                  int32_t virtual_page,
                                  float rate,
                                  int32_t type) = 0;
    virtual void CancelDownloadTask(const std::string& hash) = 0;
    // Answers file_info, save_as, cache_download (with download_progress) or
    // cache_exists by action.
    virtual void QueryDocsInfo(uint32_t seq,
                               const std::string& file_id,
                               ExcuteAction action,
                               const std::string& auth_key,
                               const std::string& target_path) = 0;
    // Whether the cached conversion token may serve the next access request
    // (more than 600 s of it left); on "docs_mt".
    virtual bool IsVaildTokenCache() const = 0;
    // Answers cancel_cache with new_seq.
    virtual void CancelCacheDownloadTask(uint32_t new_seq,
                                         uint32_t cache_seq,
                                         const std::string& file_id) = 0;

    // Synchronous, any thread. Empty and 0 for an unknown file id.
    virtual void GetInfoFromFileID(const std::string& file_id,
                                   std::string& hash,
                                   int32_t& type) = 0;
    virtual void RemoveCacheFromFileID(const std::string& file_id) = 0;
    // True with the pages of a known image document.
    virtual bool GetImageCache(const std::string& file_id, std::vector<PdfPage>& pages) = 0;
    // An image document's decrypted file, or must_download set once its
    // download was started (KivoDocsImpl::Download, virtual page 1 for the
    // image, 2 for its small image); false for an unknown document.
    virtual bool GetOriginImage(uint32_t seq,
                                const std::string& file_id,
                                uint32_t virtual_page,
                                std::string& path,
                                bool& must_download) = 0;
    // Writes the decrypted copy beside the downloaded image; false on failure.
    virtual bool GetDecyptImage(const std::string& hash,
                                const std::string& file_name,
                                std::string& decrypted_path,
                                const EncryptInfo& info) = 0;
};

// Makes the library's client for `owner` (which outlives it).
using KivoDocConverManagerFactory = std::function<std::shared_ptr<KivoDocConverManager>(
    const std::shared_ptr<DocConverManagerCallback>& sink,
    KivoDocsImpl* owner)>;

// The client the library's own SDK object runs.
std::shared_ptr<KivoDocConverManager> MakeDocConverManager(
    const std::shared_ptr<DocConverManagerCallback>& sink,
    KivoDocsImpl* owner);

}  // namespace KIVO
