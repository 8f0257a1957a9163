// KivoPdf: one converted document in the page cache. Its source pages are cut
// once, at construction, into virtual pages no larger in area than the split
// threshold and numbered from 1 across the document; a virtual page renders
// at a zoom rate from its page file, which stays open while the document is
// cached; the page files not yet on disk are fetched ahead one at a time.
//
// KivoPdfVirtualPage is the full record of one virtual page. The open page
// files of every document are guarded by g_mutexPDF (taken before the page
// files' registry lock); the pending page files by a lock of their own. The
// rest is read-only after construction.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "docsview/conversion/kivo_pdf_page.h"
#include "docsview/pdf/kivo_pdf_types.h"

namespace KIVO {

class KivoPdfCacheHost;
class PDF;

extern std::mutex g_mutexPDF;

class KivoPdfVirtualPage {
  public:
    KivoPdfVirtualPage() = default;
    KivoPdfVirtualPage(uint32_t virtual_page,
                       uint32_t source_page,
                       uint32_t page_index_in_file,
                       const _tagKIVORect& rect,
                       const _tagKIVOSIZE& source_size,
                       const std::string& file_name,
                       const std::vector<std::string>* urls,
                       uint32_t orientation);

    // Replaces the five public fields; name, URLs and size stay.
    KivoPdfVirtualPage& operator=(const PdfVirtualPage& page);
    operator PdfVirtualPage() const { return m_page; }
    // Valid when both its virtual and its source page number are set.
    explicit operator bool() const { return m_page.virtual_page != 0 && m_page.source_page != 0; }

    const PdfVirtualPage& GetVirtualPage() const { return m_page; }
    const std::string& GetFilePath() const { return m_file_name; }
    std::vector<std::string> GetFileUrl() const { return m_urls; }
    const _tagKIVOSIZE& GetOrigSize() const { return m_source_size; }

  private:
    PdfVirtualPage m_page;
    std::string m_file_name;
    std::vector<std::string> m_urls;
    _tagKIVOSIZE m_source_size;
};

class KivoPdf {
  public:
    // Unless a spreadsheet, the split size is rescaled to the widest page
    // (its ratio kept) and handed to host->ResetSplitSize.
    KivoPdf(KivoPdfCacheHost* host,
            const std::string& hash,
            const std::string& file_name,
            int32_t type,
            int32_t sub_file_count,
            const std::vector<PdfPage>& pages,
            const _tagKIVOSIZE& split_size);
    ~KivoPdf();
    KivoPdf(const KivoPdf&) = delete;
    KivoPdf& operator=(const KivoPdf&) = delete;

    // Appends every virtual page in ascending number.
    bool GetVirtualPages(std::vector<PdfVirtualPage>& pages) const;
    // False, outputs untouched, for an unknown number.
    bool GetVirtualPageInfo(uint32_t virtual_page,
                            PdfVirtualPage& page,
                            std::string& file_name,
                            std::vector<std::string>& urls) const;
    size_t GetVirtualPageCount() const { return m_virtual_pages.size(); }

    // Renders the virtual page at `rate` into `buffer` (byte_limit bytes at
    // least); `image_size` receives its size once the page is found. Answers
    // the source page number, 0 on any failure.
    uint32_t LoadVirtualPage(uint32_t virtual_page,
                             float rate,
                             uint32_t byte_limit,
                             unsigned char*& buffer,
                             uint32_t& length,
                             _tagKIVOSIZE& image_size);
    // `size` shrunk, its ratio kept, until width x height x 4 fits under
    // byte_limit.
    static _tagKIVOSIZE CalculateImageSize(const _tagKIVOSIZE& size, uint32_t byte_limit);
    // The page file's open PDF, opened on demand for a source page from 1.
    std::shared_ptr<PDF> GetPdfHandler(const std::string& file_name, uint32_t source_page);
    void UnloadVirtualPage(int page_index, const std::string& file_name);
    // Starts the fetch of the first pending page file not yet on disk.
    void PreDownload(const std::string& hash);

    void SetRequestingFileId(const std::string& file_id);
    const std::string& GetHash() const { return m_hash; }
    int32_t GetFileType() const { return m_type; }
    const std::vector<PdfPage>& GetPdfPage() const { return m_pages; }
    const std::string& GetFileName() const { return m_file_name; }
    int32_t GetSubFileCount() const { return m_sub_file_count; }
    uint32_t GetSplitThreshold() const { return m_split_threshold; }

  private:
    void VirtualPageSplit(uint32_t source_page,
                          const _tagKIVOSIZE& size,
                          uint32_t current_count,
                          uint32_t threshold,
                          const std::string& file_name,
                          const std::vector<std::string>* urls,
                          uint32_t page_index_in_file);

    KivoPdfCacheHost* const m_host;
    const std::string m_hash;
    std::map<int32_t, KivoPdfVirtualPage> m_virtual_pages;
    const std::string m_file_name;
    std::map<std::string, std::shared_ptr<PDF>> m_open_files;  // g_mutexPDF
    std::mutex m_pending_lock;
    std::string m_requesting_file_id;                          // m_pending_lock
    std::vector<std::pair<uint32_t, std::string>> m_pending;   // m_pending_lock
    const int32_t m_type;
    std::vector<PdfPage> m_pages;
    const int32_t m_sub_file_count;
    uint32_t m_split_threshold = 0;
};

}  // namespace KIVO
