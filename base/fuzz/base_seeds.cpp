// Writes the base targets' seed corpus with the library's own encoders:
// base_fuzz_seeds <folder> makes <folder>/<target>/<n> for each target.
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_hex.h"
#include "base/fuzz/fixed_key.h"
#include "base/fuzz/write_seeds.h"
#include "base/json/kivo_json_document.h"
#include "base/rsa/pem_blocks.h"
#include "base/rsa/pem_encoding.h"

namespace {

// Returns two texts, the whole document and one member alone. AddMember and PushBack move the
// values they take and leave the source null, so a fresh member is built in each round.
std::vector<std::string> JsonSeeds() {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    rapidjson::Value members(rapidjson::kArrayType);
    for (int i = 0; i < 3; ++i) {
        rapidjson::Value member(rapidjson::kObjectType);
        member.AddMember("uid", i, a);
        // Passing the allocator copies the string into the document. The text has a two-byte UTF-8
        // character, quotes and a newline, so the writer has something to escape.
        member.AddMember("name", rapidjson::Value("M\xc3\xa4rta \"x\"\n", a), a);
        // Gives -2e-9, 1.499999998 and 2.999999998 for i = 0, 1 and 2.
        member.AddMember("score", 1.5 * i - 2e-9, a);
        member.AddMember("host", i == 0, a);
        member.AddMember("extra", rapidjson::Value(rapidjson::kNullType), a);
        members.PushBack(member, a);
    }
    doc.AddMember("code", 0, a);
    doc.AddMember("big", static_cast<uint64_t>(18446744073709551615ull), a);
    // Written as a subtraction because 9223372036854775808 does not fit a long long literal.
    doc.AddMember("neg", static_cast<int64_t>(-9223372036854775807ll - 1), a);
    doc.AddMember("members", members, a);
    // The array was moved into doc above, so its first member has to be reached through doc.
    return {KIVO::UTILS::GetDocBuffer(doc), KIVO::UTILS::GetValueBuffer(doc["members"][0])};
}

std::string Text(const unsigned char* data, unsigned length) {
    return std::string(reinterpret_cast<const char*>(data), length);
}

std::vector<std::string> Base64HexSeeds() {
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once.
    const std::string bytes("\x00\x01\xfe\xff kivo", 9);
    std::vector<std::string> seeds;
    // Lengths 9, 8, 7 and 6 cover each remainder of a division by 3, so the last group is encoded
    // full, one byte short, two bytes short and full again.
    for (size_t n = 0; n <= 3; ++n)
        seeds.push_back(KIVO::UTILS::KivoBase64Encode(bytes.data(), bytes.size() - n));
    const kivo::strutf8 hex = KIVO::UTILS::KivoBinToHexString(bytes.data(), bytes.size());
    seeds.push_back(std::string(hex.c_str(), hex.size()));
    return seeds;
}

std::vector<std::string> PemSeeds() {
    const kivo_fuzz::FixedKey& key = kivo_fuzz::fixedKey();
    const unsigned char content[] = "room=1042&uid=7";
    // Leaves out the terminating zero: 15 bytes, which take 20 printable characters.
    const unsigned contentLen = sizeof(content) - 1;
    unsigned char encodedContent[64];
    unsigned encodedContentLen = 0;
    unsigned char signature[R_MAX_SIGNATURE_TEXT_LEN + 1];
    unsigned signatureLen = 0;
    std::vector<std::string> seeds;
    if (R_SignPEMBlock(encodedContent, &encodedContentLen, signature, &signatureLen, content,
                       contentLen, 1, R_DIGEST_MD5, &key.privateKey) != 0)
        return seeds;
    // The target's layout: signature length, signature, then the content.
    seeds.push_back(std::string(1, static_cast<char>(signatureLen)) +
                    Text(signature, signatureLen) + Text(encodedContent, encodedContentLen));
    // Four bytes take two groups of four characters, which fills block exactly. This seed has no
    // length byte, since the target's decode check reads the input as one block from its first
    // byte.
    unsigned char block[8];
    unsigned blockLen = 0;
    R_EncodePEMBlock(block, &blockLen, content, 4);
    seeds.push_back(Text(block, blockLen));
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    return kivo_fuzz::RunSeedTool(argc, argv,
                                  {{"json_fuzzer", JsonSeeds},
                                   {"base64_hex_fuzzer", Base64HexSeeds},
                                   {"pem_fuzzer", PemSeeds}});
}
