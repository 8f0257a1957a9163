// The document library's C functions that the bridge calls, as one table of
// pointers. The library's own table is used unless another is installed
// (tests install one that records calls and answers from its own thread).
#pragma once

#include "docsview/sdk/kivo_docs_api.h"
#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

struct KivoDocsApiTable {
    decltype(&kivo_docs_set_test_env) set_test_env;
    decltype(&kivo_docs_set_log_folder) set_log_folder;
    decltype(&kivo_docs_set_cache_directory) set_cache_directory;
    decltype(&kivo_docs_set_rgba_type) set_rgba_type;
    decltype(&kivo_docs_init) init;
    decltype(&kivo_docs_init_with_token) init_with_token;
    decltype(&kivo_docs_uninit) uninit;
    decltype(&kivo_docs_upload) upload;
    decltype(&kivo_docs_cancel_upload) cancel_upload;
    decltype(&kivo_docs_load) load;
    decltype(&kivo_docs_get_page_image) get_page_image;
    decltype(&kivo_docs_download_file) download_file;
    decltype(&kivo_docs_cancel_download_file) cancel_download_file;
    decltype(&kivo_docs_download_cache) download_cache;
    decltype(&kivo_docs_cancel_download_cache) cancel_download_cache;
    decltype(&kivo_docs_cache_exist) cache_exist;

    decltype(&kivo_docs_reg_init_notify) reg_init_notify;
    decltype(&kivo_docs_reg_uploading_notify) reg_uploading_notify;
    decltype(&kivo_docs_reg_convert_status_notify) reg_convert_status_notify;
    decltype(&kivo_docs_reg_cancel_upload_notify) reg_cancel_upload_notify;
    decltype(&kivo_docs_reg_load_notify) reg_load_notify;
    decltype(&kivo_docs_reg_get_page_image_notify) reg_get_page_image_notify;
    decltype(&kivo_docs_reg_query_file_info_notify) reg_query_file_info_notify;
    decltype(&kivo_docs_reg_file_saveas_notify) reg_file_saveas_notify;
    decltype(&kivo_docs_reg_cancel_saveas_notify) reg_cancel_saveas_notify;
    decltype(&kivo_docs_reg_download_cache_notify) reg_download_cache_notify;
    decltype(&kivo_docs_reg_cache_exist_notify) reg_cache_exist_notify;
    decltype(&kivo_docs_reg_cancel_cache_notify) reg_cancel_cache_notify;
    decltype(&kivo_docs_reg_downloading_notify) reg_downloading_notify;
    decltype(&kivo_docs_set_custom_config) set_custom_config;
};

// The document library's functions.
KIVOWHITEBOARDVIEW_EXPORT const KivoDocsApiTable& kivoDocsLibraryApi();

// The table the bridge calls now. Install one that outlives its use; null
// puts the library's back. Install before the bridge is initialised.
KIVOWHITEBOARDVIEW_EXPORT const KivoDocsApiTable& kivoDocsApi();
KIVOWHITEBOARDVIEW_EXPORT void setKivoDocsApi(const KivoDocsApiTable* table);

}  // namespace KIVOWHITEBOARDVIEW
