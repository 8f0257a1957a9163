// The library's own log as a test reads it: started once per test program in
// a private folder at level 4 (every line reaches the file at once), read
// back record by record. Drain() writes a marker and waits for it, so every
// line logged before the call is in what it returns. Main thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "docsview/logger/kivo_log_scramble.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "testing/temp_directory.h"

namespace kivo_docs_testing {

class DocsLogLines {
  public:
    static DocsLogLines& Get() {
        static DocsLogLines lines;
        return lines;
    }

    // The records since the last Clear(), up to a marker logged now.
    std::vector<std::string> Drain() {
        const std::string marker = "log drained " + std::to_string(++markers_);
        KIVO::KivoLogPrint(1, "DocsLogLines", 0, "TEST", "%s", marker.c_str());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::vector<std::string> records;
        do {
            records = Read();
            for (size_t i = 0; i < records.size(); ++i) {
                if (records[i].find(marker) != std::string::npos) {
                    records.resize(i);
                    records.erase(records.begin(), records.begin() + std::min(seen_, i));
                    return records;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < deadline);
        return {};
    }
    int Count(const std::string& text) {
        const auto records = Drain();
        return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const std::string& r) {
            return r.find(text) != std::string::npos;
        }));
    }
    bool Contains(const std::string& text) { return Count(text) > 0; }
    // Later reads skip what has been logged so far.
    void Clear() {
        Drain();
        seen_ = Read().size();
    }

  private:
    DocsLogLines() : folder_("docs_log_lines") { KIVO::KivoLogInit(folder_.path(), 4); }

    std::vector<std::string> Read() const {
        std::ifstream in(folder_.path() + "/kivodocslog1.txt", std::ios::binary);
        const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t end; (end = raw.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(KIVO::LOGGER::ScrambleLogText(raw.substr(start, end - start)));
        return out;
    }

    kivo::testing::TempDirectory folder_;
    size_t seen_ = 0;
    int markers_ = 0;
};

inline DocsLogLines& Log() {
    return DocsLogLines::Get();
}

}  // namespace kivo_docs_testing
