// The data-centre library's built-in keys, hosts and identifiers, kept in one
// place as settings with their shipped default values.
//
// Keys of the local files and of the database must stay unchanged for as long
// as files written before are to be read; the body keys must match the room
// service. Replace the set only before the library is initialised (tests and
// deployments); readers take a snapshot, so a replacement never tears a read.
// Thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KIVO {

struct KivoHallaBodyKeyPieces {
    // Key and IV texts are head + tail: 16 characters of 0-9a-f, used as bytes.
    std::string key_head;
    std::string key_tail;
    std::string iv_head;
    std::string iv_tail;
};

struct KivoHallaBuiltins {
    // Encrypted local files.
    uint32_t storage_raw_key_number = 0;
    std::array<unsigned char, 32> storage_raw_iv_table{};
    std::string storage_hex_iv;            // 16 characters
    std::string storage_key_base_edition;  // client mode 2
    std::string storage_key_base_sdk;      // every other client mode
    std::string storage_key_suffix_test;   // environment 1
    std::string storage_key_suffix_alpha;  // environment 2

    // Request and reply bodies: crypto index 1 and 2.
    KivoHallaBodyKeyPieces general_body;
    KivoHallaBodyKeyPieces global_room_body;
    std::string envelope_key;  // the 16-character key of the unused envelope builder

    // Local key-value database.
    std::string db_store_key;    // 16 characters
    std::string db_default_key;  // 10 lower-case letters

    // Identity.
    std::string default_app_sign;  // 32 lower-case hex digits
    std::string platform_prefix;   // first word of the platform text

    // Hosts by environment (index 0 release, 1 test, 2 alpha).
    std::array<std::string, 3> main_api_url;
    std::string feedback_release_url;
    std::string feedback_test_url;
    std::array<std::string, 3> update_url;
    std::string report_url;
    std::string storage_host_url;  // "https://" + storage host
    std::string root_cert_domain;
    std::array<std::string, 3> push_access_url;
    std::array<std::string, 3> push_addresses;  // ';'-separated
    // PEM authorities the library's HTTPS trusts beside the system's (a
    // private or loopback deployment); empty: none.
    std::string extra_root_ca_pem;

    // Access hub.
    std::string net_agent_domain;
    std::vector<std::string> net_agent_backup_addresses;
    uint32_t quic_app_id_edition = 0;  // client mode 2
    uint32_t quic_app_id_sdk = 0;      // every other client mode

    // Web links and notices of the config list.
    std::string copyright_en;
    std::string copyright_ch;
    std::string service_terms_link;
    std::string privacy_policy_link;
    std::string web_site_link;
    std::string pricing_link;
    std::string purchase_question_link;
    std::string enterprise_trial_link;
};

// The shipped defaults.
KivoHallaBuiltins DefaultBuiltins();
// The current set (the defaults until SetBuiltins).
std::shared_ptr<const KivoHallaBuiltins> Builtins();
void SetBuiltins(const KivoHallaBuiltins& builtins);

}  // namespace KIVO
