/*
 * Decides which set of C functions the bridge calls. An installed table wins, otherwise the
 * library's own is used, and the choice is made afresh on each kivoDocsApi() call.
 */
#include "service/docs/kivo_docs_api_table.h"

#include <atomic>

namespace KIVOWHITEBOARDVIEW {

namespace {

std::atomic<const KivoDocsApiTable*> g_installed{nullptr};

}  // namespace

const KivoDocsApiTable& kivoDocsLibraryApi() {
    // The initialiser is positional, so its entries must keep the member order of
    // KivoDocsApiTable. Swapping two functions of the same signature would still compile and would
    // call the wrong one.
    static const KivoDocsApiTable table{
        kivo_docs_set_test_env,
        kivo_docs_set_log_folder,
        kivo_docs_set_cache_directory,
        kivo_docs_set_rgba_type,
        kivo_docs_init,
        kivo_docs_init_with_token,
        kivo_docs_uninit,
        kivo_docs_upload,
        kivo_docs_cancel_upload,
        kivo_docs_load,
        kivo_docs_get_page_image,
        kivo_docs_download_file,
        kivo_docs_cancel_download_file,
        kivo_docs_download_cache,
        kivo_docs_cancel_download_cache,
        kivo_docs_cache_exist,
        kivo_docs_reg_init_notify,
        kivo_docs_reg_uploading_notify,
        kivo_docs_reg_convert_status_notify,
        kivo_docs_reg_cancel_upload_notify,
        kivo_docs_reg_load_notify,
        kivo_docs_reg_get_page_image_notify,
        kivo_docs_reg_query_file_info_notify,
        kivo_docs_reg_file_saveas_notify,
        kivo_docs_reg_cancel_saveas_notify,
        kivo_docs_reg_download_cache_notify,
        kivo_docs_reg_cache_exist_notify,
        kivo_docs_reg_cancel_cache_notify,
        kivo_docs_reg_downloading_notify,
        kivo_docs_set_custom_config,
    };
    return table;
}

const KivoDocsApiTable& kivoDocsApi() {
    // Read once into a local, so the null test and the dereference see the same pointer even if
    // another thread installs a table in between.
    const KivoDocsApiTable* installed = g_installed.load();
    return installed ? *installed : kivoDocsLibraryApi();
}

void setKivoDocsApi(const KivoDocsApiTable* table) {
    g_installed.store(table);
}

}  // namespace KIVOWHITEBOARDVIEW
