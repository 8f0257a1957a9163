// Result codes of the document-service client, besides the service's own
// non-zero "ret"."code", which is handed on unchanged.
#pragma once

#include <cstdint>

namespace KIVO {

constexpr int32_t kDocOk = 0;
constexpr int32_t kDocCancelNoTask = -2;
constexpr int32_t kDocNoTask = -6;
constexpr int32_t kDocNotSent = -100;
constexpr int32_t kDocRequestFailed = -101;
constexpr int32_t kDocNetworkError = -102;
constexpr int32_t kDocBadReply = -103;
constexpr int32_t kDocFileUnreadable = -105;
constexpr int32_t kDocRequestRefused = -107;
constexpr int32_t kDocUnknownType = -108;
constexpr int32_t kDocUrlExpired = -112;
constexpr int32_t kDocCacheFileFailed = -114;
constexpr int32_t kDocTooLarge = -117;
constexpr int32_t kDocRenderRefused = -120;
constexpr int32_t kDocEmptyFile = -123;

// Request-layer codes the channel hands its completions: 0 for HTTP 200,
// 1200000 + transport error, 1300000 + HTTP status, 2, or 9 for HTTP 429
// (the service asks the client to come back later).
constexpr uint32_t kDocLayerRefused = 2;
constexpr uint32_t kDocLayerBusy = 9;
// Never produced by the request layer: the channel's own "not sent".
constexpr uint32_t kDocLayerNotSent = static_cast<uint32_t>(kDocNotSent);

// Conversion states of a report record.
constexpr int32_t kConvertUpload = 1;
constexpr int32_t kConvertRequest = 2;
constexpr int32_t kConvertRunning = 4;
constexpr int32_t kConvertQueued = 8;
constexpr int32_t kConvertDone = 16;
constexpr int32_t kConvertFailed = 32;
constexpr int32_t kConvertTooLarge = 256;
constexpr int32_t kConvertEmpty = 1024;

}  // namespace KIVO
