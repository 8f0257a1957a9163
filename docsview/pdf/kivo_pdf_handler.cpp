/*
 * Opens a page file held in memory with Poppler and renders regions of its pages into buffers the
 * callers own. Init must succeed first, since it sets the page count that later calls check their
 * index against. Asking for a page's size loads the page and keeps it; a successful render takes
 * the kept page, or loads it, and then drops it. One mutex guards this state, and the functions
 * ending in Locked expect the caller to hold it.
 */
#include "docsview/pdf/kivo_pdf_handler.h"

#include <algorithm>
#include <cstring>

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <poppler-qt5.h>

#include "docsview/pdf/kivo_docs_memory.h"
#include "docsview/pdf/kivo_pdf_codes.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {
namespace {

// The QPainter backend needs a QGuiApplication; it crashes without one.
bool CanPaintInPlace() {
    // With no application object, or a plain QCoreApplication, the cast yields null and the answer
    // is false.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The rendered image into the caller's rows, pixel by pixel: Qt's own
// conversion of large images runs on Qt's worker threads.
void CopyRendered(QImage image, QImage& target) {
    // The target comes by reference because a copied QImage would detach at scanLine and the
    // pixels would miss the caller's buffer.
    const bool rgba = target.format() == QImage::Format_RGBA8888_Premultiplied;
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Only the overlap is written, so an image smaller than the target leaves the remaining pixels
    // as they were filled.
    const int width = std::min(image.width(), target.width());
    const int height = std::min(image.height(), target.height());
    for (int y = 0; y < height; ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        unsigned char* to = target.scanLine(y);
        for (int x = 0; x < width; ++x, to += 4) {
            QRgb pixel = from[x];
            // The target holds premultiplied colour: RGB32 carries no alpha, so it is forced
            // opaque, while ARGB32 is scaled by its alpha. Half-transparent red 0x80ff0000 becomes
            // 0x80800000, stored as 00 00 80 80, or as 80 00 00 80 when rgba is set.
            if (image.format() == QImage::Format_RGB32)
                pixel |= 0xff000000u;
            else if (image.format() == QImage::Format_ARGB32)
                pixel = qPremultiply(pixel);
            to[0] = static_cast<unsigned char>(rgba ? qRed(pixel) : qBlue(pixel));
            to[1] = static_cast<unsigned char>(qGreen(pixel));
            to[2] = static_cast<unsigned char>(rgba ? qBlue(pixel) : qRed(pixel));
            to[3] = static_cast<unsigned char>(qAlpha(pixel));
        }
    }
}

}  // namespace

PDFHandler::PDFHandler(bool rgba_revert) : m_rgba_revert(rgba_revert) {}

PDFHandler::~PDFHandler() {
    // Poppler pages refer to their document's data, so they go first.
    m_pages.clear();
    m_document.reset();
}

int PDFHandler::Init(std::shared_ptr<Poco::KivoDocsMemory> memory, uint64_t length) {
    if (!memory || !memory->begin())
        return kPdfNoBytes;
    std::lock_guard<std::mutex> lock(m_lock);
    // Pages, then document, then mapping: replacing m_memory earlier could free bytes the old
    // document still reads. The count drops to 0 so that a failed load leaves no index in range.
    m_pages.clear();
    m_document.reset();
    m_page_count = 0;
    // The mapping outlives the document: the document reads the raw bytes.
    m_memory = std::move(memory);
    // A length past the mapping or past the range of int becomes 0, which makes the load fail
    // instead of reading out of bounds.
    const int size = length > m_memory->size() || length > 0x7fffffff
                         ? 0
                         : static_cast<int>(length);
    m_document.reset(Poppler::Document::loadFromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(m_memory->begin()), size)));
    if (!m_document || m_document->isLocked() || m_document->numPages() <= 0) {
        m_document.reset();
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "PDf init failed ");
        return kPdfLoadFailed;
    }
    m_document->setRenderBackend(CanPaintInPlace() ? Poppler::Document::QPainterBackend
                                                   : Poppler::Document::SplashBackend);
    m_document->setRenderHint(Poppler::Document::Antialiasing, true);
    m_document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    m_page_count = m_document->numPages();
    return kPdfSuccess;
}

