// 10,000 bodies of 16 KiB through an encrypted link stream: KivoLinkStream::
// SendData into multi-TCP frames, frame cutting, and HandleRecvData on the
// receiving stream (BM_LinkStream16KiBx10000_Kivo), against OpenSSL EVP
// AES-256-CBC without padding encrypting and decrypting the same bytes with
// the same IV chaining (_Ref), and AES-256-GCM as a second reference
// (_Ref_Gcm).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

#include "base/log/kivo_log.h"
#include "connection/link/kivo_link.h"
#include "connection/link/kivo_link_stream.h"
#include "connection/link/link_frame.h"
#include "testing/link_stub.h"

namespace {

using namespace KIVO::CONNECTION;

constexpr int kBodies = 10000;
// The size is a whole number of 16-byte AES blocks, 16384 / 16 = 1024, which CBC without padding
// requires.
constexpr size_t kBodySize = 16 * 1024;
constexpr uint32_t kMaxBody = 16 * 1024 * 1024;
const std::string kSecret = "0123456789abcdef0123456789abcdef";  // 32 bytes: AES-256
const std::string kRandom = "bench-random-text";

// Fills the body from a linear congruential generator with a fixed start, so the stream and the
// OpenSSL runs encrypt identical bytes. Unsigned arithmetic wraps, and the shift takes bits 16 to
// 23 because the low bits of such a generator repeat quickly. The first step gives x = 3429651764,
// and x >> 16 = 52332, whose low byte is 108.
std::string Body() {
    std::string body(kBodySize, '\0');
    unsigned x = 7;
    for (auto& c : body) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return body;
}

// A link that puts each frame on a byte string, as a socket would.
class WireLink : public kivo::testing::LinkStub {
  public:
    std::string wire;

