// A settings store as the library initialises it, for the targets whose
// readers write local files: its folder is in memory-backed storage, one per
// process (targets run side by side), emptied before each store is made so
// that nothing an earlier input saved is read again, and removed at exit.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/settings/kivo_init_param.h"

namespace kivo_fuzz {

// Never destroyed, so the exit handler can still read it.
inline const std::string& SettingsFolder() {
    static const std::string* folder = [] {
        auto* made = new std::string("/dev/shm/kivo-dc-fuzz-" + std::to_string(getpid()));
        std::atexit([] { std::filesystem::remove_all(SettingsFolder()); });
        return made;
    }();
    return *folder;
}

// keep_files: the store reads what the last one wrote (a reader's round trip).
inline std::shared_ptr<KIVO::KivoHallaSettings> FreshSettings(bool keep_files = false) {
    if (!keep_files)
        std::filesystem::remove_all(SettingsFolder());
    auto made = std::make_shared<KIVO::KivoHallaSettings>();
    KIVO::tagInitParam param;
    param.strAppVersion = "3.2.1";
    param.strAppDataFolder = SettingsFolder();
    if (!made->Init(param))
        std::abort();
    return made;
}

}  // namespace kivo_fuzz
