/* The document library's C interface: 40 functions, 14 callback slots and
 * the records that cross them.
 *
 * Requests return a sequence number at once (never 0) and are answered later
 * through the callback registered for that kind of answer. Every callback
 * runs on the library's worker thread "docs_mt", one at a time; pointers it
 * receives are valid only during the call. A null string argument reads as
 * "". Registration works at any time from any thread; a null function clears
 * the slot and returns once no call of the old function is running.
 *
 * Records have natural alignment; their layouts are fixed (checked below). */
#ifndef KIVO_DOCS_API_H
#define KIVO_DOCS_API_H

#include <stdbool.h>
#include <stdint.h>

#if defined(__cplusplus)
extern "C" {
#endif

#define KIVO_DOCS_EXPORT __attribute__((visibility("default")))

typedef int32_t KivoDocsErrorCode;
typedef int32_t KivoDocsType;        /* 1, 2, 4, 8, 16, 32, 512, 1024, 2048; 0 unknown */
typedef int32_t KivoDocsStatus;      /* 0 not ready yet, 1 final */
typedef int32_t KivoDocsImageSource; /* 0 pixels, 1 image file, 2 small image file */
typedef int32_t KivoDocsDisplayType; /* 0 Adjust, 1 Origin */
typedef int32_t KivoDocsLogLevel;    /* 0 panic .. 4 debug */

enum {
    KIVO_DOCS_OK = 0,
    KIVO_DOCS_UNKNOWN = -1,
    KIVO_DOCS_EMPTY_ARGUMENT = -2,
    KIVO_DOCS_NO_IMAGE = -6,
    KIVO_DOCS_NOT_SENT = -100,
    KIVO_DOCS_PREFERENCE_LOST = -101,
    KIVO_DOCS_NETWORK_TIMEOUT = -102,
    KIVO_DOCS_EMPTY_PATH = -105,
    KIVO_DOCS_BAD_FILE_TYPE = -108,
    KIVO_DOCS_UPLOAD_FAILED = -109,
    KIVO_DOCS_RESERVED_110 = -110,
    KIVO_DOCS_NO_PIXELS = -111,
    KIVO_DOCS_EXPIRED = -112,
    KIVO_DOCS_REQUEST_REPLACED = -113,
    KIVO_DOCS_LOW_SPACE = -115,
    KIVO_DOCS_PREFERENCE_FAILED = -116,
    KIVO_DOCS_FILE_TOO_BIG = -117,
    KIVO_DOCS_RESERVED_118 = -118,
    KIVO_DOCS_ALREADY_UPLOADING = -119,
    KIVO_DOCS_INIT_REFUSED = -122,
    KIVO_DOCS_EMPTY_FILE = -123,
};

/* Callback slots. */
enum {
    KIVO_DOCS_CB_INIT = 0,
    KIVO_DOCS_CB_UPLOADING = 1,
    KIVO_DOCS_CB_CONVERT_STATUS = 2,
    KIVO_DOCS_CB_CANCEL_UPLOAD = 3,
    KIVO_DOCS_CB_LOAD = 4,
    KIVO_DOCS_CB_PAGE_IMAGE = 5,
    KIVO_DOCS_CB_FILE_INFO = 6,
    KIVO_DOCS_CB_SAVEAS = 7,
    KIVO_DOCS_CB_DOWNLOAD_CACHE = 8,
    KIVO_DOCS_CB_CACHE_EXIST = 9,
    KIVO_DOCS_CB_CANCEL_CACHE = 10,
    KIVO_DOCS_CB_DOWNLOADING = 11,
    KIVO_DOCS_CB_CANCEL_SAVEAS = 12,
    KIVO_DOCS_CB_ERROR = 13,
    KIVO_DOCS_CB_COUNT = 14,
};

typedef struct KivoDocsPageRequest {
    uint32_t virtual_page; /* 1-based */
    float rate;
    int32_t rotation; /* quarter turns */
} KivoDocsPageRequest;

typedef struct KivoDocsPageReply {
    uint32_t page_number;
    uint32_t width;
    uint32_t height;
    uint32_t buffer_size; /* width x height x 4 */
    uint8_t reserved[8];
    unsigned char* pixels; /* source 0 */
    char file_id[512];
    char image_path[1024]; /* sources 1 and 2 */
    float rate;
    uint8_t padding[4];
} KivoDocsPageReply;

typedef struct KivoDocsVirtualPageInfo {
    uint32_t virtual_page;
    int32_t width;
    int32_t height;
} KivoDocsVirtualPageInfo;

typedef struct KivoDocsPageInfo {
    uint32_t virtual_page_count;
    uint32_t page_number;
    uint32_t width;
    uint32_t height;
    int32_t orientation; /* 0 stacked, 1 side by side */
    uint8_t padding[4];
    KivoDocsVirtualPageInfo* virtual_pages;
    char note[20480];
    char thumbnail_url[20480];
} KivoDocsPageInfo;

typedef struct KivoDocsSubFile {
    KivoDocsPageInfo* pages;
    uint32_t page_count;
    char name[1024];
    char url[1024];
    uint8_t padding[4];
} KivoDocsSubFile;

typedef struct KivoDocsFileInfo {
    uint32_t file_type;
    uint32_t expected_type;
    uint32_t file_size;
    uint32_t page_count;
    uint32_t width;
    uint32_t height;
    char file_name[1024];
    char url[1024];
    char hash[512];
} KivoDocsFileInfo;

typedef struct KivoDocsConvertInfo {
    uint32_t status;
    uint32_t file_size;
    double estimated_time;
    char file_name[1024];
    char file_id[1024];
    uint32_t file_type;
    uint32_t expected_type;
} KivoDocsConvertInfo;

typedef struct KivoProgress {
    float fraction;
    uint8_t padding[4];
    int64_t reserved; /* always 0 */
} KivoProgress;

typedef void (*kivo_docs_init_notify_func)(uint32_t seq, KivoDocsErrorCode code, void* ctx);
typedef void (*kivo_docs_uploading_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                                const char* upload_text,
                                                const KivoProgress* progress, void* ctx);
typedef void (*kivo_docs_convert_status_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                                     const KivoDocsConvertInfo* info, void* ctx);
typedef void (*kivo_docs_cancel_upload_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                                    void* ctx);
typedef void (*kivo_docs_load_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                           KivoDocsType type, const char* file_name,
                                           const KivoDocsSubFile* sub_files, int32_t count,
                                           void* ctx);
typedef void (*kivo_docs_get_page_image_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                                     KivoDocsStatus status,
                                                     KivoDocsImageSource source,
                                                     const KivoDocsPageReply* reply, void* ctx);
typedef void (*kivo_docs_query_file_info_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                                      const KivoDocsFileInfo* info, void* ctx);
typedef void (*kivo_docs_file_saveas_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                                  void* ctx);
typedef void (*kivo_docs_download_cache_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                                     void* ctx);
typedef void (*kivo_docs_cache_exist_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                                  bool exists, void* ctx);
typedef void (*kivo_docs_cancel_cache_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                                   void* ctx);
typedef void (*kivo_docs_downloading_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                                  const KivoProgress* progress, void* ctx);
typedef void (*kivo_docs_cancel_saveas_notify_func)(uint32_t seq, KivoDocsErrorCode code,
                                                    void* ctx);
typedef void (*kivo_docs_error_notify_func)(const char* file_id, KivoDocsErrorCode code,
                                            void* ctx);

/* Initialisation and logging. */
KIVO_DOCS_EXPORT void kivo_docs_set_test_env(int test);
KIVO_DOCS_EXPORT int kivo_docs_set_log_folder(const char* path, KivoDocsLogLevel level);
KIVO_DOCS_EXPORT void kivo_docs_write_log(KivoDocsLogLevel level, const char* text);
KIVO_DOCS_EXPORT void kivo_docs_set_log_headinfo(const char* text);
KIVO_DOCS_EXPORT void kivo_docs_set_device_id(const char* id);
KIVO_DOCS_EXPORT bool kivo_docs_set_custom_config(const char* key, const char* value);
/* Null for a value never set or empty; valid until the key is set again. */
KIVO_DOCS_EXPORT const char* kivo_docs_get_custom_config(const char* key);
/* A sign longer than 1024 bytes is refused: the init answer carries -2. */
KIVO_DOCS_EXPORT uint32_t kivo_docs_init(uint32_t app_id, const uint8_t* sign, uint32_t sign_len,
                                         const char* data_folder);
KIVO_DOCS_EXPORT uint32_t kivo_docs_init_with_token(const char* token, const char* data_folder);
/* Returns once the shutdown ran; from inside a callback it runs at once. */
KIVO_DOCS_EXPORT void kivo_docs_uninit(void);
KIVO_DOCS_EXPORT int kivo_docs_set_cache_directory(const char* directory);
KIVO_DOCS_EXPORT void kivo_docs_set_user_id(const char* user_id);

/* Documents and pages. */
KIVO_DOCS_EXPORT uint32_t kivo_docs_load(const char* file_id, const char* auth_key);
/* A null request reads as all zero. A newer request for the same page and
 * rate replaces an older one, which is not answered. */
KIVO_DOCS_EXPORT uint32_t kivo_docs_get_page_image(const char* file_id,
                                                   const KivoDocsPageRequest* request);
/* No callback answers it. */
KIVO_DOCS_EXPORT uint32_t kivo_docs_unload(const char* file_id);
KIVO_DOCS_EXPORT void kivo_docs_set_split_size(uint32_t width, uint32_t height);
KIVO_DOCS_EXPORT void kivo_docs_set_display_type(KivoDocsDisplayType type);
KIVO_DOCS_EXPORT void kivo_docs_set_rgba_type(int revert);

/* Transfers. The password is never used nor logged. */
KIVO_DOCS_EXPORT uint32_t kivo_docs_upload(const char* path, int render_type, const char* password);
KIVO_DOCS_EXPORT uint32_t kivo_docs_cancel_upload(uint32_t convert_seq);
KIVO_DOCS_EXPORT uint32_t kivo_docs_query_file_info(const char* file_id);
KIVO_DOCS_EXPORT uint32_t kivo_docs_download_file(const char* file_id, const char* target_path,
                                                  const char* auth_key);
/* Does nothing and returns 0: a save-as cannot be cancelled; no callback. */
KIVO_DOCS_EXPORT int kivo_docs_cancel_download_file(uint32_t seq);
KIVO_DOCS_EXPORT uint32_t kivo_docs_download_cache(const char* file_id, const char* auth_key);
KIVO_DOCS_EXPORT uint32_t kivo_docs_cache_exist(const char* file_id, const char* auth_key);
KIVO_DOCS_EXPORT uint32_t kivo_docs_cancel_download_cache(uint32_t cache_seq);

/* Callback registration (slot 12 is never called). */
KIVO_DOCS_EXPORT void kivo_docs_reg_init_notify(kivo_docs_init_notify_func fn, void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_uploading_notify(kivo_docs_uploading_notify_func fn, void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_convert_status_notify(kivo_docs_convert_status_notify_func fn,
                                                          void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_cancel_upload_notify(kivo_docs_cancel_upload_notify_func fn,
                                                         void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_load_notify(kivo_docs_load_notify_func fn, void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_get_page_image_notify(kivo_docs_get_page_image_notify_func fn,
                                                          void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_query_file_info_notify(kivo_docs_query_file_info_notify_func fn,
                                                           void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_file_saveas_notify(kivo_docs_file_saveas_notify_func fn,
                                                       void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_download_cache_notify(kivo_docs_download_cache_notify_func fn,
                                                          void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_cache_exist_notify(kivo_docs_cache_exist_notify_func fn,
                                                       void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_cancel_cache_notify(kivo_docs_cancel_cache_notify_func fn,
                                                        void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_downloading_notify(kivo_docs_downloading_notify_func fn,
                                                       void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_cancel_saveas_notify(kivo_docs_cancel_saveas_notify_func fn,
                                                         void* ctx);
KIVO_DOCS_EXPORT void kivo_docs_reg_error_notify(kivo_docs_error_notify_func fn, void* ctx);

#if defined(__cplusplus)
}  /* extern "C" */

#include <cstddef>
static_assert(sizeof(KivoDocsPageRequest) == 12, "page request layout");
static_assert(sizeof(KivoDocsPageReply) == 1576 && offsetof(KivoDocsPageReply, pixels) == 24 &&
                  offsetof(KivoDocsPageReply, file_id) == 32 &&
                  offsetof(KivoDocsPageReply, image_path) == 544 &&
                  offsetof(KivoDocsPageReply, rate) == 1568,
              "page reply layout");
static_assert(sizeof(KivoDocsSubFile) == 2064 && offsetof(KivoDocsSubFile, page_count) == 8 &&
                  offsetof(KivoDocsSubFile, name) == 12 && offsetof(KivoDocsSubFile, url) == 1036,
              "sub-file layout");
static_assert(sizeof(KivoDocsPageInfo) == 40992 && offsetof(KivoDocsPageInfo, orientation) == 16 &&
                  offsetof(KivoDocsPageInfo, virtual_pages) == 24 &&
                  offsetof(KivoDocsPageInfo, note) == 32 &&
                  offsetof(KivoDocsPageInfo, thumbnail_url) == 20512,
              "page record layout");
static_assert(sizeof(KivoDocsVirtualPageInfo) == 12, "virtual page layout");
static_assert(sizeof(KivoDocsFileInfo) == 2584 && offsetof(KivoDocsFileInfo, file_name) == 24 &&
                  offsetof(KivoDocsFileInfo, url) == 1048 && offsetof(KivoDocsFileInfo, hash) == 2072,
              "file information layout");
static_assert(sizeof(KivoDocsConvertInfo) == 2072 &&
                  offsetof(KivoDocsConvertInfo, estimated_time) == 8 &&
                  offsetof(KivoDocsConvertInfo, file_name) == 16 &&
                  offsetof(KivoDocsConvertInfo, file_id) == 1040 &&
                  offsetof(KivoDocsConvertInfo, file_type) == 2064,
              "conversion record layout");
static_assert(sizeof(KivoProgress) == 16 && offsetof(KivoProgress, reserved) == 8,
              "progress layout");
#endif

#endif /* KIVO_DOCS_API_H */
