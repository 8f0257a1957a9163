// The zip of one upload: the uploadable log files of the log folder and its
// subfolders, then "systeminfo.txt".
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>

#include "datacenter/kernel/upload/kivo_halla_upload.h"
#include "datacenter/kernel/upload/upload_log.h"
#include "datacenter/kernel/upload/upload_text_rules.h"
#include "datacenter/kernel/upload/upload_zip_entries.h"

namespace KIVO {

// The generated name is stored in the record, so later calls return the same one although it
// starts with the current time. For a log upload on "mac" with app "demo", version "1.2", no
// conference token and user "7" in the online environment, the time stamp is followed by
// "_mac_demo_1.2_0_7_online".
std::string KivoHallaUpload::MakeZipName(const std::shared_ptr<UploadParam>& param) {
    if (!param->zip_name.empty())
        return param->zip_name;
    UploadSettings settings = env_.settings();
    std::string platform = settings.platform_name;
    if (param->type == kUploadTypeAndroidCrash)
        platform += "_" + param->add_to_name;
    // The test environment wins when both flags are set.
    const char* env = settings.test_env ? "test" : settings.alpha_env ? "alpha" : "online";
    param->zip_name = UPLOAD::LocalTimeStamp(time(nullptr)) + "_" + platform + "_" + param->app_name + "_" +
                      param->app_version + "_" +
                      (param->con_token_id.empty() ? std::string("0") : param->con_token_id) + "_" +
                      param->user_id + "_" + env;
    return param->zip_name;
}

// The archive is created inside the log folder that is then walked; it stays out of itself because
// only files whose names are in the uploadable list are added. A false return means that the file
// could not be created, or that its final size is zero or above the limit.
bool KivoHallaUpload::MakeZip(const std::shared_ptr<UploadParam>& param) {
    UploadSettings settings = env_.settings();
    std::string folder = UPLOAD::NormalizeFolder(settings.log_folder);
    std::string path = folder + "/" + MakeZipName(param) + ".zip";
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        UPLOAD_ERROR("[MakeZip], CREATE ZIP FILE FAILED.");
        return false;
    }
    WriteDirInZip(folder, zip, "", settings.uploadable_log_names);
    WriteSysteminfoInZip(zip, param->error_content);
    // Closing writes the zip's central directory, so the size is final, and the file readable as a
    // zip, only after this call.
    zipClose(zip, nullptr);
    // Set before the size check, so the record names the file on disk even when the archive is
    // then refused.
    param->zip_path = path;

    uint64_t size = 0;
    bool exists = UPLOAD::RegularFileSize(path, &size);
    // Widened before multiplying, since 32 bits would wrap from 4096 MiB on. The default 200 gives
    // 209715200 bytes, and a zip of exactly that size still passes.
    uint64_t limit = static_cast<uint64_t>(settings.upload_max_size_mib) * 1048576ull;
    if (exists && size > 0 && size <= limit)
        return true;
    UPLOAD_ERROR("[MakeZip], path = %s, zip size = %llu", path.c_str(),
                 static_cast<unsigned long long>(size));
    return false;
}

// Walks the folder depth first and adds each regular file whose bare name equals a listed one, at
// whatever depth it lies. A folder that cannot be opened is logged and skipped, and the walk goes
// on with its siblings.
void KivoHallaUpload::WriteDirInZip(const std::string& folder,
                                    zipFile zip,
                                    const std::string& prefix,
                                    const std::vector<std::string>& names) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        UPLOAD_ERROR("%s, opendir error %s", "WriteDirInZip", folder.c_str());
        return;
    }
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // Following these two entries would walk the same folder again without end, or climb out
        // of it.
        if (name == "." || name == "..")
            continue;
        std::string path = folder + "/" + name;
        struct stat st {};
        // lstat: a link is neither walked nor zipped, so it cannot lead outside.
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode)) {
            if (std::find(names.begin(), names.end(), name) != names.end())
                WriteFileInZip(path, zip, prefix);
        } else if (S_ISDIR(st.st_mode)) {
            // Subfolders are flattened into the entry name: "a" gives the prefix "a", "b" inside
            // it gives "a_b", and "x.log" there is stored as "a_b_x.log".
            WriteDirInZip(path, zip, prefix.empty() ? name : prefix + "_" + name, names);
        }
    }
    closedir(dir);
}

// A file that cannot be added is only logged, so one bad log does not stop the rest of the
// archive.
void KivoHallaUpload::WriteFileInZip(const std::string& path,
                                     zipFile zip,
                                     const std::string& prefix) {
    UPLOAD_INFO("%s, log = %s", "WriteFileInZip", path.c_str());
    size_t slash = path.rfind('/');
    std::string entry = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!prefix.empty())
        entry = prefix + "_" + entry;

    uint64_t size = 0;
    switch (UPLOAD::WriteFileEntry(zip, path, entry, kUploadMaxFileBytes, &size)) {
        case UPLOAD::ZipFileResult::kAdded:
            break;
        case UPLOAD::ZipFileResult::kUnreadable:
            UPLOAD_ERROR("%s, path = %s, zip size = %llu", "WriteFileInZip", path.c_str(),
                         static_cast<unsigned long long>(size));
            break;
        case UPLOAD::ZipFileResult::kEntryFailed:
            UPLOAD_ERROR("%s, zipOpenNewFileInZip error", "WriteFileInZip");
            break;
    }
}

// User and app values come from the current settings, not from the upload record as in
// MakeZipName, so for a record made earlier the two can differ.
std::string KivoHallaUpload::MakeSysteminfoText(const std::string& error_content) {
    UploadSettings settings = env_.settings();
    std::ostringstream text;
    text << "user_id: " << settings.user_id << "\n";
    text << "user_account: " << settings.account << "\n";
    text << "product_id: " << settings.info_product_id << "\n";
    text << "app_name: " << settings.app_name << "\n";
    text << "app_version: " << settings.app_version << "\n";
    if (!error_content.empty())
        text << "error_content: " << error_content << "\n";
    text << "current_time: " << static_cast<long long>(time(nullptr)) << "\n";
    text << "system_version:" << settings.system_version << "\n";
    // The usage functions are optional, and calling an empty std::function would throw, so a
    // missing one is reported as 0.
    text << "cpu_usage " << (env_.cpu_usage ? env_.cpu_usage() : 0.0) << "\n";
    text << "memory_usage: " << (env_.memory_usage ? env_.memory_usage() : 0.0) << "\n";
    text << "storage_info: \n" << settings.storage_info << "\n";
    return text.str();
}

// A failure here is not passed back to MakeZip, which judges the archive by its size alone.
void KivoHallaUpload::WriteSysteminfoInZip(zipFile zip, const std::string& error_content) {
    std::string text = MakeSysteminfoText(error_content);
    UPLOAD_INFO("%s : %s", "WriteSysteminfoInZip", text.c_str());
    if (!UPLOAD::WriteBufferEntry(zip, "systeminfo.txt", text))
        UPLOAD_ERROR("%s, add new file systeminfo.txt failed.", "WriteSysteminfoInZip");
}

}  // namespace KIVO
