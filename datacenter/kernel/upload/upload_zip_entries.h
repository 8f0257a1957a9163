// Entries of a log zip: the pieces every log uploader of the system packs
// with (one file or one text per entry, deflate at the default level, no
// date, attributes, extra fields or comment). Pure helpers over minizip; the
// caller owns the zip handle. Any thread, one zip per thread at a time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include <zip.h>

namespace KIVO {
namespace UPLOAD {

enum class ZipFileResult {
    kAdded,
    kUnreadable,   // cannot be opened, not a regular file, empty or above the limit
    kEntryFailed,  // the zip refused the entry
};

// Local time as "%Y%m%d%H%M%S".
std::string LocalTimeStamp(time_t when);
// False when the path is not a regular file that can be examined.
bool RegularFileSize(const std::string& path, uint64_t* size);
bool OpenZipEntry(zipFile zip, const std::string& name);
// Packs at most the bytes found when the file was opened; `size` gets that
// figure (0 when unknown).
ZipFileResult WriteFileEntry(zipFile zip,
                             const std::string& path,
                             const std::string& entry,
                             uint64_t max_bytes,
                             uint64_t* size);
bool WriteBufferEntry(zipFile zip, const std::string& entry, const std::string& bytes);

}  // namespace UPLOAD
}  // namespace KIVO