int PDFHandler::GetPdfPage(unsigned char* buffer,
                           int page_index,
                           int width,
                           int height,
                           int page_width,
                           int page_height,
                           uint32_t& length,
                           int x,
                           int y) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (page_index < 0 || page_index >= m_page_count) {
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "PDF_PAGENUM_NOTAVAIL, page:%d, pageCount:%d", page_index, m_page_count);
        return kPdfPageOutOfRange;
    }
    Options options;
    options.x = x < 0 ? 0 : x;
    options.y = y < 0 ? 0 : y;
    options.page_index = page_index;
    options.page_width = page_width;
    options.page_height = page_height;
    // Counts from 1 and is set before the render, so it also names a page whose render failed.
    m_current_page = page_index + 1;
    return RenderPageLocked(buffer, width, height, options, length);
}

int PDFHandler::RenderPageLocked(unsigned char* buffer,
                                 int width,
                                 int height,
                                 const Options& options,
                                 uint32_t& length) {
    Poppler::Page* page = PageForIndexLocked(options.page_index);
    if (!page) {
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "last error:%ld", static_cast<long>(kPdfPageLoadFailed));
        return kPdfPageLoadFailed;
    }
    // Computed in 64 bits because length holds only 32: 40000 x 30000 x 4 is 4,800,000,000 and is
    // refused. Negative sides count as 0 and are refused as well.
    const uint64_t bytes = static_cast<uint64_t>(width > 0 ? width : 0) *
                           static_cast<uint64_t>(height > 0 ? height : 0) * 4;
    const QSizeF points = page->pageSizeF();
    if (bytes == 0 || bytes > 0xffffffffULL || options.page_width <= 0 ||
        options.page_height <= 0 || points.width() <= 0 || points.height() <= 0) {
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "Render bitmap failed , width:%u, height:%u, last error:%ld",
                       static_cast<unsigned>(width), static_cast<unsigned>(height),
                       static_cast<long>(kPdfBitmapFailed));
        return kPdfBitmapFailed;
    }
    if (!buffer) {
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "buf point nullptr , width:%u, height:%u, x:%d, y:%d, last error:%ld",
                       static_cast<unsigned>(width), static_cast<unsigned>(height), options.x,
                       options.y, static_cast<long>(kPdfNullBuffer));
        return kPdfNullBuffer;
    }
    // A point is 1/72 inch, so this is the resolution at which the whole page measures page_width
    // x page_height pixels: 612 points drawn 1224 wide gives 144. The offsets and the region's
    // size are in those same pixels.
    const double xres = 72.0 * options.page_width / points.width();
    const double yres = 72.0 * options.page_height / points.height();
    const QImage::Format format =
        m_rgba_revert ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_ARGB32_Premultiplied;
    QImage target(buffer, width, height, width * 4, format);
    // Nothing tells whether a page has transparency: every page lies on white.
    target.fill(Qt::white);
    if (m_document->renderBackend() == Poppler::Document::QPainterBackend) {
        QPainter painter(&target);
        page->renderToPainter(&painter, xres, yres, options.x, options.y, width, height);
    } else {
        CopyRendered(page->renderToImage(xres, yres, options.x, options.y, width, height), target);
    }
    // `page` dangles from here on. A page refused by the checks above stays in the map for the
    // next call.
    m_pages.erase(options.page_index);
    length = static_cast<uint32_t>(bytes);
    return kPdfSuccess;
}

int PDFHandler::GetPageSize(int page_index, int& width, int& height) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (page_index < 0 || page_index >= m_page_count)
        return kPdfPageOutOfRange;
    Poppler::Page* page = PageForIndexLocked(page_index);
    if (!page)
        return kPdfPageLoadFailed;
    const QSizeF size = page->pageSizeF();
    width = static_cast<int>(size.width());
    height = static_cast<int>(size.height());
    return kPdfSuccess;
}

int PDFHandler::page_count() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_page_count;
}

int PDFHandler::current_page() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_current_page;
}

// The map owns the page; the pointer is good until a render, Init or the destructor drops it. A
// page that fails to load is not stored, so the next call tries again.
Poppler::Page* PDFHandler::PageForIndexLocked(int page_index) {
    auto found = m_pages.find(page_index);
    if (found != m_pages.end())
        return found->second.get();
    if (!m_document)
        return nullptr;
    std::unique_ptr<Poppler::Page> page(m_document->page(page_index));
    if (!page)
        return nullptr;
    Poppler::Page* raw = page.get();
    m_pages[page_index] = std::move(page);
    return raw;
}

}  // namespace KIVO