    bool SendStreamData(uint32_t stream_id,
                        uint16_t type,
                        const std::string& body,
                        uint8_t flag,
                        uint8_t padding) override {
        // The frame builder takes flag and padding before the body, unlike this method. Both are
        // uint8_t, so swapping them would still compile.
        wire += BuildMultiTCPFrame(stream_id, type, flag, padding, body);
        return true;
    }
};

// Adds up the body sizes delivered by the receiver, so the benchmark can verify at the end that
// nothing was lost.
class Counter : public IKivoLinkStreamCallback {
  public:
    size_t bytes = 0;
    void OnRecvStreamData(const std::shared_ptr<KivoLinkStream>&,
                          uint16_t,
                          const std::string& body) override {
        bytes += body.size();
    }
    void OnStreamClose(const std::shared_ptr<KivoLinkStream>&, int, int32_t) override {}
};

void BM_LinkStream16KiBx10000_Kivo(benchmark::State& state) {
    syslog_hook_ex(1, [](esyslog_type, const char*, int, const char*, int) { return 0; });
    const std::string body = Body();
    auto link = std::make_shared<WireLink>();
    // Declared outside the loop because the receivers are given a raw pointer to it and the total
    // has to span all passes.
    Counter counter;
    for (auto _ : state) {
        // Each pass starts a new pair of streams. Both ends need the same secret and random text
        // and must see the bodies in the same order, because the IV of one body depends on the one
        // before.
        auto sender = std::make_shared<KivoLinkStream>(1, link);
        auto receiver = std::make_shared<KivoLinkStream>(1, link);
        sender->SetStreamCrypto(kSecret, kRandom);
        receiver->SetStreamCrypto(kSecret, kRandom);
        receiver->SetStreamCallback(&counter);
        std::string frame;
        LinkFrame parsed;
        for (int i = 0; i < kBodies; ++i) {
            sender->SendData(4, body);
            // Unpacking is tried only when a whole frame was cut, since || stops at the first true
            // operand.
            if (ExtractFrame(&link->wire, kMultiTCPFrameHeader, kMaxBody, &frame) !=
                    FrameCut::kFrame ||
                !UnpackMultiTCPFrame(frame, &parsed))
                state.SkipWithError("frame lost");
            // The hub's side of the first message: the random text goes first.
            if (parsed.flag == kStreamFlagRandomAndEncrypted)
                parsed.body.erase(0, kRandom.size());
            // The flag is given as kStreamFlagEncrypted whatever the frame carried, because the 17
            // bytes of random text in front of the first body have been removed by now.
            receiver->HandleRecvData(parsed.type, kStreamFlagEncrypted, parsed.padding,
                                     parsed.body);
        }
    }
    // One pass should deliver 10,000 * 16384 = 163,840,000 bytes.
    if (counter.bytes != static_cast<size_t>(state.iterations()) * kBodies * kBodySize)
        state.SkipWithError("bodies lost");
    state.SetBytesProcessed(state.iterations() * kBodies * kBodySize);
}

// Encrypts and decrypts every body with the cipher; CBC chains the IV on the
// last cipher block as the stream does, GCM takes a fresh counter IV and
// checks the tag.
void RunEvp(benchmark::State& state, const EVP_CIPHER* cipher, bool gcm) {
    const std::string body = Body();
    // The cipher reads 32 bytes from this pointer with no length check, so kSecret must not become
    // shorter.
    const auto* key = reinterpret_cast<const unsigned char*>(kSecret.data());
    // The extra 16 bytes leave room for one more block, which the EVP update calls may need beyond
    // the input length.
    std::vector<unsigned char> cipher_text(kBodySize + 16), plain(kBodySize + 16);
    EVP_CIPHER_CTX* enc = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* dec = EVP_CIPHER_CTX_new();
    // Both IVs have to start out equal, or the first body would not decrypt to the original.
    unsigned char send_iv[16] = {1}, recv_iv[16] = {1}, tag[16];
    size_t total = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBodies; ++i) {
            int len = 0, tail = 0;
            if (gcm)
                send_iv[0] = recv_iv[0] = static_cast<unsigned char>(i);
            EVP_EncryptInit_ex(enc, cipher, nullptr, key, send_iv);
            // With padding on, CBC would add a full block and turn 16384 bytes into 16400. It is
            // switched off after the init call, which sets the context up for the cipher.
            if (!gcm)
                EVP_CIPHER_CTX_set_padding(enc, 0);
            EVP_EncryptUpdate(enc, cipher_text.data(), &len,
                              reinterpret_cast<const unsigned char*>(body.data()),
                              static_cast<int>(body.size()));
            EVP_EncryptFinal_ex(enc, cipher_text.data() + len, &tail);
            // The GCM tag exists only after the final call. For CBC the last cipher block, bytes
            // 16368 to 16383, becomes the IV of the next body.
            if (gcm)
                EVP_CIPHER_CTX_ctrl(enc, EVP_CTRL_GCM_GET_TAG, 16, tag);
            else
                std::copy(cipher_text.data() + len - 16, cipher_text.data() + len, send_iv);

            int out = 0;
            EVP_DecryptInit_ex(dec, cipher, nullptr, key, recv_iv);
            if (!gcm)
                EVP_CIPHER_CTX_set_padding(dec, 0);
            EVP_DecryptUpdate(dec, plain.data(), &out, cipher_text.data(), len);
            // The expected tag must be set before the final call, which compares it and returns
            // something other than 1 on a mismatch.
            if (gcm)
                EVP_CIPHER_CTX_ctrl(dec, EVP_CTRL_GCM_SET_TAG, 16, tag);
            if (EVP_DecryptFinal_ex(dec, plain.data() + out, &tail) != 1)
                state.SkipWithError("decryption failed");
            // Taken from the cipher text and only after decryption, so recv_iv again equals
            // send_iv for the next body.
            if (!gcm)
                std::copy(cipher_text.data() + len - 16, cipher_text.data() + len, recv_iv);
            total += static_cast<size_t>(out);
        }
    }
    benchmark::DoNotOptimize(total);
    EVP_CIPHER_CTX_free(enc);
    EVP_CIPHER_CTX_free(dec);
    state.SetBytesProcessed(state.iterations() * kBodies * kBodySize);
}

void BM_LinkStream16KiBx10000_Ref(benchmark::State& state) {
    // The last argument has to agree with the cipher, because RunEvp picks its padding, IV and tag
    // steps from it alone.
    RunEvp(state, EVP_aes_256_cbc(), false);
}

void BM_LinkStream16KiBx10000_Ref_Gcm(benchmark::State& state) {
    RunEvp(state, EVP_aes_256_gcm(), true);
}

}  // namespace

BENCHMARK(BM_LinkStream16KiBx10000_Kivo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkStream16KiBx10000_Ref)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkStream16KiBx10000_Ref_Gcm)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
