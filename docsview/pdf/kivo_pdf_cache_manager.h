// KivoPdfCacheManager: the page-image cache of the document library. It keeps
// the loaded documents and the current one, and serves a virtual page at a
// zoom rate from one cache buffer: rendered from its page file when the file
// is on disk, or by asking the owner to fetch the file first, after which the
// owner asks again.
//
// The cache buffer grows by doubling up to the maximum virtual page size and
// is reused across rates and documents; an image points into it and stays
// valid until the next request is served. A page that would need more than
// that maximum renders at the reduced rate that fits.
//
// Threads: every call on the SDK worker task. The manager's lock comes before
// the open page files' (g_mutexPDF) and the registry's; no lock of the
// manager is held while the owner is called.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "docsview/conversion/kivo_pdf_page.h"
#include "docsview/pdf/kivo_pdf_types.h"

namespace KIVO {

class KivoPdf;
class KivoPdfCacheHost;
class KivoPdfCacheMemory;

// Answers of GetVirtualPageImage besides 0.
constexpr int kPdfCacheBadRate = -2;     // not finite, or not above 0
constexpr int kPdfCacheNoSlotSize = -111;  // a document whose pages cannot be cut

class KivoPdfCacheManager {
  public:
    explicit KivoPdfCacheManager(KivoPdfCacheHost* host);
    ~KivoPdfCacheManager();
    KivoPdfCacheManager(const KivoPdfCacheManager&) = delete;
    KivoPdfCacheManager& operator=(const KivoPdfCacheManager&) = delete;

    // The first call fixes the split size; later ones change nothing.
    bool Init(const _tagKIVOSIZE& split_size);
    // Drops the buffer and every document; Init works again.
    void UnInit();
    void SetSplitSize(int32_t width, int32_t height);

    std::shared_ptr<KivoPdf> GetCurrentKivoPdf();
    std::shared_ptr<KivoPdf> GetKivoPdf(const std::string& hash);
    std::shared_ptr<KivoPdf> GetKivoPdf(const std::string& hash,
                                        const std::string& file_name,
                                        int32_t type,
                                        int32_t sub_file_count,
                                        const std::vector<PdfPage>& pages);
    bool HavePdfLoaded(const std::string& hash);
    // Registers a loaded document, makes it current and appends its
    // virtual pages.
    bool SetCachePdf(const std::string& hash,
                     const std::string& file_name,
                     int32_t type,
                     int32_t sub_file_count,
                     const std::vector<PdfPage>& pages,
                     std::vector<PdfVirtualPage>& virtual_pages);
    void SwitchFile(const std::shared_ptr<KivoPdf>& document);
    // Drops a document; while it is current it stays current.
    void ClearCache(const std::string& hash);
    void CancelAllCacheTask() {}

    // Serves one request: 0 with `downloading` set when the page file is
    // being fetched (the image follows it), else 0 with the image — zero
    // sized when the page was not rendered, untouched for virtual page 0 or
    // a document that is not current. kPdfCacheBadRate or
    // kPdfCacheNoSlotSize, nothing done, for a rate or a document that
    // cannot be served.
    int GetVirtualPageImage(uint32_t seq,
                            const std::string& file_id,
                            uint32_t virtual_page,
                            float rate,
                            VirtualPageImage& image,
                            bool& downloading);
    // Sizes and divides the buffer for `rate`; 0 or an answer above.
    int RefreshCache(uint32_t virtual_page, float rate);
    // False only when a download was started.
    bool SetCacheImage(uint32_t seq,
                       const std::string& file_id,
                       const std::string& hash,
                       uint32_t virtual_page,
                       VirtualPageImage& image);
    // `file_name` of document `hash` has just arrived (its download answered
    // 0): from now on it renders whatever its size.
    void NoteArrived(const std::string& hash, const std::string& file_name);
    // NoteArrived, then the current document's next missing page file is
    // fetched ahead.
    void PreDownload(const std::string& hash, const std::string& file_name);

    uint32_t GetSplitThreshold();
    uint32_t GetSlotSize();
    float GetEffectiveRate();
    uint32_t GetCacheBufferSize();
    uint32_t GetCacheSlotCount();

  private:
    void SwitchFileLocked(const std::shared_ptr<KivoPdf>& document);
    bool RenderLocked(const std::shared_ptr<KivoPdf>& document,
                      uint32_t virtual_page,
                      const PdfVirtualPage& scaled,
                      const std::string& file_name,
                      VirtualPageImage& image);

    KivoPdfCacheHost* const m_host;
    std::shared_ptr<KivoPdf> m_current;
    std::shared_ptr<KivoPdfCacheMemory> m_memory;
    std::list<std::shared_ptr<KivoPdf>> m_documents;
    bool m_initialised = false;
    uint32_t m_split_threshold = 0;
    uint32_t m_slot_size = 0;
    uint32_t m_split_width = 0;
    uint32_t m_split_height = 0;
    std::recursive_mutex m_lock;
    float m_rate = 1.0f;
    // Size of the current cache buffer; kept over UnInit, set again by the
    // next buffer.
    uint32_t m_cache_size = 0;
    // Local paths of page files that arrived in this process.
    std::set<std::string> m_arrived;
};

}  // namespace KIVO
