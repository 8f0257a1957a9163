#include "docsview/sdk/kivo_docs_builtins.h"

#include <mutex>

namespace KIVO {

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
