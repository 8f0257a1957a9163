// Built-in hosts, keys and identifiers of the application services, kept in
// one place. Each is a setting with this default.
#pragma once

namespace core_service_settings {

// The product website: HTTPS, no path, no trailing slash.
constexpr char kWebsiteAddress[] = "https://www.kivohalla.com";

// The analytics collector (project token of 16 hexadecimal digits).
constexpr char kAnalyticsCollectorUrl[] =
    "https://sa.kivohalla.com/sa?project=production&token=5a1e0c9b7d3f2e68";

// Key and IV of the distribution file "vi.dat" (AES-128-CBC, PKCS#7). The
// build writes the shipped file with the same values.
constexpr char kDistributionKey[] = "Vd6q1LmZ0pXe8RtA";
constexpr char kDistributionIv[] = "c3Jw9NbH4yKf2TsQ";

// The default application ID and signature, hexadecimal AES ciphertexts
// under one 16-character key and IV.
constexpr char kDefaultAppIdCipher[] = "0eb8d63a1c5b9187ea992fa543c3de8f";
constexpr char kDefaultAppSignatureCipher[] =
    "d0f52ee4984d2bdf06af4a174cce3afe1b009982a5afe402194ed4f021ee8ce5"
    "a8802a2cbf27a57deb6b9d5df9bb360e82b64f87dd9b02e7c996fa5d270e94d3"
    "a176ea64c5f18f29156f9601d3b4d38e";
constexpr char kDefaultAppKey[] = "p7Kx2Qm9Zr4Lw1Vb";
constexpr char kDefaultAppIv[] = "Hs3n8Tq5Xy0Jd6Fe";

}  // namespace core_service_settings
