// The document library's built-in keys, identifiers and hosts, kept in one
// place as settings with their shipped default values. Nothing here is ever
// logged.
//
// The body, file and store keys must equal the document service's and stay
// unchanged while files written with them are to be read. Replace the set
// only before the library is initialised (tests, deployments); readers take
// a snapshot, so a replacement never tears a read. Thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace KIVO {

struct KivoDocsBuiltins {
    // Request and reply bodies of crypto index 1 and 2: key and IV texts are
    // head + tail, 16 characters used as bytes.
    std::string body_key_head, body_key_tail, body_iv_head, body_iv_tail;
    std::string room_body_key_head, room_body_key_tail, room_body_iv_head, room_body_iv_tail;

    // Enciphered heads of page files (AES-128-CBC, 16 bytes each).
    std::string file_key;
    std::string file_iv;

    // Encrypted local files.
    uint32_t storage_raw_key_number = 0;
    std::array<unsigned char, 32> storage_raw_iv_table{};
    std::string storage_hex_iv;  // 16 characters
    // The cache database ("ldc"): its own key and the default of a store
    // opened without one.
    std::string db_store_key;    // 16 characters
    std::string db_default_key;  // 8 characters

    // Log files: the three-character line-scrambling key.
    std::string log_scramble_key;

    // Identity of the test environment, and the sign of log uploads.
    uint32_t test_app_id = 0;
    std::string test_app_sign;        // 32 bytes
    std::string log_upload_app_sign;  // 32 lower-case hex digits
    // The RSA-1024 private key that opens room tokens: the base runtime's
    // 706-byte key record.
    std::string token_private_key;

    // Hosts. Every address is HTTPS.
    std::string main_host_release;
    std::string main_host_test;
    std::string storage_host_test;
    std::string main_host_prefix_release;  // "https://" + label + "."
    std::string main_host_prefix_test;
    std::string storage_host_prefix_release;
    std::string storage_host_prefix_test;
    std::string root_cert_url;
    std::string preference_url_release;  // "{appid}" filled in
    std::string preference_url_test;
    std::string feedback_release_url;  // ends with "/"
    std::string feedback_test_url;
    // Scheme of the object-store PUT of log zips; plain http only for
    // loopback tests.
    std::string oss_scheme;
};

// The shipped defaults.
KivoDocsBuiltins DefaultDocsBuiltins();
// The current set (the defaults until SetDocsBuiltins).
std::shared_ptr<const KivoDocsBuiltins> DocsBuiltins();
void SetDocsBuiltins(const KivoDocsBuiltins& builtins);

}  // namespace KIVO
