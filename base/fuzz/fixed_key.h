// The key pair the signature target and its seeds share: made from a fixed
// seed, so it is the same on every run and a finding replays.
#pragma once

#include <cstdlib>

#include "base/rsa/key_pair.h"
#include "base/rsa/random_pool.h"

namespace kivo_fuzz {

struct FixedKey {
    R_PublicKey publicKey;
    R_PrivateKey privateKey;
};

inline const FixedKey& fixedKey() {
    static const FixedKey key = [] {
        FixedKey made;
        R_RandomPool pool;
        R_RandomInit(&pool);
        unsigned needed = 0;
        R_GetRandomBytesNeeded(&needed, &pool);
        const unsigned char seed[1] = {0x5a};
        while (needed > 0) {
            R_RandomUpdate(&pool, seed, 1);
            R_GetRandomBytesNeeded(&needed, &pool);
        }
        R_KeyPairRequest request = {512, 1};
        if (R_GeneratePEMKeys(&made.publicKey, &made.privateKey, &request, &pool) != 0)
            std::abort();
        R_RandomFinal(&pool);
        return made;
    }();
    return key;
}

}  // namespace kivo_fuzz
