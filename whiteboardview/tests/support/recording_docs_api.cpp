/*
 * Request entries of a function table write each call into the live recorder as a line of text,
 * and most answer with a sequence number the test can fire back later. Registrations made through
 * the same table land in a slot array as untyped pointers, which the fire functions cast back and
 * call on a short-lived thread. One global pointer ties the table to the recorder, and one mutex
 * guards the calls, the sequence and the slots. Build the records just before the fire that uses
 * them, since each fire spoils all records made so far.
 */
#include "support/recording_docs_api.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <QByteArray>
#include <QString>

#include "service/docs/kivo_docs_api_table.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KIVO_TEST_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KIVO_TEST_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
// Without AddressSanitizer these only evaluate their arguments, so the overwriting in
// poisonRecords() is what exposes a kept pointer.
#define KIVO_TEST_POISON(p, n) ((void)(p), (void)(n))
#define KIVO_TEST_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace kivo_whiteboard_testing {

namespace {

// The table holds plain function pointers, which can't capture a recorder, so its entries reach it
// through here. They use it without a null check, so the table may be called only while a recorder
// lives.
RecordingDocsApi* g_current = nullptr;

// Writes a null pointer as "(null)", so a test can tell it from an empty string, which leaves
// nothing in the call text.
QString str(const char* text) {
    return text ? QString::fromUtf8(text) : QStringLiteral("(null)");
}

uint32_t recordCall(const QString& call) {
    g_current->record(call);
    return g_current->nextSeq();
}

// Every callback type is stored as void*, so the slot number alone says what to cast it back to.
// The slot given here must match the one whose fire function uses this type.
template <typename Fn>
void registerIn(int slot, Fn fn, void* ctx) {
    g_current->store(slot, reinterpret_cast<void*>(fn), ctx);
}

// Entries are matched to the table's members by position. Several share a signature, such as load,
// cache and cache_exist, so swapping two of them would still compile and record the wrong request.
const KIVOWHITEBOARDVIEW::KivoDocsApiTable kTable{
    [](int test) { g_current->record(QStringLiteral("test_env %1").arg(test)); },
    [](const char* folder, KivoDocsLogLevel level) -> int {
        g_current->record(QStringLiteral("log_folder %1 %2").arg(str(folder)).arg(level));
        // A null or empty folder is recorded like any other but answered with an error, so a
        // caller's failure path can be reached.
        return folder && *folder ? 0 : KIVO_DOCS_EMPTY_PATH;
    },
    [](const char* folder) -> int {
        g_current->record(QStringLiteral("cache_directory ") + str(folder));
        return 0;
    },
    [](int revert) { g_current->record(QStringLiteral("rgba %1").arg(revert)); },
    [](uint32_t app, const uint8_t* sign, uint32_t length, const char* data) {
        // The length is explicit because the sign is raw bytes that may contain zeros. Two bytes
        // 0x0a and 0xff are recorded as "0aff".
        const QByteArray bytes(reinterpret_cast<const char*>(sign), static_cast<int>(length));
        return recordCall(QStringLiteral("init %1 %2 %3")
                              .arg(app)
                              .arg(QString::fromLatin1(bytes.toHex()))
                              .arg(str(data)));
    },
    [](const char*, const char* data) {
        return recordCall(QStringLiteral("init_with_token ") + str(data));
    },
    [] { g_current->record(QStringLiteral("uninit")); },
    [](const char* path, int type, const char*) {
        return recordCall(QStringLiteral("upload %1 %2").arg(str(path)).arg(type));
    },
    [](uint32_t seq) { return recordCall(QStringLiteral("cancel_upload %1").arg(seq)); },
    [](const char* id, const char*) { return recordCall(QStringLiteral("load ") + str(id)); },
    [](const char* id, const KivoDocsPageRequest* r) {
        // A null request is recorded with zeros instead of being dereferenced. Page 3 of "f1" at
        // rate 1.5, unrotated, gives "page f1 3 1.5 0".
        return recordCall(QStringLiteral("page %1 %2 %3 %4")
                              .arg(str(id))
                              .arg(r ? r->virtual_page : 0)
                              .arg(r ? double(r->rate) : 0.0)
                              .arg(r ? r->rotation : 0));
    },
    [](const char* id, const char* path, const char*) {
        // Both strings go into one arg() call, which replaces the markers in a single pass, so a
        // "%2" inside the file id stays as it is.
        return recordCall(QStringLiteral("save_as %1 %2").arg(str(id), str(path)));
    },
    [](uint32_t seq) -> int {
        // Takes no sequence number, so lastSeq() still names the request before it.
        g_current->record(QStringLiteral("cancel_save_as %1").arg(seq));
        return 0;
    },
    [](const char* id, const char*) { return recordCall(QStringLiteral("cache ") + str(id)); },
    [](uint32_t seq) { return recordCall(QStringLiteral("cancel_cache %1").arg(seq)); },
    [](const char* id, const char*) {
        return recordCall(QStringLiteral("cache_exist ") + str(id));
    },
    [](kivo_docs_init_notify_func fn, void* ctx) { registerIn(KIVO_DOCS_CB_INIT, fn, ctx); },
    [](kivo_docs_uploading_notify_func fn, void* ctx) {
        registerIn(KIVO_DOCS_CB_UPLOADING, fn, ctx);
    },
    [](kivo_docs_convert_status_notify_func fn, void* ctx) {
        registerIn(KIVO_DOCS_CB_CONVERT_STATUS, fn, ctx);
    },
    [](kivo_docs_cancel_upload_notify_func fn, void* ctx) {
        registerIn(KIVO_DOCS_CB_CANCEL_UPLOAD, fn, ctx);
    },
    [](kivo_docs_load_notify_func fn, void* ctx) { registerIn(KIVO_DOCS_CB_LOAD, fn, ctx); },
    [](kivo_docs_get_page_image_notify_func fn, void* ctx) {
        registerIn(KIVO_DOCS_CB_PAGE_IMAGE, fn, ctx);
    },
    [](kivo_docs_query_file_info_notify_func fn, void* ctx) {
        registerIn(KIVO_DOCS_CB_FILE_INFO, fn, ctx);
    },
    [](kivo_docs_file_saveas_notify_func fn, void* ctx) {
        registerIn(KIVO_DOCS_CB_SAVEAS, fn, ctx);
    },
    [](kivo_docs_cancel_saveas_notify_func fn, void* ctx) {
        registerIn(KIVO_DOCS_CB_CANCEL_SAVEAS, fn, ctx);
    },
    [](kivo_docs_download_cache_notify_func fn, void* ctx) {
        registerIn(KIVO_DOCS_CB_DOWNLOAD_CACHE, fn, ctx);
    },
    [](kivo_docs_cache_exist_notify_func fn, void* ctx) {
        registerIn(KIVO_DOCS_CB_CACHE_EXIST, fn, ctx);
    },
    [](kivo_docs_cancel_cache_notify_func fn, void* ctx) {
        registerIn(KIVO_DOCS_CB_CANCEL_CACHE, fn, ctx);
    },
    [](kivo_docs_downloading_notify_func fn, void* ctx) {
        registerIn(KIVO_DOCS_CB_DOWNLOADING, fn, ctx);
    },
    [](const char* key, const char* value) {
        g_current->record(QStringLiteral("custom_config %1 %2").arg(str(key), str(value)));
        return true;
    },
};

}  // namespace

