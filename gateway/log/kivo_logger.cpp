#include "gateway/log/kivo_logger.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "base/io/kivo_directory.h"
#include "base/io/kivo_file.h"
#include "base/io/kivo_io.h"
#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"
#include "datacenter/kernel/exports/kivo_halladc_api.h"
#include "gateway/core/gateway_builtins.h"
#include "gateway/core/gateway_version.h"

namespace KIVO {
namespace {

constexpr size_t kMaxFormatted = 10240;

// The writer whose Init installed the base runtime's hook.
std::atomic<KivoLogger*> g_hooked{nullptr};
// Lines since the last flush, for level limits other than 4; log task only.
int g_flush_counter = 0;

std::string FormatV(const char* format, va_list args) {
    char buffer[kMaxFormatted];
    const int n = vsnprintf(buffer, sizeof(buffer), format ? format : "", args);
    if (n < 0)
        return std::string();
    return std::string(buffer, static_cast<size_t>(n) < sizeof(buffer) ? n : sizeof(buffer) - 1);
}

// Each byte XOR the key byte of its position, except where that would give a
// NUL or a newline: scrambled lines stay one line each.
void ScrambleBytes(char* data, size_t length) {
    constexpr size_t key_length = sizeof(GATEWAY::kKivoLogPass) - 1;
    for (size_t i = 0; i < length; ++i) {
        const char b = data[i];
        if (!KivoLogger::should_encrypt(b))
            continue;
        const char k = GATEWAY::kKivoLogPass[i % key_length];
        const char x = static_cast<char>(b ^ k);
        if (b == k || x == '\n')
            continue;
        data[i] = x;
    }
}

}  // namespace

KivoLogger::KivoLogger(CKIVOTaskBase* log_task)
    : log_task_(log_task),
      runner_(std::make_unique<UTILS::CKivoQueueRunner>()),
      level_limit_(GATEWAY::kLogLevelLimit),
      file_count_(GATEWAY::kLogFileCount),
      max_size_(GATEWAY::kLogMaxSize) {}

KivoLogger::~KivoLogger() {
    Uninit();
    KivoLogger* self = this;
    g_hooked.compare_exchange_strong(self, nullptr);
    // The close posted by Uninit must run before the runner lets go of its jobs.
    if (log_task_ && log_task_->IsStarted() && CKIVOTaskBase::GetCurrentTask() != log_task_)
        runner_->sync_job([] {}, log_task_);
    runner_.reset();
    CloseFile();
}

void KivoLogger::Write(int level, const char* function, int line, const char* text) {
    switch (level) {
        case 4:
            kivo_gateway_logger_error(text, function, line);
            break;
        case 3:
            kivo_gateway_logger_warn(text, function, line);
            break;
        case 2:
            kivo_gateway_logger_info(text, function, line);
            break;
        default:
            fprintf(stdout, "%s(%d): %s\n", function ? function : "", line, text ? text : "");
            fflush(stdout);
            break;
    }
}

void KivoLogger::WriteTagged(int level,
                             const char* tag,
                             const char* function,
                             int line,
                             const char* format,
                             ...) {
    va_list args;
    va_start(args, format);
    const std::string message = FormatV(format, args);
    va_end(args);
    std::string text = "[";
    text += tag ? tag : "";
    text += "]";
    text += message;
    Write(level, function, line, text.c_str());
}

std::string KivoLogger::FilePath(int index) const {
    const size_t dot = file_name_.find('.');
    const std::string name = dot == std::string::npos ? file_name_ : file_name_.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : file_name_.substr(dot);
    return folder_ + name + std::to_string(index) + ext;
}

void KivoLogger::Init(const std::string& folder,
                      const std::string& file_name,
                      uint64_t max_size,
                      int file_count) {
    std::string stored = folder;
    for (char& c : stored) {
        if (c == '\\')
            c = '/';
    }
    if (!stored.empty() && stored.back() == '/')
        stored.pop_back();
    file_name_ = file_name;
    max_size_ = max_size;
    file_count_ = file_count;
    if (!kivo::io::CDirectory::IsExisted(folder.c_str()))
        kivo::io::CDirectory::Create(folder.c_str());
    folder_ = stored + "/";

    g_hooked.store(this);
    syslog_hook_ex(1, &KivoLogger::kivo_log_hook);
    syslog_setlevel(3);

    for (int i = 1; i <= file_count_; ++i) {
        const std::string path = FilePath(i);
        if (!kivo::io::CFile::IsExisted(path.c_str()) ||
            static_cast<uint64_t>(kivoio_fsize(path.c_str())) < max_size_) {
            file_index_ = i;
            break;
        }
    }
    const long long size = kivoio_fsize(FilePath(file_index_).c_str());
    current_size_ = size > 0 ? static_cast<uint64_t>(size) : 0;
    Post([this] {
        if (!file_)
            OpenChosenFile();
    });
}

void KivoLogger::OpenChosenFile() {
    file_ = fopen(FilePath(file_index_).c_str(), "ab+");
}

void KivoLogger::Write(const std::string& text, int level) {
    if (level > level_limit_)
        return;
    std::string scrambled = sym_encrypt(text);
    Post([this, scrambled = std::move(scrambled)] { WriteLine(scrambled); });
}

void KivoLogger::WriteLine(const std::string& scrambled) {
    if (!file_)
        return;
    if (current_size_ > max_size_) {
        fclose(file_);
        file_ = nullptr;
        file_index_ = file_index_ == file_count_ ? 1 : file_index_ + 1;
        const std::string path = FilePath(file_index_);
        kivo::io::CFile::Remove(path.c_str());
        current_size_ = 0;
        file_ = fopen(path.c_str(), "ab+");
        if (file_) {
            writeVersion();
        } else {
            file_ = fopen(path.c_str(), "ab+");
            if (!file_)
                return;
            const std::string note = sym_encrypt("*** open log file error:" + path + "\n");
            fwrite(note.data(), 1, note.size(), file_);
        }
    }
    current_size_ += scrambled.size() + 1;
    fwrite(scrambled.data(), 1, scrambled.size(), file_);
    fputc('\n', file_);
    if (level_limit_ == 4) {
        fflush(file_);
    } else if (++g_flush_counter >= 4) {
        g_flush_counter = 0;
        fflush(file_);
    }
}

void KivoLogger::writeVersion() {
    if (!file_)
        return;
    const std::string line =
        sym_encrypt(std::string("*** SDK Version: ") + GATEWAY::GetSdkVersionText() + "\n");
    fwrite(line.data(), 1, line.size(), file_);
    current_size_ += line.size() + 1;
}

void KivoLogger::Uninit() {
    StopLog();
    Post([this] { CloseFile(); });
}

void KivoLogger::CloseFile() {
    if (file_) {
        fclose(file_);
        file_ = nullptr;
    }
}

void KivoLogger::Post(std::function<void()> job) {
    if (runner_ && log_task_)
        runner_->post_job(std::move(job), log_task_);
}

int KivoLogger::kivo_log_hook(esyslog_type level, const char*, int, const char* text, int) {
    KivoLogger* writer = g_hooked.load();
    if (writer && text)
        writer->Write(std::string(text), static_cast<int>(level));
    return 0;
}

int KivoLogger::kivo_log_hook_xp(esyslog_type, const char*, int, const char* text, int) {
    if (text)
        fprintf(stdout, "%s\n", text);
    return 0;
}

bool KivoLogger::should_encrypt(char c) {
    return c != '\0' && c != '\n';
}

void KivoLogger::sym_encrypt_in_place(char* text) {
    if (text)
        ScrambleBytes(text, strlen(text));
}

std::string KivoLogger::sym_encrypt(const std::string& text) {
    std::string out = text;
    ScrambleBytes(&out[0], out.size());
    return out;
}

const char* KivoLogger::GetAppLogGUID() {
    return "[sorvel_{3B3E3E06-6C4A-4E51-BE9F-B22547B31D1B}]";
}

void KivoLogger::verbose_output(const char* format, ...) {
    char stamp[64];
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    strftime(stamp, sizeof(stamp), "[%Y-%m-%d %H:%M:%S][kivo] ", &local);
    va_list args;
    va_start(args, format);
    std::string line = stamp + FormatV(format, args);
    va_end(args);
    if (line.size() > kMaxFormatted)
        line.resize(kMaxFormatted);
    fprintf(stdout, "%s\n", line.c_str());
    fflush(stdout);
}

}  // namespace KIVO
