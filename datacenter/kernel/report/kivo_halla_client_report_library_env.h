// The client report's environment as the library provides it: the
// singleton's inited flag and main task, the settings store of the request
// context, the request builder and decryption with the general body key.
// dispatch_post (the connection centre's dispatching POST) and
// notify_app_error (the app-error rule) are left for the singleton to fill.
#pragma once

#include "datacenter/kernel/report/kivo_halla_client_report.h"

namespace KIVO {

// The member that carries the user id.
extern const char kTmpUserID[];

// The request body of one report; empty when `content` is not a JSON object.
std::string BuildClientReportBody(uint32_t seq,
                                  const std::string& content,
                                  const std::string& user);
KivoHallaClientReportEnv MakeLibraryClientReportEnv();

}  // namespace KIVO
