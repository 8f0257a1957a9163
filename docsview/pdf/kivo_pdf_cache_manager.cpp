/*
 * Turns a request for a virtual page at a zoom rate into pixels in one shared buffer, or into a
 * fetch of the page's file. GetVirtualPageImage has RefreshCache size and divide the buffer, then
 * SetCacheImage looks in the slots and on disk, and either renders through RenderLocked or hands a
 * request to the owner. A document must be made current first, through SetCachePdf or SwitchFile,
 * because it supplies the pages and the split threshold that sizes a slot. Threshold, rate and
 * buffer are shared under m_lock, which is recursive because some methods call others while
 * holding it.
 */
#include "docsview/pdf/kivo_pdf_cache_manager.h"

#include <algorithm>
#include <cmath>

#include "base/io/kivo_file.h"
#include "base/io/kivo_io.h"
#include "docsview/pdf/kivo_pdf_cache_host.h"
#include "docsview/pdf/kivo_pdf_cache_memory.h"
#include "docsview/pdf/kivo_pdf_document.h"
#include "docsview/sdk/kivo_docs_file_helpers.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {
namespace {

// A page file this small was never a whole page file, unless it arrived so.
constexpr long long kSmallestPageFile = 1024;

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

KivoPdfCacheManager::KivoPdfCacheManager(KivoPdfCacheHost* host) : m_host(host) {}

KivoPdfCacheManager::~KivoPdfCacheManager() {
    UnInit();
}

bool KivoPdfCacheManager::Init(const _tagKIVOSIZE& split_size) {
    Lock lock(m_lock);
    if (!m_initialised) {
        m_initialised = true;
        m_split_width = static_cast<uint32_t>(split_size.width);
        m_split_height = static_cast<uint32_t>(split_size.height);
        SetSplitSize(split_size.width, split_size.height);
    }
    return true;
}

void KivoPdfCacheManager::UnInit() {
    KIVO_DOCS_LOG(3, "KEY_LOCAL", "UnInit");
    Lock lock(m_lock);
    m_initialised = false;
    if (m_memory) {
        m_memory->ClearCache();
        m_memory.reset();
    }
    // Releasing the last reference to a document runs ~KivoPdf, which takes g_mutexPDF while
    // m_lock is held. m_arrived is kept, so files that arrived earlier still count as whole.
    m_current.reset();
    m_documents.clear();
}

void KivoPdfCacheManager::SetSplitSize(int32_t width, int32_t height) {
    Lock lock(m_lock);
    // Only the area is replaced; the sides stored by Init stay, and GetKivoPdf builds further
    // documents from those.
    m_split_threshold = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    KIVO_DOCS_LOG(3, "KEY_LOCAL", "SplitThreshold = %d, width = %ld, height = %ld",
                  m_split_threshold, static_cast<long>(m_split_width),
                  static_cast<long>(m_split_height));
}

std::shared_ptr<KivoPdf> KivoPdfCacheManager::GetCurrentKivoPdf() {
    Lock lock(m_lock);
    return m_current;
}

std::shared_ptr<KivoPdf> KivoPdfCacheManager::GetKivoPdf(const std::string& hash) {
    Lock lock(m_lock);
    for (const auto& document : m_documents) {
        if (document->GetHash() == hash)
            return document;
    }
    return nullptr;
}

std::shared_ptr<KivoPdf> KivoPdfCacheManager::GetKivoPdf(const std::string& hash,
                                                         const std::string& file_name,
                                                         int32_t type,
                                                         int32_t sub_file_count,
                                                         const std::vector<PdfPage>& pages) {
    if (auto found = GetKivoPdf(hash))
        return found;
    _tagKIVOSIZE split;
    {
        Lock lock(m_lock);
        // The sides given to Init, not a size rescaled for an earlier document, so that each
        // document rescales from the same start.
        split.width = static_cast<int32_t>(m_split_width);
        split.height = static_cast<int32_t>(m_split_height);
    }
    // Built outside the lock: the owner hears of the rescaled split size.
    auto document =
        std::make_shared<KivoPdf>(m_host, hash, file_name, type, sub_file_count, pages, split);
    Lock lock(m_lock);
    m_documents.push_back(document);
    return document;
}

bool KivoPdfCacheManager::HavePdfLoaded(const std::string& hash) {
    return GetKivoPdf(hash) != nullptr;
}

bool KivoPdfCacheManager::SetCachePdf(const std::string& hash,
                                      const std::string& file_name,
                                      int32_t type,
                                      int32_t sub_file_count,
                                      const std::vector<PdfPage>& pages,
                                      std::vector<PdfVirtualPage>& virtual_pages) {
    KIVO_DOCS_LOG(3, "KEY_LOCAL", "filehash = %s", hash.c_str());
    auto document = GetKivoPdf(hash, file_name, type, sub_file_count, pages);
    Lock lock(m_lock);
    SwitchFileLocked(document);
    if (!m_current)
        return false;
    return m_current->GetVirtualPages(virtual_pages);
}

void KivoPdfCacheManager::SwitchFile(const std::shared_ptr<KivoPdf>& document) {
    Lock lock(m_lock);
    SwitchFileLocked(document);
}

void KivoPdfCacheManager::SwitchFileLocked(const std::shared_ptr<KivoPdf>& document) {
    if (!document)
        return;
    // A slot knows its page by number alone, so page 1 of the previous document would answer for
    // page 1 of this one. Emptying the slots also makes the next RefreshCache divide the buffer
    // anew at an unchanged rate, as a different threshold requires.
    if (m_memory)
        m_memory->ClearCache();
    if (!m_current || m_current->GetHash() != document->GetHash())
        m_current = document;
    m_split_threshold = m_current->GetSplitThreshold();
}

void KivoPdfCacheManager::ClearCache(const std::string& hash) {
    Lock lock(m_lock);
    auto document = GetKivoPdf(hash);
    if (!document)
        return;
    if (document == m_current && m_memory) {
        m_memory->ClearCache();
        m_memory.reset();
    }
    m_documents.remove(document);
}

int KivoPdfCacheManager::RefreshCache(uint32_t virtual_page, float rate) {
    if (!std::isfinite(rate) || rate <= 0.0f)
        return kPdfCacheBadRate;
    const uint32_t most = m_host ? m_host->GetMaxVirtualPageSize() : 0;
    Lock lock(m_lock);
    const float threshold = static_cast<float>(m_split_threshold);
    // The threshold is an area in pixels, so the need grows with the square of the rate, at 4
    // bytes a pixel: 1,000,000 pixels at rate 1.5 ask for 9,000,000 bytes.
    const float want = threshold * rate * rate * 4.0f;
    const uint32_t slot =
        want <= static_cast<float>(most) ? static_cast<uint32_t>(want) : most;
    // Reached, for instance, with a threshold of 0, when no page could be cut, or without an
    // owner, when the maximum is 0.
    if (slot == 0)
        return kPdfCacheNoSlotSize;
    float effective = rate;
    // Solves the slot formula for the rate once the maximum is the limit. With a threshold of
    // 1,000,000 and a maximum of 16,000,000, rate 3 would need 36,000,000 bytes, so the page is
    // drawn at sqrt(16 * 0.25) = 2.
    if (m_split_threshold != 0 && slot == most)
        effective = std::sqrt((static_cast<float>(most) / threshold) * 0.25f);
    if (!m_memory) {
        m_cache_size = slot;
        m_memory = std::make_shared<KivoPdfCacheMemory>(m_cache_size, false, "");
    } else if (slot > m_cache_size) {
        // Starting from at least 1 keeps the doubling from looping on 0, and 64 bits keep it from
        // wrapping. A size of 3,000,000 with a slot of 10,000,000 goes to 6,000,000, then
        // 12,000,000. Cutting that to the maximum still leaves room for one slot, as a slot never
        // exceeds the maximum.
        uint64_t size = std::max<uint32_t>(m_cache_size, 1);
        while (size < slot)
            size *= 2;
        m_cache_size = static_cast<uint32_t>(std::min<uint64_t>(size, most));
        m_memory = std::make_shared<KivoPdfCacheMemory>(m_cache_size, false, "");
    }
    m_slot_size = slot;
    m_rate = effective;
    m_memory->RefreshCache(slot, effective);
    // Frees the pages of earlier requests. A buffer of one slot that still held page 1 would have
    // no address to offer for page 2, and nothing would be rendered.
    if (m_current)
        m_memory->SetVirtualPageCacheNum(virtual_page);
    return 0;
}

int KivoPdfCacheManager::GetVirtualPageImage(uint32_t seq,
                                             const std::string& file_id,
                                             uint32_t virtual_page,
                                             float rate,
                                             VirtualPageImage& image,
                                             bool& downloading) {
    downloading = false;
    // Has to come first: SetCacheImage works with the buffer, slot size and rate that this call
    // stores. A refusal leaves all of them, and the image, as they were.
    const int refreshed = RefreshCache(virtual_page, rate);
    if (refreshed != 0) {
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "virtualPageNum = %u not served, rate = %f, code = %d",
                      virtual_page, static_cast<double>(rate), refreshed);
        return refreshed;
    }
    const auto current = GetCurrentKivoPdf();
    downloading = !SetCacheImage(seq, file_id, current ? current->GetHash() : std::string(),
                                 virtual_page, image);
    return 0;
}

