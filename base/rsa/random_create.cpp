// One-call seeding of a pool from the clock, and clock mixing.
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "base/rsa/random_internal.h"
#include "base/rsa/random_pool.h"
#include "base/rsa/secure_wipe.h"

namespace {

// Round constants of the pseudo-DES word mixing.
const uint32_t kMixC1[4] = {0xbaa96887u, 0x1e17d32cu, 0x03bcdc3cu, 0x0f33d1b2u};
const uint32_t kMixC2[4] = {0x4b0f3b58u, 0xe874f0c3u, 0x6955c5a6u, 0x55a7ca46u};

// The second word of the mixing; it only changes for times before 1970.
std::atomic<uint32_t> g_mixWord{0};

constexpr unsigned int kCalendarRecordLen = 56;

// Nanoseconds on a clock that time adjustments do not move. R_RandomCreate feeds in all eight
// bytes, R_RandomMix just the low, fastest changing one.
uint64_t ProcessorClock() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
}

// Four rounds of mixing over two 32-bit words, with arithmetic wrapping modulo 2^32. For t = -5
// the words start as left 5 and right 1, and the 5 stays in g_mixWord, so later calls with a
// non-negative time start from it too.
uint32_t MixTime(time_t t) {
    // Relaxed order is enough, since the word guards no other data.
    uint32_t left = g_mixWord.load(std::memory_order_relaxed);
    uint32_t right = (uint32_t)t;
    if (t < 0) {
        left = (uint32_t)(-(int64_t)t);
        g_mixWord.store(left, std::memory_order_relaxed);
        right = 1;
    }
    for (int i = 0; i < 4; i++) {
        uint32_t x = right ^ kMixC1[i];
        uint32_t lo = x & 0xffff;
        uint32_t hi = x >> 16;
        uint32_t y = lo * lo + ~(hi * hi);
        uint32_t next = (((y >> 16) | (y << 16)) ^ kMixC2[i]) + lo * hi;
        next ^= left;
        left = right;
        right = next;
    }
    return right;
}

void LittleEndian(unsigned char* out, uint64_t value, int len) {
    for (int i = 0; i < len; i++)
        out[i] = (unsigned char)(value >> (8 * i));
}

// Fills buffer from the system's random source; false when none answers.
bool SystemRandom(unsigned char* buffer, size_t len) {
    size_t got = 0;
    while (got < len) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so got
        // records the progress. The file read below continues from the same position if this loop
        // gives up early.
        ssize_t n = getrandom(buffer + got, len - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    if (got == len)
        return true;
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    while (got < len) {
        ssize_t n = read(fd, buffer + got, len - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    close(fd);
    return got == len;
}

}  // namespace

extern "C" {

int R_RandomCreate(R_RandomPool* pool) {
    pool->seedBytesNeeded = R_CREATE_SEED_BYTES;
    memset(pool->state, 0, sizeof(pool->state));
    pool->outputLeft = 0;

    unsigned char calendar[kCalendarRecordLen];
    // Each pass feeds 4 + 56 + 8 = 68 bytes, which R_RandomUpdate takes off seedBytesNeeded until
    // it reaches 0. The clocks are read anew in each pass so that the passes can differ.
    while (pool->seedBytesNeeded > 0) {
        time_t t = time(nullptr);
        struct tm broken;
        // gmtime_r may fail and need not set padding, so zeroing first keeps leftover stack bytes
        // out of the record.
        memset(&broken, 0, sizeof(broken));
        gmtime_r(&t, &broken);
        memset(calendar, 0, sizeof(calendar));
        memcpy(calendar, &broken,
               sizeof(broken) < sizeof(calendar) ? sizeof(broken) : sizeof(calendar));
        uint64_t clock = ProcessorClock();

        unsigned char word[4], ticks[8];
        LittleEndian(word, MixTime(t), 4);
        LittleEndian(ticks, clock, 8);
        R_RandomUpdate(pool, word, sizeof(word));
        R_RandomUpdate(pool, calendar, sizeof(calendar));
        R_RandomUpdate(pool, ticks, sizeof(ticks));
        kivo_rsa::SecureWipe(&broken, sizeof(broken));
    }
    kivo_rsa::SecureWipe(calendar, sizeof(calendar));

    // The clock alone is guessable; padding and keys drawn from this pool
    // must not be.
    unsigned char system[64];
    // The seed count is already 0 here, but R_RandomUpdate still adds the digest of these bytes to
    // the state.
    if (SystemRandom(system, sizeof(system)))
        R_RandomUpdate(pool, system, sizeof(system));
    kivo_rsa::SecureWipe(system, sizeof(system));
    return 0;
}

void R_RandomMix(R_RandomPool* pool) {
    // The two indexes run in opposite directions, so after 16 turns each state byte has taken one
    // clock byte and one time byte. seedBytesNeeded is left alone, so mixing does not count as
    // seeding.
    for (int i = 0; i < 16; i++) {
        pool->state[i] ^= (unsigned char)ProcessorClock();
        pool->state[15 - i] ^= (unsigned char)time(nullptr);
    }
    kivo_rsa::DigestOf(pool->output, pool->state, 16);
    pool->outputLeft = 16;
}

}  // extern "C"
