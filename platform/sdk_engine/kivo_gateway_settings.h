// Built-in values of the gateway manager, kept in one place.
#pragma once

namespace KivoGateway {

// How long a sent request waits for its reply before it fails.
constexpr int kDefaultRequestTimeoutMs = 30000;

// Sent as "client_mode" unless the init record says otherwise.
constexpr int kDefaultClientMode = 1;

}  // namespace KivoGateway
