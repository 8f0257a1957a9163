// The document-service request channel: one enciphered POST of a parameter
// map to the service's base address joined with a path, over the
// connection layer's HTTP client (at most 6 tries, its defaults otherwise).
//
// The completion gets (request seq, request-layer code, body) once per
// started request, on the HTTP client's task "hc": 0 for HTTP 200,
// 1200000 + transport error, 1300000 + HTTP status, except 429, which
// arrives as kDocLayerBusy. A request that cannot be sent (address shorter
// than 16 characters, empty body, or the client refused to start it) gets
// no completion; Send answers 0 or kDocLayerNotSent.
//
// Bodies are logged by length only, addresses without their query. Any
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "docsview/conversion/kivo_doc_request.h"

namespace KIVO {
namespace CONNECTION {
class KivoConnectionHttp;
}

using DocCompletion =
    std::function<void(uint32_t requestSeq, uint32_t layerCode, std::shared_ptr<std::string>)>;

class KivoDocChannel {
  public:
    // A null client means the process-wide one.
    KivoDocChannel(std::shared_ptr<KivoSettings> settings,
                   std::shared_ptr<CONNECTION::KivoConnectionHttp> http);

    // The request seq; kDocLayerNotSent (no completion follows) otherwise.
    uint32_t Send(const DocParams& params, const std::string& path, DocCompletion completion);

  private:
    std::shared_ptr<KivoSettings> settings_;
    std::shared_ptr<CONNECTION::KivoConnectionHttp> http_;
};

}  // namespace KIVO
