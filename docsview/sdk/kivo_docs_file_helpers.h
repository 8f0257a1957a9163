// Free helpers shared by the SDK object, the transfer engine and the page
// renderer: document types from names, where a downloaded file lies in the
// document cache, the expiry of a signed download address, an address's host,
// and reading a page file whose head the document service enciphered.
//
// Every helper answers bad input with an empty or false result and keeps no
// state. A cache name may hold one folder level ("P/N"); an id or name that
// could leave its folder ("..", ".", "\", NUL, a leading, trailing or second
// "/") gives an empty path. Thread-safe; files are mapped and deciphered one
// at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "base/string/kivo_strutf8.h"

namespace Poco {
class KivoDocsMemory;
}

namespace KIVO {

// The enciphered head of a downloaded file: its first encrypt_len bytes (low
// 32 bits used) are AES-128-CBC, the rest plain.
struct EncryptInfo {
    uint64_t encrypt_len = 0;
};
static_assert(sizeof(EncryptInfo) == 8, "the page list's encryption record is 8 bytes");

// Document type bits of the C interface.
enum KivoDocsTypeCode : int32_t {
    kDocsTypeUnknown = 0,
    kDocsTypePresentation = 1,
    kDocsTypeWordProcessor = 2,
    kDocsTypeSpreadsheet = 4,
    kDocsTypePdf = 8,
    kDocsTypeImage = 16,
    kDocsTypeText = 32,
};

// From the text after the last ".", case-insensitively; 0 when unknown.
int32_t GetFileType(const char* file_name);
// The text after the last "\" (when there is one), else after the last "/";
// "" for a bare name or null.
const char* GetFileName(const char* path);

// cache directory/F/N, or cache directory/F/P/N for "P/N", creating the
// folder on the way; empty for an empty or unsafe id or name.
kivo::strutf8 GetLocalFilePath(const kivo::strutf8& file_id, const kivo::strutf8& file_name);
bool IsFileExist(const kivo::strutf8& file_id, const kivo::strutf8& file_name);
// True when the "auth_key=<seconds>-..." time lies more than 100 s back.
bool IsUrlTimeExpire(const kivo::strutf8& url);

// The file at `path` mapped privately with its head deciphered under the
// library's file key; `length` receives its size. Empty for no info, a
// missing or empty file, a head longer than the file or a failed
// decryption. The file on disk is never changed.
std::shared_ptr<Poco::KivoDocsMemory> GetFileContents(const char* path,
                                                      uint64_t& length,
                                                      const EncryptInfo* info);
// Deciphers the head of `buffer` in place (no padding removed). False, the
// buffer unchanged, when the head is empty, longer than `length`, not whole
// blocks, or the key is not 16 bytes.
bool DecyptFile(unsigned char* buffer,
                const EncryptInfo* info,
                uint64_t length,
                const kivo::strutf8& key,
                const kivo::strutf8& iv);

namespace DOC {

// The host of "scheme://host[:port]/..." without the port; empty (logged)
// for an empty address or one without "://".
kivo::strutf8 GetBaseUrl(const kivo::strutf8& url);

}  // namespace DOC
}  // namespace KIVO
