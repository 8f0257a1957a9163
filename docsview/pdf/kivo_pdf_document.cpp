/*
 * Cuts the pages of a document into numbered virtual pages when it is built, and later renders
 * them one at a time from the page files. LoadVirtualPage scales the stored rectangle, fits it to
 * the caller's byte limit and draws through the PDF object that GetPdfHandler opens once per file
 * and keeps. Beside this, a list of page files still to be fetched is worked off by PreDownload,
 * one file a call. Open files are guarded by g_mutexPDF and the pending list by a lock of its own.
 */
#include "docsview/pdf/kivo_pdf_document.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "docsview/pdf/kivo_pdf.h"
#include "docsview/pdf/kivo_pdf_cache_host.h"
#include "docsview/pdf/kivo_pdf_codes.h"
#include "docsview/sdk/kivo_docs_file_helpers.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {

// One mutex for the open files of every document. PDF objects are opened and destroyed under it
// and take KIVO::g_mutex themselves, so g_mutexPDF must not be requested while g_mutex is held.
std::mutex g_mutexPDF;

KivoPdfVirtualPage::KivoPdfVirtualPage(uint32_t virtual_page,
                                       uint32_t source_page,
                                       uint32_t page_index_in_file,
                                       const _tagKIVORect& rect,
                                       const _tagKIVOSIZE& source_size,
                                       const std::string& file_name,
                                       const std::vector<std::string>* urls,
                                       uint32_t orientation)
    : m_file_name(file_name), m_source_size(source_size) {
    m_page.virtual_page = virtual_page;
    m_page.source_page = source_page;
    m_page.page_index_in_file = page_index_in_file;
    m_page.rect = rect;
    m_page.orientation = orientation;
    if (urls)
        m_urls = *urls;
}

KivoPdfVirtualPage& KivoPdfVirtualPage::operator=(const PdfVirtualPage& page) {
    // Replaces the page record alone; file name, URLs and source size stay those of the
    // constructor.
    m_page = page;
    return *this;
}

KivoPdf::KivoPdf(KivoPdfCacheHost* host,
                 const std::string& hash,
                 const std::string& file_name,
                 int32_t type,
                 int32_t sub_file_count,
                 const std::vector<PdfPage>& pages,
                 const _tagKIVOSIZE& split_size)
    : m_host(host),
      m_hash(hash),
      m_file_name(file_name),
      m_type(type),
      m_sub_file_count(sub_file_count) {
    m_split_threshold = static_cast<uint32_t>(split_size.width) *
                        static_cast<uint32_t>(split_size.height);
    if (type != kDocsTypeSpreadsheet) {
        int32_t widest = 0;
        for (const PdfPage& page : pages)
            widest = std::max(widest, page.width);
        _tagKIVOSIZE rescaled;  // no positive width: nothing can be cut
        if (widest > 0) {
            // Scales the split size until its width equals the widest page. A split of 1000 x 1400
            // with a widest page of 2000 gives scale 0.5 and so 2000 x 2800, which lets each piece
            // of that page be up to 2800 rows high.
            const float scale = static_cast<float>(split_size.width) / static_cast<float>(widest);
            rescaled.width = static_cast<int32_t>(static_cast<float>(split_size.width) / scale);
            rescaled.height = static_cast<int32_t>(static_cast<float>(split_size.height) / scale);
        }
        m_split_threshold =
            static_cast<uint32_t>(rescaled.width) * static_cast<uint32_t>(rescaled.height);
        if (m_host)
            m_host->ResetSplitSize(rescaled.width, rescaled.height);
    }
    std::string previous;
    uint32_t index_in_file = 0;
    for (const PdfPage& page : pages) {
        // A change of name starts a new page file, so the pages of one file must be adjacent in
        // the list: names a, a, b, b give the indexes 0, 1, 0, 1. The pending list gets each
        // file's first page, whose URLs later fetch it.
        if (page.sub_file_name != previous) {
            m_pending.emplace_back(page.page_num, page.sub_file_name);
            index_in_file = 0;
        } else {
            ++index_in_file;
        }
        previous = page.sub_file_name;
        _tagKIVOSIZE size;
        size.width = page.width;
        size.height = page.height;
        VirtualPageSplit(page.page_num, size, static_cast<uint32_t>(m_virtual_pages.size()),
                         m_split_threshold, page.sub_file_name, &page.urls, index_in_file);
    }
    // Later lookups use a page number minus 1 as the index here, which relies on the list being in
    // page order starting from 1.
    m_pages = pages;
}

KivoPdf::~KivoPdf() {
    std::lock_guard<std::mutex> lock(g_mutexPDF);
    m_open_files.clear();
}

