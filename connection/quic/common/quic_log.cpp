#include "connection/quic/common/quic_log.h"

#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>

#include "connection/quic/common/quic_errors.h"
#include "connection/quic/libquic_cli/quic_api.h"

namespace kivo_quic {
namespace {

std::atomic<int> g_level{kInfo};
std::atomic<int> g_items{0};
std::atomic<quic_log_cb> g_callback{nullptr};

std::string Prefix(int severity) {
    std::string prefix = "[";
    const int items = g_items.load();
    char part[64];
    if (items & 1) {
        snprintf(part, sizeof(part), "%d:", static_cast<int>(getpid()));
        prefix += part;
    }
    if (items & 2) {
        snprintf(part, sizeof(part), "%zu:", std::hash<std::thread::id>()(std::this_thread::get_id()));
        prefix += part;
    }
    if (items & 4) {
        timeval now;
        gettimeofday(&now, nullptr);
        tm local;
        localtime_r(&now.tv_sec, &local);
        snprintf(part, sizeof(part), "%02d%02d/%02d%02d%02d.%06ld:", local.tm_mon + 1, local.tm_mday,
                 local.tm_hour, local.tm_min, local.tm_sec, static_cast<long>(now.tv_usec));
        prefix += part;
    }
    switch (severity) {
        case kInfo:
            prefix += "INFO";
            break;
        case kWarning:
            prefix += "WARNING";
            break;
        case kError:
            prefix += "ERROR";
            break;
        case kFatal:
            prefix += "FATAL";
            break;
        default:
            snprintf(part, sizeof(part), "VERBOSE%d", -severity);
            prefix += part;
    }
    return prefix + "] ";
}

}  // namespace

bool LogEnabled(int severity) {
    return severity >= g_level.load();
}

void Log(int severity, const char* format, ...) {
    if (!LogEnabled(severity))
        return;
    char message[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    const std::string line = Prefix(severity) + message + "\n";
    quic_log_cb callback = g_callback.load();
    if (callback)
        callback(severity, line.c_str());
    else
        fputs(line.c_str(), stderr);
}

const char* ErrorName(int error) {
    switch (error) {
        case kQuicNoError:
            return "QUIC_NO_ERROR";
        case kQuicConnectionFailed:
            return "QUIC_CONNECTION_FAILED";
        case kQuicPeerGoingAway:
            return "QUIC_PEER_GOING_AWAY";
        case kQuicInvalidStreamId:
            return "QUIC_INVALID_STREAM_ID";
        case kQuicNetworkIdleTimeout:
            return "QUIC_NETWORK_IDLE_TIMEOUT";
        case kQuicPacketReadError:
            return "QUIC_PACKET_READ_ERROR";
        case kQuicHandshakeTimeout:
            return "QUIC_HANDSHAKE_TIMEOUT";
        case kQuicInternalError:
            return "QUIC_INTERNAL_ERROR";
        default:
            break;
    }
    if (error >= kQuicTlsAlertBase && error < kQuicTlsAlertBase + 0x100)
        return "QUIC_TLS_ALERT";
    return "QUIC_PEER_ERROR";
}

}  // namespace kivo_quic

extern "C" {

int quic_set_log_level(int level) {
    if (level > 3)
        level = 3;
    kivo_quic::g_level.store(level);
    return level;
}

void quic_set_log_items(int items) {
    kivo_quic::g_items.store(items);
}

void quic_set_log_callback(quic_log_cb callback) {
    kivo_quic::g_callback.store(callback);
}

const char* quic_error_string(int error) {
    return kivo_quic::ErrorName(error);
}

}  // extern "C"
