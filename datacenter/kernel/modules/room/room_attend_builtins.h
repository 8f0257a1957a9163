// Built-in values of the room login, kept in one place as settings with their
// shipped defaults: the public key of the document token (stored scrambled)
// and the hosts of the event reporter's endpoint.
//
// Replace the set before attending (tests and deployments); readers take a
// snapshot, so a replacement never tears a read. Thread-safe.
#pragma once

#include <memory>
#include <string>

namespace KIVO {

struct RoomAttendBuiltins {
    // The 258-byte public-key record of the RSA routines (16-bit bit count,
    // 128-byte modulus, 128-byte exponent), each byte XOR-ed with the byte of
    // the scramble text at the same position modulo its length. The private
    // half lies with the document service.
    std::string document_key_scrambled;
    std::string document_key_scramble_text;  // 4 characters
    // Report endpoint hosts. "{app_id}" in the release host stands for the
    // application ID in decimal.
    std::string report_host_test;
    std::string report_host_release;
};

RoomAttendBuiltins DefaultRoomAttendBuiltins();
std::shared_ptr<const RoomAttendBuiltins> GetRoomAttendBuiltins();
void SetRoomAttendBuiltins(const RoomAttendBuiltins& builtins);

}  // namespace KIVO
