// libFuzzer target of the settings readers: the preference document (from
// the preference service, kept in a local file and read again at start),
// the last user's details (a local file), the host's application
// information and its enciphered application signature. The first byte picks the reader; for the
// signature it also says whether the rest is the body as given or a plain text the library's writer
// enciphers.
//
// Invariants: the preference reader accepts exactly the texts that are JSON
// and keeps nothing of the others; the document it keeps is JSON as a
// whole; what it takes stays within its bounds, and reading the kept
// document again changes nothing. The default user read from the details
// file, once the store has completed it, is what a later store reads from
// the file the first wrote. The information's derived digests are 32
// lower-case hex digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "base/json/kivo_json_parser.h"
#include "base/string/kivo_strutf8.h"
#include "datacenter/fuzz/fresh_settings.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/hex_md5_text.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"

namespace {

struct PreferenceValues {
    uint32_t frequency;
    int audio_mode;
    int cam_w, cam_h, desktop_w, desktop_h, media_w, media_h;
    std::string quic, http, advertising, courseware_count, courseware_size;

    explicit PreferenceValues(KIVO::KivoHallaSettings& s)
        : frequency(s.GetRequestFrequence()),
          audio_mode(s.GetAudioDeviceMode()),
          quic(s.GetDispatchQuicHost()),
          http(s.GetDispatchHttpHost()),
          advertising(s.GetConfig("advertising")),
          courseware_count(s.GetConfig("limited_courseware_count")),
          courseware_size(s.GetConfig("limited_courseware_filesize")) {
        s.GetCamEncodeResolution(&cam_w, &cam_h);
        s.GetDesktopEncodeResolution(&desktop_w, &desktop_h);
        s.GetMediaMaxEncodeResolution(&media_w, &media_h);
    }
    bool operator==(const PreferenceValues& o) const {
        return frequency == o.frequency && audio_mode == o.audio_mode && cam_w == o.cam_w &&
               cam_h == o.cam_h && desktop_w == o.desktop_w && desktop_h == o.desktop_h &&
               media_w == o.media_w && media_h == o.media_h && quic == o.quic && http == o.http &&
               advertising == o.advertising && courseware_count == o.courseware_count &&
               courseware_size == o.courseware_size;
    }
};

bool Within(int value, int low, int high) {
    return value >= low && value <= high;
}

void CheckPreference(const std::string& text) {
    KIVO::KivoHallaSettings settings;
    settings.InitConfigList();
    const bool json = KIVO::UTILS::KivoJsonParser(text.c_str()).IsValid();
    if (settings.ParsePreference(text) != json)
        std::abort();
    if (!json) {
        if (!settings.GetPreferenceCont().empty())
            std::abort();
        return;
    }
    // The kept document is handed on inside other JSON texts (the
    // preference notice): it must be JSON, whole.
    const std::string kept = settings.GetPreferenceCont();
    rapidjson::Document doc;
    doc.Parse(kept.data(), kept.size());
    if (doc.HasParseError() || kept.find('\0') != std::string::npos)
        std::abort();
    const PreferenceValues read(settings);
    if (!Within(static_cast<int>(read.frequency), 30, 300) || !Within(read.audio_mode, 1, 3) ||
        !Within(read.cam_w, 180, 1920) || !Within(read.cam_h, 100, 1080) ||
        !Within(read.desktop_w, 320, 1920) || !Within(read.desktop_h, 180, 1080) ||
        !Within(read.media_w, 180, 1920) || !Within(read.media_h, 100, 1080))
        std::abort();
    if (!settings.ParsePreference(settings.GetPreferenceCont()) ||
        !(PreferenceValues(settings) == read))
        std::abort();
}

struct DefaultUser {
    std::string id, name;
    int role = 0;
    explicit DefaultUser(KIVO::KivoHallaSettings& settings) {
        settings.GetDefaultUserInfo(id, name, role);
    }
    bool operator==(const DefaultUser& o) const {
        return id == o.id && name == o.name && role == o.role;
    }
};

// The details file is read when a store starts.
void CheckUserDetail(const std::string& content) {
    const auto writer = kivo_fuzz::FreshSettings();
    writer->GetLocalStorage()->SaveContent(
        kivo::strutf8(content.data(), static_cast<unsigned>(content.size())),
        kivo::strutf8(writer->GetLastUserDetailPath().c_str()), true);
    // Starting completes the default user and saves the details again.
    const auto first = kivo_fuzz::FreshSettings(true);
    const DefaultUser read(*first);
    const auto later = kivo_fuzz::FreshSettings(true);
    if (!(DefaultUser(*later) == read))
        std::abort();
}

void CheckAppInfo(const std::string& text) {
    KIVO::KivoHallaSettings settings;
    settings.SetAppInfo(text);
    for (const char* digest : {"imei_md5", "androidid_md5", "oaid_md5", "mac_md5", "mac1_md5"}) {
        const std::string value = settings.GetAppInfo(digest);
        if (!value.empty() && (value.size() != 32 || !KIVO::IsLowerHex(value)))
            std::abort();
    }
}

void CheckAppSignature(const std::string& body) {
    KIVO::KivoHallaSettings settings;
    settings.SetAppSignEx(body);
    settings.GetAppSignEx();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            CheckPreference(rest);
            break;
        case 1:
            CheckAppInfo(rest);
            break;
        case 2:
            CheckAppSignature(rest);
            break;
        case 3:
            CheckAppSignature(KIVO::EncryptJSONBody(rest, KIVO::kSorvelGeneralCryptoIndex));
            break;
        default:
            CheckUserDetail(rest);
            break;
    }
    return 0;
}
