// A stand-in for the document library's C interface, installed in the
// bridge's function table while it lives: it records the requests (never a
// password or key), hands out sequence numbers from 100 on (a cancel of a
// save-as answers 0, as the library does), keeps what was registered in each
// of the 14 callback slots, and fires a slot from a thread of its own.
//
// Records handed to a callback come from record()/text(): once the call
// returns they are overwritten and, under AddressSanitizer, poisoned, so a
// receiver that kept the library's memory reads garbage or is stopped.
// One at a time; main thread, apart from the callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include <QStringList>

#include "docsview/sdk/kivo_docs_api.h"

namespace kivo_whiteboard_testing {

class RecordingDocsApi {
  public:
    RecordingDocsApi();
    ~RecordingDocsApi();
    RecordingDocsApi(const RecordingDocsApi&) = delete;
    RecordingDocsApi& operator=(const RecordingDocsApi&) = delete;

    // "upload <path> <render type>", "load <file id>", "page <file id> <page>
    // <rate> <rotation>", "init <app id> <sign bytes hex> <data folder>", ...
    QStringList calls() const;
    void clearCalls();
    uint32_t lastSeq() const;
    // Whether a function is registered in the slot, and with which context.
    bool registered(int slot) const;
    void* context(int slot) const;

    // Zeroed memory for a record or text, poisoned after the next fire.
    template <typename T>
    T* record(size_t count = 1) {
        return static_cast<T*>(allocate(sizeof(T) * count));
    }
    char* text(const char* value);

    // A document's sub-files as the library passes them to a load: pages
    // numbered from 1 across the document, each page's virtual pages from
    // its `virtualPages` (count only, pointer null, when `nullVirtual`).
    struct Page {
        uint32_t width, height;
        std::vector<KivoDocsVirtualPageInfo> virtualPages;
        bool nullVirtual = false;
        int32_t orientation = 0;
    };
    struct SubFile {
        const char* name;
        std::vector<Page> pages;
        const char* url = "";
    };
    const KivoDocsSubFile* subFiles(const std::vector<SubFile>& files);
    // The next request answers `seq` + 1.
    void setLastSeq(uint32_t seq);

    // Each calls the slot's function from the recorder's thread and waits.
    void fireInit(uint32_t seq, KivoDocsErrorCode code);
    void fireUploading(uint32_t seq, KivoDocsErrorCode code, const char* hash,
                       const KivoProgress* progress);
    void fireConvertStatus(uint32_t seq, KivoDocsErrorCode code, const KivoDocsConvertInfo* info);
    // Slots 3, 7, 8, 10 and 12: (seq, code).
    void firePlain(int slot, uint32_t seq, KivoDocsErrorCode code);
    void fireLoad(uint32_t seq, KivoDocsErrorCode code, KivoDocsType type, const char* name,
                  const KivoDocsSubFile* subFiles, int32_t count);
    void firePageImage(uint32_t seq, KivoDocsErrorCode code, KivoDocsStatus status,
                       KivoDocsImageSource source, const KivoDocsPageReply* reply);
    void fireFileInfo(uint32_t seq, KivoDocsErrorCode code, const KivoDocsFileInfo* info);
    void fireCacheExist(uint32_t seq, KivoDocsErrorCode code, bool exists);
    void fireDownloading(uint32_t seq, KivoDocsErrorCode code, const KivoProgress* progress);

    // Used by the table's functions.
    static RecordingDocsApi* current();
    void record(const QString& call);
    uint32_t nextSeq();
    void store(int slot, void* fn, void* ctx);

  private:
    void* allocate(size_t size);
    void fire(int slot, const std::function<void(void* fn, void* ctx)>& call);
    void poisonRecords();

    mutable std::mutex mutex_;
    QStringList calls_;
    uint32_t seq_ = 99;
    std::pair<void*, void*> slots_[KIVO_DOCS_CB_COUNT] = {};
    struct Block {
        void* memory;
        size_t size;
        bool poisoned;
    };
    std::vector<Block> blocks_;
};

}  // namespace kivo_whiteboard_testing
