// The answer of a "/im/send_message" or "/im/get_message" reply. Unlike the
// common reply reading, every failure is answered with the message "error"
// (the service's own message is never used), an undecryptable body is not
// placed in the answer, and a session-ending code is answered as the service
// sent it even when the application-error rule rewrites its copy. Lines
// begin with `tag` ("SendMessage", "GetMessage"). Runs on "halladc_mt".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace KIVO {

std::string ImSendGetAnswer(const char* tag,
                            uint32_t seq,
                            uint32_t net_seq,
                            uint32_t error,
                            const std::shared_ptr<std::string>& body);

}  // namespace KIVO