RecordingDocsApi::RecordingDocsApi() {
    // Set before the table is installed, so that no call through the table can find a null
    // recorder. The destructor undoes the two in reverse order.
    g_current = this;
    KIVOWHITEBOARDVIEW::setKivoDocsApi(&kTable);
}

RecordingDocsApi::~RecordingDocsApi() {
    KIVOWHITEBOARDVIEW::setKivoDocsApi(nullptr);
    g_current = nullptr;
    for (const Block& block : blocks_) {
        // The poisoning is lifted before the memory goes back to the allocator.
        KIVO_TEST_UNPOISON(block.memory, block.size);
        std::free(block.memory);
    }
}

RecordingDocsApi* RecordingDocsApi::current() {
    return g_current;
}

// Returns a copy taken under the lock, so the caller can walk it while further calls are recorded.
QStringList RecordingDocsApi::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

void RecordingDocsApi::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

uint32_t RecordingDocsApi::lastSeq() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seq_;
}

// The slot indexes the array directly and must lie from 0 to KIVO_DOCS_CB_COUNT - 1.
bool RecordingDocsApi::registered(int slot) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slots_[slot].first != nullptr;
}

void* RecordingDocsApi::context(int slot) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slots_[slot].second;
}

void RecordingDocsApi::record(const QString& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_ << call;
}

