// KIVO::LOGGER::KivoLogWriter: one module's set of rotating, line-scrambled
// log files. Obtained from the logger manager by module name and shared.
//
// Threads: every operation may be called from any thread and returns at
// once; file work runs on the writer's own task, in call order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KIVO {
namespace LOGGER {

// Line levels; a writer keeps the lines at or below its own level.
enum KivoLogLevel {
    kKivoLogPanic = 0,
    kKivoLogError = 1,
    kKivoLogWarn = 2,
    kKivoLogNotice = 3,
    kKivoLogDebug = 4,
};

class KivoLogWriter {
  public:
    virtual ~KivoLogWriter() = default;
    // Opens the files folder + base + i + extension (i = 1..fileCount, the
    // name split at its first "."); ignored while open.
    virtual void Init(const std::string& folder,
                      const std::string& fileName,
                      uint64_t maxFileSize,
                      int fileCount) = 0;
    // Writes what was queued, closes the file and stops the writer's task.
    virtual void Uninit() = 0;
    // Framed as "[*** text ***]"; written at the top of every new file, and
    // at once into the current one while open.
    virtual void SetHeadInfo(const std::string& text) = 0;
    // Levels above 4 are ignored.
    virtual void SetLevel(int level) = 0;
    virtual int GetLevel() = 0;
    // One line; `withPrefix` puts the time, level and thread in front.
    virtual void Write(int level, const std::string& text, bool withPrefix) = 0;
    // Every rotating file's path, in number order, whether it exists or not.
    virtual const std::vector<std::string>& GetLogFiles() = 0;
};

}  // namespace LOGGER
}  // namespace KIVO
