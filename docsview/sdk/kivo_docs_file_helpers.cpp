/*
 * Answers questions about document names, cache paths and signed addresses, and opens page files
 * with their heads deciphered. Cache lookups meet in GetLocalFilePath, which checks each name part
 * before it touches the disk and joins it to the process-wide cache folder. GetFileContents maps a
 * file privately and hands the mapping to DecyptFile with the built-in key and IV. One mutex makes
 * these reads take turns; the other helpers work on their arguments alone or on tables that do not
 * change.
 */
#include "docsview/sdk/kivo_docs_file_helpers.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/crypto/kivo_crypto.h"
#include "base/io/kivo_directory.h"
#include "base/io/kivo_file.h"
#include "docsview/pdf/kivo_docs_memory.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/sdk/kivo_docs_cache_directory.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {
namespace {

// The size is passed explicitly so that a NUL inside an id or name survives the conversion and
// IsSafeComponent can see it.
std::string ToStd(const kivo::strutf8& text) {
    return std::string(text.c_str(), text.size());
}

// Also carries the binary key and IV, so it must go by size and not stop at a zero byte.
kivo::strutf8 ToKivo(const std::string& text) {
    return kivo::strutf8(text.data(), static_cast<unsigned>(text.size()));
}

// Keys are lower case and include the dot. The lookup is exact, so a new entry in upper case would
// never match what GetFileType asks for.
const std::map<std::string, int32_t>& ExtensionTable() {
    static const std::map<std::string, int32_t> table = {
        {".pptx", kDocsTypePresentation}, {".ppt", kDocsTypePresentation},
        {".docx", kDocsTypeWordProcessor}, {".doc", kDocsTypeWordProcessor},
        {".xlsx", kDocsTypeSpreadsheet},  {".xls", kDocsTypeSpreadsheet},
        {".pdf", kDocsTypePdf},           {".png", kDocsTypeImage},
        {".jpeg", kDocsTypeImage},        {".jpg", kDocsTypeImage},
        {".bmp", kDocsTypeImage},         {".txt", kDocsTypeText},
        {".md", kDocsTypeText},           {".c", kDocsTypeText},
        {".cpp", kDocsTypeText},          {".h", kDocsTypeText},
        {".hpp", kDocsTypeText},          {".py", kDocsTypeText},
        {".js", kDocsTypeText},           {".xml", kDocsTypeText},
    };
    return table;
}

// One path component that stays inside its folder.
bool IsSafeComponent(const std::string& part) {
    // The explicit length 3 puts the NUL into the search set; built from the literal alone, the
    // set would end before it. A NUL let through would cut the path short at the later c_str()
    // calls.
    return !part.empty() && part != "." && part != ".." &&
           part.find_first_of(std::string("\\/\0", 3)) == std::string::npos;
}

std::mutex& FileMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

int32_t GetFileType(const char* file_name) {
    if (!file_name)
        return kDocsTypeUnknown;
    // "Plan.v2.PPTX" gives ".PPTX", then ".pptx", then the presentation type. A dot in a folder
    // name does no harm: "a.c/readme" gives ".c/readme", which is not in the table.
    const char* dot = std::strrchr(file_name, '.');
    if (!dot)
        return kDocsTypeUnknown;
    std::string extension(dot);
    // Lowers ASCII letters by hand, so the result does not depend on the process locale.
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    const auto& table = ExtensionTable();
    const auto found = table.find(extension);
    return found == table.end() ? kDocsTypeUnknown : found->second;
}

// The result points into `path` and lives only as long as it does. A backslash wins even when a
// slash follows it: "a\b/c.png" gives "b/c.png".
const char* GetFileName(const char* path) {
    if (!path)
        return "";
    if (const char* back = std::strrchr(path, '\\'))
        return back + 1;
    if (const char* slash = std::strrchr(path, '/'))
        return slash + 1;
    return "";
}

kivo::strutf8 GetLocalFilePath(const kivo::strutf8& file_id, const kivo::strutf8& file_name) {
    const std::string id = ToStd(file_id);
    std::string name = ToStd(file_name);
    if (!IsSafeComponent(id) || name.empty())
        return kivo::strutf8();
    std::string folder = ToStd(GetDocsCacheDirectory()) + "/" + id;
    // Only the first "/" splits the name. "P/N" becomes folder P and file N; "P/N/x" leaves "N/x",
    // which the check below refuses because it still holds a slash.
    const size_t slash = name.find('/');
    if (slash != std::string::npos) {
        const std::string sub = name.substr(0, slash);
        name = name.substr(slash + 1);
        if (!IsSafeComponent(sub))
            return kivo::strutf8();
        folder += "/" + sub;
    }
    if (!IsSafeComponent(name))
        return kivo::strutf8();
    // Reached only once id, sub-folder and name have all passed, so a refused name never creates a
    // folder.
    if (!kivo::io::CDirectory::IsExisted(folder.c_str()))
        kivo::io::CDirectory::Create(folder.c_str());
    return ToKivo(folder + "/" + name);
}

// Goes through GetLocalFilePath, so merely asking about a file that is not there creates its
// folder.
bool IsFileExist(const kivo::strutf8& file_id, const kivo::strutf8& file_name) {
    const kivo::strutf8 path = GetLocalFilePath(file_id, file_name);
    return !path.empty() && kivo::io::CFile::IsExisted(path.c_str());
}

// With the clock at 1000 the limit is 900: a stamp of 850 has expired, 900 has not. An address
// without the mark, or without a "-" after at least one character, counts as not expired.
bool IsUrlTimeExpire(const kivo::strutf8& url) {
    static const std::string kMark = "auth_key=";
    const std::string text = ToStd(url);
    const size_t mark = text.find(kMark);
    if (mark == std::string::npos)
        return false;
    const std::string rest = text.substr(mark + kMark.size());
    const size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0)
        return false;
    const std::string stamp = rest.substr(0, dash);
    // A "0x" prefix switches to base 16, so "0x384-" reads as 900. Text that is no number reads as
    // 0 and so counts as long expired.
    const bool hex = stamp.size() > 2 && stamp[0] == '0' && (stamp[1] == 'x' || stamp[1] == 'X');
    const unsigned long long seconds = std::strtoull(stamp.c_str(), nullptr, hex ? 16 : 10);
    const long long now = static_cast<long long>(std::time(nullptr));
    // The first test keeps now - 100 from going negative, which the cast would turn into a huge
    // limit.
    return now >= 100 && seconds < static_cast<unsigned long long>(now - 100);
}

