/*
 * Answers the platform queries from environment variables, uname, /proc and the system clocks. The
 * text queries report failure as an empty string and the usage queries as -1, while the UUID bytes
 * fall back to a second random source. Only the CPU figure depends on earlier calls: its baseline
 * lives in function statics under a mutex. Everything else is read afresh on each call.
 */
#include "datacenter/kernel/platform/kivo_platform_linux.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

namespace KIVO {
namespace PLATFORM {

namespace {

bool ReadRandom(unsigned char* out, size_t len) {
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t done = 0;
    // read may deliver fewer bytes than asked, so each pass continues at out + done. An error or
    // end of file leaves done short, which makes the result false.
    while (done < len) {
        const ssize_t n = read(fd, out + done, len - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    return done == len;
}

bool Now(clockid_t clock, double& seconds) {
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return false;
    seconds = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    return true;
}

std::string FromEnv(const char* name) {
    // Unset and set-to-nothing both come back empty, so callers need a single test before their
    // fallback.
    const char* value = std::getenv(name);
    return value && *value ? value : "";
}

}  // namespace

std::array<unsigned char, 16> RandomUuidBytesLinux() {
    std::array<unsigned char, 16> bytes{};
    if (!ReadRandom(bytes.data(), bytes.size())) {
        std::random_device device;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    // The high bits of two bytes are fixed for version 4 and the RFC variant, the rest stay
    // random: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    return bytes;
}

std::string GetPlatformInfoLinux(const std::string& prefix) {
    utsname name{};
    if (uname(&name) != 0)
        return std::string();
    std::string machine = name.machine;
    for (char& c : machine) {
        if (c == ',')
            c = '.';
    }
    return prefix + "_" + machine + "_" + name.release;
}

std::string GetLogFolderLinux() {
    std::string caches = FromEnv("XDG_CACHE_HOME");
    if (caches.empty()) {
        const std::string home = FromEnv("HOME");
        if (home.empty())
            return std::string();
        caches = home + "/.cache";
    }
    // "/a" and "/a/" both end as "/a/KivoLogs". back() needs a non-empty string, which the branch
    // above ensures.
    if (caches.back() != '/')
        caches += "/";
    return caches + "KivoLogs";
}

std::string GetStoragePathLinux() {
    const std::string documents = FromEnv("XDG_DOCUMENTS_DIR");
    if (!documents.empty())
        return documents;
    const std::string home = FromEnv("HOME");
    return home.empty() ? std::string() : home + "/Documents";
}

double GetCPUUsageLinux() {
    static std::mutex mutex;
    static double last_cpu = -1, last_wall = -1;
    // Held through the sleep below, so concurrent callers take turns and each measures from the
    // baseline the previous one left.
    std::lock_guard<std::mutex> lock(mutex);
    double cpu = 0, wall = 0;
    // The first call has no baseline and takes one here, so its window is the 100 ms slept below.
    // last_wall is set last: if either clock fails it stays negative and the next call tries
    // again.
    if (last_wall < 0 &&
        (!Now(CLOCK_PROCESS_CPUTIME_ID, last_cpu) || !Now(CLOCK_MONOTONIC, last_wall)))
        return -1;
    // A window shorter than kMinWindow says little: wait for the rest.
    constexpr double kMinWindow = 0.1;
    if (!Now(CLOCK_MONOTONIC, wall))
        return -1;
    // With 30 ms gone since the last call, this sleeps for the remaining 70 ms.
    if (wall - last_wall < kMinWindow)
        std::this_thread::sleep_for(std::chrono::duration<double>(kMinWindow - (wall - last_wall)));
    if (!Now(CLOCK_PROCESS_CPUTIME_ID, cpu) || !Now(CLOCK_MONOTONIC, wall))
        return -1;
    const double elapsed = wall - last_wall;
    const double used = cpu - last_cpu;
    last_cpu = cpu;
    last_wall = wall;
    if (elapsed <= 0)
        return 0;
    // 0.05 s of CPU time over 0.1 s gives 50; two threads busy throughout give 200.
    return static_cast<double>(static_cast<float>(used / elapsed * 100.0));
}

double GetMemoryUsageLinux() {
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return -1;
    unsigned long long size = 0, resident = 0;
    const int fields = std::fscanf(file, "%llu %llu", &size, &resident);
    std::fclose(file);
    if (fields != 2)
        return -1;
    // The second field of statm counts pages, not bytes: 25600 pages of 4096 bytes make 100 MB.
    const double bytes = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
    return bytes / 1024.0 / 1024.0;
}

}  // namespace PLATFORM
}  // namespace KIVO
