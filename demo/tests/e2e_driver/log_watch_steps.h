// The scripted user reads the in-room library's log as a developer would:
// "log_watch <ms> <text>" counts the warnings that contain the text for that
// long, then writes "log_count <n>"; "log_level <text>" writes the level of
// the first line that contains the text, "log_level notice|warn|error", once
// it is written. While either watches, every log line goes to the watch
// instead of the log files. Main thread; the lines may come from any thread.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "common/log/log_channels.h"
#include "e2e_driver/result_file.h"

namespace log_watch_steps {

class LogWatchSteps {
  public:
    explicit LogWatchSteps(ResultFile* out) : m_out(out) {}
    ~LogWatchSteps() { Log::setOverrideChannels(nullptr); }

    bool handle(const QByteArray& command) {
        if (command.startsWith("log_level ")) {
            watchLevel(command.mid(10).toStdString());
            return true;
        }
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
    void watchLevel(const std::string& text) {
        {
            std::lock_guard<std::mutex> lock(watched().mutex);
            watched().text = text;
            watched().out = m_out;
        }
        static Log::Channels channels;
        channels.notice = [](const char* line) { level(line, "notice"); };
        channels.warn = [](const char* line) { level(line, "warn"); };
        channels.error = [](const char* line) { level(line, "error"); };
        Log::setOverrideChannels(&channels);
    }
    // The first line with the text tells its level; the watch ends with it.
    static void level(const char* line, const char* name) {
        ResultFile* out = nullptr;
        {
            std::lock_guard<std::mutex> lock(watched().mutex);
            if (watched().out == nullptr || std::strstr(line, watched().text.c_str()) == nullptr)
                return;
            std::swap(out, watched().out);
        }
        const QString told = QStringLiteral("log_level ") + QLatin1String(name);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [out, told] {
            Log::setOverrideChannels(nullptr);
            out->write(told);
        });
    }

    struct Watched {
        std::mutex mutex;
        std::string text;
        std::atomic<int> count{0};
        ResultFile* out = nullptr;  // while a level is watched
    };
    static Watched& watched() {
        static Watched one;
        return one;
    }

    ResultFile* m_out;
};

}  // namespace log_watch_steps