void KivoPdf::VirtualPageSplit(uint32_t source_page,
                               const _tagKIVOSIZE& size,
                               uint32_t current_count,
                               uint32_t threshold,
                               const std::string& file_name,
                               const std::vector<std::string>* urls,
                               uint32_t page_index_in_file) {
    const bool wide = size.height < size.width;
    if (size.width <= 0 || size.height <= 0) {
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "page %u has no area (%d x %d), skipped", source_page, size.width,
                       size.height);
        return;
    }
    // Cut along the long side; the short side is whole in every piece.
    const uint32_t along = static_cast<uint32_t>(wide ? size.width : size.height);
    const uint32_t across = static_cast<uint32_t>(wide ? size.height : size.width);
    // The longest piece whose area stays within the threshold. It is 0 when a single row or column
    // is already larger, or when the threshold is 0.
    const uint32_t q = threshold / across;
    if (q == 0) {
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "page %u (%d x %d) is wider than the split threshold %u, skipped",
                       source_page, size.width, size.height, threshold);
        return;
    }
    // Keeps the rounding sum below from wrapping, which would give a wrong piece count.
    if (along - 1 > std::numeric_limits<uint32_t>::max() - q)
        return;
    // Rounds up, then spreads the remainder so that pieces differ by at most one pixel. A page of
    // 1000 x 2500 with a threshold of 1,000,000 has q = 1000 and count = 3; base is 833 with 1
    // left over, so the pieces are 834, 833 and 833 high.
    const uint32_t count = (along - 1 + q) / q;
    const uint32_t base = along / count;
    uint32_t remainder = along - count * base;
    uint32_t start = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t piece = base;
        if (remainder > 0) {
            ++piece;
            --remainder;
        }
        _tagKIVORect rect;
        if (wide) {
            rect = {static_cast<int32_t>(start), 0, static_cast<int32_t>(start + piece),
                    size.height};
        } else {
            rect = {0, static_cast<int32_t>(start), size.width, static_cast<int32_t>(start + piece)};
        }
        start += piece;
        // Numbers start at 1 and run on across pages, since 0 marks a free cache slot. A skipped
        // page uses up no number.
        const uint32_t number = current_count + 1 + i;
        m_virtual_pages[static_cast<int32_t>(number)] =
            KivoPdfVirtualPage(number, source_page, page_index_in_file, rect, size, file_name, urls,
                               wide ? kSplitLeftToRight : kSplitTopToBottom);
        KIVO_DOCS_LOG(3, "KEY_LOCAL", "virtualNum = %d, oriPageNum = %d, realPageNum = %d, rect = %f : %f : %f : %f",
                       number, source_page, page_index_in_file, static_cast<double>(rect.left),
                       static_cast<double>(rect.right), static_cast<double>(rect.top),
                       static_cast<double>(rect.bottom));
    }
}

bool KivoPdf::GetVirtualPages(std::vector<PdfVirtualPage>& pages) const {
    for (const auto& entry : m_virtual_pages)
        pages.push_back(entry.second);
    return true;
}

bool KivoPdf::GetVirtualPageInfo(uint32_t virtual_page,
                                 PdfVirtualPage& page,
                                 std::string& file_name,
                                 std::vector<std::string>& urls) const {
    const auto found = m_virtual_pages.find(static_cast<int32_t>(virtual_page));
    if (found == m_virtual_pages.end())
        return false;
    page = found->second;
    file_name = found->second.GetFilePath();
    urls = found->second.GetFileUrl();
    return true;
}

_tagKIVOSIZE KivoPdf::CalculateImageSize(const _tagKIVOSIZE& size, uint32_t byte_limit) {
    const uint64_t bytes = static_cast<uint64_t>(std::max(size.width, 0)) *
                           static_cast<uint64_t>(std::max(size.height, 0)) * 4;
    // An empty size is returned as it is, which also keeps the division below from dividing by 0.
    if (bytes == 0 || byte_limit > bytes)
        return size;
    // Both sides shrink by the root of the byte ratio, which keeps their proportion: 2000 x 1000
    // takes 8,000,000 bytes, so a limit of 2,000,000 gives a factor of 0.5 and 1000 x 500.
    const float shrink =
        std::sqrt(static_cast<float>(byte_limit) / static_cast<float>(bytes));
    _tagKIVOSIZE fitted;
    fitted.width = static_cast<int32_t>(static_cast<float>(size.width) * shrink);
    fitted.height = static_cast<int32_t>(static_cast<float>(size.height) * shrink);
    return fitted;
}

