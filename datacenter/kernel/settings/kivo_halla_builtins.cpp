#include "datacenter/kernel/settings/kivo_halla_builtins.h"

#include <mutex>

namespace KIVO {

KivoHallaBuiltins DefaultBuiltins() {
    KivoHallaBuiltins b;
    b.storage_raw_key_number = 1759263148u;
    b.storage_raw_iv_table = {0x3a, 0x91, 0x5c, 0x07, 0xe2, 0x48, 0xbd, 0x16, 0x6f, 0xa3, 0x29,
                              0xd4, 0x70, 0x0b, 0x85, 0xce, 0x5e, 0x12, 0xf9, 0x64, 0x2b, 0x87,
                              0xc0, 0x3d, 0xa8, 0x51, 0x9e, 0x06, 0x73, 0xe4, 0x1f, 0xba};
    b.storage_hex_iv = "q7Ld2xVn9RkT4bWs";
    b.storage_key_base_edition = "PedalyxKivoStore";
    b.storage_key_base_sdk = "SorvelKivoStore";
    b.storage_key_suffix_test = "_t3st";
    b.storage_key_suffix_alpha = "_alph4";

    b.general_body = {"5f3a9c1e", "07b4d28e", "c1d0a9e4", "7b3f6a20"};
    b.global_room_body = {"a8e2f470", "3cd915b6", "0e6b4c9d", "2f71a853"};
    b.envelope_key = "k1v0Env3lopeKey7";

    b.db_store_key = "Ldc7s0reK3yKivo9";
    b.db_default_key = "qwpzmxnlko";

    b.default_app_sign = "b20f6e9d41c7a83e5f0d2b9c6a14e7d3";
    b.platform_prefix = "Linux";

    b.main_api_url = {"https://api.halla.example.com/", "http://api-test.halla.example.com/",
                      "https://api-alpha.halla.example.com/"};
    b.feedback_release_url = "https://feedback.halla.example.com/";
    b.feedback_test_url = "https://feedback-test.halla.example.com/";
    b.update_url = {"https://update.halla.example.com/check_update",
                    "http://update-test.halla.example.com/check_update",
                    "https://update-alpha.halla.example.com/check_update"};
    b.report_url = "https://report.halla.example.com/";
    b.storage_host_url = "https://storage.halla.example.com";
    b.root_cert_domain = "cert.halla.example.com";
    b.push_access_url = {"http://push.halla.example.com", "http://10.0.12.34",
                         "http://push-alpha.halla.example.com"};
    b.push_addresses = {"203.0.113.10", "10.0.12.34", "203.0.113.20"};

    b.net_agent_domain = "hub.halla.example.com";
    b.net_agent_backup_addresses = {"198.51.100.10", "198.51.100.11"};
    b.quic_app_id_edition = 3001u;
    b.quic_app_id_sdk = 3002u;

    b.copyright_en = "Copyright (c) Halla. All rights reserved.";
    b.copyright_ch = "\xe7\x89\x88\xe6\x9d\x83\xe6\x89\x80\xe6\x9c\x89 (c) Halla";
    b.service_terms_link = "https://www.halla.example.com/terms";
    b.privacy_policy_link = "https://www.halla.example.com/privacy";
    b.web_site_link = "https://www.halla.example.com/";
    b.pricing_link = "https://www.halla.example.com/pricing";
    b.purchase_question_link = "https://www.halla.example.com/purchase-faq";
    b.enterprise_trial_link = "https://www.halla.example.com/trial";
    return b;
}

namespace {

struct BuiltinsSlot {
    std::mutex mutex;
    std::shared_ptr<const KivoHallaBuiltins> current =
        std::make_shared<const KivoHallaBuiltins>(DefaultBuiltins());
};

// Function-local so that no static-initialisation order can reach it unbuilt.
BuiltinsSlot& Slot() {
    // Never destroyed: library tasks may still read it while the process exits.
    static BuiltinsSlot* slot = new BuiltinsSlot();
    return *slot;
}

}  // namespace

std::shared_ptr<const KivoHallaBuiltins> Builtins() {
    BuiltinsSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.current;
}

void SetBuiltins(const KivoHallaBuiltins& builtins) {
    auto next = std::make_shared<const KivoHallaBuiltins>(builtins);
    BuiltinsSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.current = std::move(next);
}

}  // namespace KIVO
