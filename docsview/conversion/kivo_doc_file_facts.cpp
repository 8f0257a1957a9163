#include "docsview/conversion/kivo_doc_file_facts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "base/crypto/kivo_hex.h"
#include "base/crypto/kivo_md5.h"
#include "docsview/conversion/kivo_doc_codes.h"

namespace KIVO {

bool GetFileSize64(const std::string& path, int64_t& size) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<int64_t>(st.st_size);
    return true;
}

bool GetFileMD5(const std::string& path, std::string& hex) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    kivo::MD5state_st ctx;
    kivo::MD5_Init(&ctx);
    std::vector<unsigned char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            ok = false;
            break;
        }
        kivo::MD5_Update(&ctx, buffer.data(), static_cast<unsigned int>(n));
    }
    ::close(fd);
    if (!ok)
        return false;
    unsigned char digest[16];
    kivo::MD5_Final(digest, &ctx);
    hex = UTILS::KivoBinToHexString(reinterpret_cast<const char*>(digest), 16).c_str();
    return true;
}

int32_t ExpectedFileType(int32_t render_type, int32_t file_type) {
    constexpr int32_t kPresentation = 1;
    constexpr int32_t kImage = 16;
    switch (render_type) {
    case 1:
        return file_type == kImage ? 16 : 8;
    case 2:
    case 3:
        return file_type == kImage ? 16 : 256;
    case 4:
    case 5:
        return file_type == kImage ? kDocRenderRefused : 8;
    case 6:
        return file_type == kPresentation ? 512 : kDocRenderRefused;
    default:
        return kDocRenderRefused;
    }
}

}  // namespace KIVO
