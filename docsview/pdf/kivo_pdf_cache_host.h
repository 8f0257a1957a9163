// What the page cache needs from the SDK object that owns it: two settings,
// the rescaled split size, and the transfer engine's two fetches of page
// files. Called on the SDK worker task; the owner outlives the cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docsview/pdf/kivo_pdf_types.h"

namespace KIVO {

// A page file an image request waits for.
struct PdfPageFileRequest {
    uint32_t seq = 0;
    std::vector<std::string> urls;
    std::string file_name;
    std::string hash;
    std::string file_id;
    uint32_t virtual_page = 0;
    float rate = 1.0f;
    int32_t doc_type = 0;
};

class KivoPdfCacheHost {
  public:
    virtual ~KivoPdfCacheHost() = default;

    // Byte order of page renders (settings): R, G, B, A when true.
    virtual bool GetRGBARevert() = 0;
    // Cap of one rendered virtual page and of the cache buffer, bytes.
    virtual uint32_t GetMaxVirtualPageSize() = 0;
    // A document rescaled the split size to its widest page; the owner hands
    // it to the cache's SetSplitSize on its worker.
    virtual void ResetSplitSize(int32_t width, int32_t height) = 0;
    // Fetch with top priority; once the file is there (or could not be), the
    // owner serves the request again and calls the cache's PreDownload.
    virtual void Download(const PdfPageFileRequest& request) = 0;
    // Fetch ahead, at the engine's pre-download priority.
    virtual void PreDownload(const std::vector<std::string>& urls,
                             const std::string& file_name,
                             const std::string& hash,
                             const std::string& file_id) = 0;
};

}  // namespace KIVO
