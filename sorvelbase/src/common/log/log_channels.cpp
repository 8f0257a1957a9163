#include "common/log/log_channels.h"

#include <atomic>
#include <cstdio>

namespace Log {
namespace {

void writeToStandardError(const char* line) {
    std::fprintf(stderr, "%s\n", line);
}

std::atomic<ChannelFunction> g_notice{&writeToStandardError};
std::atomic<ChannelFunction> g_warn{&writeToStandardError};
std::atomic<ChannelFunction> g_error{&writeToStandardError};

void writeTo(const std::atomic<ChannelFunction>& channel, const char* line) {
    ChannelFunction write = channel.load(std::memory_order_acquire);
    if (line != nullptr && write != nullptr) {
        write(line);
    }
}

}  // namespace

void setChannels(const Channels& channels) {
    g_notice.store(channels.notice, std::memory_order_release);
    g_warn.store(channels.warn, std::memory_order_release);
    g_error.store(channels.error, std::memory_order_release);
}

Channels defaultChannels() {
    Channels channels;
    channels.notice = &writeToStandardError;
    channels.warn = &writeToStandardError;
    channels.error = &writeToStandardError;
    return channels;
}

void writeNotice(const char* line) {
    writeTo(g_notice, line);
}

void writeWarn(const char* line) {
    writeTo(g_warn, line);
}

void writeError(const char* line) {
    writeTo(g_error, line);
}

}  // namespace Log
