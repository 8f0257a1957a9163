#include "datacenter/kernel/platform/kivo_halla_device_info.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "datacenter/kernel/platform/kivo_platform_linux.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"

namespace KIVO {
namespace AV {

namespace {

std::string Hex(const unsigned char* bytes, size_t len) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < len; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

}  // namespace

std::string KivoHallaDevcieInfo::GetDeviceId(const kivo::strutf8& folder,
                                             KivoHallaLocalStorage* storage) {
    if (!storage)
        return std::string();
    kivo::strutf8 name;
    KivoHallaLocalStorage::CalculateMD5(kivo::strutf8("khalladcdid"), name);
    const kivo::strutf8 path = folder + name;
    kivo::strutf8 content;
    if (storage->LoadContent(path, content, true)) {
        DCS_INFO("GetDeviceId, %s", content.c_str());
        content.trim(true, true);
        DCS_INFO("GetDeviceId, trim: %s", content.c_str());
        if (!content.empty())
            return std::string(content.c_str(), content.size());
    }
    const std::string id = CreateDeviceId();
    DCS_INFO("GetDeviceId, create %s", id.c_str());
    storage->SaveContent(kivo::strutf8(id.c_str()), path, true);
    return id;
}

std::string KivoHallaDevcieInfo::CreateDeviceId() {
    const std::string mac = GetMacAddressApple();
    if (!mac.empty()) {
        DCS_INFO("CreateDeviceId use MacAddress,%s", mac.c_str());
        return mac;
    }
    const std::string id = ArrayToString(GetDeviceIdApple());
    DCS_INFO("CreateDeviceId use ArrayToString(GetDeviceId..), %s", id.c_str());
    return id;
}

std::string KivoHallaDevcieInfo::ArrayToString(const std::array<unsigned char, 16>& bytes) {
    const unsigned char* b = bytes.data();
    return Hex(b, 4) + "-" + Hex(b + 4, 2) + "-" + Hex(b + 6, 2) + "-" + Hex(b + 8, 2) + "-" +
           Hex(b + 10, 6);
}

std::array<unsigned char, 16> KivoHallaDevcieInfo::GetDefaultDeviceId() {
    using namespace std::chrono;
    // 100 ns units since the UUID epoch (1582-10-15).
    const uint64_t ticks =
        static_cast<uint64_t>(
            duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100) +
        0x01B21DD213814000ULL;
    std::srand(static_cast<unsigned>(ticks));
    const unsigned r1 = static_cast<unsigned>(std::rand());
    const unsigned r2 = static_cast<unsigned>(std::rand());
    std::array<unsigned char, 16> b{};
    const uint32_t low = static_cast<uint32_t>(ticks);
    const uint16_t mid = static_cast<uint16_t>(ticks >> 32);
    const uint16_t high = static_cast<uint16_t>((ticks >> 48) & 0x0FFF) | 0x1000;
    b[0] = low >> 24, b[1] = low >> 16, b[2] = low >> 8, b[3] = low;
    b[4] = mid >> 8, b[5] = mid;
    b[6] = high >> 8, b[7] = high;
    b[8] = static_cast<unsigned char>(((r1 >> 8) & 0x3F) | 0x80);
    b[9] = static_cast<unsigned char>(r1);
    for (int i = 0; i < 6; ++i)
        b[10 + i] = static_cast<unsigned char>(r2 >> (i * 5));
    return b;
}

std::array<unsigned char, 16> GetDeviceIdApple() {
    return PLATFORM::RandomUuidBytesLinux();
}

std::string GetStoragePathApple() {
    return PLATFORM::GetStoragePathLinux();
}

}  // namespace AV

std::string GetMacAddressApple() {
    return std::string();
}

}  // namespace KIVO
