#include "docsview/sdk/kivo_docs_builtins.h"

#include <mutex>
#include <string>

namespace KIVO {
namespace {

// The private half of the room-token key pair (the base runtime's key
// record, hex); its public half is the data centre's document-token key
// (datacenter/kernel/modules/room/room_attend_builtins.cpp).
const char kTokenPrivateKeyHex[] =
    "0004ea282b07ce1065971714762215d22f7de8caf6dca9d10de3f849b84244d0755b9e1dcac581c51fb809ca"
    "a8b251c017fcc98636d9f32880d2341a788aca9c7317fd63c1c6e6f9e1b9a2311ed2ecf37a71ace04c202c8d"
    "65f4d3fe10463c5bb710c740e7cf66b2d6dc3862f4c53f9f5acde939ae324658fbd80bd48c078c8d67c50000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000001000105225e572c78"
    "8591bb8ad2504b0431d063f357585d4cdd2e1b7a9a54b1a7947b2ecb5e6fd839974974c581cf6f25742131d6"
    "048be0de097d127166253cee1343efa71ebefcfc54ceb1ea9fe9f7316856ad36ab75182d1873eac6d62d5878"
    "45d5d355225f2407e60d878127f6e71c17e76a18b72923d57a02ab090d62aa2be7ddfd6def7418ac5d8188f8"
    "f33bb1f7f3ecd32400199985c4d95bac7d72dc10bfb50a12a859084f1d9c286804e11f36eecf14f39ae50e39"
    "b7bbe9bc3c714761d17bec88305de61e2a6d6a0ac5c336d190d62a8dae3a4d8493ec0a9f6ecea10764b96a59"
    "3c074f6b0348b142d360761924a5385ecad21e897875bbe325c5bc9b47bfac826004342368871b78f3014894"
    "d31afb62bf1aadf16bdcd5556613808f7a1fbf1a923400bef215f13f554af4d78cd9b3965b72de2b15d1b93a"
    "641e6c0bbeef4361044e2b585a83b29a80fd7c2734981da5208591417c15d86cd456de3e49ee1ba271dc2f3e"
    "6fc00c66d9e9f79a6ffaf4d4e3f7f924f600abd628136d07dae7321f6db4499b9da1d5a16be6d41d03024bf6"
    "5e1173ba79af2fe15109bab23606e00255eb7b208f4ba6827ccd98d2686d0a9376c10811173e730a16aabff2"
    "8d8f";

std::string FromHex(const char* hex) {
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string out;
    for (; hex[0] && hex[1]; hex += 2)
        out.push_back(static_cast<char>(digit(hex[0]) << 4 | digit(hex[1])));
    return out;
}

}  // namespace

KivoDocsBuiltins DefaultDocsBuiltins() {
    KivoDocsBuiltins b;
    // The document service shares the room service's general body key.
    b.body_key_head = "5f3a9c1e";
    b.body_key_tail = "07b4d28e";
    b.body_iv_head = "c1d0a9e4";
    b.body_iv_tail = "7b3f6a20";
    b.room_body_key_head = "a8e2f470";
    b.room_body_key_tail = "3cd915b6";
    b.room_body_iv_head = "0e6b4c9d";
    b.room_body_iv_tail = "2f71a853";

    b.file_key = "d0cF1leK3yKivo16";
    b.file_iv = "d0cF1le1vKivo-16";

    b.storage_raw_key_number = 2846193057u;
    b.storage_raw_iv_table = {0x6c, 0x1e, 0xa7, 0x38, 0xd5, 0x02, 0x9b, 0x44, 0xf1, 0x5a, 0x83,
                              0x2d, 0xc6, 0x79, 0x10, 0xbe, 0x47, 0xe8, 0x33, 0x9c, 0x05, 0x6a,
                              0xd2, 0x81, 0x1b, 0xf4, 0x58, 0xaf, 0x26, 0xcd, 0x70, 0x93};
    b.storage_hex_iv = "Dk4s8VmQ2xLr7nTz";
    b.db_store_key = "D0csLdcSt0reK3y5";
    b.db_default_key = "kd0csdb8";

    b.log_scramble_key = "kDv";

    b.test_app_id = 1400000100u;
    b.test_app_sign = "9e4c1a7f30b2d85e6c0f4a9b2d7e1c83";
    b.log_upload_app_sign = "4a8d2f6c1e9b07d35c8a1f4e6b2d9c70";
    b.token_private_key = FromHex(kTokenPrivateKeyHex);

    b.main_host_release = "https://docs.halla.example.com";
    b.main_host_test = "https://docs-test.halla.example.com";
    b.storage_host_test = "https://docstore-test.halla.example.com";
    b.main_host_prefix_release = "https://docs.";
    b.main_host_prefix_test = "https://docs-test.";
    b.storage_host_prefix_release = "https://docstore.";
    b.storage_host_prefix_test = "https://docstore-test.";
    b.root_cert_url = "https://cert.halla.example.com/root/cert.2017";
    b.preference_url_release = "https://pref.halla.example.com/online/live/{appid}/doc_init.html";
    b.preference_url_test = "https://pref.halla.example.com/test/live/test/doc_init.html";
    b.feedback_release_url = "https://feedback.halla.example.com/";
    b.feedback_test_url = "https://feedback-test.halla.example.com/";
    b.oss_scheme = "https";
    return b;
}

namespace {

struct BuiltinsSlot {
    std::mutex mutex;
    std::shared_ptr<const KivoDocsBuiltins> current =
        std::make_shared<const KivoDocsBuiltins>(DefaultDocsBuiltins());
};

BuiltinsSlot& Slot() {
    // Never destroyed: library tasks may still read it while the process exits.
    static BuiltinsSlot* slot = new BuiltinsSlot();
    return *slot;
}

}  // namespace

std::shared_ptr<const KivoDocsBuiltins> DocsBuiltins() {
    BuiltinsSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.current;
}

void SetDocsBuiltins(const KivoDocsBuiltins& builtins) {
    BuiltinsSlot& slot = Slot();
    auto next = std::make_shared<const KivoDocsBuiltins>(builtins);
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.current = std::move(next);
}

}  // namespace KIVO
