// The gateway's logging class.
//
// The static writers hand every gateway line to the data-centre library's
// gateway log (levels 2, 3, 4) or to standard output (any other level); they
// run on the calling thread and keep no state.
//
// An instance is a rolling-file writer: after Init it takes the base
// runtime's log lines through a kind-1 hook, scrambles them and appends them
// to <folder><name><index><ext> on the log task it was given (not owned),
// rolling to the next of `file count` files beyond the maximum size. Before
// Init it writes nothing. File handle, index and sizes change only on the log
// task; Init sets the fields before it posts anything. Not copyable.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "base/log/kivo_log.h"

class CKIVOTaskBase;

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
}

class KivoLogger {
  public:
    // `log_task` carries the file work; it must outlive the writer.
    explicit KivoLogger(CKIVOTaskBase* log_task);
    ~KivoLogger();
    KivoLogger(const KivoLogger&) = delete;
    KivoLogger& operator=(const KivoLogger&) = delete;

    static void Write(int level, const char* function, int line, const char* text);
    // Formats the message and writes "[tag]message".
    static void WriteTagged(int level,
                            const char* tag,
                            const char* function,
                            int line,
                            const char* format,
                            ...) __attribute__((format(printf, 5, 6)));

    void Init(const std::string& folder,
              const std::string& file_name,
              uint64_t max_size,
              int file_count);
    void Write(const std::string& text, int level);
    void Uninit();

    static int kivo_log_hook(esyslog_type level,
                             const char* tag,
                             int line,
                             const char* text,
                             int prefix_length);
    static int kivo_log_hook_xp(esyslog_type level,
                                const char* tag,
                                int line,
                                const char* text,
                                int prefix_length);

    static std::string sym_encrypt(const std::string& text);
    static void sym_encrypt_in_place(char* text);
    static bool should_encrypt(char c);
    static const char* GetAppLogGUID();
    static void verbose_output(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The path of the file of `index`: folder + name up to its first "." +
    // index + the rest from that ".".
    std::string FilePath(int index) const;
    const std::string& folder() const { return folder_; }
    // Read these on the log task, or once it has drained.
    int file_index() const { return file_index_; }
    uint64_t current_size() const { return current_size_; }
    void set_level_limit(int limit) { level_limit_ = limit; }

  private:
    void OpenChosenFile();
    void WriteLine(const std::string& scrambled);
    void writeVersion();
    void CloseFile();
    void Post(std::function<void()> job);

    CKIVOTaskBase* log_task_;
    std::unique_ptr<UTILS::CKivoQueueRunner> runner_;
    FILE* file_ = nullptr;
    int level_limit_;
    int file_index_ = 1;
    int file_count_;
    uint64_t max_size_;
    uint64_t current_size_ = 0;
    std::string folder_;
    std::string file_name_;
};

}  // namespace KIVO
