#include "docsview/sdk/kivo_docs_log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

#include <mutex>

#include "docsview/logger/kivo_log_mgr_impl.h"
#include "docsview/logger/kivo_log_uploader.h"
#include "docsview/logger/kivo_log_writer.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/sdk/kivo_docs_version.h"

namespace KIVO {

const char kKivoDocsLogModule[] = "KivoLogDocsSDK";
const char kKivoDocsLogFileName[] = "kivodocslog.txt";

namespace {

std::string FormatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[1024];
    const int n = vsnprintf(small, sizeof(small), format ? format : "", copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    if (static_cast<size_t>(n) < sizeof(small))
        return std::string(small, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), static_cast<size_t>(n));
}

std::shared_ptr<LOGGER::KivoLogWriter> Writer() {
    return LOGGER::GetLogWriter(kKivoDocsLogModule);
}

}  // namespace

void KivoLogInit(const std::string& folder, int level) {
    auto writer = Writer();
    writer->Init(folder, kKivoDocsLogFileName, kKivoDocsLogMaxFileSize, kKivoDocsLogFileCount);
    writer->SetLevel(level);
    syslog_hook_ex(1, &KivoLoggerHook);
}

void KivoLogUnInit() {
    Writer()->Uninit();
}

void KivoLogWriteLog(int level, const char* line) {
    Writer()->Write(level, line ? line : "", true);
}

bool KivoLogKeeps(int level) {
    return level <= Writer()->GetLevel();
}

void KivoLogWriteLogCC(int level, const char* function, int line, const char* tag) {
    KivoLogPrint(level, function, static_cast<uint32_t>(line), tag, "api default notic");
}

void KivoLogPrint(int level,
                  const char* function,
                  uint32_t line,
                  const char* tag,
                  const char* format,
                  ...) {
    va_list args;
    va_start(args, format);
    const std::string message = FormatV(format, args);
    va_end(args);
    std::string text;
    text.reserve(message.size() + 64);
    text.append("[").append(tag ? tag : "").append("][").append(function ? function : "");
    text.append("][").append(std::to_string(line)).append("]:").append(message);
    Writer()->Write(level, text, true);
}

void KivoLogSetHeadInfo(const char* text) {
    std::string head = text ? text : "";
    head += ";*** DOC SDK Version: ";
    head += KivoDocsVersion();
    Writer()->SetHeadInfo(head);
}

int KivoLoggerHook(esyslog_type level, const char*, int, const char* text, int) {
    if (text)
        Writer()->Write(static_cast<int>(level), text, false);
    return 0;
}

void KivoLogUploaderInit(const std::shared_ptr<LOGGER::KivoLogUploader>& uploader,
                         const std::string& appIdText) {
    uploader->Init(appIdText, DocsBuiltins()->log_upload_app_sign, "KivoDocs", KivoDocsVersion());
    uploader->AddModules({kKivoDocsLogModule});
    uploader->SetFilePathCallback([appIdText](const std::shared_ptr<LOGGER::KivoLogUploadPkg>&,
                                              const void*) { return appIdText; },
                                  nullptr);
    uploader->SetExtraInfoCallback([](const std::shared_ptr<LOGGER::KivoLogUploadPkg>&,
                                      const void*) { return std::string("Logs of KivoDocs"); },
                                   nullptr);
}

void KivoLogUpload(uint32_t, const std::string& appIdText) {
    static std::once_flag configured;
    auto uploader = LOGGER::GetLogUploader(kKivoDocsLogModule);
    std::call_once(configured, [&] { KivoLogUploaderInit(uploader, appIdText); });
    uploader->Upload();
}

void verbose_output(const char* format, ...) {
    char stamp[64];
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    strftime(stamp, sizeof(stamp), "[%Y-%m-%d %H:%M:%S][kivo] ", &local);
    va_list args;
    va_start(args, format);
    std::string line = stamp + FormatV(format, args);
    va_end(args);
    if (line.size() > kKivoVerboseLineLimit) {
        // Back to the start of the character the limit cuts into.
        size_t cut = kKivoVerboseLineLimit;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        line.resize(cut);
        line += "...";
    }
    fprintf(stdout, "%s\n", line.c_str());
    fflush(stdout);
}

}  // namespace KIVO
