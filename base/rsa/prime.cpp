/*
 * Searches upwards in steps for a probable prime. GeneratePrime turns pool bytes into a random
 * start, aligns it to 1 modulo step and walks on until ProbablePrime accepts a candidate or the
 * range ends. The prime table is built at compile time and lets candidates with a small factor
 * fail before the costly exponentiation.
 */
#include "base/rsa/prime.h"

#include <array>

#include "base/rsa/random_pool.h"
#include "base/rsa/secure_wipe.h"

namespace {

constexpr int kSmallPrimeCount = 1027;  // the odd primes from 3 to 8191

constexpr std::array<uint16_t, kSmallPrimeCount> MakeSmallPrimes() {
    std::array<uint16_t, kSmallPrimeCount> primes{};
    int count = 0;
    for (int candidate = 3; candidate <= 8191 && count < kSmallPrimeCount; candidate += 2) {
        bool prime = true;
        for (int d = 3; d * d <= candidate; d += 2) {
            if (candidate % d == 0) {
                prime = false;
                break;
            }
        }
        if (prime)
            primes[count++] = (uint16_t)candidate;
    }
    return primes;
}

constexpr std::array<uint16_t, kSmallPrimeCount> kSmallPrimes = MakeSmallPrimes();
static_assert(kSmallPrimes[kSmallPrimeCount - 1] == 8191, "1027 odd primes end at 8191");

// Long division from the most significant digit, which is stored last. The remainder fits 32 bits,
// so shifting it up by 32 cannot overflow r.
uint32_t SmallRemainder(const NN_Digit* a, unsigned int digits, uint32_t divisor) {
    uint64_t r = 0;
    for (unsigned int i = digits; i-- > 0;)
        r = ((r << 32) | a[i]) % divisor;
    return (uint32_t)r;
}

// Trial division, then one Fermat test to base 2.
bool ProbablePrime(const NN_Digit* a, unsigned int digits) {
    unsigned int aDigits = NN_Digits(a, digits);
    for (uint16_t prime : kSmallPrimes) {
        // A candidate that is itself in the table would otherwise be rejected as divisible by
        // itself.
        if (aDigits == 1 && a[0] == prime)
            break;
        if (SmallRemainder(a, aDigits, prime) == 0)
            return false;
    }

    NN_Digit two[MAX_NN_DIGITS], t[MAX_NN_DIGITS];
    NN_AssignZero(two, aDigits);
    if (aDigits > 0)
        two[0] = 2;
    // For an odd prime a, 2^a mod a is 2. The composite 341 = 11 * 31 also meets this, but trial
    // division has already rejected it.
    NN_ModExp(t, two, a, aDigits, a, aDigits);
    bool passed = aDigits > 0 && NN_Cmp(t, two, aDigits) == 0;
    kivo_rsa::SecureWipe(t, sizeof(t));
    return passed;
}

}  // namespace

extern "C" {

int GeneratePrime(NN_Digit* a,
                  const NN_Digit* lower,
                  const NN_Digit* upper,
                  const NN_Digit* step,
                  unsigned int digits,
                  R_RandomPool* pool) {
    // A zero step or digit count would never leave the search loop.
    if (digits == 0 || digits > MAX_NN_DIGITS || NN_Zero(step, digits))
        return R_ERROR_BAD_VALUE;
    unsigned char block[4 * MAX_NN_DIGITS];
    int status = R_GenerateBytes(block, 4 * digits, pool);
    if (status != 0)
        return status;

    NN_Digit t[MAX_NN_DIGITS], u[MAX_NN_DIGITS], v[MAX_NN_DIGITS], one[MAX_NN_DIGITS];
    NN_AssignZero(one, digits);
    NN_AssignZero(u, digits);
    one[0] = 1;
    NN_Decode(t, digits, block, 4 * digits);

    // A random start in [lower, upper], moved to 1 modulo step.
    NN_Sub(v, upper, lower, digits);
    NN_Add(v, v, one, digits);
    // With lower 100, upper 200, step 6 and t 350, v is 101, u is 47 and a becomes 147, then 145
    // once aligned. That is 5 * 29, so the search moves on to 151.
    NN_Mod(u, t, digits, v, digits);
    NN_Add(a, u, lower, digits);
    NN_Mod(u, a, digits, step, digits);
    NN_Sub(a, a, u, digits);
    NN_Add(a, a, one, digits);
    // Alignment can take a below lower, as 100 becomes 97 with step 6, or one past upper when
    // upper is a multiple of step.
    if (NN_Cmp(a, lower, digits) < 0)
        NN_Add(a, a, step, digits);
    if (NN_Cmp(a, upper, digits) > 0)
        NN_Sub(a, a, step, digits);

    // v is now the last value from which another step stays within upper.
    NN_Sub(v, upper, step, digits);
    status = 0;
    while (!ProbablePrime(a, digits)) {
        if (NN_Cmp(a, v, digits) > 0) {
            status = R_ERROR_BAD_VALUE;
            break;
        }
        NN_Add(a, a, step, digits);
    }

    kivo_rsa::SecureWipe(block, sizeof(block));
    kivo_rsa::SecureWipe(t, sizeof(t));
    kivo_rsa::SecureWipe(u, sizeof(u));
    return status;
}

}  // extern "C"
