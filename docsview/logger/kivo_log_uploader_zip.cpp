// Packing of a log upload: sorted, de-duplicated files, then the scrambled
// extra information, into one zip beside the logs.
#include <algorithm>

#include <zip.h>

#include "datacenter/kernel/upload/upload_zip_entries.h"
#include "docsview/logger/kivo_log_scramble.h"
#include "docsview/logger/kivo_log_uploader_impl.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {
namespace LOGGER {
namespace {

constexpr char kTag[] = "KEY_UPLOAD";

}  // namespace

int KivoLogUploaderImpl::OpenThenWriteFileInZip(void** zip_out,
                                                const std::string& zip_path,
                                                const std::vector<std::string>& files) {
    // APPEND_STATUS_CREATE starts a new archive, so a zip left at this path by an earlier upload
    // is replaced. The handle goes out through zip_out even when nothing gets packed, and the
    // caller must close it.
    zipFile zip = zipOpen(zip_path.c_str(), APPEND_STATUS_CREATE);
    *zip_out = zip;
    if (!zip)
        return kKivoLogUploadZipNotCreated;
    int added = 0;
    for (const std::string& path : files) {
        const size_t slash = path.rfind('/');
        // Entries carry the bare file name: "/data/logs/app1.log" is stored as "app1.log", and a
        // path without a slash is kept whole.
        const std::string entry = slash == std::string::npos ? path : path.substr(slash + 1);
        uint64_t size = 0;
        if (UPLOAD::WriteFileEntry(zip, path, entry, kKivoLogMaxPackedFileBytes, &size) ==
            UPLOAD::ZipFileResult::kAdded)
            ++added;
        else
            KIVO_DOCS_LOG(2, kTag, "left out: %s, size: %llu", path.c_str(),
                          static_cast<unsigned long long>(size));
    }
    // A file that cannot be added is only logged; one added file is enough for success.
    return added > 0 ? 0 : kKivoLogUploadNothingToPack;
}

// Each path through here ends in exactly one Report or in Authorise, so a job is neither left
// hanging nor finished twice.
void KivoLogUploaderImpl::Pack(const Job& job) {
    KivoLogUploadPkg& pkg = *job.pkg;
    // std::unique drops only neighbouring duplicates, so the sort must come first: b, a, b becomes
    // a, b, b and then a, b.
    std::sort(pkg.files.begin(), pkg.files.end());
    pkg.files.erase(std::unique(pkg.files.begin(), pkg.files.end()), pkg.files.end());
    if (pkg.files.empty()) {
        Report(job, kKivoLogUploadNothingToPack);
        return;
    }
    const TextCallback path_cb = Callback(file_path_);
    pkg.file_path = path_cb.fn(job.pkg, path_cb.context);
    const TextCallback name_cb = Callback(zip_name_);
    pkg.file_name = name_cb.fn(job.pkg, name_cb.context);
    if (pkg.file_name.empty()) {
        Report(job, kKivoLogUploadEmptyZipName);
        return;
    }
    // The length test guards the subtraction: for "a", size() - 4 would wrap round and compare
    // would throw. "log" becomes "log.zip", while "a.zip" stays as it is.
    if (pkg.file_name.size() < 4 ||
        pkg.file_name.compare(pkg.file_name.size() - 4, 4, ".zip") != 0)
        pkg.file_name += ".zip";
    // No separator is put in, so pkg.folder has to end with one.
    pkg.zip_path = pkg.folder + pkg.file_name;

    void* handle = nullptr;
    const int packed = OpenThenWriteFileInZip(&handle, pkg.zip_path, pkg.files);
    zipFile zip = static_cast<zipFile>(handle);
    if (packed != 0) {
        if (zip)
            zipClose(zip, nullptr);
        Report(job, static_cast<KivoLogErrorCode>(packed));
        return;
    }
    const TextCallback extra_cb = Callback(extra_info_);
    const std::string extra = extra_cb.fn(job.pkg, extra_cb.context);
    // The extra text is optional: when empty, too long or not writable it is left out and the
    // upload goes on.
    if (!extra.empty() && extra.size() < kKivoLogMaxExtraInfoBytes &&
        !UPLOAD::WriteBufferEntry(zip, "systeminfo.txt", ScrambleLogText(extra + "\n")))
        KIVO_DOCS_LOG(2, kTag, "systeminfo.txt not added");
    // Closing writes the zip's central directory, so the size check below has to wait for it.
    zipClose(zip, nullptr);

    uint64_t size = 0;
    uint64_t limit;
    {
        // The limit is copied under the lock, so mutex_ is not held during file access or Report.
        std::lock_guard<std::mutex> lock(mutex_);
        limit = max_zip_bytes_;
    }
    if (!UPLOAD::RegularFileSize(pkg.zip_path, &size) || size == 0 || size > limit) {
        KIVO_DOCS_LOG(1, kTag, "zip %s unusable, size: %llu", pkg.file_name.c_str(),
                      static_cast<unsigned long long>(size));
        Report(job, kKivoLogUploadBadZip);
        return;
    }
    Authorise(job);
}

}  // namespace LOGGER
}  // namespace KIVO
