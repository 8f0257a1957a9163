#include <gtest/gtest.h>

#include <ctime>
#include <sys/utsname.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

#include "datacenter/kernel/platform/kivo_halla_device_info.h"
#include "datacenter/kernel/platform/kivo_platform_info.h"
#include "datacenter/kernel/platform/kivo_platform_linux.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "datacenter/tests/dcs_openssl.h"
#include "datacenter/tests/dcs_test_support.h"

namespace {

using KIVO::AV::KivoHallaDevcieInfo;

bool IsUuidText(const std::string& id) {
    return std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                           "[0-9a-f]{12}"));
}

std::string DeviceIdPath(const std::string& folder) {
    return folder + dcs_test::Hex(dcs_test::EvpMd5("khalladcdid"));
}

std::string IdIn(const std::string& folder) {
    KIVO::KivoHallaLocalStorage storage{kivo::strutf8("device-key")};
    return KivoHallaDevcieInfo::GetDeviceId(kivo::strutf8(folder.c_str()), &storage);
}

TEST(DeviceId, StableInOneFolderDistinctAcrossFolders) {
    dcs_test::TempDir a, b;
    const std::string first = IdIn(a.path());
    EXPECT_TRUE(IsUuidText(first)) << first;
    EXPECT_EQ(IdIn(a.path()), first);
    EXPECT_NE(IdIn(b.path()), first);
    EXPECT_TRUE(dcs_test::Exists(DeviceIdPath(a.path())));
    EXPECT_EQ(KivoHallaDevcieInfo::GetDeviceId(kivo::strutf8(a.path().c_str()), nullptr), "");
}

TEST(DeviceId, StoredIdIsTrimmedAndBlankFileReplaced) {
    dcs_test::TempDir dir;
    const std::string path = DeviceIdPath(dir.path());
    {
        KIVO::KivoHallaLocalStorage storage{kivo::strutf8("device-key")};
        storage.SaveContent(kivo::strutf8(" \tmy-id\r\n"), kivo::strutf8(path.c_str()), true);
    }
    EXPECT_EQ(IdIn(dir.path()), "my-id");
    {
        KIVO::KivoHallaLocalStorage storage{kivo::strutf8("device-key")};
        storage.SaveContent(kivo::strutf8(" \n\t "), kivo::strutf8(path.c_str()), true);
    }
    const std::string fresh = IdIn(dir.path());
    EXPECT_TRUE(IsUuidText(fresh)) << fresh;
    EXPECT_EQ(IdIn(dir.path()), fresh);
    ASSERT_TRUE(dcs_test::WriteFile(path, "ovik-not-a-valid-file-kivo"));
    EXPECT_TRUE(IsUuidText(IdIn(dir.path())));
}

TEST(DeviceId, UuidLayouts) {
    std::array<unsigned char, 16> bytes{};
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(i * 17);
    EXPECT_EQ(KivoHallaDevcieInfo::ArrayToString(bytes), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_NE(KivoHallaDevcieInfo::CreateDeviceId(), KivoHallaDevcieInfo::CreateDeviceId());
    const auto legacy = KivoHallaDevcieInfo::GetDefaultDeviceId();
    EXPECT_EQ(legacy[6] >> 4, 1);
    EXPECT_EQ(legacy[8] >> 6, 2);
}

TEST(PlatformText, MachineAndRelease) {
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    std::string machine = name.machine;
    for (char& c : machine)
        c = c == ',' ? '.' : c;
    EXPECT_EQ(KIVO::PLATFORM::GetPlatformInfo(),
              KIVO::Builtins()->platform_prefix + "_" + machine + "_" + name.release);
    EXPECT_EQ(KIVO::PLATFORM::GetPlatformInfoLinux("macOS").substr(0, 6), "macOS_");
}

TEST(PlatformFolders, CachesFolderFromTheEnvironment) {
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", "/tmp/dcs-cache", 1);
    EXPECT_EQ(KIVO::FS::GetDefaultLogFolder(), "/tmp/dcs-cache/KivoLogs");
    unsetenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(KIVO::FS::GetDefaultLogFolder(), std::string(home) + "/.cache/KivoLogs");
    }
    if (old)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
}

TEST(HardwareMonitor, OneBusyThreadIsAboutOneCore) {
    std::atomic<bool> stop{false};
    std::thread busy([&] {
        volatile unsigned long spin = 0;
        while (!stop.load(std::memory_order_relaxed))
            spin = spin + 1;
    });
    // What the process really got over the window is the yardstick: a loaded
    // machine may give the spinner much less than a core.
    const auto process_cpu_ms = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    };
    const double cpu_start = process_cpu_ms();
    const auto wall_start = std::chrono::steady_clock::now();
    KIVO::HARDWAREMONITOR::GetCPUUsage();  // starts the window
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double usage = KIVO::HARDWAREMONITOR::GetCPUUsage();
    const double wall_ms = std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - wall_start)
                               .count();
    const double expected = (process_cpu_ms() - cpu_start) / wall_ms * 100.0;
    stop = true;
    busy.join();
    EXPECT_NEAR(usage, expected, 25.0);
    EXPECT_LT(usage, 160.0);

    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    KIVO::HARDWAREMONITOR::GetCPUUsage();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(KIVO::HARDWAREMONITOR::GetCPUUsage(), 40.0);
    EXPECT_GT(KIVO::HARDWAREMONITOR::GetMemoryUsage(), 0.5);
}

}  // namespace
