// The toolkit's big-number family, checked on its edge cases and against
// OpenSSL's BIGNUM on random operands.
#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <random>
#include <string>
#include <vector>

#include "base/rsa/big_number.h"

namespace {

struct BnDeleter {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using Bn = std::unique_ptr<BIGNUM, BnDeleter>;

// Goes through the big-endian byte form, since digits are stored lowest first. The buffer has one
// byte more than the digits need, which NN_Encode fills with zero: the single digit 0x010203
// becomes 00 00 01 02 03. BN_bin2bn ignores such leading zeros.
Bn ToBn(const NN_Digit* a, unsigned int digits) {
    std::vector<unsigned char> bytes(digits * 4 + 1);
    NN_Encode(bytes.data(), (unsigned int)bytes.size(), a, digits);
    return Bn(BN_bin2bn(bytes.data(), (int)bytes.size(), nullptr));
}

// Comparing as text drops leading zeros, so equal numbers held in arrays of different widths
// match, and a failed assertion prints both values. The string belongs to OpenSSL's allocator and
// has to go back through OPENSSL_free.
std::string Hex(const BIGNUM* bn) {
    char* text = BN_bn2hex(bn);
    std::string result(text);
    OPENSSL_free(text);
    return result;
}

std::string Hex(const NN_Digit* a, unsigned int digits) {
    return Hex(ToBn(a, digits).get());
}

class Operands {
  public:
    // The standard fixes the sequence mt19937 yields for a seed, so a failing round number can be
    // reproduced on any platform.
    explicit Operands(uint32_t seed) : rng_(seed) {}

    // A number of `digits` significant digits, with runs of all-ones and
    // all-zero digits mixed in, as carries and normalisation meet them.
    void Fill(NN_Digit* a, unsigned int digits, unsigned int capacity) {
        // Clearing the whole capacity lets callers pass a width larger than the significant
        // digits.
        NN_AssignZero(a, capacity);
        for (unsigned int i = 0; i < digits; i++) {
            switch (rng_() % 6) {
                case 0:
                    a[i] = NN_MAX_DIGIT;
                    break;
                case 1:
                    a[i] = 0;
                    break;
                default:
                    a[i] = rng_();
            }
        }
        // Keeps the top digit non-zero, in 1 to 0xffff, so the number has exactly the requested
        // length. It also means a filled number is never zero when digits is at least 1, which the
        // division tests need for their divisors.
        if (digits > 0 && a[digits - 1] == 0)
            a[digits - 1] = 1 + rng_() % 0xffff;
    }

    // Gives 0 to n - 1; n must not be zero.
    unsigned int Below(unsigned int n) { return rng_() % n; }

