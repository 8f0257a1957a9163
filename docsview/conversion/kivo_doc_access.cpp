// Document access ("/doc/access" for loads, file information, cache queries,
// save-as and cache saves), the document-information state and the
// downloads handed to the transfer engine.
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>

#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"
#include "docsview/conversion/kivo_doc_access_reply.h"
#include "docsview/conversion/kivo_doc_codes.h"
#include "docsview/conversion/kivo_doc_conver_client.h"
#include "docsview/conversion/kivo_doc_json.h"
#include "docsview/pdf/kivo_docs_memory.h"
#include "docsview/sdk/kivo_docs_impl.h"
#include "docsview/sdk/kivo_docs_cache_directory.h"
#include "docsview/sdk/kivo_docs_file_helpers.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "docsview/sdk/kivo_settings.h"
#include "docsview/transfer/kivo_task_manager.h"

namespace KIVO {
namespace {

const char kTagQuery[] = "KEY_QUERY";
const char kTagLocal[] = "KEY_LOCAL";
const char kTagDownload[] = "KEY_DOWNLOAD";
// 20 MiB (20 * 1024 * 1024). A load warns of low space when the document would leave less than
// this free on the cache volume.
constexpr uint64_t kLowSpaceReserve = 20971520;

// Counts the blocks open to ordinary users (f_bavail), in units of f_frsize, and widens to 64 bits
// before multiplying so that a large volume cannot overflow. With 1000 blocks of 4096 bytes the
// answer is 4096000. A missing folder or a failed statvfs gives 0, which the load path then reads
// as low space.
uint64_t CacheVolumeFreeBytes() {
    const kivo::strutf8 folder = GetDocsCacheDirectory();
    struct statvfs st {};
    if (folder.empty() || ::statvfs(folder.c_str(), &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

// The names the log gives the access kinds.
const char* AccessName(int32_t kind) {
    switch (kind) {
    case kActionSaveAs:
        return "File_SaveAs";
    case kActionCacheDownload:
        return "Cache_Save";
    case kActionCacheQuery:
        return "Query_Cache";
    case kActionLoad:
        return "Get_ConvertInfo";
    case kActionLoadWithCachedToken:
        return "Get_ConvertInfo_Token";
    default:
        return "Query_FileInfo";
    }
}

std::string LocalPath(const std::string& hash, const std::string& name) {
    return GetLocalFilePath(hash.c_str(), name.c_str()).c_str();
}

bool Exists(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

// Puts the suffix before the last dot: "page.1.png" becomes "page.1_decypt.png". A name without a
// dot serves as stem and extension both, so "scan" becomes "scan_decypt.scan". The spelling is
// part of the name on disk: change it and GetDecyptImage no longer finds the copies it made
// earlier.
std::string DecryptedName(const std::string& name) {
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    return stem + "_decypt." + ext;
}

// True only when the whole length was written and close succeeded too, since a delayed write error
// may first show at close. On failure the partly written file stays, and the caller has to remove
// it. A length of 0 leaves an empty file and counts as success.
bool WriteWhole(const std::string& path, const unsigned char* data, uint64_t length) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    uint64_t done = 0;
    while (done < length) {
        // write may take fewer bytes than asked, so each round goes on from what is done so far.
        const ssize_t n = ::write(fd, data + done, length - done);
        if (n <= 0)
            break;
        done += static_cast<uint64_t>(n);
    }
    const bool ok = ::close(fd) == 0 && done == length;
    return ok;
}

}  // namespace

// Hands StartAccess two kinds: the plain load for when a token has to be fetched first, and the
// cached-token load for when the stored one still holds. Both end in the same reply handler; the
// log names them differently.
void KivoDocConverClient::LoadDocument(uint32_t seq, const std::string& file_id,
                                       const std::string& auth_key) {
    KIVO_DOCS_LOG(3, kTagLocal, "uSeq = %u, fileId = %s", seq, file_id.c_str());
    Post([=](KivoDocConverClient& self) {
        self.StartAccess(seq, file_id, kAccessLoad, kAccessLoadWithCachedToken, auth_key,
                         std::string());
    });
}

void KivoDocConverClient::QueryDocsInfo(uint32_t seq, const std::string& file_id,
                                        ExcuteAction action, const std::string& auth_key,
                                        const std::string& target_path) {
    KIVO_DOCS_LOG(3, kTagQuery, "uSeq = %u, fileId = %s", seq, file_id.c_str());
    // The cast needs ExcuteAction and AccessKind to number their kinds alike, and AccessName leans
    // on the same match when it compares an AccessKind with the kAction values. An action outside
    // the range is treated as a file information query.
    const AccessKind kind = action >= kActionFileInfo && action <= kActionLoadWithCachedToken
                                ? static_cast<AccessKind>(action)
                                : kAccessFileInfo;
    Post([=](KivoDocConverClient& self) {
        self.StartAccess(seq, file_id, kind, kind, auth_key, target_path);
    });
}

bool KivoDocConverClient::IsVaildTokenCache() const { return token_.IsValid(Now()); }

// First half of an access: get a token, then go on to QueryDocCvtInfo. A token still valid is used
// at once with the with_cached_token kind; otherwise one is requested and the work continues in
// its reply with the plain kind. A failed token request goes the same way, so that QueryDocCvtInfo
// is the one place that turns it into an answer.
void KivoDocConverClient::StartAccess(uint32_t seq, const std::string& file_id, AccessKind kind,
                                      AccessKind with_cached_token, const std::string& auth_key,
                                      const std::string& target_path) {
    if (IsVaildTokenCache()) {
        QueryDocCvtInfo(seq, kDocOk, token_.token(), file_id, with_cached_token, auth_key,
                        target_path);
        return;
    }
    GetCvtToken(seq, [=](KivoDocConverClient& self, uint32_t request_seq, uint32_t code,
                         std::shared_ptr<std::string> body) {
        KIVO_DOCS_LOG(3, kTagQuery, "uSeq = %u", seq);
        const DocReply reply = DecodeDocReply(request_seq, code, body);
        std::string token;
        int32_t result = reply.code;
        if (reply.usable) {
            token = JsonText(JsonMember(reply.doc, kDocumentToken));
            // A usable reply without a token counts as a bad reply and is not stored, so the next
            // access asks again instead of reusing an empty token.
            if (token.empty())
                result = kDocBadReply;
            else
                self.token_.Store(token, self.Now());
        }
        // Uses the caller's seq, not request_seq, which belongs to the token request; the sink's
        // answer has to carry the number the caller knows.
        self.QueryDocCvtInfo(seq, result, token, file_id, kind, auth_key, target_path);
    });
}

// Second half of an access: sends "doc/access" with the token and passes the decoded reply to the
// handler of its kind. A token error keeps its own code; an empty token or file id that arrives
// with kDocOk becomes kDocRequestFailed, so the caller cannot take it for a success.
void KivoDocConverClient::QueryDocCvtInfo(uint32_t seq, int32_t token_code,
                                          const std::string& token, const std::string& file_id,
                                          AccessKind kind, const std::string& auth_key,
                                          const std::string& target_path) {
    KIVO_DOCS_LOG(3, kTagQuery, "convert_seq: %d", static_cast<int>(seq));
    if (token_code != kDocOk || token.empty() || file_id.empty()) {
        // A request without a file id cannot succeed: it is answered as one
        // that failed, not with a success.
        const int32_t code = token_code != kDocOk ? token_code : kDocRequestFailed;
        KIVO_DOCS_LOG(3, kTagQuery, "%s, get cvt token error errcode = %d", AccessName(kind),
                      code);
        AccessFailed(seq, kind, code);
        return;
    }
    DocParams params = CommonDocParams(*env_.settings);
    params[kDocumentFileID] = file_id;
    params[kDocumentToken] = token;
    // The key is sent only when there is one; otherwise the parameter is left out rather than sent
    // empty.
    if (!auth_key.empty())
        params[kDocumentAuthKey] = auth_key;
    HttpRequest(params, "doc/access",
                [=](KivoDocConverClient& self, uint32_t request_seq, uint32_t code,
                    std::shared_ptr<std::string> body) {
                    self.OnAccessReply(seq, kind, file_id, target_path,
                                       DecodeDocReply(request_seq, code, body));
                });
}

// Answers an access that ended before its request was sent, through the same sink callback its
// success would use, so whoever waits on seq hears back. A new kind needs a case here and in
// OnAccessReply, or both treat it as a file information query.
void KivoDocConverClient::AccessFailed(uint32_t seq, AccessKind kind, int32_t code) {
    switch (kind) {
    case kAccessSaveAs:
        sink_->save_as(seq, code);
        break;
    case kAccessCacheSave:
        sink_->cache_download(seq, code);
        break;
    case kAccessCacheQuery:
        sink_->cache_exists(seq, code, false);
        break;
    case kAccessLoad:
    case kAccessLoadWithCachedToken:
        sink_->load(seq, code, 0, std::string(), std::string(), {}, 1, false);
        break;
    default:
        // No information at all is told as a null pointer, whereas DoQueryFileInfo_Action passes a
        // zeroed struct for an unusable reply. The receiver has to be ready for both.
        sink_->file_info(seq, code, nullptr);
        break;
    }
}

void KivoDocConverClient::OnAccessReply(uint32_t seq, AccessKind kind, const std::string& file_id,
                                        const std::string& target_path, const DocReply& reply) {
    switch (kind) {
    case kAccessSaveAs:
        DoFileSaveAs_Action(seq, target_path, file_id, reply);
        break;
    case kAccessCacheSave:
        DoCacheSace_Action(seq, file_id, reply);
        break;
    case kAccessCacheQuery:
        DoQueryCache_Action(seq, file_id, reply);
        break;
    case kAccessLoad:
    case kAccessLoadWithCachedToken:
        DoRespDocCvtInfo_Action(seq, file_id, reply);
        break;
    default:
        DoQueryFileInfo_Action(seq, reply);
        break;
    }
}

void KivoDocConverClient::DoQueryFileInfo_Action(uint32_t seq, const DocReply& reply) {
    KivoDocsFileInfo info;
    // Zeroed first, because the struct goes to the sink even when the reply is unusable and none
    // of its fields get filled.
    std::memset(&info, 0, sizeof(info));
    if (reply.usable) {
        const rapidjson::Value& doc = reply.doc;
        info.file_type = JsonUint32(JsonMember(doc, kDocumentFileType));
        info.expected_type = JsonUint32(JsonMember(doc, kDocumentExpectFileType));
        info.file_size = JsonUint32(JsonMember(doc, kDocumentFileSize));
        info.width = JsonUint32(JsonMember(doc, "width"));
        info.height = JsonUint32(JsonMember(doc, "height"));
        info.page_count = 1;
        // For this type the page count is the sum over the split files: entries of 10, 10 and 4
        // pages give 24, and a missing list gives 0. Other types count as one page.
        if (info.expected_type == 8) {
            info.page_count = 0;
            const rapidjson::Value* split = JsonMember(doc, "split_file_list");
            if (JsonIsArray(split)) {
                for (const auto& element : split->GetArray())
                    info.page_count += static_cast<uint32_t>(
                        JsonInt32(JsonMember(element, "page_count")));
            }
        }
        CopyDocText(info.file_name, sizeof(info.file_name),
                    JsonText(JsonMember(doc, kDocumentFileName)));
        const std::vector<std::string> urls = JsonTexts(JsonMember(doc, "file_urls"));
        CopyDocText(info.url, sizeof(info.url), urls.empty() ? std::string() : urls[0]);
        CopyDocText(info.hash, sizeof(info.hash), JsonText(JsonMember(doc, kDocumentFileHash)));
    }
    // The struct lives on this stack frame, so the pointer holds only during the call; a receiver
    // that needs the data later must copy it.
    sink_->file_info(seq, reply.code, &info);
}

void KivoDocConverClient::DoQueryCache_Action(uint32_t seq, const std::string& file_id,
                                              const DocReply& reply) {
    if (!reply.usable) {
        sink_->cache_exists(seq, reply.code != kDocOk ? reply.code : kDocBadReply, false);
        return;
    }
    const DocFileList list = ParseFileList(reply.doc);
    if (!list.ok) {
        sink_->cache_exists(seq, kDocBadReply, false);
        return;
    }
    // Cached means that each listed file is on disk under the list's hash. One missing file makes
    // it false, and so does an empty list, which would otherwise pass with nothing to check.
    bool cached = !list.files.empty();
    for (const DocFileList::File& file : list.files)
        cached = cached && Exists(LocalPath(list.hash, file.name));
    StoreRecord(file_id, list.cache_value, "DoQueryCache_Action");
    sink_->cache_exists(seq, kDocOk, cached);
}

// Ends a load. A good reply first leaves the document's hash, type and image pages in the shared
// maps, then its record in the store, and only then reaches the sink. From inside the load
// callback GetOriginImage can therefore already find the document.
void KivoDocConverClient::DoRespDocCvtInfo_Action(uint32_t seq, const std::string& file_id,
                                                  const DocReply& reply) {
    // Measured before the reply is looked at, because the unusable branch reports low space as
    // well. A free_space function in the environment takes the place of the real volume.
    const uint64_t free = env_.free_space ? env_.free_space() : CacheVolumeFreeBytes();
    if (!reply.usable) {
        // An unusable reply overwrites the document's record with an empty value.
        StoreRecord(file_id, std::string(), "DoRespDocCvtInfo_Action");
        sink_->load(seq, reply.code, 0, std::string(), std::string(), {}, 1,
                    free < kLowSpaceReserve);
        return;
    }
    const DocLoadResult result = ParseLoadReply(reply.doc);
    // This failure still passes on the parsed type and hash; the other parse errors below report
    // neither.
    if (result.code == kDocRequestFailed) {
        sink_->load(seq, result.code, result.type, std::string(), result.hash, {}, 1, false);
        return;
    }
    if (result.code != kDocOk) {
        sink_->load(seq, result.code, 0, std::string(), std::string(), {}, 1, false);
        return;
    }
    {
        // The lock covers the two maps and is released before the store and the sink are called.
        // std::mutex cannot be taken twice by one thread, so a sink calling GetImageCache under it
        // would block itself.
        std::lock_guard<std::mutex> lock(info_mutex_);
        if (result.image)
            image_pages_[file_id] = result.image_pages;
        doc_info_[file_id] = {result.hash, result.type};
    }
    StoreRecord(file_id, result.cache_value, "DoRespDocCvtInfo_Action");
    // The document must fit and still leave the reserve: 5000000 bytes need 25971520 free. Low
    // space does not stop the load; it goes to the sink as a flag beside kDocOk.
    const bool low = free < result.size + kLowSpaceReserve;
    if (low) {
        KIVO_DOCS_LOG(3, kTagLocal, "free space limit, freeSpace:%llu, fileSize:%llu",
                      static_cast<unsigned long long>(free),
                      static_cast<unsigned long long>(result.size));
    }
    sink_->load(seq, kDocOk, result.type, result.name, result.hash, result.pages,
                result.sub_files, low);
}

// Downloads the original file to target_path, using the URLs in "original_file_urls". Without URLs
// or a task manager the request fails at once; otherwise save_as is answered when the download
// ends, with the download's own result as its code.
void KivoDocConverClient::DoFileSaveAs_Action(uint32_t seq, const std::string& target_path,
                                              const std::string& file_id,
                                              const DocReply& reply) {
    if (!reply.usable) {
        sink_->save_as(seq, reply.code != kDocOk ? reply.code : kDocBadReply);
        return;
    }
    const std::string hash = JsonText(JsonMember(reply.doc, kDocumentFileHash));
    const std::vector<std::string> urls = JsonTexts(JsonMember(reply.doc, "original_file_urls"));
    if (urls.empty() || !task_manager_) {
        KIVO_DOCS_LOG(2, kTagDownload, "empty urllist, uSeq = %u", seq);
        sink_->save_as(seq, kDocRequestFailed);
        return;
    }
    // Through the worker, as its progress goes: the end is told after it.
    task_manager_->DownloadURL(
        std::list<std::string>(urls.begin(), urls.end()), target_path, hash, file_id,
        [this, seq](const std::string&, uint32_t result) {
            Post([seq, result](KivoDocConverClient& self) {
                self.sink_->save_as(seq, static_cast<int32_t>(result));
            });
        },
        kPriorityBelowTop, DoDownloadUrlProgressCallback(seq));
}

// Progress of a single download as received / total: 512 of 2048 bytes gives 0.25. The cast to
// float comes before the division, which in integers would give 0 until the end. An unknown total
// (0 or less) reports 0.
DownloadProgressCallback KivoDocConverClient::DoDownloadUrlProgressCallback(uint32_t seq) {
    return [this, seq](int64_t, int64_t received, int64_t total) {
        Post([seq, received, total](KivoDocConverClient& self) {
            self.sink_->download_progress(
                seq, kDocOk, total > 0 ? static_cast<float>(received) / total : 0.0f);
        });
    };
}

// Saves a document's files into the cache as one job made of a download per file. The job is keyed
// by hash and seq, and its state is the list of names still awaited plus a running progress;
// DoCacheDownloadCallback and DoDownloadCacheProgressCallback work on that state until the job
// ends.
void KivoDocConverClient::DoCacheSace_Action(uint32_t seq, const std::string& file_id,
                                             const DocReply& reply) {
    if (!reply.usable) {
        sink_->cache_download(seq, reply.code != kDocOk ? reply.code : kDocBadReply);
        return;
    }
    const DocFileList list = ParseFileList(reply.doc);
    if (!list.ok) {
        sink_->cache_download(seq, kDocBadReply);
        return;
    }
    // One file with a URL is enough to start the job; files without one are handed over too, with
    // an empty list, and are awaited like the rest.
    bool any_url = false;
    for (const DocFileList::File& file : list.files)
        any_url = any_url || !file.urls.empty();
    if (!any_url || !task_manager_) {
        KIVO_DOCS_LOG(2, kTagDownload, "empty urllist, uSeq = %u", seq);
        sink_->cache_download(seq, kDocRequestFailed);
        return;
    }
    const std::string hash = list.hash;
    // The seq keeps two saves of the same document apart: hash "ab" with seq 7 gives "ab7". The
    // callbacks and CancelCacheJob build the key in the same way, so a change here must be made
    // there too.
    const std::string key = hash + std::to_string(seq);
    std::vector<std::string> names;
    const bool image = list.type == 16;
    // At least 1, as the progress of the parts is divided by it.
    const int16_t parts = static_cast<int16_t>(list.part_count > 0 ? list.part_count : 1);
    for (const DocFileList::File& file : list.files) {
        names.push_back(file.name);
        DownloadProgressCallback progress;
        // An image reports the plain ratio of the download under way. Other types add up the
        // shares of their parts into one figure for the whole document.
        if (image) {
            progress = DoDownloadUrlProgressCallback(seq);
        } else {
            progress = [this, seq, hash, parts](int64_t increment, int64_t, int64_t total) {
                Post([=](KivoDocConverClient& self) {
                    self.DoDownloadCacheProgressCallback(seq, hash, parts, increment, total);
                });
            };
        }
        task_manager_->Download(
            std::list<std::string>(file.urls.begin(), file.urls.end()), file.name, hash, file_id,
            [this, seq, hash](const std::string& finished, uint32_t result) {
                Post([=](KivoDocConverClient& self) {
                    self.DoCacheDownloadCallback(seq, hash, finished,
                                                 static_cast<int32_t>(result));
                });
            },
            progress, seq, true, kPriorityTop);
    }
    pending_cache_files_[key] = names;
    cache_progress_[key] = 0.0f;
    // Needed for a later cancel, which brings only the file id and looks up the hash here to
    // rebuild the job's key.
    SetDocInfo(file_id, hash, list.type);
    StoreRecord(file_id, list.cache_value, "DoCacheSace_Action");
}

// Strikes a finished file off the job's list and ends the job when the list is empty or a file has
// failed. A job that is no longer listed has already been answered or cancelled, so its late
// results are dropped.
void KivoDocConverClient::DoCacheDownloadCallback(uint32_t seq, const std::string& hash,
                                                  const std::string& file, int32_t result) {
    const std::string key = hash + std::to_string(seq);
    auto it = pending_cache_files_.find(key);
    if (it == pending_cache_files_.end())
        return;
    std::vector<std::string>& names = it->second;
    // Removes each entry of that name, so a name listed twice is settled by one finished download.
    names.erase(std::remove(names.begin(), names.end(), file), names.end());
    if (result != kDocOk) {
        // The first failure ends the whole job. Its entry goes before the other downloads are
        // cancelled, so whatever they still report finds no job and cache_download is answered
        // once. The iterator and names are dead from here on.
        pending_cache_files_.erase(it);
        if (task_manager_)
            task_manager_->CancelCacheDownload(hash, seq);
        sink_->cache_download(seq, kDocCacheFileFailed);
        cache_progress_.erase(key);
        return;
    }
    if (!names.empty())
        return;
    pending_cache_files_.erase(it);
    // Sent outright, since the summed shares may stop short of 1 through rounding or unknown
    // totals.
    sink_->download_progress(seq, kDocOk, 1.0f);
    sink_->cache_download(seq, kDocOk);
    cache_progress_.erase(key);
}

// Adds what one part has just gained, divided by the number of parts. With 4 parts, 256 new bytes
// of 1024 add 0.25 / 4 = 0.0625, so a finished part brings 0.25. The increment has to be the bytes
// since the last report; a running total would be counted again and again.
void KivoDocConverClient::DoDownloadCacheProgressCallback(uint32_t seq, const std::string& hash,
                                                          int16_t part_count, int64_t increment,
                                                          int64_t total) {
    auto it = cache_progress_.find(hash + std::to_string(seq));
    // Progress that arrives after the job has ended or been cancelled is dropped.
    if (it == cache_progress_.end())
        return;
    const float share = total > 0 ? static_cast<float>(increment) / total : 0.0f;
    it->second += share / (part_count > 0 ? part_count : 1);
    sink_->download_progress(seq, kDocOk, it->second);
}

// new_seq numbers this cancel request and is the one answered; cache_seq is the number of the save
// to be cancelled.
void KivoDocConverClient::CancelCacheDownloadTask(uint32_t new_seq, uint32_t cache_seq,
                                                  const std::string& file_id) {
    Post([=](KivoDocConverClient& self) { self.CancelCacheJob(new_seq, cache_seq, file_id); });
}

void KivoDocConverClient::CancelCacheJob(uint32_t new_seq, uint32_t cache_seq,
                                         const std::string& file_id) {
    std::string hash;
    int32_t type = 0;
    // A file id not known here gives an empty hash, which then goes into the cancel and the key.
    GetInfoFromFileID(file_id, hash, type);
    const bool ok = task_manager_ && task_manager_->CancelCacheDownload(hash, cache_seq);
    const std::string key = hash + std::to_string(cache_seq);
    // With both entries gone, results still on their way are ignored, so the cancelled save gets
    // no cache_download answer of its own; cancel_cache is the only word on it.
    pending_cache_files_.erase(key);
    cache_progress_.erase(key);
    sink_->cancel_cache(new_seq, ok ? kDocOk : kDocNoTask);
}

// Does nothing without a store or a file id. An empty value is still written, which the failed
// load relies on.
void KivoDocConverClient::StoreRecord(const std::string& file_id, const std::string& value,
                                      const char* tag) {
    if (env_.store && !file_id.empty())
        env_.store->AddData(file_id, value, tag);
}

void KivoDocConverClient::SetDocInfo(const std::string& file_id, const std::string& hash,
                                     int32_t type) {
    std::lock_guard<std::mutex> lock(info_mutex_);
    doc_info_[file_id] = {hash, type};
}

// Copies under the lock, so the caller holds no reference into the map. An unknown id clears both
// outputs to an empty hash and type 0 rather than leaving old values in them.
void KivoDocConverClient::GetInfoFromFileID(const std::string& file_id, std::string& hash,
                                            int32_t& type) {
    std::lock_guard<std::mutex> lock(info_mutex_);
    auto it = doc_info_.find(file_id);
    hash = it == doc_info_.end() ? std::string() : it->second.first;
    type = it == doc_info_.end() ? 0 : it->second.second;
}

// Forgets the image pages only. The hash and type stay, so a cancel by file id still finds its
// job.
void KivoDocConverClient::RemoveCacheFromFileID(const std::string& file_id) {
    std::lock_guard<std::mutex> lock(info_mutex_);
    image_pages_.erase(file_id);
}

// Hands out a copy, which stays valid if a later load replaces the pages. When there are none, the
// caller's vector is left as it was.
bool KivoDocConverClient::GetImageCache(const std::string& file_id, std::vector<PdfPage>& pages) {
    std::lock_guard<std::mutex> lock(info_mutex_);
    auto it = image_pages_.find(file_id);
    if (it == image_pages_.end())
        return false;
    pages = it->second;
    return true;
}

// Fetches one file and answers through the sink's download callback, which gets the name, page,
// rate and type back unchanged so that the receiver can match the answer to its request. A missing
// task manager is answered the same way, with a failure.
void KivoDocConverClient::DownLoadDocument(uint32_t seq, const std::vector<std::string>& urls,
                                           const std::string& file_name, const std::string& hash,
                                           const std::string& file_id, int32_t virtual_page,
                                           float rate, int32_t type) {
    KIVO_DOCS_LOG(3, kTagDownload, "GetImage_Seq = %u, filename = %s", seq, file_name.c_str());
    Post([=](KivoDocConverClient& self) {
        if (!self.task_manager_) {
            self.sink_->download(seq, kDocRequestFailed, file_name, hash, file_id, virtual_page,
                                 rate, type);
            return;
        }
        // The finish callback holds its own copy of the sink and does not touch the client; it
        // also reports directly instead of going through Post.
        auto sink = self.sink_;
        self.task_manager_->Download(
            std::list<std::string>(urls.begin(), urls.end()), file_name, hash, file_id,
            [=](const std::string&, uint32_t result) {
                sink->download(seq, static_cast<int32_t>(result), file_name, hash, file_id,
                               virtual_page, rate, type);
            },
            nullptr, seq, false, kPriorityTop);
    });
}

void KivoDocConverClient::CancelDownloadTask(const std::string& name) {
    Post([name](KivoDocConverClient& self) {
        if (self.task_manager_)
            self.task_manager_->CancelNormalDownload(name);
    });
}

// Finds an image document's first page on disk or starts its download. It works from what an
// earlier load left in the maps; without that it returns false with must_download false. When
// must_download comes back true, path has not been set and the file is still to come.
bool KivoDocConverClient::GetOriginImage(uint32_t seq, const std::string& file_id, uint32_t,
                                         std::string& path, bool& must_download) {
    must_download = false;
    std::string hash;
    int32_t type = 0;
    GetInfoFromFileID(file_id, hash, type);
    std::vector<PdfPage> pages;
    if (hash.empty() || !GetImageCache(file_id, pages) || pages.empty() ||
        pages[0].sub_file_name.empty()) {
        KIVO_DOCS_LOG(1, kTagLocal, "can not load the image cache, fileid=%s", file_id.c_str());
        return false;
    }
    const PdfPage& image = pages[0];
    const std::string local = LocalPath(hash, image.sub_file_name);
    if (Exists(local)) {
        GetDecyptImage(hash, image.sub_file_name, path, image.encrypt);
        return true;
    }
    must_download = true;
    // Here must_download is already true although the result is false: the file is needed, but
    // there is nowhere to fetch it from.
    if (image.urls.empty()) {
        KIVO_DOCS_LOG(1, kTagLocal, "empty fileurl !");
        return false;
    }
    // The URL's query may carry a download signature: it stays out of the log.
    const std::string& url = image.urls.front();
    KIVO_DOCS_LOG(3, kTagLocal, "local file doesn't exist need download. fileptah=%s, fileUrl=%s",
                  local.c_str(), url.substr(0, url.find('?')).c_str());
    // With no download function set, the answer is still true with must_download set, and nothing
    // is started here.
    if (!env_.download)
        return true;
    // The second page, if it has URLs, is requested along with the first, as virtual page 2. It is
    // optional: its absence does not change the result.
    if (pages.size() >= 2 && !pages[1].urls.empty()) {
        env_.download(seq, std::vector<std::string>(pages[1].urls.begin(), pages[1].urls.end()),
                      pages[1].sub_file_name, hash, file_id, 2, 1.0f, 16);
    }
    env_.download(seq, std::vector<std::string>(image.urls.begin(), image.urls.end()),
                  image.sub_file_name, hash, file_id, 1, 1.0f, 16);
    return true;
}

// Gives the path of the decrypted copy of a cached image, making it on first use and reusing it
// afterwards. decrypted_path is written only on success.
bool KivoDocConverClient::GetDecyptImage(const std::string& hash, const std::string& file_name,
                                         std::string& decrypted_path, const EncryptInfo& info) {
    // Both parts go into a file path, so they are checked before one is built from them.
    if (!IsSafeDocHash(hash) || !IsSafeDocName(file_name))
        return false;
    const std::string source = LocalPath(hash, file_name);
    if (!Exists(source))
        return false;
    const std::string target_name = DecryptedName(file_name);
    const std::string target = LocalPath(hash, target_name);
    if (target.empty())
        return false;
    // An existing copy is taken as complete without looking inside, which holds because it gets
    // this name only through the rename below.
    if (Exists(target)) {
        decrypted_path = target;
        return true;
    }
    uint64_t length = 0;
    auto contents = GetFileContents(source.c_str(), length, &info);
    if (!contents || !contents->begin()) {
        KIVO_DOCS_LOG(1, kTagLocal, "DecyptImage failed! fileName=%s", file_name.c_str());
        return false;
    }
    // Written under another name in the same folder and then renamed, which replaces the target in
    // one step. Writing to the target directly could leave half an image there after a failure,
    // and later calls would accept it.
    const std::string partial = target + ".part";
    if (!WriteWhole(partial, contents->begin(), length) ||
        std::rename(partial.c_str(), target.c_str()) != 0) {
        ::unlink(partial.c_str());
        KIVO_DOCS_LOG(1, kTagLocal, "DecyptImage failed! fileName=%s", file_name.c_str());
        return false;
    }
    decrypted_path = target;
    return true;
}

// Builds the client and wires its environment to the owner. The functions keep the bare owner
// pointer, so the owner must outlive the client. Without an owner they stay empty, which is why
// the client tests the store and the download function before using them.
std::shared_ptr<KivoDocConverManager> MakeDocConverManager(
    const std::shared_ptr<DocConverManagerCallback>& sink, KivoDocsImpl* owner) {
    KivoDocConverEnv env;
    if (owner) {
        env.settings = owner->Settings();
        // A function rather than a pointer: the owner is asked for its task manager when this is
        // called, not while the client is being built.
        env.task_manager = [owner] { return owner->GetTaskManager(); };
        env.store = owner->DataOperation();
        env.main_task = owner->MainTask();
        env.set_upload_seq_cache = [owner](uint32_t seq, const std::string& key) {
            owner->SetUploadSeqCache(seq, key);
        };
        env.download = [owner](uint32_t seq, const std::vector<std::string>& urls,
                               const std::string& name, const std::string& hash,
                               const std::string& file_id, int32_t page, float rate, int32_t type) {
            owner->Download(seq, urls, name, hash, file_id, page, rate, type);
        };
    }
    return std::make_shared<KivoDocConverClient>(sink, std::move(env));
}

}  // namespace KIVO
