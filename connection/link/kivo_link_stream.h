// KIVO::CONNECTION::KivoLinkStream: one logical stream of a link, with the
// optional per-stream AES-CBC encryption.
//
// With a secret and a random text set, every message is zero-padded to the
// block and encrypted with the secret as key; the first one goes out with
// flag 3 and the random text in front, the others with flag 1. Send and
// receive IVs start as the MD5 of the secret and chain on the last cipher
// block of each message. A secret that is not 16, 24 or 32 bytes long, or one
// without a random text, makes the stream unusable: it sends nothing rather
// than plain text to a hub that gave a key. Without a secret the stream is
// plain.
//
// Received frames flagged encrypted on a plain or unusable stream, or whose
// length or padding cannot be a zero-padded cipher text, are dropped with a
// log line. Message types 15, 13 and 3 go to the link; the others to the
// stream's user.
//
// Created by links only, on the link's task; used there only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "connection/link/kivo_link.h"

namespace KIVO {
namespace CONNECTION {

constexpr uint8_t kStreamFlagPlain = 0;
constexpr uint8_t kStreamFlagEncrypted = 1;
constexpr uint8_t kStreamFlagRandomAndEncrypted = 3;

class KivoLinkStream : public std::enable_shared_from_this<KivoLinkStream> {
  public:
    KivoLinkStream(uint32_t stream_id, const std::weak_ptr<KivoLink>& link);
    ~KivoLinkStream();
    KivoLinkStream(const KivoLinkStream&) = delete;
    KivoLinkStream& operator=(const KivoLinkStream&) = delete;

    void SetStreamCallback(IKivoLinkStreamCallback* callback) { callback_ = callback; }
    IKivoLinkStreamCallback* GetStreamCallback() const { return callback_; }
    uint32_t GetStreamID() const { return stream_id_; }

    void SetStreamCrypto(const std::string& secret_text, const std::string& random_text);
    bool IsEncrypted() const { return !secret_.empty(); }
    bool IsUsable() const { return usable_; }

    // False for an empty body, an unusable stream or a gone link.
    bool SendData(uint16_t type, const std::string& body);
    void Close();
    void MarkUnused();
    void ClearUnusedTime() { unused_since_ms_ = 0; }
    uint64_t GetUnusedTime() const { return unused_since_ms_; }

    void HandleRecvData(uint16_t type, uint8_t flag, uint8_t padding, const std::string& body);
    void NotifyStreamClose(int reason, int32_t error);

  private:
    const uint32_t stream_id_;
    const std::weak_ptr<KivoLink> link_;
    IKivoLinkStreamCallback* callback_ = nullptr;
    bool first_send_ = true;
    bool usable_ = true;
    std::string secret_;
    std::string random_;
    std::string send_iv_;
    std::string recv_iv_;
    uint64_t unused_since_ms_ = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
