// KIVO::PDFHandler: one open page file, its document parsed over the bytes of
// a Poco::KivoDocsMemory that the handler keeps alive, and the pages loaded
// but not yet rendered.
//
// Renders draw straight into the caller's buffer (width x height x 4 bytes,
// rows of width x 4) over opaque white: B, G, R, A premultiplied, or R, G,
// B, A when the handler was made with rgba_revert. With a QGuiApplication the
// QPainter backend draws in place; without one the Splash backend renders an
// image that is then copied. Every call takes the handler's own lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace Poco {
class KivoDocsMemory;
}
namespace Poppler {
class Document;
class Page;
}  // namespace Poppler

namespace KIVO {

// Where one page render lands: the page drawn at page_width x page_height
// pixels, seen from (x, y).
struct Options {
    int x = 0;
    int y = 0;
    int page_index = 0;
    int page_width = 0;
    int page_height = 0;
};

class PDFHandler {
  public:
    explicit PDFHandler(bool rgba_revert);
    ~PDFHandler();
    PDFHandler(const PDFHandler&) = delete;
    PDFHandler& operator=(const PDFHandler&) = delete;

    // Opens (or reopens) the document over the first `length` bytes; pages
    // of a previous document are dropped. 1 without bytes, 10 when the bytes
    // are no document with pages, else 17.
    int Init(std::shared_ptr<Poco::KivoDocsMemory> memory, uint64_t length);
    // The region of page `page_index` at (x, y) (negative offsets count as
    // 0); `length` receives width x height x 4 on success.
    int GetPdfPage(unsigned char* buffer,
                   int page_index,
                   int width,
                   int height,
                   int page_width,
                   int page_height,
                   uint32_t& length,
                   int x,
                   int y);
    // The page's size in points after its own rotation, truncated.
    int GetPageSize(int page_index, int& width, int& height);
    int page_count() const;
    int current_page() const;

  private:
    Poppler::Page* PageForIndexLocked(int page_index);
    int RenderPageLocked(unsigned char* buffer, int width, int height, const Options& options,
                         uint32_t& length);

    const bool m_rgba_revert;
    mutable std::mutex m_lock;
    std::shared_ptr<Poco::KivoDocsMemory> m_memory;
    std::unique_ptr<Poppler::Document> m_document;
    std::map<int, std::unique_ptr<Poppler::Page>> m_pages;
    int m_page_count = 0;
    int m_current_page = 0;
};

}  // namespace KIVO
