// The singleton's local-data calls and the local database's file path.
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/platform/kivo_platform_info.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/hex_md5_text.h"
#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"

namespace KIVO {

bool KivoHallaDCImpl::SetLocalData(const std::string& key, const std::string& value) {
    return db_->AddData(key, value, "local data:");
}

// The seq is returned whether or not the key was found; only the reader learns that. Since the
// reader runs before the return, it cannot use this seq. An empty reader would throw when called.
uint32_t KivoHallaDCImpl::GetLocalData(const std::string& key,
                                       const std::function<void(bool, std::string)>& reader) {
    const uint32_t seq = GetNextSeq();
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    db_->SyncReadData([reader](bool found, const std::string& value) { reader(found, value); },
                      key);
    return seq;
}

std::string KivoHallaDCImpl::GetDataBaseFile() {
    std::string folder = settings_->GetAppDataFolder();
    if (folder.empty())
        folder = FS::GetDefaultLogFolder();
    if (folder.empty())
        return std::string();
    std::string directory;
    // Keeps everything up to the last backslash, or the last slash if there is no backslash:
    // "/data/app/" stays whole, but "/data/app" gives "/data/". With no separator the result is a
    // bare file name, relative to the working directory.
    size_t cut = folder.rfind('\\');
    if (cut == std::string::npos)
        cut = folder.rfind('/');
    if (cut != std::string::npos)
        directory = folder.substr(0, cut + 1);
    else
        HALLADC_WARN("[KivoHallaEntry::GetDataBaseFile] can NOT find file path");
    // The name depends only on the application name, so changing that name or the suffix selects a
    // different database file.
    const std::string path = directory + Md5Hex(settings_->GetAppName() + "logindc");
    HALLADC_INFO("[%s] db full path: %s", __func__, path.c_str());
    return path;
}

}  // namespace KIVO
