// Until the document service's client is part of the library, the SDK object
// runs this one: every request is answered -1 at once, and nothing is known
// of any document.

#include "docsview/sdk/kivo_doc_conver_manager.h"

namespace KIVO {
namespace {

constexpr int32_t kUnavailable = -1;

class UnavailableConverManager : public KivoDocConverManager {
  public:
    // The sink must not be null and its functions must be bound: the answers call them unchecked,
    // and an empty std::function throws std::bad_function_call.
    explicit UnavailableConverManager(std::shared_ptr<DocConverManagerCallback> sink)
        : sink_(std::move(sink)) {}

    void Init() override {}
    void UnInit() override {}
    void UploadDocument(uint32_t seq, int32_t, const std::string&) override {
        Answer([sink = sink_, seq] { sink->upload_progress(seq, kUnavailable, 0, 0, 0, ""); });
    }
    void ConvertDocument(uint32_t seq) override {
        Answer([sink = sink_, seq] { sink->convert_status(seq, kUnavailable, nullptr); });
    }
    // The answer carries the number of the cancel request itself, not that of the conversion to be
    // cancelled.
    void Cancel(uint32_t new_seq, uint32_t) override {
        Answer([sink = sink_, new_seq] { sink->cancel_upload(new_seq, kUnavailable); });
    }
    void UploadTaskRemove(uint32_t) override {}
    void LoadDocument(uint32_t seq, const std::string&, const std::string&) override {
        Answer([sink = sink_, seq] { sink->load(seq, kUnavailable, 0, "", "", {}, 0, false); });
    }
    void DownLoadDocument(uint32_t seq, const std::vector<std::string>&, const std::string& name,
                          const std::string& hash, const std::string& file_id, int32_t page,
                          float rate, int32_t type) override {
        // Name, hash, file id, page, rate and type go back as they came, so the receiver can match
        // the failure to its request. The job copies them along with the sink pointer and does not
        // capture `this`.
        Answer([=, sink = sink_] {
            sink->download(seq, kUnavailable, name, hash, file_id, page, rate, type);
        });
    }
    void CancelDownloadTask(const std::string&) override {}
    void QueryDocsInfo(uint32_t seq, const std::string&, ExcuteAction action, const std::string&,
                       const std::string&) override {
        // The action picks the sink function, since these queries share one entry point but are
        // answered in different places.
        Answer([sink = sink_, seq, action] {
            switch (action) {
                case kActionFileInfo: sink->file_info(seq, kUnavailable, nullptr); break;
                case kActionSaveAs: sink->save_as(seq, kUnavailable); break;
                case kActionCacheDownload: sink->cache_download(seq, kUnavailable); break;
                case kActionCacheQuery: sink->cache_exists(seq, kUnavailable, false); break;
            }
        });
    }
    void CancelCacheDownloadTask(uint32_t new_seq, uint32_t, const std::string&) override {
        Answer([sink = sink_, new_seq] { sink->cancel_cache(new_seq, kUnavailable); });
    }
    // Both outputs are overwritten, so a caller reusing its variables does not read the values of
    // an earlier document.
    void GetInfoFromFileID(const std::string&, std::string& hash, int32_t& type) override {
        hash.clear();
        type = 0;
    }
    void RemoveCacheFromFileID(const std::string&) override {}
    bool GetImageCache(const std::string&, std::vector<PdfPage>&) override { return false; }
    // The path and the download flag stay untouched; the caller has only the false result to go
    // by.
    bool GetOriginImage(uint32_t, const std::string&, uint32_t, std::string&, bool&) override {
        return false;
    }
    bool GetDecyptImage(const std::string&, const std::string&, std::string&,
                        const EncryptInfo&) override {
        return false;
    }

  private:
    // Runs the job on the calling thread, so the sink is called before the request returns. A lock
    // the caller holds across the request is still held at that moment.
    static void Answer(const std::function<void()>& job) { job(); }

    const std::shared_ptr<DocConverManagerCallback> sink_;
};

}  // namespace

// The owner is ignored, as this client never calls back into the SDK object except through the
// sink. The sink is shared, so it lives at least as long as the client.
std::shared_ptr<KivoDocConverManager> MakeDocConverManager(
    const std::shared_ptr<DocConverManagerCallback>& sink, KivoDocsImpl*) {
    return std::make_shared<UnavailableConverManager>(sink);
}

}  // namespace KIVO
