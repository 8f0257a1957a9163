// Uploads and their conversion: the task table, the status query by hash,
// the transfer, "/doc/cvt_doc", the polling by task ID and the cancel.
#include <cstring>

#include "docsview/conversion/kivo_doc_codes.h"
#include "docsview/conversion/kivo_doc_conver_client.h"
#include "docsview/conversion/kivo_doc_file_facts.h"
#include "docsview/conversion/kivo_doc_json.h"
#include "docsview/conversion/kivo_doc_access_reply.h"
#include "docsview/sdk/kivo_docs_file_helpers.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "docsview/sdk/kivo_settings.h"
#include "docsview/transfer/kivo_task_manager.h"
#include "docsview/transfer/kivo_upload_task.h"

namespace KIVO {
namespace {

const char kTagUpload[] = "KEY_UPLOAD";
const char kTagQuery[] = "KEY_QUERY";
// The largest signed 32-bit value. BuildConvertTask refuses anything bigger, so the cast of
// file_size to int32_t in RequestConvertDocument loses nothing.
constexpr int64_t kLargestUpload = 2147483647;

// Clears the whole record, so numbers a reply path does not fill reach the sink as 0 and character
// buffers as empty text. KivoDocsConvertInfo has to stay plain data for this: memset over a member
// such as std::string would be undefined behaviour.
KivoDocsConvertInfo ZeroInfo() {
    KivoDocsConvertInfo info;
    std::memset(&info, 0, sizeof(info));
    return info;
}

}  // namespace

// The path is captured by value because the job may run after the caller's string is gone.
// UploadTaskRemove sends a waiting upload through here too, so it passes the limit check in
// UploadJob again.
void KivoDocConverClient::UploadDocument(uint32_t seq, int32_t render_type,
                                         const std::string& path) {
    KIVO_DOCS_LOG(3, kTagUpload, "uSeq = %u, filepath = %s", seq, path.c_str());
    Post([seq, render_type, path](KivoDocConverClient& self) {
        self.UploadJob(seq, render_type, path);
    });
}

// With a full table the upload goes to waiting_ and gets no entry in tasks_, which is why
// CancelJob searches both. Otherwise kDocOk means only that the token was asked for: the entry
// stays for the reply handlers, while another code ends the upload here.
void KivoDocConverClient::UploadJob(uint32_t seq, int32_t render_type, const std::string& path) {
    if (tasks_.size() >= env_.max_running_uploads) {
        KIVO_DOCS_LOG(3, kTagUpload, "SeqMap size:%zu, the new upload_seq:%u", tasks_.size(), seq);
        waiting_.push_back({seq, render_type, path});
        return;
    }
    const int32_t code = BuildConvertTask(seq, render_type, path);
    if (code == kDocOk)
        return;
    UploadTaskRemove(seq);
    ReportUploadFailure(seq, code);
}

// An empty or too large file is told as a conversion result: the call itself carries kDocOk and
// the reason is in info.status. Other codes go out as upload progress with zero counts and no
// hash.
void KivoDocConverClient::ReportUploadFailure(uint32_t seq, int32_t code) {
    if (code == kDocEmptyFile || code == kDocTooLarge) {
        KivoDocsConvertInfo info = ZeroInfo();
        info.status = code == kDocEmptyFile ? kConvertEmpty : kConvertTooLarge;
        KIVO_DOCS_LOG(3, kTagUpload, "%s", code == kDocEmptyFile ? "0 size" : "size too big");
        sink_->convert_status(seq, kDocOk, &info);
        return;
    }
    sink_->upload_progress(seq, code, 0, 0, 0, std::string());
}

// Checks the file, fills the task's facts and asks for a token; OnRespGetCvtToken carries on from
// there. On failure it only returns a code, leaving the caller to remove the entry and tell the
// sink.
int32_t KivoDocConverClient::BuildConvertTask(uint32_t seq, int32_t render_type,
                                              const std::string& path) {
    KIVO_DOCS_LOG(3, kTagUpload, "uSeq = %u, strFilePath = %s", seq, path.c_str());
    auto task = std::make_shared<ConvertTask>();
    // Entered before the checks, so the upload counts towards the limit from here on. The error
    // returns below rely on UploadJob to take the entry out again. A seq already in the table has
    // its task replaced.
    tasks_[seq] = task;
    const int32_t file_type = GetFileType(path.c_str());
    int64_t size = 0;
    if (!GetFileSize64(path, size))
        size = 0;
    // Tested before the hash is computed, so a file beyond the bound is not read through just to
    // be refused.
    if (size > kLargestUpload) {
        KIVO_DOCS_LOG(1, kTagUpload, "local file(%s) can't open", path.c_str());
        return kDocFileUnreadable;
    }
    std::string hash;
    // A failed hash sets the size to 0, as a failed size query does above, so both end in the
    // kDocEmptyFile return below. A file of size 0 is not hashed at all.
    if (size > 0 && !GetFileMD5(path, hash))
        size = 0;
    if (size == 0) {
        KIVO_DOCS_LOG(1, kTagUpload, "local file(%s) can't open", path.c_str());
        return kDocEmptyFile;
    }
    // An unknown type has no limit of its own; it is refused by its type.
    if (file_type != kDocsTypeUnknown &&
        static_cast<uint64_t>(size) > env_.settings->GetFileUploadSizeLimit(file_type)) {
        KIVO_DOCS_LOG(1, kTagUpload, "file(%s) size too large, size:%lld", path.c_str(),
                      static_cast<long long>(size));
        return kDocTooLarge;
    }
    task->file_size = size;
    task->file_hash = hash;
    task->file_path = path;
    task->file_name = GetFileName(path.c_str());
    if (file_type == kDocsTypeUnknown) {
        KIVO_DOCS_LOG(3, kTagUpload, "document(%s) unknown file type", path.c_str());
        return kDocUnknownType;
    }
    // kDocRenderRefused serves both as the marker ExpectedFileType returns and as the failure code
    // handed to UploadJob.
    const int32_t expected = ExpectedFileType(render_type, file_type);
    if (expected == kDocRenderRefused)
        return kDocRenderRefused;
    task->file_type = file_type;
    task->expect_file_type = expected;
    // Only the exact text "true" turns this on; "1" or "True" leaves it off.
    task->high_quality_images = env_.settings->GetCustomConfig("dynamicPPT_HD") == "true";
    // The callback holds the seq, not the task, so the reply has to look the task up again and can
    // notice that it was removed meanwhile.
    GetCvtToken(seq, [seq](KivoDocConverClient& self, uint32_t request_seq, uint32_t code,
                           std::shared_ptr<std::string> body) {
        self.OnRespGetCvtToken(seq, request_seq, code, body);
    });
    return kDocOk;
}

// Ends a task and may let one waiting upload take its turn. The table and the queue are changed on
// env_.main_task, whichever thread calls. A seq without an entry does no harm, as erasing an
// absent key does nothing.
void KivoDocConverClient::UploadTaskRemove(uint32_t seq) {
    RunOn(env_.main_task, [seq](KivoDocConverClient& self) {
        self.tasks_.erase(seq);
        if (self.tasks_.size() + 2 > self.env_.max_running_uploads || self.waiting_.empty())
            return;
        // Copied before pop_front, which destroys the element that a reference would still point
        // to.
        const WaitingUpload next = self.waiting_.front();
        self.waiting_.pop_front();
        self.UploadDocument(next.seq, next.render_type, next.path);
        KIVO_DOCS_LOG(3, kTagUpload, "SeqMap size:%zu, the finsh seq:%u, the new upload_seq:%u",
                      self.tasks_.size(), seq, next.seq);
    });
}

// Asks for the status by file hash and type, before a conversion task ID is known. The parameters
// are gathered now, even for a delayed query, so the later request sends this snapshot although
// the task may have changed or gone by then.
void KivoDocConverClient::QueryStatusByFile(uint32_t seq, uint32_t delay_ms) {
    DocParams params = CommonDocParams(*env_.settings);
    auto task = FindTask(seq);
    params[kDocumentFileHash] = task ? task->file_hash : std::string();
    params[kDocumentFileType] = task ? task->file_type : 0;
    params[kDocumentExpectFileType] = task ? task->expect_file_type : 0;
    params[kDocumentToken] = task ? task->doc_token : std::string();
    if (delay_ms == 0) {
        SendStatusByFile(seq, params);
        return;
    }
    KIVO_DOCS_LOG(3, kTagQuery, "delay:%u  run", delay_ms);
    Post([seq, params](KivoDocConverClient& self) { self.SendStatusByFile(seq, params); },
         delay_ms);
}

void KivoDocConverClient::SendStatusByFile(uint32_t seq, const DocParams& params) {
    HttpRequest(params, "doc/query_status",
                [seq](KivoDocConverClient& self, uint32_t request_seq, uint32_t code,
                      std::shared_ptr<std::string> body) {
                    self.OnRespQueryStatus(seq, false, request_seq, code, body);
                });
}

// Handles the answers to both status queries. by_task is true for a polling query by task ID and
// false for the query by file hash; it decides how a busy layer is treated and which sink call
// reports a failure.
void KivoDocConverClient::OnRespQueryStatus(uint32_t seq, bool by_task, uint32_t request_seq,
                                            uint32_t code,
                                            const std::shared_ptr<std::string>& body) {
    auto task = FindTask(seq);
    // Reopened before the reply is looked at, so a failed answer also lets the next polling pass
    // ask again. The lock pairs with the one PollingPass holds while QueryStatusByTaskID clears
    // the flag.
    if (by_task && task) {
        std::lock_guard<std::mutex> lock(query_mutex_);
        task->can_query = true;
    }
    KivoDocsConvertInfo info = ZeroInfo();
    const DocReply reply = DecodeDocReply(request_seq, code, body);
    if (!reply.usable) {
        if (code == kDocLayerBusy) {
            if (by_task)
                return;  // the next tick asks again
            // Two retries at most, each waiting longer. From a count of 0 and a retry_delay_ms of
            // 500, the first comes after 500 ms and the second after 1000 ms; a third busy answer
            // falls through to the failure report below.
            if (task && task->retry_count + 1 <= 2) {
                task->retry_count += 1;
                QueryStatusByFile(seq, static_cast<uint32_t>(task->retry_count) *
                                           env_.retry_delay_ms);
                return;
            }
        }
        if (by_task)
            sink_->convert_status(seq, reply.code, &info);
        else
            sink_->upload_progress(seq, reply.code, 0, 1, 1, std::string());
        UploadTaskRemove(seq);
        return;
    }
    const rapidjson::Value& doc = reply.doc;
    const uint32_t status = JsonUint32(JsonMember(doc, kDocumentStatus));
    info.status = status;
    switch (status) {
    case kConvertUpload: {
        int32_t started = kDocOk;
        const rapidjson::Value* oss = JsonMember(doc, kDocumentOss);
        const rapidjson::Value* sfs = JsonMember(doc, kDocumentSfs);
        // When the reply holds both objects, "oss" wins and "sfs" is not read. The type of the
        // record picks the UploadFile instance and with it the Upload overload of the task
        // manager.
        if (JsonIsObject(oss)) {
            KivoOSSInfo credentials;
            credentials.endpoint = JsonText(JsonMember(*oss, "endpoint"));
            credentials.access_key_id = JsonText(JsonMember(*oss, "access_key_id"));
            credentials.access_key_secret = JsonText(JsonMember(*oss, "access_key_secret"));
            credentials.security_token = JsonText(JsonMember(*oss, "security_token"));
            credentials.bucket_name = JsonText(JsonMember(*oss, "bucket_name"));
            credentials.object_name = JsonText(JsonMember(*oss, "object_name"));
            started = UploadFile(seq, credentials);
        } else if (JsonIsObject(sfs)) {
            KivoSFSInfo store;
            store.api = JsonText(JsonMember(*sfs, "api"));
            store.token = JsonText(JsonMember(*sfs, "token"));
            store.expired_timestamp = JsonUint32(JsonMember(*sfs, "expired_timestamp"));
            store.object_name = JsonText(JsonMember(*sfs, "object_name"));
            started = UploadFile(seq, store);
        }
        // UploadFile has already told the sink about a transfer that failed to start, and a task
        // that is gone is dropped silently. Going on would add a convert_status call for an upload
        // that is not running.
        if (started != kDocOk)
            return;
        break;
    }
    case kConvertRequest:
        // The service asks for a conversion without a transfer, so the request goes out at once,
        // without waiting for the client's ConvertDocument call.
        RequestConvertDocument(seq);
        break;
    case kConvertRunning:
    case kConvertQueued:
        // The task stays in the table in these two states, so later polling passes can go on
        // asking about it.
        info.estimated_time = JsonDouble(JsonMember(doc, kDocumentEstCvtTime));
        info.file_size = JsonUint32(JsonMember(doc, kDocumentFileSize));
        CopyDocText(info.file_name, sizeof(info.file_name),
                    JsonText(JsonMember(doc, kDocumentFileName)));
        break;
    case kConvertDone:
        CopyDocText(info.file_id, sizeof(info.file_id), JsonText(JsonMember(doc, kDocumentFileID)));
        break;
    // These statuses end the task but reach the sink with their own number and the file ID. An
    // unlisted status, in contrast, is replaced by kConvertFailed in the default branch and
    // carries the file name.
    case 64:
    case 128:
    case 256:
    case 512:
    case 1024:
        UploadTaskRemove(seq);
        CopyDocText(info.file_id, sizeof(info.file_id), JsonText(JsonMember(doc, kDocumentFileID)));
        break;
    default:
        UploadTaskRemove(seq);
        info.status = kConvertFailed;
        CopyDocText(info.file_name, sizeof(info.file_name),
                    JsonText(JsonMember(doc, kDocumentFileName)));
        break;
    }
    info.expected_type = JsonUint32(JsonMember(doc, kDocumentExpectFileType));
    info.file_type = JsonUint32(JsonMember(doc, kDocumentFileType));
    // Looked up again because a branch above may have taken the entry out; the hash is then empty.
    // It is copied before the removal below, so the progress call for a finished document can
    // still carry it.
    task = FindTask(seq);
    const std::string hash = task ? task->file_hash : std::string();
    // No transfer runs for these two statuses, so the upload is reported as complete, 1 of 1,
    // ahead of the conversion status. The tests use the raw status, not info.status, which the
    // default branch may have changed.
    if (status == kConvertRequest) {
        sink_->upload_progress(seq, kDocOk, 0, 1, 1, hash);
    } else if (status == kConvertDone) {
        UploadTaskRemove(seq);
        sink_->upload_progress(seq, kDocOk, 0, 1, 1, hash);
    }
    // The record is a local variable: the pointer is good only during the call, and a sink that
    // needs the data later has to copy it.
    sink_->convert_status(seq, kDocOk, &info);
}

// Starts the transfer for either kind of credentials. Except for a missing task, a failure to
// start is reported and the entry removed here, so the caller must only stop. Without a task
// manager the result is kDocsUploadFailed and takes the same path.
template <typename Info>
int32_t KivoDocConverClient::UploadFile(uint32_t seq, const Info& info) {
    auto task = FindTask(seq);
    if (!task) {
        KIVO_DOCS_LOG(1, kTagUpload, "can not find the key: %d", static_cast<int>(seq));
        return kDocNoTask;
    }
    KIVO_DOCS_LOG(3, kTagUpload, "path: %s", task->file_path.c_str());
    const std::string hash = task->file_hash;
    auto sink = sink_;
    // The progress callback owns copies of the sink pointer, the seq and the hash. It touches
    // neither the client nor the task, so it can still report after the entry has left the table.
    const int result =
        task_manager_ ? task_manager_->Upload(info, task->file_path, hash, seq,
                                              [sink, seq, hash](int32_t code, uint64_t value,
                                                                int64_t sent, int64_t total,
                                                                uint32_t) {
                                                  sink->upload_progress(seq, code, value, sent,
                                                                        total, hash);
                                              })
                      : kDocsUploadFailed;
    if (result != 0) {
        UploadTaskRemove(seq);
        sink_->upload_progress(seq, result, 0, 0, 0, std::string());
        return result;
    }
    if (env_.set_upload_seq_cache)
        env_.set_upload_seq_cache(seq, hash);
    // State 1 marks a transfer handed to the task manager; CancelJob then stops it by its hash. It
    // is set only after a successful start, so a refused transfer is not cancelled there.
    task->state = 1;
    return kDocOk;
}

// The client's way to ask for the conversion. A kConvertRequest status reaches
// RequestConvertDocument directly, without this extra post.
void KivoDocConverClient::ConvertDocument(uint32_t seq) {
    KIVO_DOCS_LOG(3, kTagQuery, "uSeq = %u", seq);
    Post([seq](KivoDocConverClient& self) { self.RequestConvertDocument(seq); });
}

// Sends what BuildConvertTask recorded about the file. If the task is gone, the request still goes
// out with empty texts and zeros, and OnRespConvertDocument drops a usable reply because it finds
// no entry.
void KivoDocConverClient::RequestConvertDocument(uint32_t seq) {
    KIVO_DOCS_LOG(3, kTagQuery, "convert_seq: %d", static_cast<int>(seq));
    auto task = FindTask(seq);
    DocParams params = CommonDocParams(*env_.settings);
    params[kDocumentToken] = task ? task->doc_token : std::string();
    params[kDocumentFileName] = task ? task->file_name : std::string();
    params[kDocumentFileHash] = task ? task->file_hash : std::string();
    params[kDocumentFileType] = task ? task->file_type : 0;
    params[kDocumentFileSize] = task ? static_cast<int32_t>(task->file_size) : 0;
    params[kDocumentExpectFileType] = task ? task->expect_file_type : 0;
    params[kDocumentDynamicPptHD] = task ? task->high_quality_images : false;
    HttpRequest(params, "doc/cvt_doc",
                [seq](KivoDocConverClient& self, uint32_t request_seq, uint32_t code,
                      std::shared_ptr<std::string> body) {
                    self.OnRespConvertDocument(seq, request_seq, code, body);
                });
}

// Takes the answer to "doc/cvt_doc". A running conversion gets its task ID and joins the polling;
// any other status in a usable reply ends the task. The sink is told in both cases, unless a
// usable reply finds its task gone.
void KivoDocConverClient::OnRespConvertDocument(uint32_t seq, uint32_t request_seq,
                                                uint32_t code,
                                                const std::shared_ptr<std::string>& body) {
    KivoDocsConvertInfo info = ZeroInfo();
    const DocReply reply = DecodeDocReply(request_seq, code, body);
    if (reply.usable) {
        auto task = FindTask(seq);
        if (!task) {
            KIVO_DOCS_LOG(1, kTagQuery,
                          "have somehing error happened, can not find the key: %d in seqMap.",
                          static_cast<int>(seq));
            return;
        }
        const rapidjson::Value& doc = reply.doc;
        const uint32_t status = JsonUint32(JsonMember(doc, kDocumentStatus));
        if (status == kConvertRunning) {
            // State 2 tells CancelJob that the service is converting and has to be asked to stop.
            // The task ID is stored before can_query is set below, so a polling pass does not send
            // a query without it.
            task->state = 2;
            task->task_id = JsonText(JsonMember(doc, kDocumentTaskID));
            info.status = kConvertRunning;
            info.estimated_time = JsonDouble(JsonMember(doc, kDocumentEstCvtTime));
            info.file_size = JsonUint32(JsonMember(doc, kDocumentFileSize));
            info.file_type = JsonUint32(JsonMember(doc, kDocumentFileType));
            info.expected_type = JsonUint32(JsonMember(doc, kDocumentExpectFileType));
            CopyDocText(info.file_name, sizeof(info.file_name),
                        JsonText(JsonMember(doc, kDocumentFileName)));
            const int32_t interval = JsonInt32(JsonMember(doc, KDocumentQueryInterval));
            // One interval serves the polling of all tasks, so the latest reply sets it for the
            // others too. An interval of 3 with a unit of 1000 ms gives 3000 ms; 0 or a negative
            // number gives the default.
            query_time_ms_ = interval > 0 ? static_cast<uint32_t>(interval) *
                                                env_.query_interval_unit_ms
                                          : env_.default_query_ms;
            {
                std::lock_guard<std::mutex> lock(query_mutex_);
                task->can_query = true;
            }
            // A single timer drives every task's polling. A second conversion starting while it
            // runs must not start another, or the passes would come twice as often.
            if (!timer_started_)
                StartTimer(query_time_ms_);
        } else if (status == kConvertDone) {
            info.status = kConvertDone;
            info.file_size = JsonUint32(JsonMember(doc, kDocumentFileSize));
            CopyDocText(info.file_name, sizeof(info.file_name),
                        JsonText(JsonMember(doc, kDocumentFileName)));
            CopyDocText(info.file_id, sizeof(info.file_id), JsonText(JsonMember(doc, kDocumentFileID)));
            UploadTaskRemove(seq);
        } else {
            // A refusal (32 and up) is told as the service gave it: a record
            // left at 0 would read as a document ready without an ID.
            info.status = status != 0 ? status : static_cast<uint32_t>(kConvertFailed);
            UploadTaskRemove(seq);
        }
    } else if (reply.code == kDocNotSent) {
        UploadTaskRemove(seq);
    }
    const int32_t result = reply.usable ? kDocOk : reply.code;
    sink_->convert_status(seq, result, &info);
    KIVO_DOCS_LOG(3, kTagQuery,
                  "convert_seq=%u,convert_status=%u,file_size=%u,est_cvt_time=%f,file_name=%s", seq,
                  info.status, info.file_size, info.estimated_time, info.file_name);
}

// Arms the next pass first and then queries each task. With an empty table the timer is not armed
// again, so polling ends by itself until the next running conversion starts it.
void KivoDocConverClient::PollingPass() {
    if (!tasks_.empty())
        StartTimer(query_time_ms_);
    // The keys are copied so that the loop below does not walk tasks_ while requests are being
    // made; erasing the current entry would invalidate a map iterator.
    std::vector<uint32_t> seqs;
    for (const auto& entry : tasks_)
        seqs.push_back(entry.first);
    // Held for the whole loop because QueryStatusByTaskID reads and clears can_query without
    // locking. A lock inside that method would block on this one, as std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(query_mutex_);
    for (uint32_t seq : seqs)
        QueryStatusByTaskID(seq);
}

// Call with query_mutex_ held. Clearing can_query keeps each task to one open query: with passes
// every 3000 ms and an answer after 7000 ms, the passes at 3000 and 6000 skip the task and the one
// at 9000 asks again.
void KivoDocConverClient::QueryStatusByTaskID(uint32_t seq) {
    auto task = FindTask(seq);
    if (!task || !task->can_query)
        return;
    task->can_query = false;
    DocParams params = CommonDocParams(*env_.settings);
    params[kDocumentToken] = task->doc_token;
    params[kDocumentTaskID] = task->task_id;
    HttpRequest(params, "doc/query_status",
                [seq](KivoDocConverClient& self, uint32_t request_seq, uint32_t code,
                      std::shared_ptr<std::string> body) {
                    self.OnRespQueryStatus(seq, true, request_seq, code, body);
                });
}

void KivoDocConverClient::Cancel(uint32_t new_seq, uint32_t convert_seq) {
    KIVO_DOCS_LOG(3, kTagUpload, "uSeq = %u", new_seq);
    Post([new_seq, convert_seq](KivoDocConverClient& self) {
        self.CancelJob(new_seq, convert_seq);
    });
}

// new_seq names the cancel request and is what the sink hears about; convert_seq names the upload
// to end. What has to be done depends on how far that upload has come: waiting, converting at the
// service, transferring, or in between.
void KivoDocConverClient::CancelJob(uint32_t new_seq, uint32_t convert_seq) {
    auto task = FindTask(convert_seq);
    if (!task) {
        // An upload still waiting has no task and nothing running, so taking it out of the queue
        // is enough. The return follows at once because erase invalidates the iterator.
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
            if (it->seq == convert_seq) {
                waiting_.erase(it);
                sink_->cancel_upload(new_seq, kDocOk);
                return;
            }
        }
        sink_->cancel_upload(new_seq, kDocCancelNoTask);
        return;
    }
    // The service has to stop the conversion, so the entry stays until its answer arrives.
    // OnRespCancel then removes it and reports the result.
    if (task->state == 2) {
        DocParams params = CommonDocParams(*env_.settings);
        params[kDocumentToken] = task->doc_token;
        params[kDocumentTaskID] = task->task_id;
        HttpRequest(params, "doc/cancel_cvt",
                    [convert_seq, new_seq](KivoDocConverClient& self, uint32_t request_seq,
                                           uint32_t code, std::shared_ptr<std::string> body) {
                        self.OnRespCancel(convert_seq, new_seq, request_seq, code, body);
                    });
        return;
    }
    // Only a started transfer needs stopping. In an earlier state a request may still be open, but
    // removing the entry and reporting success is all that happens here.
    if (task->state == 1 && task_manager_)
        task_manager_->CancelUpload(task->file_hash);
    UploadTaskRemove(convert_seq);
    sink_->cancel_upload(new_seq, kDocOk);
}

// The task is removed even when the service refuses the cancel or cannot be reached. The sink gets
// the reply's code, so the caller can tell the difference, but polling for this upload ends either
// way.
void KivoDocConverClient::OnRespCancel(uint32_t convert_seq, uint32_t new_seq,
                                       uint32_t request_seq, uint32_t code,
                                       const std::shared_ptr<std::string>& body) {
    const DocReply reply = DecodeDocReply(request_seq, code, body);
    KIVO_DOCS_LOG(3, kTagUpload, "OnRespCancel, upload task cancel , errcode: %d", reply.code);
    sink_->cancel_upload(new_seq, reply.code);
    UploadTaskRemove(convert_seq);
}

}  // namespace KIVO
