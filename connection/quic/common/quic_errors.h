// The QUIC client library's error codes (connect event 2 and 3) and their
// names. Codes of a peer's CONNECTION_CLOSE pass through as the peer sent
// them; a TLS alert gives 0x100 plus the alert.
#pragma once

namespace kivo_quic {

constexpr int kQuicNoError = 0;
constexpr int kQuicConnectionFailed = 1;
constexpr int kQuicPeerGoingAway = 16;
constexpr int kQuicInvalidStreamId = 17;
constexpr int kQuicNetworkIdleTimeout = 25;
constexpr int kQuicPacketReadError = 51;
constexpr int kQuicHandshakeTimeout = 67;
constexpr int kQuicInternalError = 85;
constexpr int kQuicTlsAlertBase = 0x100;

const char* ErrorName(int error);

}  // namespace kivo_quic
