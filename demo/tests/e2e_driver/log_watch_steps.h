// The scripted user reads the in-room library's log as a developer would:
// "log_watch <ms> <text>" counts the warnings that contain the text for that
// long, then writes "log_count <n>". While it counts, every log line goes to
// the count instead of the log files. Main thread; the lines may come from
// any thread.
#pragma once

#include <QByteArray>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "common/log/log_channels.h"
#include "e2e_driver/result_file.h"

namespace log_watch_steps {

class LogWatchSteps {
  public:
    explicit LogWatchSteps(ResultFile* out) : m_out(out) {}
    ~LogWatchSteps() { Log::setOverrideChannels(nullptr); }

    bool handle(const QByteArray& command) {
        if (!command.startsWith("log_watch "))
            return false;
        const QList<QByteArray> words = command.mid(10).split(' ');
        const int ms = words.value(0).toInt();
        {
            std::lock_guard<std::mutex> lock(watched().mutex);
            watched().text = command.mid(10 + words.value(0).size() + 1).toStdString();
        }
        watched().count = 0;
        static Log::Channels channels;
        channels.notice = [](const char*) {};
        channels.error = [](const char*) {};
        channels.warn = [](const char* line) {
            std::lock_guard<std::mutex> lock(watched().mutex);
            if (std::strstr(line, watched().text.c_str()) != nullptr)
                ++watched().count;
        };
        Log::setOverrideChannels(&channels);
        QTimer::singleShot(ms, [this] {
            Log::setOverrideChannels(nullptr);
            m_out->write(QStringLiteral("log_count %1").arg(watched().count.load()));
        });
        return true;
    }

  private:
    struct Watched {
        std::mutex mutex;
        std::string text;
        std::atomic<int> count{0};
    };
    static Watched& watched() {
        static Watched one;
        return one;
    }

    ResultFile* m_out;
};

}  // namespace log_watch_steps