uint32_t KivoPdf::LoadVirtualPage(uint32_t virtual_page,
                                  float rate,
                                  uint32_t byte_limit,
                                  unsigned char*& buffer,
                                  uint32_t& length,
                                  _tagKIVOSIZE& image_size) {
    const auto found = m_virtual_pages.find(static_cast<int32_t>(virtual_page));
    if (found == m_virtual_pages.end())
        return 0;
    const PdfVirtualPage& page = found->second.GetVirtualPage();
    auto scale = [rate](int32_t value) {
        return static_cast<int32_t>(static_cast<float>(value) * rate);
    };
    const int32_t left = scale(page.rect.left);
    const int32_t top = scale(page.rect.top);
    _tagKIVOSIZE size;
    // Scales the edges and subtracts, instead of scaling the width, so that neighbouring pieces
    // meet exactly. Pieces 0 to 333 and 333 to 666 at rate 1.5 become 0 to 499 and 499 to 999,
    // without gap or overlap.
    size.width = scale(page.rect.right) - left;
    size.height = scale(page.rect.bottom) - top;
    image_size = CalculateImageSize(size, byte_limit);
    std::shared_ptr<PDF> pdf = GetPdfHandler(found->second.GetFilePath(), page.source_page);
    if (!pdf)
        return 0;
    const _tagKIVOSIZE& source = found->second.GetOrigSize();
    const int code = pdf->LoadPage(buffer, length, static_cast<int>(page.page_index_in_file),
                                   image_size.width, image_size.height, scale(source.width),
                                   scale(source.height), left, top);
    // The page-file layer answers 17 for success and uses 0 as an error code, while callers here
    // take 0 as failure, so the code is translated.
    return code == kPdfSuccess ? page.source_page : 0;
}

std::shared_ptr<PDF> KivoPdf::GetPdfHandler(const std::string& file_name, uint32_t source_page) {
    std::lock_guard<std::mutex> lock(g_mutexPDF);
    // One PDF per file is kept and shared, because destroying any PDF of a key closes the handler
    // for the others. Holding the lock through Init keeps two callers from opening the same file
    // twice.
    const auto found = m_open_files.find(file_name);
    if (found != m_open_files.end())
        return found->second;
    if (source_page < 1 || source_page > m_pages.size())
        return nullptr;
    // The file is opened with the encrypt info of whichever page asks first; its other pages then
    // reuse the open object.
    auto pdf = std::make_shared<PDF>(file_name, m_hash, &m_pages[source_page - 1].encrypt,
                                     m_host && m_host->GetRGBARevert());
    const int code = pdf->Init();
    if (code != kPdfSuccess) {
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "pdf init failed %u", static_cast<unsigned>(code));
        // A PDF that failed to open is not stored, so the next request tries again.
        return nullptr;
    }
    m_open_files[file_name] = pdf;
    return pdf;
}

void KivoPdf::UnloadVirtualPage(int page_index, const std::string& file_name) {
    std::shared_ptr<PDF> pdf;
    {
        std::lock_guard<std::mutex> lock(g_mutexPDF);
        const auto found = m_open_files.find(file_name);
        if (found == m_open_files.end())
            return;
        pdf = found->second;
    }
    // Runs on a copied pointer after g_mutexPDF is released. The file stays in m_open_files, ready
    // for the next page.
    pdf->ClosePage(page_index);
}

void KivoPdf::SetRequestingFileId(const std::string& file_id) {
    std::lock_guard<std::mutex> lock(m_pending_lock);
    m_requesting_file_id = file_id;
}

void KivoPdf::PreDownload(const std::string& hash) {
    std::pair<uint32_t, std::string> next;
    std::string file_id;
    {
        std::lock_guard<std::mutex> lock(m_pending_lock);
        // Files already on disk are dropped before one is chosen. With a, b and c pending and a
        // present, this call takes b and leaves c for the next call.
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [&](const std::pair<uint32_t, std::string>& entry) {
                                           return IsFileExist(hash.c_str(), entry.second.c_str());
                                       }),
                        m_pending.end());
        if (m_pending.empty())
            return;
        next = m_pending.front();
        // Removed as soon as it is chosen, so later calls do not ask for the same file again.
        m_pending.erase(m_pending.begin());
        file_id = m_requesting_file_id;
    }
    if (next.first < 1 || next.first > m_pages.size()) {
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "pending page %u is not in the page list of %zu, skipped", next.first,
                       m_pages.size());
        return;
    }
    // The entry and file id were copied above so that m_pending_lock is free while the owner is
    // called.
    if (m_host)
        m_host->PreDownload(m_pages[next.first - 1].urls, next.second, hash, file_id);
}

}  // namespace KIVO
