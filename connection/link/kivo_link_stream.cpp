/*
 * Encrypts and sends one stream's messages through its link, and decrypts and sorts what the link
 * hands back. SetStreamCrypto has to run before the first message, since it sets the key and both
 * starting IVs. SendData and HandleRecvData then move their own IV forward message by message, so
 * both sides must process encrypted messages in the same order. The link is held weakly: once it
 * is gone, sending fails and Close and MarkUnused do nothing. Replies meant for the link go back
 * to it, and other messages reach the stream callback.
 */
#include "connection/link/kivo_link_stream.h"

#include "base/crypto/kivo_md5.h"
#include "base/crypto/secure_zero.h"
#include "base/log/kivo_log.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/crypto/kivo_conn_crypto.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "LinkStream";
constexpr size_t kBlock = 16;

// Message types the link itself handles.
constexpr uint16_t kTypeCloseConnection = 3;
constexpr uint16_t kTypeHeartbeatResponse = 13;
constexpr uint16_t kTypeConfigResponse = 15;

bool IsAesKeyLength(size_t length) {
    return length == 16 || length == 24 || length == 32;
}

// Overwrites the bytes before clearing, because clear() alone would leave the old text in the
// string's buffer.
void Wipe(std::string* text) {
    if (!text->empty())
        kivo_crypto_internal::secure_zero(&(*text)[0], text->size());
    text->clear();
}

const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

KivoLinkStream::KivoLinkStream(uint32_t stream_id, const std::weak_ptr<KivoLink>& link)
    : stream_id_(stream_id), link_(link) {}

KivoLinkStream::~KivoLinkStream() {
    Wipe(&secret_);
    Wipe(&send_iv_);
    Wipe(&recv_iv_);
}

void KivoLinkStream::SetStreamCrypto(const std::string& secret_text,
                                     const std::string& random_text) {
    if (secret_text.empty()) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoLinkStream::SetStreamCrypto] secret or rand is empty");
        return;
    }
    if (random_text.empty() || !IsAesKeyLength(secret_text.size())) {
        // A key was given but cannot be used: sending plain would leak what
        // the hub expects encrypted.
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoLinkStream::SetStreamCrypto] unusable crypto, secret length %d, rand "
                  "length %d; stream %u refuses to send",
                  static_cast<int>(secret_text.size()), static_cast<int>(random_text.size()),
                  stream_id_);
        // Nothing sets this back to true, so the stream refuses to send for the rest of its life.
        usable_ = false;
        return;
    }
    secret_ = secret_text;
    random_ = random_text;
    unsigned char digest[16];
    // An MD5 digest is 16 bytes, exactly one AES block, so it serves as the IV without cutting or
    // padding.
    kivo::Md5HashBuffer(digest, secret_.data(), static_cast<unsigned>(secret_.size()));
    recv_iv_.assign(reinterpret_cast<const char*>(digest), sizeof(digest));
    send_iv_ = recv_iv_;
    kivo_crypto_internal::secure_zero(digest, sizeof(digest));
}

bool KivoLinkStream::SendData(uint16_t type, const std::string& body) {
    if (body.empty() || !usable_)
        return false;
    std::string payload = body;
    uint8_t flag = kStreamFlagPlain;
    int padding = 0;
    // Without a key the body goes out unchanged with flag 0 and padding 0. With one, a 20-byte
    // body becomes 32 bytes of cipher text and padding 12.
    if (!secret_.empty() && !send_iv_.empty()) {
        payload = AESEncryptCBC(body, Bytes(secret_), static_cast<int>(secret_.size()),
                                Bytes(send_iv_), padding);
        if (payload.empty())
            return false;
        if (payload.size() >= kBlock)
            send_iv_ = payload.substr(payload.size() - kBlock);
        flag = kStreamFlagEncrypted;
        // The random text is put in front after encryption, so it travels in the clear and the
        // padding count still describes the cipher text alone.
        if (first_send_) {
            first_send_ = false;
            payload.insert(0, random_);
            flag = kStreamFlagRandomAndEncrypted;
        }
    }
    auto link = link_.lock();
    if (!link)
        return false;
    return link->SendStreamData(stream_id_, type, payload, flag, static_cast<uint8_t>(padding));
}

void KivoLinkStream::Close() {
    auto link = link_.lock();
    if (!link)
        return;
    // Cleared before the link is called, so the user hears nothing more from this stream.
    callback_ = nullptr;
    link->CloseStream(stream_id_);
}

void KivoLinkStream::MarkUnused() {
    auto link = link_.lock();
    if (!link)
        return;
    callback_ = nullptr;
    // Stamped before the link is told, so the link can already read the time in MarkUnusedStream.
    unused_since_ms_ = NetAgentNowMs();
    link->MarkUnusedStream(stream_id_);
}

void KivoLinkStream::HandleRecvData(uint16_t type,
                                    uint8_t flag,
                                    uint8_t padding,
                                    const std::string& body) {
    std::string plain = body;
    // Flags 1 and 3 both have this bit set.
    if (flag & kStreamFlagEncrypted) {
        if (secret_.empty() || recv_iv_.empty()) {
            syslog_ex(1, kivolog_error, kTag, __LINE__,
                      "[KivoLinkStream::HandleRecvData] stream %u has no crypto, encrypted "
                      "frame of type %u dropped",
                      stream_id_, type);
            return;
        }
        // A 20-byte body fails here (20 % 16 is 4), while 32 bytes with padding 12 pass and give
        // 20 bytes of text. The last test matters for an empty body, which may not claim any
        // padding.
        if (body.size() % kBlock != 0 || padding >= kBlock || padding > body.size()) {
            syslog_ex(1, kivolog_error, kTag, __LINE__,
                      "[KivoLinkStream::HandleRecvData] stream %u, bad cipher text size %d "
                      "padding %u, type %u dropped",
                      stream_id_, static_cast<int>(body.size()), padding, type);
            return;
        }
        // An empty message (PCBroken has no fields) stays empty.
        if (!body.empty()) {
            plain = AESDecryptCBC(body, Bytes(secret_), static_cast<int>(secret_.size()),
                                  Bytes(recv_iv_), padding);
            // The next message is chained on this cipher text, so the IV comes from the received
            // body and not from the decrypted text.
            recv_iv_ = body.substr(body.size() - kBlock);
        }
    }
    // Strong references to the stream and the link last until return, because a handler may drop
    // the stream from the link or release the link.
    auto self = shared_from_this();
    auto link = link_.lock();
    switch (type) {
        case kTypeConfigResponse:
            if (link)
                link->RecvConfigResponse(stream_id_, plain);
            return;
        case kTypeHeartbeatResponse:
            if (link)
                link->RecvHeartbeatResponse(stream_id_);
            return;
        case kTypeCloseConnection:
            if (link)
                link->RecvLinkCloseStreamData(stream_id_, plain);
            return;
        default:
            break;
    }
    // Reached by business messages only: the link's own types returned above, so heartbeat replies
    // do not hold off the idle check.
    if (link)
        link->UpdateLastRecvTime(NetAgentNowMs());
    if (callback_)
        callback_->OnRecvStreamData(self, type, plain);
}

void KivoLinkStream::NotifyStreamClose(int reason, int32_t error) {
    auto self = shared_from_this();
    if (callback_)
        callback_->OnStreamClose(self, reason, error);
}

}  // namespace CONNECTION
}  // namespace KIVO
