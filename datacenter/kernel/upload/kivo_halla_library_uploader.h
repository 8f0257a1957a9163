// The library's one log uploader, built on first use from the library's
// environment (settings of the request context, general body key, the
// singleton's bridge and main task). Lives until process exit. Any thread.
//
// Its direct POST and PUT go to the transport the singleton registers (the
// connection centre's direct requests); until one is registered they go
// straight to the connection layer's HTTP module, which answers 1102001 on
// the main task while it is not initialised, so each upload reports once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datacenter/kernel/upload/kivo_halla_upload.h"

namespace KIVO {

KivoHallaUpload& LibraryUploader();

using UploadDirectPost =
    std::function<void(const std::string& url, const std::string& body, UploadPostReply reply)>;
using UploadDirectPut = std::function<void(const std::string& url,
                                           const std::vector<std::string>& headers,
                                           const std::string& path,
                                           UploadPutReply reply)>;
void SetLibraryUploaderTransport(UploadDirectPost post, UploadDirectPut put);
// The app-error rule for the service codes of the feedback replies. Without
// it those codes are only logged.
void SetLibraryUploaderAppErrorHandler(std::function<void(uint32_t seq, int code)> handler);

}  // namespace KIVO
