// The answer of a configuration request ("/room/get_config") from its reply:
// transport errors become -102, -107 or -101, a body that does not decrypt or
// parse or has no "ret" -103, session-ending codes pass the application-error
// rule, success codes answer the whole decrypted reply and any other code
// answers that code. Logs each outcome (secrets masked). Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace KIVO {

// The application-error rule; it may rewrite `code`.
using AppErrorRule = std::function<void(uint32_t seq, int& code)>;

std::string ConfigReplyAnswer(uint32_t seq,
                              uint32_t net_seq,
                              uint32_t error,
                              const std::shared_ptr<std::string>& body,
                              const AppErrorRule& app_error);

// -102 for the transfer failures (1200004..1200008, 1200028, 1200055,
// 1200056), -107 for 1101001, -101 for any other non-zero error.
int ConfigTransportResult(uint32_t error);

}  // namespace KIVO