// Increments first, so the first request answers 100 and lastSeq() then returns 100 too; before
// any request lastSeq() gives 99. The number is unsigned and wraps: after setLastSeq(0xFFFFFFFF)
// the next request answers 0.
uint32_t RecordingDocsApi::nextSeq() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ++seq_;
}

void RecordingDocsApi::store(int slot, void* fn, void* ctx) {
    std::lock_guard<std::mutex> lock(mutex_);
    slots_[slot] = {fn, ctx};
}

// A size of 0 becomes 1 byte, so an empty list of records still has an address of its own. Blocks
// stay allocated until the destructor, so a spoiled address is not handed out again for a newer
// record. The list has no lock and belongs to the test's thread.
void* RecordingDocsApi::allocate(size_t size) {
    void* memory = std::calloc(1, size ? size : 1);
    blocks_.push_back({memory, size ? size : 1, false});
    return memory;
}

// Needs a non-null string. Only the characters are copied; the terminator is the last byte of the
// zeroed block.
char* RecordingDocsApi::text(const char* value) {
    const size_t length = std::strlen(value);
    char* copy = record<char>(length + 1);
    std::memcpy(copy, value, length);
    return copy;
}

// The counter runs on across sub-files: with 2 and 3 pages, the second sub-file's pages are
// numbered 3 to 5 and its first note reads "page-3".
const KivoDocsSubFile* RecordingDocsApi::subFiles(const std::vector<SubFile>& files) {
    KivoDocsSubFile* subs = record<KivoDocsSubFile>(files.size());
    uint32_t number = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const SubFile& file = files[i];
        std::strncpy(subs[i].name, file.name, sizeof(subs[i].name));
        std::strncpy(subs[i].url, file.url, sizeof(subs[i].url));
        subs[i].page_count = static_cast<uint32_t>(file.pages.size());
        subs[i].pages = file.pages.empty() ? nullptr : record<KivoDocsPageInfo>(file.pages.size());
        for (size_t j = 0; j < file.pages.size(); ++j) {
            const Page& spec = file.pages[j];
            KivoDocsPageInfo& page = subs[i].pages[j];
            page.page_number = ++number;
            page.width = spec.width;
            page.height = spec.height;
            page.orientation = spec.orientation;
            page.virtual_page_count = static_cast<uint32_t>(spec.virtualPages.size());
            // The count above is set either way. With two virtual pages and nullVirtual, the
            // receiver gets a count of 2 and the null pointer left by the zeroed memory.
            if (!spec.nullVirtual && !spec.virtualPages.empty()) {
                page.virtual_pages = record<KivoDocsVirtualPageInfo>(spec.virtualPages.size());
                std::copy(spec.virtualPages.begin(), spec.virtualPages.end(), page.virtual_pages);
            }
            std::snprintf(page.note, sizeof(page.note), "page-%u", number);
            std::snprintf(page.thumbnail_url, sizeof(page.thumbnail_url), "thumb-%u", number);
        }
    }
    return subs;
}

void RecordingDocsApi::setLastSeq(uint32_t seq) {
    std::lock_guard<std::mutex> lock(mutex_);
    seq_ = seq;
}

void RecordingDocsApi::poisonRecords() {
    for (Block& block : blocks_) {
        // A block spoiled by an earlier fire must be skipped, as writing to it again would itself
        // trip AddressSanitizer. For the same reason the overwriting comes before the poisoning.
        if (block.poisoned)
            continue;
        std::memset(block.memory, 0xA5, block.size);
        KIVO_TEST_POISON(block.memory, block.size);
        block.poisoned = true;
    }
}

