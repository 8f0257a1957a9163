// KIVO::PDF: one page file of one document in the local cache, opened from
// its deciphered bytes and rendered region by region into a caller's buffer.
//
// Open page files live in one process-wide registry keyed by document hash +
// file name, so that every KIVO::PDF of a key shares one handler. Destroying
// any KIVO::PDF of a key closes the key's handler: the others then answer
// kPdfNoHandler. Every call holds the registry lock (KIVO::g_mutex) and
// answers a code of kivo_pdf_codes.h. Any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "docsview/sdk/kivo_docs_file_helpers.h"

namespace KIVO {

// Guards the registry of open page files; taken before a handler's own lock.
extern std::mutex g_mutex;

class PDF {
  public:
    // `info` (copied) describes the file's enciphered head. `rgba_revert`
    // fixes the byte order of a handler this object creates.
    PDF(const std::string& file_name,
        const std::string& document_hash,
        const EncryptInfo* info,
        bool rgba_revert = false);
    ~PDF();
    PDF(const PDF&) = delete;
    PDF& operator=(const PDF&) = delete;

    int Init();
    // Renders the region at (x, y), width x height pixels, of page
    // `page_index` drawn at page_width x page_height. A side above
    // kPdfMaxPageSide clears `buffer` and answers kPdfPageTooLarge.
    int LoadPage(unsigned char*& buffer,
                 uint32_t& length,
                 int page_index,
                 int width,
                 int height,
                 int page_width,
                 int page_height,
                 int x,
                 int y);
    // Closes nothing: kPdfSuccess while the key has a handler.
    int ClosePage(int page_index);
    int GetPageSize(int page_index, int& width, int& height);
    int GetPageCount(int& count);
    int GetCurrentPage(int& page);
    const std::string& GetCurrentFileName() const { return m_file_name; }

  private:
    int InitLocked();
    // NUL cannot occur in either part, so no two pairs share a key.
    std::string Key() const { return m_document_hash + std::string(1, '\0') + m_file_name; }

    const std::string m_file_name;
    const std::string m_document_hash;
    EncryptInfo m_info;
    const bool m_rgba_revert;
    bool m_opened = false;
};

}  // namespace KIVO
