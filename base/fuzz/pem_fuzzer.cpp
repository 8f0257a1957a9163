// libFuzzer target of the toolkit's printable (PEM) block reader and of the
// DER digest information read back from a signature. The bytes of an
// accepted printable block encode to a text of the same length that decodes
// back to them (stray low bits of the last group are taken, so the text
// itself need not come back); a printable signature made up by the input
// verifies only when it carries the signature the fixed key makes; and no
// step writes past its stated bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/fuzz/fixed_key.h"
#include "base/rsa/pem_blocks.h"
#include "base/rsa/pem_encoding.h"

namespace {

void CheckDecode(const unsigned char* text, unsigned length) {
    std::vector<unsigned char> block(3 * (length / 4) + 1);
    unsigned blockLen = 0;
    if (R_DecodePEMBlock(block.data(), &blockLen, text, length) != 0)
        return;
    if (blockLen > 3 * (length / 4))
        std::abort();
    std::vector<unsigned char> again(4 * ((blockLen + 2) / 3) + 1);
    unsigned againLen = 0;
    R_EncodePEMBlock(again.data(), &againLen, block.data(), blockLen);
    std::vector<unsigned char> back(blockLen + 3);
    unsigned backLen = 0;
    if (againLen != length || R_DecodePEMBlock(back.data(), &backLen, again.data(), againLen) != 0 ||
        backLen != blockLen || std::memcmp(back.data(), block.data(), blockLen) != 0)
        std::abort();
}

std::vector<unsigned char> Decoded(const unsigned char* text, unsigned length) {
    std::vector<unsigned char> block(3 * (length / 4) + 1);
    unsigned blockLen = 0;
    if (R_DecodePEMBlock(block.data(), &blockLen, text, length) != 0)
        std::abort();
    block.resize(blockLen);
    return block;
}

// The first byte splits the rest into the printable signature and content.
// A signature that verifies is the one signing the content gives (PKCS #1
// v1.5 signatures are deterministic).
void CheckVerify(const unsigned char* data, size_t size) {
    if (size < 1)
        return;
    const size_t signatureLen = data[0] < size - 1 ? data[0] : size - 1;
    const unsigned char* signature = data + 1;
    const unsigned char* content = signature + signatureLen;
    const unsigned contentLen = static_cast<unsigned>(size - 1 - signatureLen);
    std::vector<unsigned char> decoded(3 * (contentLen / 4) + 1);
    unsigned decodedLen = 0;
    const kivo_fuzz::FixedKey& key = kivo_fuzz::fixedKey();
    if (R_VerifyPEMSignature(decoded.data(), &decodedLen, content, contentLen, signature,
                             static_cast<unsigned>(signatureLen), 1, R_DIGEST_MD5,
                             &key.publicKey) != 0)
        return;
    if (decodedLen > 3 * (contentLen / 4))
        std::abort();
    unsigned char expected[R_MAX_SIGNATURE_TEXT_LEN + 1];
    unsigned expectedLen = 0;
    if (R_SignPEMBlock(nullptr, nullptr, expected, &expectedLen, decoded.data(), decodedLen, 0,
                       R_DIGEST_MD5, &key.privateKey) != 0)
        std::abort();
    // Texts differing only in the last group's stray low bits carry the same
    // signature, so the signatures are compared, not their texts.
    if (Decoded(expected, expectedLen) != Decoded(signature, static_cast<unsigned>(signatureLen)))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kivo_fuzz::fixedKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckDecode(data, static_cast<unsigned>(size));
    CheckVerify(data, size);
    return 0;
}
