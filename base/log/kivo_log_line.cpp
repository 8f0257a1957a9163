// Text lines: "[date][regular time][tick][level][thread:id][tag:line]: message".
#include <time.h>

#include <cstdio>
#include <cstring>

#include "base/log/kivo_log_state.h"
#include "base/thread/kivo_thread.h"
#include "base/thread/kivo_time.h"

namespace {

using kivo_log_internal::IsKnownLevel;
using kivo_log_internal::State;

const char* const kLevelTags[] = {"[import]", "[error ]", "[warn  ]", "[notice]", "[debug ]"};
constexpr char kCutMarker[] = "...";
constexpr int kCutMarkerLength = sizeof(kCutMarker) - 1;

// Length of text without a trailing incomplete multi-byte character.
int WholeCharacterLength(const char* text, int length) {
    int start = length;
    int continuation = 0;
    while (start > 0 && continuation < 4 &&
           (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
        --start;
        ++continuation;
    }
    if (start == 0)
        return length - continuation;
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    if (lead < 0x80)
        return length;  // ends in ASCII (stray continuation bytes are kept as they came)
    const int needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    return continuation >= needed ? length : start - 1;
}

// Appends into a fixed buffer; everything past the limit is dropped.
class LineWriter {
  public:
    LineWriter(char* buffer, int limit) : buffer_(buffer), limit_(limit) {}

    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        VPrintf(format, args);
        va_end(args);
    }

    void VPrintf(const char* format, va_list args) __attribute__((format(printf, 2, 0))) {
        const int room = limit_ - length_;
        if (room <= 0) {
            truncated_ = true;
            return;
        }
        const int wanted = vsnprintf(buffer_ + length_, room + 1, format, args);
        if (wanted < 0) {
            buffer_[length_] = '\0';
            return;
        }
        if (wanted > room) {
            truncated_ = true;
            length_ = limit_;
        } else {
            length_ += wanted;
        }
    }

    void Time(time_t seconds) {
        tm local;
        localtime_r(&seconds, &local);
        char stamp[64];
        strftime(stamp, sizeof(stamp), "[%Y-%m-%d %H:%M:%S]", &local);
        Printf("%s", stamp);
    }

    // A cut line ends on a whole UTF-8 character, then the cut marker.
    int Finish() {
        if (truncated_) {
            length_ = WholeCharacterLength(buffer_, length_);
            memcpy(buffer_ + length_, kCutMarker, kCutMarkerLength);
            length_ += kCutMarkerLength;
        }
        buffer_[length_] = '\0';
        return length_;
    }

    int length() const { return length_; }

  private:
    char* buffer_;
    int limit_;
    int length_ = 0;
    bool truncated_ = false;
};

void DeliverLine(syslog_line_hook hook,
                 esyslog_type level,
                 const char* tag,
                 int line,
                 const char* format,
                 va_list args) __attribute__((format(printf, 5, 0)));

void DeliverLine(syslog_line_hook hook,
                 esyslog_type level,
                 const char* tag,
                 int line,
                 const char* format,
                 va_list args) {
    if (!hook || !IsKnownLevel(level))
        return;
    if (!tag)
        tag = "";
    char buffer[kSyslogLineLimit + kCutMarkerLength + 1];
    LineWriter writer(buffer, kSyslogLineLimit);
    writer.Time(time(nullptr));
    if (syslog_time_hook time_hook = State().time_hook.load())
        writer.Time(static_cast<time_t>(time_hook()));
    writer.Printf("[%u]%s", kivo_gettickcount(), kLevelTags[level]);
    const char* name = kivothread_getname();
    writer.Printf("[%s:%d][%s:%d]: ", name ? name : "unnamed thread",
                  static_cast<int>(kivothread_selfid()), tag, line);
    const int prefix_length = writer.length();
    if (format)
        writer.VPrintf(format, args);
    writer.Finish();
    hook(level, tag, line, buffer, prefix_length);
}

}  // namespace

void syslogv(syslog_line_hook hook,
             esyslog_type level,
             const char* tag,
             int line,
             const char* format,
             va_list args) {
    DeliverLine(hook, level, tag, line, format, args);
}

void syslog(esyslog_type level, const char* tag, int line, const char* format, ...) {
    syslog_line_hook hook = State().plain_hook.load(std::memory_order_acquire);
    if (!hook || level > State().plain_level.load(std::memory_order_relaxed))
        return;
    va_list args;
    va_start(args, format);
    DeliverLine(hook, level, tag, line, format, args);
    va_end(args);
}

namespace {

// The hook a line of this kind goes to, or null when it would be dropped.
syslog_line_hook HookFor(int kind, esyslog_type level) {
    syslog_line_hook hook = nullptr;
    int filter = 0;
    switch (kind) {
        case 0:
            hook = State().kind0_hook.load(std::memory_order_acquire);
            filter = State().kind0_level.load(std::memory_order_relaxed);
            break;
        case 1:
            hook = State().kind1_hook.load(std::memory_order_acquire);
            filter = State().shared_level.load(std::memory_order_relaxed);
            break;
        case 3:
            hook = State().kind3_hook.load(std::memory_order_acquire);
            filter = State().shared_level.load(std::memory_order_relaxed);
            break;
        default:
            return nullptr;
    }
    return level > filter ? nullptr : hook;
}

}  // namespace

bool syslog_ex_enabled(int kind, esyslog_type level) {
    return HookFor(kind, level) != nullptr;
}

void syslog_ex(int kind, esyslog_type level, const char* tag, int line, const char* format, ...) {
    syslog_line_hook hook = HookFor(kind, level);
    if (!hook)
        return;
    va_list args;
    va_start(args, format);
    DeliverLine(hook, level, tag, line, format, args);
    va_end(args);
}
