// Built-in values of the gateway library, kept in one place.
#pragma once

namespace KIVO {
namespace GATEWAY {

// The build version text: build date and time, branch and version, commit and
// build number. The room service encrypts room tokens with an initialisation
// vector derived from it, so a build carries the text the service uses.
constexpr const char kSdkVersion[] = "20261221-0000_main_1.0.0_0000000-1";

// Scrambling key of the gateway's rolling log files (3 characters).
constexpr const char kKivoLogPass[] = "kvg";

// Defaults of the rolling log file writer.
constexpr int kLogLevelLimit = 4;
constexpr int kLogFileCount = 3;
constexpr unsigned long long kLogMaxSize = 5242880ULL;

}  // namespace GATEWAY
}  // namespace KIVO
