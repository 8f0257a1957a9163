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

// The "[date time]" text of one second in local time. A thread writes many
// lines a second: each stamp it printed last is kept, so the clock is broken
// down and formatted once a second, not once a line.
class SecondStamp {
  public:
    const char* For(time_t seconds, int* length) {
        if (seconds != seconds_ || length_ == 0) {
            tm local;
            localtime_r(&seconds, &local);
            length_ = static_cast<int>(strftime(text_, sizeof(text_), "[%Y-%m-%d %H:%M:%S]", &local));
            seconds_ = seconds;
        }
        *length = length_;
        return text_;
    }

  private:
    time_t seconds_ = 0;
    int length_ = 0;
    char text_[64] = {};
};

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

    void Append(const char* text, int length) {
        const int room = limit_ - length_;
        if (length > room) {
            truncated_ = true;
            length = room > 0 ? room : 0;
        }
        memcpy(buffer_ + length_, text, static_cast<size_t>(length));
        length_ += length;
        buffer_[length_] = '\0';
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
    // One per clock: the regular time may stand seconds away from the local.
    thread_local SecondStamp local_stamp;
    thread_local SecondStamp regular_stamp;
    int stamp_length = 0;
    const char* stamp = local_stamp.For(time(nullptr), &stamp_length);
    writer.Append(stamp, stamp_length);
    if (syslog_time_hook time_hook = State().time_hook.load()) {
        stamp = regular_stamp.For(static_cast<time_t>(time_hook()), &stamp_length);
        writer.Append(stamp, stamp_length);
    }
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
