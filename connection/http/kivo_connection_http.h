// Process-wide front of the HTTP module (HttpImpl, see there for threads and
// results). Every operation forwards to the module; any thread may call.
// The instance lives from the first GetInstance until process exit.
#pragma once

#include <memory>
#include <string>

#include "base/base_export.h"
#include "connection/http/http_impl.h"

namespace KIVO {
namespace CONNECTION {

class KIVO_BASE_API KivoConnectionHttp {
  public:
    // Null only after process exit has begun.
    static std::shared_ptr<KivoConnectionHttp> GetInstance();

    // An object built directly gets an HttpImpl of its own; GetInstance is the way to the shared
    // one.
    KivoConnectionHttp();
    // Virtual, so deleting a derived object through a pointer to this class runs its own
    // destructor too.
    virtual ~KivoConnectionHttp();

    // The result is HttpImpl's code, passed through unchanged, as in the other int methods.
    int Init();
    void UnInit();
    void SetRequestFreqLimit(unsigned int limit);
    // pem is the certificate text itself, not a path to a file.
    int SetRootCertificate(const std::string& pem);
    void SetCertTime(unsigned long long server_time, bool trusted);
    // Both callables are taken by value: a caller that hands over a temporary, or uses std::move,
    // spares a copy.
    uint32_t StartRequest(HttpBuilder builder,
                          HttpCompletion completion,
                          HttpRequestConfig config);
    // An integer as first argument picks this overload.
    bool StartRequest(uint32_t seq,
                      HttpBuilder builder,
                      HttpCompletion completion,
                      HttpRequestConfig config);
    // A null client is not caught at this level but goes on to HttpImpl, here and in the other
    // calls that take one.
    int HttpClientAddHeader(std::shared_ptr<HttpClient> client, const std::string& line);
    int HttpClientSetUserAgent(std::shared_ptr<HttpClient> client, const std::string& agent);
    int HttpClientSetContentType(std::shared_ptr<HttpClient> client, const std::string& type);
    // Counted in milliseconds, so 1500 is a second and a half.
    int HttpClientSetConnectTimeout(std::shared_ptr<HttpClient> client, unsigned ms);
    int HttpClientSetTimeout(std::shared_ptr<HttpClient> client, unsigned ms);
    int HttpClientSetMaxSendSpeed(std::shared_ptr<HttpClient> client, unsigned bytes_per_second);
    int HttpClientSetProgressCallback(std::shared_ptr<HttpClient> client,
                                      const std::function<void(const ProgressInfo&)>& callback);
    int HttpClientSetSSLVerify(std::shared_ptr<HttpClient> client, bool on);
    int HttpClientAddMultiFilePart(std::shared_ptr<HttpClient> client,
                                   const std::string& part_name,
                                   const std::string& remote_file_name,
                                   const std::string& local_path);
    int HttpClientAddMultiDataPart(std::shared_ptr<HttpClient> client,
                                   const std::string& part_name,
                                   const std::string& data);
    int HttpClientPost(std::shared_ptr<HttpClient> client,
                       const std::string& url,
                       const std::string& data);
    int HttpClientGet(std::shared_ptr<HttpClient> client, const std::string& url);
    int HttpClientMultiPost(std::shared_ptr<HttpClient> client, const std::string& url);
    int HttpClientCancel(std::shared_ptr<HttpClient> client);
    int HttpClientPut(std::shared_ptr<HttpClient> client,
                      const std::string& url,
                      const std::string& local_path);
    int HttpClientDownload(std::shared_ptr<HttpClient> client,
                           const std::string& url,
                           const std::string& local_path);
    int HttpClientStopDownload(std::shared_ptr<HttpClient> client);
    // size is a double, so an implementation can also report a negative value for an unknown
    // length, as HttpClient does with -1.
    int HttpClientGetDownloadInfo(const std::string& url, double& size, std::string& type);

  private:
    // Set by the constructor and replaced by no method, so concurrent calls can read the pointer
    // without a lock. The HttpImpl is destroyed with the last reference to it.
    std::shared_ptr<HttpImpl> impl_;
};

}  // namespace CONNECTION
}  // namespace KIVO
