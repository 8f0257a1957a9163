// KIVO::AV::KivoHallaDevcieInfo: the installation's device id, kept in the
// device-id file of the library's data folder (hex-mode local file, name =
// MD5 hex of "khalladcdid"). No MAC address is available here, so a new id
// is a random UUID text (8-4-4-4-12 lower-case hex). Runs on the caller's
// thread; reentrant apart from the storage's own locking.
#pragma once

#include <array>
#include <string>

#include "base/string/kivo_strutf8.h"

namespace KIVO {

class KivoHallaLocalStorage;

namespace AV {

class KivoHallaDevcieInfo {
  public:
    // The stored id (trimmed), else a new one that is saved; empty without
    // storage. `folder` ends with a separator.
    static std::string GetDeviceId(const kivo::strutf8& folder, KivoHallaLocalStorage* storage);
    static std::string CreateDeviceId();
    static std::string ArrayToString(const std::array<unsigned char, 16>& bytes);
    // A time-based UUID layout (version 1, variant 10); nothing calls it.
    static std::array<unsigned char, 16> GetDefaultDeviceId();
};

// Fresh random UUID bytes.
std::array<unsigned char, 16> GetDeviceIdApple();
// The user's documents folder, or empty.
std::string GetStoragePathApple();

}  // namespace AV

// Always empty here.
std::string GetMacAddressApple();

}  // namespace KIVO