  private:
    std::mt19937 rng_;
};

TEST(RsaBigNumber, ByteStringConversionDropsAndPadsAtTheTop) {
    unsigned char bytes[130];
    for (int i = 0; i < 130; i++)
        bytes[i] = (unsigned char)(i + 1);
    NN_Digit a[33];
    // 32 digits hold 128 bytes, so two of the 130 do not fit. Digit 0 takes the last four bytes,
    // 127 to 130, which read 7f 80 81 82.
    NN_Decode(a, 32, bytes, 130);
    EXPECT_EQ(a[0], 0x7f808182u);
    EXPECT_EQ(a[31], 0x03040506u);  // the first two bytes are ignored

    unsigned char out[130];
    // The fill value makes the two zero bytes at the front something NN_Encode must have written.
    memset(out, 0xee, sizeof(out));
    NN_Encode(out, 130, a, 32);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(0, memcmp(out + 2, bytes + 2, 128));

    // Digits beyond a short string are zero; a short output keeps the low bytes.
    NN_Digit b[4] = {9, 9, 9, 9};
    const unsigned char three[] = {0x01, 0x02, 0x03};
    NN_Decode(b, 4, three, 3);
    EXPECT_EQ(b[0], 0x010203u);
    EXPECT_EQ(b[1] | b[2] | b[3], 0u);
    unsigned char two[2];
    NN_Encode(two, 2, b, 4);
    EXPECT_EQ(two[0], 0x02);
    EXPECT_EQ(two[1], 0x03);
}

TEST(RsaBigNumber, EdgeCasesOfTheFamily) {
    NN_Digit a[33];
    // 33 digits hold bits 0 to 1055, so 2^1056 falls just outside and leaves zero. 2^1055 is bit
    // 31 of digit 32, the highest that fits.
    NN_Assign2Exp(a, 1056, 33);
    EXPECT_TRUE(NN_Zero(a, 33));
    NN_Assign2Exp(a, 1055, 33);
    EXPECT_EQ(a[32], 0x80000000u);
    EXPECT_EQ(NN_Bits(a, 33), 1056u);

    NN_Digit b[4] = {1, 2, 3, 4};
    NN_Digit r[4] = {7, 7, 7, 7};
    // A shift by a whole digit is out of range: the call returns 0 and leaves the result array as
    // it was, hence the sevens below.
    EXPECT_EQ(NN_LShift(r, b, 32, 4), 0u);
    EXPECT_EQ(NN_RShift(r, b, 32, 4), 0u);
    for (NN_Digit d : r)
        EXPECT_EQ(d, 7u);
    EXPECT_EQ(NN_LShift(r, b, 0, 4), 0u);
    EXPECT_EQ(0, NN_Cmp(r, b, 4));
    NN_Digit top[2] = {0, 0xc0000001u};
    // The two top bits, binary 11, leave as the carry 3, and the remaining 1 moves up to 4.
    EXPECT_EQ(NN_LShift(r, top, 2, 2), 3u);
    EXPECT_EQ(r[1], 4u);
    NN_Digit low[2] = {0x3, 0};
    // Bits pushed out on the right come back at the top of the returned digit, so binary 11
    // becomes 0xc0000000.
    EXPECT_EQ(NN_RShift(r, low, 2, 2), 0xc0000000u);

    NN_Digit zero[4] = {0, 0, 0, 0};
    NN_Digit q[4] = {5, 5, 5, 5}, m[4] = {6, 6, 6, 6};
    // A zero divisor leaves both quotient and remainder untouched.
    NN_Div(q, m, b, 4, zero, 4);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(q[i], 5u);
        EXPECT_EQ(m[i], 6u);
    }

    NN_Digit ones[4] = {NN_MAX_DIGIT, NN_MAX_DIGIT, NN_MAX_DIGIT, NN_MAX_DIGIT};
    // Doubling 2^128 - 1 gives 2^129 - 2: the lowest digit ends in e and one carry leaves the top.
    EXPECT_EQ(NN_Add(r, ones, ones, 4), 1u);
    EXPECT_EQ(r[0], 0xfffffffeu);
    EXPECT_EQ(NN_Sub(r, zero, b, 4), 1u);
    EXPECT_EQ(NN_Sub(r, b, b, 4), 0u);

    EXPECT_EQ(NN_Bits(zero, 4), 0u);
    EXPECT_EQ(NN_Digits(zero, 4), 0u);
    NN_Digit one[4] = {1, 0, 0, 0};
    EXPECT_EQ(NN_Bits(one, 4), 1u);
    EXPECT_EQ(NN_Digits(one, 4), 1u);
    EXPECT_EQ(NN_Cmp(one, zero, 4), 1);
    EXPECT_EQ(NN_Cmp(zero, one, 4), -1);

