// What a request client reports to its owner; all calls come on the thread
// that drives the client's transfer.
#pragma once

#include <cstdint>

typedef void CURL;

namespace KIVO {
namespace CONNECTION {

class HttpClient;

class CKivoHttpClientSink {
  public:
    virtual void OnProgress(HttpClient* client,
                            int64_t download_total,
                            int64_t downloaded,
                            int64_t upload_total,
                            int64_t uploaded) = 0;
    virtual void OnFinished(HttpClient* client, int code) = 0;
    virtual void OnSocketWritable(CURL* easy, int socket) = 0;
    virtual void OnSocketReadable(CURL* easy, int socket) = 0;
    virtual ~CKivoHttpClientSink() = default;
};

}  // namespace CONNECTION
}  // namespace KIVO
