/*
 * Opens a PDF page file and answers page requests through a PDFHandler kept in a registry that all
 * PDF objects share by key. Init, or the first LoadPage, reads the contents, lets the handler
 * parse them and registers it; the size, count and current page calls only look it up and return
 * kPdfNoHandler when there is none. Every public call holds g_mutex from start to end, so reading
 * and rendering run one at a time across all documents.
 */
#include "docsview/pdf/kivo_pdf.h"

#include <map>
#include <memory>

#include <QString>
#include <QVariant>
#include <poppler-qt5.h>

#include "docsview/pdf/kivo_docs_memory.h"
#include "docsview/pdf/kivo_pdf_codes.h"
#include "docsview/pdf/kivo_pdf_handler.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {

// Not recursive: code that already holds it must use InitLocked and HandlerLocked, as calling Init
// from LoadPage would deadlock.
std::mutex g_mutex;

namespace {

// Guarded by g_mutex.
std::map<std::string, std::unique_ptr<PDFHandler>>& Registry() {
    static std::map<std::string, std::unique_ptr<PDFHandler>> registry;
    return registry;
}

void LogPopplerMessage(const QString& message, const QVariant&) {
    KIVO_DOCS_LOG(2, "KEY_LOCAL", "pdf: %s", message.toUtf8().constData());
}

void RouteParserMessagesOnce() {
    // The comma expression yields true after the call, so the initialisation of the static runs
    // the call once, however many documents are opened.
    static const bool routed = (Poppler::setDebugErrorFunction(LogPopplerMessage, QVariant()), true);
    (void)routed;
}

PDFHandler* HandlerLocked(const std::string& key) {
    auto found = Registry().find(key);
    return found == Registry().end() ? nullptr : found->second.get();
}

}  // namespace

PDF::PDF(const std::string& file_name,
         const std::string& document_hash,
         const EncryptInfo* info,
         bool rgba_revert)
    : m_file_name(file_name), m_document_hash(document_hash), m_rgba_revert(rgba_revert) {
    if (info)
        m_info = *info;
}

// Erasing a missing key does nothing, so an object that never opened its file can be destroyed the
// same way.
PDF::~PDF() {
    std::lock_guard<std::mutex> lock(g_mutex);
    Registry().erase(Key());
}

int PDF::Init() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return InitLocked();
}

int PDF::InitLocked() {
    if (m_file_name.empty())
        return kPdfEmptyFileName;
    const kivo::strutf8 path = GetLocalFilePath(m_document_hash.c_str(), m_file_name.c_str());
    uint64_t length = 0;
    std::shared_ptr<Poco::KivoDocsMemory> memory =
        path.empty() ? nullptr : GetFileContents(path.c_str(), length, &m_info);
    // An empty path and unreadable contents both arrive here as null and give the same code.
    if (!memory) {
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "can not open PDf");
        return kPdfUnreadable;
    }
    RouteParserMessagesOnce();
    const std::string key = Key();
    // A handler already registered under this key is loaded again with the fresh contents instead
    // of being replaced.
    if (PDFHandler* handler = HandlerLocked(key)) {
        const int code = handler->Init(memory, length);
        if (code == kPdfSuccess)
            m_opened = true;
        return code;
    }
    auto handler = std::make_unique<PDFHandler>(m_rgba_revert);
    const int code = handler->Init(memory, length);
    if (code != kPdfSuccess)
        return code;
    // Registered only after a successful Init, so a failed first open leaves no entry behind.
    Registry()[key] = std::move(handler);
    m_opened = true;
    return kPdfSuccess;
}

int PDF::LoadPage(unsigned char*& buffer,
                  uint32_t& length,
                  int page_index,
                  int width,
                  int height,
                  int page_width,
                  int page_height,
                  int x,
                  int y) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // m_opened is set only on success, so after a failed open the next LoadPage tries again.
    if (!m_opened) {
        const int code = InitLocked();
        if (code != kPdfSuccess)
            return code;
    }
    // A side equal to kPdfMaxPageSide is still accepted. The check comes before the handler is
    // asked to render, and buffer is cleared so the caller is not left with an old pointer.
    if (page_width > kPdfMaxPageSide || page_height > kPdfMaxPageSide) {
        buffer = nullptr;
        return kPdfPageTooLarge;
    }
    PDFHandler* handler = HandlerLocked(Key());
    if (!handler)
        return kPdfNoHandler;
    return handler->GetPdfPage(buffer, page_index, width, height, page_width, page_height, length,
                               x, y);
}

// The page number is ignored and nothing is released; the result only tells whether a handler is
// registered.
int PDF::ClosePage(int) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return HandlerLocked(Key()) ? kPdfSuccess : kPdfNoHandler;
}

int PDF::GetPageSize(int page_index, int& width, int& height) {
    std::lock_guard<std::mutex> lock(g_mutex);
    PDFHandler* handler = HandlerLocked(Key());
    return handler ? handler->GetPageSize(page_index, width, height) : kPdfNoHandler;
}

int PDF::GetPageCount(int& count) {
    std::lock_guard<std::mutex> lock(g_mutex);
    PDFHandler* handler = HandlerLocked(Key());
    if (!handler)
        return kPdfNoHandler;
    count = handler->page_count();
    return kPdfSuccess;
}

int PDF::GetCurrentPage(int& page) {
    std::lock_guard<std::mutex> lock(g_mutex);
    PDFHandler* handler = HandlerLocked(Key());
    if (!handler)
        return kPdfNoHandler;
    page = handler->current_page();
    return kPdfSuccess;
}

}  // namespace KIVO