std::shared_ptr<Poco::KivoDocsMemory> GetFileContents(const char* path,
                                                      uint64_t& length,
                                                      const EncryptInfo* info) {
    KIVO_DOCS_LOG(3, "KEY_LOCAL", "Start decrypt file. FilePath:%s", path ? path : "");
    // Held until the return, so mapping and deciphering of one file finish before the next begins.
    std::lock_guard<std::mutex> lock(FileMutex());
    if (!info || !path || !*path || !kivo::io::CFile::IsExisted(path))
        return nullptr;
    auto memory =
        std::make_shared<Poco::KivoDocsMemory>(path, Poco::KivoDocsMemory::kWrite, nullptr, true);
    if (!memory->begin()) {
        if (memory->size() == 0)
            KIVO_DOCS_LOG(3, "KEY_LOCAL", "read local pattern file %s size zero", path);
        return nullptr;
    }
    // Set as soon as the mapping succeeds, so `length` can be non-zero although a later step
    // returns null; callers must test the pointer.
    length = memory->size();
    if (info->encrypt_len > length)
        return nullptr;
    const std::shared_ptr<const KivoDocsBuiltins> builtins = DocsBuiltins();
    if (!DecyptFile(memory->begin(), info, length, ToKivo(builtins->file_key),
                    ToKivo(builtins->file_iv)))
        return nullptr;
    return memory;
}

bool DecyptFile(unsigned char* buffer,
                const EncryptInfo* info,
                uint64_t length,
                const kivo::strutf8& key,
                const kivo::strutf8& iv) {
    const uint32_t head = info ? static_cast<uint32_t>(info->encrypt_len) : 0;
    static const unsigned char kZeroIV[16] = {};
    std::vector<char> plain(head);
    // The tests run left to right and the decryption comes last, so it never sees a bad length or
    // key. A head of 32 bytes passes, 20 is not whole blocks, and a null `info` gives 0 and fails.
    const bool ok = buffer && head > 0 && head <= length && head % 16 == 0 && key.size() == 16 &&
                    UTILS::kivo_aes_decrypt_cbc(
                        reinterpret_cast<const char*>(buffer), head, plain.data(),
                        reinterpret_cast<const unsigned char*>(key.c_str()), key.size(),
                        iv.size() == 16 ? reinterpret_cast<const unsigned char*>(iv.c_str())
                                        : kZeroIV) == 1;
    if (!ok) {
        KIVO_DOCS_LOG(1, "KEY_LOCAL", "Decrypt file failed!");
        return false;
    }
    KIVO_DOCS_LOG(3, "KEY_LOCAL", "Decrypt file success!");
    // The plain text is built in a separate buffer and copied back only here, which is what leaves
    // `buffer` unchanged after a failure.
    std::memcpy(buffer, plain.data(), head);
    return true;
}

namespace DOC {

kivo::strutf8 GetBaseUrl(const kivo::strutf8& url) {
    const std::string text = ToStd(url);
    if (text.empty()) {
        KIVO_DOCS_LOG(2, "KEY_LOCAL", "%s, no url", "GetBaseUrl");
        return kivo::strutf8();
    }
    const size_t scheme = text.find("://");
    if (scheme == std::string::npos) {
        // The query may carry a download signature: it stays out of the log.
        const std::string shown = text.substr(0, text.find('?'));
        KIVO_DOCS_LOG(2, "KEY_LOCAL", "%s, invalid url: %s", "GetBaseUrl", shown.c_str());
        return kivo::strutf8();
    }
    const size_t start = scheme + 3;
    const size_t end = text.find('/', start);
    std::string host = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t colon = host.find(':');
    if (colon != std::string::npos)
        host = host.substr(0, colon);
    return ToKivo(host);
}

}  // namespace DOC
}  // namespace KIVO
