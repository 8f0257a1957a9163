/*
 * Hashes a file in chunks of 4096 bytes through the MD5 context functions, so its size does not
 * affect memory use.
 */
#include "base/crypto/kivo_file_md5.h"

#include <sys/stat.h>

#include <cstdio>

#include "base/crypto/kivo_md5.h"

namespace KIVO {
namespace UTILS {

unsigned int GetFileMD5(const char* path, unsigned char digest[16]) {
    constexpr size_t kChunk = 4096;
    struct stat info;
    if (!path || !digest || stat(path, &info) != 0)
        return 0;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return 0;
    const unsigned long long size = static_cast<unsigned long long>(info.st_size);
    kivo::MD5state_st ctx;
    kivo::MD5_Init(&ctx);
    unsigned char chunk[kChunk];
    // Rounds up: 4097 bytes take two reads, an empty file none.
    const unsigned long long chunks = (size + kChunk - 1) / kChunk;
    for (unsigned long long i = 0; i < chunks; ++i) {
        const size_t got = std::fread(chunk, 1, kChunk, file);
        if (got > 0)
            kivo::MD5_Update(&ctx, chunk, static_cast<unsigned int>(got));
        if (got < kChunk)
            break;
    }
    // The error state must be read before fclose, after which the stream may not be used; the
    // digest is written only once this check has passed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return 0;
    kivo::MD5_Final(digest, &ctx);
    return static_cast<unsigned int>(size);
}

}  // namespace UTILS
}  // namespace KIVO