bool KivoPdfCacheManager::SetCacheImage(uint32_t seq,
                                        const std::string& file_id,
                                        const std::string& hash,
                                        uint32_t virtual_page,
                                        VirtualPageImage& image) {
    if (virtual_page == 0)
        return true;
    std::shared_ptr<KivoPdf> current;
    float rate = 1.0f;
    {
        Lock lock(m_lock);
        if (m_memory && m_memory->GetVirtualPageCache(virtual_page, image))
            return true;
        current = m_current;
        rate = m_rate;
    }
    if (!current || current->GetHash() != hash)
        return true;
    current->SetRequestingFileId(file_id);

    PdfVirtualPage record;
    std::string file_name;
    std::vector<std::string> urls;
    // The answer can be ignored: an unknown number leaves file_name and urls empty, so the call
    // ends at the urls test below with the image untouched.
    current->GetVirtualPageInfo(virtual_page, record, file_name, urls);
    auto scale = [rate](int32_t value) {
        return static_cast<int32_t>(static_cast<float>(value) * rate);
    };
    PdfVirtualPage scaled = record;
    scaled.rect = {scale(record.rect.left), scale(record.rect.top), scale(record.rect.right),
                   scale(record.rect.bottom)};

    const std::string path = GetLocalFilePath(hash.c_str(), file_name.c_str()).c_str();
    bool present = !file_name.empty() && !path.empty() && kivo::io::CFile::IsExisted(path.c_str());
    // A small file counts as present only if its arrival was noted. A 900-byte file left on disk
    // by an earlier run is fetched again, while one that just arrived at 900 bytes is rendered;
    // otherwise each request for it would start another download.
    if (present && kivoio_fsize(path.c_str()) <= kSmallestPageFile) {
        Lock lock(m_lock);
        present = m_arrived.count(path) > 0;
    }
    if (present) {
        Lock lock(m_lock);
        return RenderLocked(current, virtual_page, scaled, file_name, image);
    }
    if (urls.empty() || !m_host)
        return true;
    PdfPageFileRequest request;
    request.seq = seq;
    request.urls = urls;
    request.file_name = file_name;
    request.hash = hash;
    request.file_id = file_id;
    request.virtual_page = virtual_page;
    // The rate in use, already reduced when the maximum was the limit, not the one the caller
    // asked for.
    request.rate = rate;
    request.doc_type = current->GetFileType();
    m_host->Download(request);
    return false;
}

