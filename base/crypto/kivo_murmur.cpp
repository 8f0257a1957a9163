#include "base/crypto/kivo_murmur.h"

#include <cstdint>

namespace KIVO {
namespace UTILS {

unsigned int MurmurHash64A(const void* key, int len, unsigned int seed) {
    constexpr uint64_t m = 0xc6a4a7935bd1e995ull;
    constexpr int r = 47;
    if (!key || len < 0)
        len = 0;
    const unsigned char* data = static_cast<const unsigned char*>(key);
    uint64_t h = uint64_t{seed} ^ (static_cast<uint64_t>(static_cast<int64_t>(len)) * m);

    const int blocks = len / 8;
    for (int b = 0; b < blocks; ++b, data += 8) {
        uint64_t k = 0;
        for (int i = 7; i >= 0; --i)
            k = (k << 8) | data[i];
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    const int tail = len & 7;
    if (tail > 0) {
        for (int i = 0; i < tail; ++i)
            h ^= uint64_t{data[i]} << (8 * i);
        h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return static_cast<unsigned int>(h);
}

}  // namespace UTILS
}  // namespace KIVO
