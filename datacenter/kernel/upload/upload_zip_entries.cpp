/*
 * Turns a file or a buffer into one deflated zip entry, and supplies time stamps and file sizes.
 * Each writer opens an entry, writes its bytes in one call and closes it before reporting success,
 * so the next entry can follow on the same handle. The handle itself stays open for the caller.
 */
#include "datacenter/kernel/upload/upload_zip_entries.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace KIVO {
namespace UPLOAD {

std::string LocalTimeStamp(time_t when) {
    struct tm local {};
    localtime_r(&when, &local);
    char text[32];
    // Fourteen digits and the NUL fit easily: 5 March 2024, 07:08:09 gives "20240305070809".
    strftime(text, sizeof(text), "%Y%m%d%H%M%S", &local);
    return text;
}

bool RegularFileSize(const std::string& path, uint64_t* size) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool OpenZipEntry(zipFile zip, const std::string& name) {
    zip_fileinfo info;
    memset(&info, 0, sizeof(info));
    return zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                               Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
}

ZipFileResult WriteFileEntry(zipFile zip,
                             const std::string& path,
                             const std::string& entry,
                             uint64_t max_bytes,
                             uint64_t* size) {
    *size = 0;
    FILE* file = fopen(path.c_str(), "rb");
    // These checks come before the entry is opened, so a refused file leaves no entry behind. A
    // file above the limit still reports its size.
    if (!file || !RegularFileSize(path, size) || *size < 1 || *size > max_bytes) {
        if (file)
            fclose(file);
        return ZipFileResult::kUnreadable;
    }
    if (!OpenZipEntry(zip, entry)) {
        fclose(file);
        return ZipFileResult::kEntryFailed;
    }
    std::string content(static_cast<size_t>(*size), '\0');
    // If the file shrank after its size was taken, fewer bytes arrive and only those are packed;
    // *size keeps the earlier figure.
    size_t got = fread(&content[0], 1, content.size(), file);
    fclose(file);
    zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(got));
    zipCloseFileInZip(zip);
    return ZipFileResult::kAdded;
}

bool WriteBufferEntry(zipFile zip, const std::string& entry, const std::string& bytes) {
    if (!OpenZipEntry(zip, entry))
        return false;
    zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
    return true;
}

}  // namespace UPLOAD
}  // namespace KIVO
