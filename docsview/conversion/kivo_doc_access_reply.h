// What an access reply ("/doc/access") means, apart from any state: the
// pages of a loaded document, the cache record of its files, the file
// information record and the files a cache query or save looks for.
//
// Hashes and names that choose local paths are checked first: a hash is
// [0-9a-f]{32} or [A-Za-z0-9_-]{1,64}; a name is non-empty, at most 255
// bytes, and holds no "/", "\", NUL and is not "." or "..". A reply that
// fails the check gives kDocBadReply. Sizes that do not fit an int32 read
// as 0. Pure; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "docsview/conversion/kivo_pdf_page.h"

namespace KIVO {

// A reply that names more pages is refused with kDocBadReply: the pages
// are made before anything is fetched.
constexpr size_t kDocMostPages = 10000;

bool IsSafeDocHash(const std::string& hash);
bool IsSafeDocName(const std::string& name);

// The name of a part file from its URL: between the last "/" or "%2F"
// (whichever is later) and the last "." before the query.
std::string PartBaseName(const std::string& url);
// The text before the first "." (not cut when the "." leads).
std::string NameBeforeFirstDot(const std::string& name);
// Copies at most cap - 1 bytes and a terminating zero, never cutting a
// UTF-8 sequence.
void CopyDocText(char* out, size_t cap, const std::string& text);

struct DocLoadResult {
    int32_t code = 0;
    int32_t type = 0;
    std::string name;
    std::string hash;
    std::vector<PdfPage> pages;
    int32_t sub_files = 1;
    uint64_t size = 0;
    // hash + ":" + every file name + ";"
    std::string cache_value;
    // Whether the cache record is written (not for a paged document
    // without split files, nor for a refused hash or name).
    bool store_record = true;
    // The pages of an image document, for the image page map.
    bool image = false;
    std::vector<PdfPage> image_pages;
};

// `payload`: a usable reply without "ret".
DocLoadResult ParseLoadReply(const rapidjson::Value& payload);

// The files a paged document's reply names (base names of its parts that
// have "page_data"), each with its part's URLs; an image: its file name and
// "file_urls". `ok` false for a refused hash or name.
struct DocFileList {
    bool ok = true;
    std::string hash;
    int32_t type = 0;
    std::string cache_value;
    struct File {
        std::string name;
        std::vector<std::string> urls;
    };
    std::vector<File> files;
    // Every "split_data" element over the split list (also those without
    // "page_data").
    int32_t part_count = 0;
};
DocFileList ParseFileList(const rapidjson::Value& payload);

}  // namespace KIVO