void RecordingDocsApi::fire(int slot, const std::function<void(void* fn, void* ctx)>& call) {
    std::pair<void*, void*> target;
    {
        // The slot is copied and the lock released before the call, because a callback that makes
        // a new request through the table takes the same mutex and would otherwise deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        target = slots_[slot];
    }
    if (target.first) {
        std::thread worker([&] { call(target.first, target.second); });
        // Joining keeps the caller's arguments, captured by reference, alive for the whole call. A
        // callback must not wait for the calling thread, which is blocked here.
        worker.join();
    }
    // Runs even when the slot was empty, and spoils every record, not just those passed to this
    // fire.
    poisonRecords();
}

void RecordingDocsApi::fireInit(uint32_t seq, KivoDocsErrorCode code) {
    fire(KIVO_DOCS_CB_INIT, [&](void* fn, void* ctx) {
        reinterpret_cast<kivo_docs_init_notify_func>(fn)(seq, code, ctx);
    });
}

void RecordingDocsApi::fireUploading(uint32_t seq, KivoDocsErrorCode code, const char* hash,
                                     const KivoProgress* progress) {
    fire(KIVO_DOCS_CB_UPLOADING, [&](void* fn, void* ctx) {
        reinterpret_cast<kivo_docs_uploading_notify_func>(fn)(seq, code, hash, progress, ctx);
    });
}

void RecordingDocsApi::fireConvertStatus(uint32_t seq, KivoDocsErrorCode code,
                                         const KivoDocsConvertInfo* info) {
    fire(KIVO_DOCS_CB_CONVERT_STATUS, [&](void* fn, void* ctx) {
        reinterpret_cast<kivo_docs_convert_status_notify_func>(fn)(seq, code, info, ctx);
    });
}

// One function type serves all the slots listed in the header, so only slots taking a sequence
// number, a code and a context may be passed.
void RecordingDocsApi::firePlain(int slot, uint32_t seq, KivoDocsErrorCode code) {
    fire(slot, [&](void* fn, void* ctx) {
        reinterpret_cast<kivo_docs_cancel_upload_notify_func>(fn)(seq, code, ctx);
    });
}

// The count is passed on as given and not checked against the records, so the caller must keep the
// two in step.
void RecordingDocsApi::fireLoad(uint32_t seq, KivoDocsErrorCode code, KivoDocsType type,
                                const char* name, const KivoDocsSubFile* subFiles, int32_t count) {
    fire(KIVO_DOCS_CB_LOAD, [&](void* fn, void* ctx) {
        reinterpret_cast<kivo_docs_load_notify_func>(fn)(seq, code, type, name, subFiles, count,
                                                         ctx);
    });
}

void RecordingDocsApi::firePageImage(uint32_t seq, KivoDocsErrorCode code, KivoDocsStatus status,
                                     KivoDocsImageSource source, const KivoDocsPageReply* reply) {
    fire(KIVO_DOCS_CB_PAGE_IMAGE, [&](void* fn, void* ctx) {
        reinterpret_cast<kivo_docs_get_page_image_notify_func>(fn)(seq, code, status, source,
                                                                   reply, ctx);
    });
}

void RecordingDocsApi::fireFileInfo(uint32_t seq, KivoDocsErrorCode code,
                                    const KivoDocsFileInfo* info) {
    fire(KIVO_DOCS_CB_FILE_INFO, [&](void* fn, void* ctx) {
        reinterpret_cast<kivo_docs_query_file_info_notify_func>(fn)(seq, code, info, ctx);
    });
}

void RecordingDocsApi::fireCacheExist(uint32_t seq, KivoDocsErrorCode code, bool exists) {
    fire(KIVO_DOCS_CB_CACHE_EXIST, [&](void* fn, void* ctx) {
        reinterpret_cast<kivo_docs_cache_exist_notify_func>(fn)(seq, code, exists, ctx);
    });
}

void RecordingDocsApi::fireDownloading(uint32_t seq, KivoDocsErrorCode code,
                                       const KivoProgress* progress) {
    fire(KIVO_DOCS_CB_DOWNLOADING, [&](void* fn, void* ctx) {
        reinterpret_cast<kivo_docs_downloading_notify_func>(fn)(seq, code, progress, ctx);
    });
}

}  // namespace kivo_whiteboard_testing
