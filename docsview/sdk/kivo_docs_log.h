// The document library's log front: opens and closes the library's log
// ("kivodocslog1..3.txt" of the module "KivoLogDocsSDK"), formats every line
// as "[tag][function][line]:message", routes the base runtime's own lines
// into the same files and sets the head line.
//
// Logging never fails towards its callers: lines before KivoLogInit or after
// KivoLogUnInit are dropped. Any thread. Secrets (signs, tokens, keys,
// passwords) are never handed to these functions in the clear.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/log/kivo_log.h"

namespace KIVO {
namespace LOGGER {
class KivoLogUploader;
}

extern const char kKivoDocsLogModule[];    // "KivoLogDocsSDK"
extern const char kKivoDocsLogFileName[];  // "kivodocslog.txt"
constexpr uint64_t kKivoDocsLogMaxFileSize = 5248000;
constexpr int kKivoDocsLogFileCount = 3;
// Longest line verbose_output prints before its "..." marker.
constexpr size_t kKivoVerboseLineLimit = 10240;

// A level above 4 keeps the writer's level; a second call keeps the first
// folder (and the first hook) and only sets the level.
void KivoLogInit(const std::string& folder, int level);
void KivoLogUnInit();
void KivoLogWriteLog(int level, const char* line);
// Whether a line of that level would be kept: lets a caller skip building
// an expensive text (a masked reply) that would be dropped.
bool KivoLogKeeps(int level);
// "[tag][function][line]:api default notic".
void KivoLogWriteLogCC(int level, const char* function, int line, const char* tag);
void KivoLogPrint(int level,
                  const char* function,
                  uint32_t line,
                  const char* tag,
                  const char* format,
                  ...) __attribute__((format(printf, 5, 6)));
inline const char* FUNCTION_NAME(const char* name) {
    return name;
}
// Head = text + ";*** DOC SDK Version: " + the library version.
void KivoLogSetHeadInfo(const char* text);
// The base runtime's hook of kind 1: its already formatted line, unprefixed.
int KivoLoggerHook(esyslog_type level, const char* tag, int line, const char* text, int length);
// Gives the uploader the application ID text, the library's log-upload sign,
// the product "KivoDocs" and the library version, the library's log as its
// module, the ID as every upload's file path and "Logs of KivoDocs" as its
// extra information.
void KivoLogUploaderInit(const std::shared_ptr<LOGGER::KivoLogUploader>& uploader,
                         const std::string& appIdText);
// Uploads the library's log; the uploader of "KivoLogDocsSDK" is set up on
// the first call of the process. `number` is not used; results are dropped.
void KivoLogUpload(uint32_t number, const std::string& appIdText);
// "[%Y-%m-%d %H:%M:%S][kivo] " + message on standard output, cut at
// kKivoVerboseLineLimit bytes on a character boundary and marked "...".
void verbose_output(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace KIVO

#define KIVO_DOCS_LOG(level, tag, format, ...) \
    ::KIVO::KivoLogPrint((level), __func__, __LINE__, (tag), format, ##__VA_ARGS__)
