// The uploader's environment as the library provides it: settings from the
// store of the request context, bodies built and decrypted with the general
// body key, seqs, usage figures, and the singleton's bridge and main task.
//
// The transport (direct_post, direct_put: the connection centre's direct
// requests) and notify_app_error (the app-error rule) are left empty for
// the singleton to fill.
#pragma once

#include "datacenter/kernel/upload/kivo_halla_upload_env.h"

namespace KIVO {

class KivoHallaSettings;

// A feedback request body: the fields, then "common_data" for the seq, under
// the general body key; empty when the fields are not a JSON object.
std::string BuildFeedbackRequestBody(uint32_t seq, const std::string& fields);
// Empty values when there is no store.
UploadSettings ReadUploadSettings(KivoHallaSettings* settings, const std::string& device_id);
KivoHallaUploadEnv MakeLibraryUploadEnv();

}  // namespace KIVO
