/*
 * Keeps two sets of three function pointers in process-wide atomics, the installed ones and the
 * override ones, with a flag that picks the set. A writer passes both pointers of its severity to
 * one shared routine, which reads the flag and then the chosen pointer afresh for each line,
 * without a lock. The three stores of a setter are separate, so a concurrent writer may meet a new
 * notice function beside an old warn one.
 */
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
std::atomic<bool> g_overridden{false};
std::atomic<ChannelFunction> g_overrideNotice{nullptr};
std::atomic<ChannelFunction> g_overrideWarn{nullptr};
std::atomic<ChannelFunction> g_overrideError{nullptr};

void writeTo(const std::atomic<ChannelFunction>& channel,
             const std::atomic<ChannelFunction>& overrideChannel,
             const char* line) {
    const bool overridden = g_overridden.load(std::memory_order_acquire);
    // A null override drops the line; it does not fall back to the installed channel.
    ChannelFunction write = (overridden ? overrideChannel : channel).load(std::memory_order_acquire);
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

void setOverrideChannels(const Channels* channels) {
    if (channels == nullptr) {
        g_overridden.store(false, std::memory_order_release);
        return;
    }
    g_overrideNotice.store(channels->notice, std::memory_order_release);
    g_overrideWarn.store(channels->warn, std::memory_order_release);
    g_overrideError.store(channels->error, std::memory_order_release);
    // Stored last, so a writer that sees the flag set also sees the functions stored before it.
    g_overridden.store(true, std::memory_order_release);
}

void writeNotice(const char* line) {
    writeTo(g_notice, g_overrideNotice, line);
}

void writeWarn(const char* line) {
    writeTo(g_warn, g_overrideWarn, line);
}

void writeError(const char* line) {
    writeTo(g_error, g_overrideError, line);
}

}  // namespace Log
