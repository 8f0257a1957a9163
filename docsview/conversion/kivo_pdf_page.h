// PdfPage: one source page of a converted document as the document service
// lists it: its pixel size, the page file that holds it and where to fetch
// that file, the file's enciphered head, its note and thumbnail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docsview/sdk/kivo_docs_file_helpers.h"

namespace KIVO {

struct PdfPage {
    uint32_t page_num = 0;  // 1-based; page n lies at position n - 1 of its list
    int32_t width = 0;
    int32_t height = 0;
    // The local name of the page's file: the part's base name, or the
    // image's file name.
    std::string sub_file_name;
    // The file name without its extension (an image: the whole name).
    std::string part_name;
    std::vector<std::string> urls;
    EncryptInfo encrypt;
    uint32_t encrypt_method = 1;  // read and handed on; nothing chooses by it
    std::string note;
    std::string thumbnail_url;
};

}  // namespace KIVO