    NN_Digit base[4] = {12345, 678, 0, 0};
    NN_Digit modulus[4] = {0x1001, 0, 0x10000, 0};
    // Any base to the power zero is 1 here.
    NN_ModExp(r, base, zero, 4, modulus, 4);
    EXPECT_TRUE(NN_Cmp(r, one, 4) == 0);
}

TEST(RsaBigNumber, ArithmeticAgreesWithOpenSsl) {
    Operands gen(20261221);
    BN_CTX* ctx = BN_CTX_new();
    for (int round = 0; round < 400; round++) {
        unsigned int digits = 1 + gen.Below(33);
        NN_Digit b[33], c[33], sum[33], diff[33], product[66];
        gen.Fill(b, 1 + gen.Below(digits), 33);
        gen.Fill(c, 1 + gen.Below(digits), 33);
        Bn bb = ToBn(b, digits), bc = ToBn(c, digits);

        NN_Digit carry = NN_Add(sum, b, c, digits);
        Bn expected(BN_new());
        BN_add(expected.get(), bb.get(), bc.get());
        Bn got = ToBn(sum, digits);
        // The carry stands for 2^(32 * digits), which the sum array cannot hold. With one digit,
        // 0xffffffff + 1 gives sum 0 and carry 1, so 2^32 is added back before comparing.
        if (carry) {
            Bn shift(BN_new());
            BN_one(shift.get());
            BN_lshift(shift.get(), shift.get(), 32 * digits);
            BN_add(got.get(), got.get(), shift.get());
        }
        ASSERT_EQ(Hex(got.get()), Hex(expected.get())) << "add, round " << round;

        // Below zero the two libraries differ by design: NN_Sub wraps and returns a borrow, while
        // BN_sub gives a negative number.
        if (NN_Cmp(b, c, digits) >= 0) {
            ASSERT_EQ(NN_Sub(diff, b, c, digits), 0u);
            BN_sub(expected.get(), bb.get(), bc.get());
            ASSERT_EQ(Hex(diff, digits), Hex(expected.get())) << "sub, round " << round;
        }

        NN_Mult(product, b, c, digits);
        BN_mul(expected.get(), bb.get(), bc.get(), ctx);
        ASSERT_EQ(Hex(product, 2 * digits), Hex(expected.get())) << "mult, round " << round;

        unsigned int shift = gen.Below(32);
        NN_Digit shifted[33];
        NN_LShift(shifted, b, shift, 33);
        BN_lshift(expected.get(), bb.get(), shift);
        ASSERT_EQ(Hex(shifted, 33), Hex(expected.get()));
        NN_RShift(shifted, b, shift, 33);
        BN_rshift(expected.get(), bb.get(), shift);
        ASSERT_EQ(Hex(shifted, 33), Hex(expected.get()));

        EXPECT_EQ(NN_Bits(b, 33), (unsigned int)BN_num_bits(bb.get()));
    }
    BN_CTX_free(ctx);
}

TEST(RsaBigNumber, DivisionAgreesWithOpenSsl) {
    Operands gen(7);
    BN_CTX* ctx = BN_CTX_new();
    for (int round = 0; round < 600; round++) {
        // The widths are drawn independently, so the divisor can be longer than the dividend. The
        // quotient has the dividend's width and the remainder the divisor's.
        unsigned int cDigits = 1 + gen.Below(66);
        unsigned int dDigits = 1 + gen.Below(33);
        NN_Digit c[66], d[33], q[66], r[33];
        gen.Fill(c, 1 + gen.Below(cDigits), 66);
        gen.Fill(d, 1 + gen.Below(dDigits), 33);
        if (round % 5 == 0)
            d[NN_Digits(d, 33) - 1] = NN_MAX_DIGIT;  // normalisation shift of 0
        // When the round is a multiple of 35 both conditions hold, and this one wins. Either value
        // keeps the top digit non-zero.
        if (round % 7 == 0)
            d[NN_Digits(d, 33) - 1] = 1;  // largest normalisation shift
        NN_Div(q, r, c, cDigits, d, dDigits);

        Bn bc = ToBn(c, cDigits), bd = ToBn(d, dDigits);
        Bn eq(BN_new()), er(BN_new());
        BN_div(eq.get(), er.get(), bc.get(), bd.get(), ctx);
        ASSERT_EQ(Hex(q, cDigits), Hex(eq.get())) << "quotient, round " << round;
        ASSERT_EQ(Hex(r, dDigits), Hex(er.get())) << "remainder, round " << round;
    }
    BN_CTX_free(ctx);
}

TEST(RsaBigNumber, ModularOperationsAgreeWithOpenSsl) {
    Operands gen(99);
    BN_CTX* ctx = BN_CTX_new();
    for (int round = 0; round < 60; round++) {
        unsigned int digits = 1 + gen.Below(33);
        NN_Digit b[33], c[33], d[33], e[33], result[33];
        gen.Fill(d, digits, 33);
        d[0] |= 1;  // odd, as RSA and DH moduli are
        gen.Fill(b, digits, 33);
        // Brings b below the modulus, in place; c gets the same treatment.
        NN_Mod(b, b, digits, d, digits);
        gen.Fill(c, digits, 33);
        NN_Mod(c, c, digits, d, digits);
        // The exponent may be shorter than the modulus but is passed at its full width of 33
        // digits, so zero digits at its top must not change the result.
        gen.Fill(e, 1 + gen.Below(digits), 33);
        Bn bb = ToBn(b, digits), bc = ToBn(c, digits), bd = ToBn(d, digits), be = ToBn(e, 33);
        Bn expected(BN_new());

        NN_ModMult(result, b, c, d, digits);
        BN_mod_mul(expected.get(), bb.get(), bc.get(), bd.get(), ctx);
        ASSERT_EQ(Hex(result, digits), Hex(expected.get())) << "modmult, round " << round;

        NN_ModExp(result, b, e, 33, d, digits);
        BN_mod_exp(expected.get(), bb.get(), be.get(), bd.get(), ctx);
        ASSERT_EQ(Hex(result, digits), Hex(expected.get())) << "modexp, round " << round;

        NN_Gcd(result, b, d, digits);
        BN_gcd(expected.get(), bb.get(), bd.get(), ctx);
        ASSERT_EQ(Hex(result, digits), Hex(expected.get())) << "gcd, round " << round;
        // An inverse exists only when the gcd is 1. Modulus 1 is left out because every number is
        // congruent to 0 there.
        if (BN_is_one(expected.get()) && !BN_is_one(bd.get())) {
            NN_ModInv(result, b, d, digits);
            BN_mod_inverse(expected.get(), bb.get(), bd.get(), ctx);
            ASSERT_EQ(Hex(result, digits), Hex(expected.get())) << "modinv, round " << round;
        }
    }
    BN_CTX_free(ctx);
}

TEST(RsaBigNumber, ResultsMayShareAnOperandsArray) {
    Operands gen(5);
    for (int round = 0; round < 50; round++) {
        NN_Digit a[33], b[33], d[33], separate[33], shared[33];
        gen.Fill(a, 1 + gen.Below(33), 33);
        gen.Fill(b, 1 + gen.Below(33), 33);
        gen.Fill(d, 1 + gen.Below(33), 33);

        // Each block computes a reference with separate arrays first, then repeats the call with
        // the result over an operand and expects the same digits.
        NN_Mod(separate, a, 33, d, 33);
        NN_Assign(shared, a, 33);
        NN_Mod(shared, shared, 33, d, 33);
        ASSERT_EQ(0, NN_Cmp(separate, shared, 33));

        NN_ModMult(separate, a, b, d, 33);
        NN_Assign(shared, a, 33);
        NN_ModMult(shared, shared, b, d, 33);
        ASSERT_EQ(0, NN_Cmp(separate, shared, 33));

        NN_Digit product[66], productShared[66];
        NN_Mult(product, a, b, 33);
        // Only the low 33 digits are set, as the operand; the product then has to fill all 66.
        NN_Assign(productShared, a, 33);
        NN_Mult(productShared, productShared, b, 33);
        ASSERT_EQ(0, NN_Cmp(product, productShared, 66));

        // Quotient over its own dividend, remainder over its divisor.
        NN_Digit c[33], q[33], r[33], cs[33], ds[33];
        gen.Fill(c, 33, 33);
        NN_Div(q, r, c, 33, d, 33);
        NN_Assign(cs, c, 33);
        NN_Assign(ds, d, 33);
        // Both outputs overwrite both inputs, so this agrees with the reference only if NN_Div has
        // finished with the dividend and divisor before it stores its results.
        NN_Div(cs, ds, cs, 33, ds, 33);
        ASSERT_EQ(0, NN_Cmp(q, cs, 33));
        ASSERT_EQ(0, NN_Cmp(r, ds, 33));
    }
}

}  // namespace