bool KivoPdfCacheManager::RenderLocked(const std::shared_ptr<KivoPdf>& document,
                                       uint32_t virtual_page,
                                       const PdfVirtualPage& scaled,
                                       const std::string& file_name,
                                       VirtualPageImage& image) {
    unsigned char* address = m_memory ? m_memory->GetVirtualPageCacheAddress(scaled) : nullptr;
    uint32_t length = 0;
    _tagKIVOSIZE size;
    const uint32_t source =
        address ? document->LoadVirtualPage(virtual_page, m_rate, m_slot_size, address, length, size)
                : 0;
    if (source == 0 || !address) {
        image = VirtualPageImage();
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "render failed, virtualPageNum = %d, rate = %f, datalen = %d",
                      virtual_page, static_cast<double>(m_rate), length);
    } else {
        image.width = size.width;
        image.height = size.height;
        image.pixels = address;
    }
    document->UnloadVirtualPage(static_cast<int>(scaled.page_index_in_file), file_name);
    KIVO_DOCS_LOG(3, "KEY_LOCAL", "virtualPageNum = %d, rate = %f, datalen = %d", virtual_page,
                  static_cast<double>(m_rate), length);
    // True after a failed render too: it says that no download was started, and the caller tells
    // the failure by the zero-sized image.
    return true;
}

void KivoPdfCacheManager::NoteArrived(const std::string& hash, const std::string& file_name) {
    const std::string path = GetLocalFilePath(hash.c_str(), file_name.c_str()).c_str();
    Lock lock(m_lock);
    if (!path.empty())
        m_arrived.insert(path);
}

void KivoPdfCacheManager::PreDownload(const std::string& hash, const std::string& file_name) {
    NoteArrived(hash, file_name);
    std::shared_ptr<KivoPdf> current;
    {
        Lock lock(m_lock);
        current = m_current;
    }
    // Called with m_lock released, since the document goes on to call the owner.
    if (current && current->GetHash() == hash)
        current->PreDownload(hash);
}

uint32_t KivoPdfCacheManager::GetSplitThreshold() {
    Lock lock(m_lock);
    return m_split_threshold;
}

uint32_t KivoPdfCacheManager::GetSlotSize() {
    Lock lock(m_lock);
    return m_slot_size;
}

float KivoPdfCacheManager::GetEffectiveRate() {
    Lock lock(m_lock);
    return m_rate;
}

uint32_t KivoPdfCacheManager::GetCacheBufferSize() {
    Lock lock(m_lock);
    // m_cache_size can outlive its buffer, so the buffer itself is asked; it answers 0 when its
    // allocation failed.
    return m_memory ? m_memory->size() : 0;
}

uint32_t KivoPdfCacheManager::GetCacheSlotCount() {
    Lock lock(m_lock);
    return m_memory ? m_memory->GetCachePageCount() : 0;
}

}  // namespace KIVO
