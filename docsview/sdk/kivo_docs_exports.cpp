// The exported C functions: each logs its call, then forwards to the SDK
// object made at load.
#include <map>
#include <mutex>
#include <string>

#include "docsview/sdk/kivo_docs_api.h"
#include "docsview/sdk/kivo_docs_impl.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "docsview/sdk/kivo_settings.h"

namespace {

constexpr const char* kTag = "KEY_DOCAPI";

KIVO::KivoDocsImpl& Impl() {
    return KIVO::KivoDocsImpl::Instance();
}

// A null pointer from a C caller becomes an empty string, because constructing std::string from
// null is undefined. Past this point the SDK object cannot tell null from "".
std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

#define API_LOG(format, ...) KIVO_DOCS_LOG(3, kTag, format, ##__VA_ARGS__)
// This has to be a macro: __func__ and __LINE__ expand where it is used, so the log names the
// export and not a shared helper.
#define API_LOG_DEFAULT() ::KIVO::KivoLogWriteLogCC(3, __func__, __LINE__, kTag)
// The function's type is lost in the cast to void*, and the SDK object casts back by slot, so
// index and fn must belong together; the compiler cannot catch a mismatch. The address is logged
// in decimal, 0 for a null function. The do/while makes the two steps one statement.
#define API_REGISTER(index, fn, ctx)                                                   \
    do {                                                                               \
        API_LOG("%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(fn))); \
        Impl().RegisterCallback((index), reinterpret_cast<void*>(fn), (ctx));          \
    } while (0)

// Custom values handed out by pointer: kept until the key is set again.
std::mutex g_config_mutex;
// A std::map never moves its entries when other keys are added, so a pointer into one value
// outlives later insertions; a vector would not give that. Entries are not erased, so the map
// holds one string for each key ever read with a value.
std::map<std::string, std::string> g_config_values;

}  // namespace

extern "C" {

void kivo_docs_set_test_env(int test) {
    API_LOG("isTest=%s", test ? "true" : "false");
    Impl().Settings()->SetTestEnv(test != 0);
}

int kivo_docs_set_log_folder(const char* path, KivoDocsLogLevel level) {
    API_LOG("log_path=%s,level=%u", Text(path).c_str(), static_cast<unsigned>(level));
    return Impl().SetLog(Text(path), level);
}

void kivo_docs_write_log(KivoDocsLogLevel level, const char* text) {
    Impl().WriteLog(level, Text(text));
}

void kivo_docs_set_log_headinfo(const char* text) {
    API_LOG("%s", Text(text).c_str());
    Impl().SetLogHeadInfo(Text(text));
}

void kivo_docs_set_device_id(const char* id) {
    API_LOG("%s", Text(id).c_str());
    Impl().SetDeviceId(Text(id));
}

// InitJob reads the keys "preference_url" and "root_certificate" during initialisation, so a value
// set for them later has no effect until the next init.
bool kivo_docs_set_custom_config(const char* key, const char* value) {
    API_LOG("k=%s,v=%s", Text(key).c_str(), Text(value).c_str());
    return Impl().Settings()->SetCustomConfig(Text(key), Text(value));
}

// Returns null both for a key that was never set and for one set to an empty value. Setting a key
// does not touch the kept copy: a pointer handed out earlier goes stale when a later read of the
// same key finds a different value and overwrites it.
const char* kivo_docs_get_custom_config(const char* key) {
    const std::string value = Impl().Settings()->GetCustomConfig(Text(key));
    if (value.empty())
        return nullptr;
    std::lock_guard<std::mutex> lock(g_config_mutex);
    std::string& kept = g_config_values[Text(key)];
    // The same value keeps the pointer handed out before.
    if (kept != value)
        kept = value;
    return kept.c_str();
}

// Returns at once with the sequence number that the init callback later reports; the outcome comes
// only through that callback. The sign bytes are copied before the return, so the caller may free
// them.
uint32_t kivo_docs_init(uint32_t app_id, const uint8_t* sign, uint32_t sign_len,
                        const char* data_folder) {
    API_LOG_DEFAULT();
    return Impl().Init(app_id, sign, sign_len, Text(data_folder));
}

// A token that cannot be decrypted is reported through the init callback under the returned
// number, not by a special return value.
uint32_t kivo_docs_init_with_token(const char* token, const char* data_folder) {
    API_LOG_DEFAULT();
    return Impl().InitWithToken(Text(token), Text(data_folder));
}

// Has no effect until an init has succeeded. Called from the worker, for example inside a
// callback, it shuts down on the spot; from another thread it hands the shutdown to the worker and
// waits for it.
void kivo_docs_uninit(void) {
    API_LOG_DEFAULT();
    Impl().Uninit();
}

int kivo_docs_set_cache_directory(const char* directory) {
    API_LOG("dir=%s", Text(directory).c_str());
    return Impl().SetCacheDirectory(Text(directory));
}

void kivo_docs_set_user_id(const char* user_id) {
    API_LOG("usrID=%s", Text(user_id).c_str());
    Impl().SetUserId(Text(user_id));
}

// The key is passed on but left out of the log line, as in the other exports that take an
// auth_key.
uint32_t kivo_docs_load(const char* file_id, const char* auth_key) {
    API_LOG("fileid=%s", Text(file_id).c_str());
    return Impl().LoadPdf(Text(file_id), Text(auth_key));
}

uint32_t kivo_docs_get_page_image(const char* file_id, const KivoDocsPageRequest* request) {
    // Starts zeroed, so a null request gives the log and the SDK object defined values instead of
    // a null dereference. The caller's struct is not needed after the return.
    KivoDocsPageRequest copy{};
    if (request)
        copy = *request;
    // The rotation counts quarter turns and is logged in degrees: 3 appears as 270. The SDK object
    // still gets the raw count.
    API_LOG("fid=%s,vnum=%u,rate=%f,rot=%u", Text(file_id).c_str(), copy.virtual_page,
            static_cast<double>(copy.rate), static_cast<unsigned>(copy.rotation * 90));
    return Impl().GetPdfPageImage(Text(file_id), copy);
}

uint32_t kivo_docs_unload(const char* file_id) {
    API_LOG("fileid=%s", Text(file_id).c_str());
    return Impl().UnloadPdf(Text(file_id));
}

void kivo_docs_set_split_size(uint32_t width, uint32_t height) {
    API_LOG("w=%u,h=%u", width, height);
    Impl().ResetSplitSize(width, height);
}

void kivo_docs_set_display_type(KivoDocsDisplayType type) {
    // The log knows two names: 1 is "Origin" and every other value shows as "Adjust". The value
    // itself goes on unchanged.
    API_LOG("type=%s", type == 1 ? "Origin" : "Adjust");
    Impl().SetDisplayType(type);
}

// This goes to the settings object, not to the page cache, which asks for the flag through
// KivoDocsImpl::GetRGBARevert.
void kivo_docs_set_rgba_type(int revert) {
    API_LOG("revert=%s", revert ? "true" : "false");
    Impl().Settings()->SetRGBARevert(revert != 0);
}

uint32_t kivo_docs_upload(const char* path, int render_type, const char* /*password*/) {
    API_LOG("file=%s,renderType=%d", Text(path).c_str(), render_type);
    return Impl().Upload(Text(path), render_type);
}

uint32_t kivo_docs_cancel_upload(uint32_t convert_seq) {
    API_LOG("seq=%u", convert_seq);
    return Impl().CancelUpload(convert_seq);
}

uint32_t kivo_docs_query_file_info(const char* file_id) {
    API_LOG("fileid=%s", Text(file_id).c_str());
    return Impl().QueryFileInfo(Text(file_id));
}

uint32_t kivo_docs_download_file(const char* file_id, const char* target_path,
                                 const char* auth_key) {
    API_LOG("fileid=%s", Text(file_id).c_str());
    return Impl().FileSaveAS(Text(file_id), Text(target_path), Text(auth_key));
}

int kivo_docs_cancel_download_file(uint32_t seq) {
    API_LOG("seq=%u", seq);
    return 0;
}

uint32_t kivo_docs_download_cache(const char* file_id, const char* auth_key) {
    API_LOG("fileid=%s", Text(file_id).c_str());
    return Impl().FileCacheSave(Text(file_id), Text(auth_key));
}

uint32_t kivo_docs_cache_exist(const char* file_id, const char* auth_key) {
    API_LOG("fileid=%s", Text(file_id).c_str());
    return Impl().QueryCahceExist(Text(file_id), Text(auth_key));
}

uint32_t kivo_docs_cancel_download_cache(uint32_t cache_seq) {
    API_LOG("seq=%u", cache_seq);
    return Impl().CancelCache(cache_seq);
}

// This and the registrations below work alike: one function for each event, with a later call
// replacing the earlier pair and a null fn dropping ctx as well. Nothing here frees ctx, so it
// stays the caller's and must live as long as it is registered. Registration does not depend on
// init, so it can come first and miss no answer.
void kivo_docs_reg_init_notify(kivo_docs_init_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_INIT, fn, ctx);
}
void kivo_docs_reg_uploading_notify(kivo_docs_uploading_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_UPLOADING, fn, ctx);
}
void kivo_docs_reg_convert_status_notify(kivo_docs_convert_status_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_CONVERT_STATUS, fn, ctx);
}
void kivo_docs_reg_cancel_upload_notify(kivo_docs_cancel_upload_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_CANCEL_UPLOAD, fn, ctx);
}
void kivo_docs_reg_load_notify(kivo_docs_load_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_LOAD, fn, ctx);
}
void kivo_docs_reg_get_page_image_notify(kivo_docs_get_page_image_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_PAGE_IMAGE, fn, ctx);
}
void kivo_docs_reg_query_file_info_notify(kivo_docs_query_file_info_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_FILE_INFO, fn, ctx);
}
void kivo_docs_reg_file_saveas_notify(kivo_docs_file_saveas_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_SAVEAS, fn, ctx);
}
void kivo_docs_reg_download_cache_notify(kivo_docs_download_cache_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_DOWNLOAD_CACHE, fn, ctx);
}
void kivo_docs_reg_cache_exist_notify(kivo_docs_cache_exist_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_CACHE_EXIST, fn, ctx);
}
void kivo_docs_reg_cancel_cache_notify(kivo_docs_cancel_cache_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_CANCEL_CACHE, fn, ctx);
}
void kivo_docs_reg_downloading_notify(kivo_docs_downloading_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_DOWNLOADING, fn, ctx);
}
void kivo_docs_reg_cancel_saveas_notify(kivo_docs_cancel_saveas_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_CANCEL_SAVEAS, fn, ctx);
}
void kivo_docs_reg_error_notify(kivo_docs_error_notify_func fn, void* ctx) {
    API_REGISTER(KIVO_DOCS_CB_ERROR, fn, ctx);
}

}  // extern "C"
