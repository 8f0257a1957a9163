// Binary records: time, 16-bit value, thread, 0x7F, typed arguments, FF FE FF.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/log/kivo_log_state.h"
#include "base/thread/kivo_thread.h"
#include "base/thread/kivo_time.h"

namespace {

using kivo_log_internal::IsKnownLevel;
using kivo_log_internal::State;

constexpr int kRecordLimit = 10240;
constexpr unsigned char kTrailer[] = {0xFF, 0xFE, 0xFF};
constexpr int kRecordKind = 1;

// Writes into a fixed buffer that always keeps room for the trailer; what does
// not fit is cut off.
class RecordWriter {
  public:
    explicit RecordWriter(unsigned char* buffer)
        : buffer_(buffer), limit_(kRecordLimit - sizeof(kTrailer)) {}

    void Bytes(const void* data, size_t length) {
        const size_t room = static_cast<size_t>(limit_ - length_);
        if (length > room)
            length = room;
        memcpy(buffer_ + length_, data, length);
        length_ += static_cast<int>(length);
    }

    void Byte(unsigned char value) { Bytes(&value, 1); }

    void LittleEndian(uint64_t value, int width) {
        for (int i = 0; i < width; ++i)
            Byte(static_cast<unsigned char>(value >> (8 * i)));
    }

    // The time's two highest bytes are written only when not zero; the last byte
    // written carries the record kind.
    void Time(uint64_t milliseconds, int kind) {
        for (int i = 0; i < 8; ++i) {
            const unsigned char byte = static_cast<unsigned char>(milliseconds >> (8 * i));
            if (i >= 6 && byte == 0)
                continue;
            Byte(byte);
        }
        if (length_ > 0)
            buffer_[length_ - 1] = static_cast<unsigned char>(buffer_[length_ - 1] + kind);
    }

    int Finish() {
        memcpy(buffer_ + length_, kTrailer, sizeof(kTrailer));
        length_ += sizeof(kTrailer);
        return length_;
    }

  private:
    unsigned char* buffer_;
    int limit_;
    int length_ = 0;
};

void WriteThread(RecordWriter& writer) {
    if (const char* name = kivothread_getname()) {
        writer.Bytes(name, strlen(name));
        return;
    }
    char id[32];
    snprintf(id, sizeof(id), "%4d", static_cast<int>(kivothread_selfid()));
    writer.Bytes(id, 4);
}

void WriteArguments(RecordWriter& writer, int count, va_list args) {
    for (int i = 0; i < count; ++i) {
        switch (va_arg(args, int)) {
            case 1:
                writer.Byte(static_cast<unsigned char>(va_arg(args, int)));
                break;
            case 2:
            case 3:
            case 6:
                writer.LittleEndian(static_cast<uint32_t>(va_arg(args, int)), 4);
                break;
            case 4:
            case 5:
                writer.LittleEndian(static_cast<uint64_t>(va_arg(args, long long)), 8);
                break;
            case 7: {
                char text[64];
                const int length = snprintf(text, sizeof(text), "%.2f", va_arg(args, double));
                if (length > 0)
                    writer.Bytes(text, length < static_cast<int>(sizeof(text))
                                           ? length
                                           : static_cast<int>(sizeof(text)) - 1);
                break;
            }
            case 8: {
                const char* text = va_arg(args, const char*);
                if (text)
                    writer.Bytes(text, strlen(text) + 1);
                else
                    writer.Byte(0xFF);
                break;
            }
            case 9:
                writer.LittleEndian(static_cast<uint32_t>(va_arg(args, long long)), 4);
                break;
            default:
                break;
        }
    }
}

}  // namespace

void syslogv_s(int kind, int level, uint16_t value, int count, va_list args) {
    if (!IsKnownLevel(level))
        return;
    syslog_record_hook second = State().second_record_hook.load(std::memory_order_acquire);
    syslog_record_hook first = State().record_hook.load(std::memory_order_acquire);
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kRecordLimit]());
    RecordWriter writer(buffer.get());
    writer.Time(static_cast<uint64_t>(kivo_gettimeofday_millisecond()), kRecordKind);
    writer.LittleEndian(value, 2);
    WriteThread(writer);
    writer.Byte(0x7F);
    WriteArguments(writer, count, args);
    const int length = writer.Finish();
    if (kind == 2 && second)
        second(level, buffer.get(), length);
    if (first)
        first(level, buffer.get(), length);
}

void syslog_ex_s(int kind, int level, uint16_t value, int count, ...) {
    if (kind == 2 && !State().record_hook.load(std::memory_order_acquire))
        return;
    va_list args;
    va_start(args, count);
    syslogv_s(kind, level, value, count, args);
    va_end(args);
}
