/*
 * Hands the operations of the HTTP module to one HttpImpl, made in the constructor, and returns
 * its results unchanged. A request starts with one of the StartRequest overloads, which pass a
 * builder and a completion on; the HttpClient calls act on the client handed to them. Apart from
 * impl_ no state and no lock is kept at this level, so the rules for order and threads are those
 * of HttpImpl.
 */
#include "connection/http/kivo_connection_http.h"

#include "base/log/kivo_log.h"
#include "connection/base/kivo_process_singleton.h"

namespace KIVO {
namespace CONNECTION {

// Returns a counted reference: a caller that keeps it also keeps the object, and through impl_ the
// module, alive.
std::shared_ptr<KivoConnectionHttp> KivoConnectionHttp::GetInstance() {
    return KivoProcessSingleton<KivoConnectionHttp>::Get();
}

// make_shared throws rather than giving null, so the forwarding methods use impl_ without a check.
KivoConnectionHttp::KivoConnectionHttp() : impl_(std::make_shared<HttpImpl>()) {}

// Drops this object's reference to the HttpImpl; it does not call UnInit itself.
KivoConnectionHttp::~KivoConnectionHttp() = default;

int KivoConnectionHttp::Init() {
    return impl_->Init();
}

void KivoConnectionHttp::UnInit() {
    impl_->UnInit();
}

void KivoConnectionHttp::SetRequestFreqLimit(unsigned int limit) {
    impl_->SetRequestFreqLimit(limit);
}

int KivoConnectionHttp::SetRootCertificate(const std::string& pem) {
    // Logs the size of the PEM text, not the text. The cast matches %u, as size_t may be wider
    // than unsigned.
    syslog_ex(1, kivolog_notice, "KivoConnectionHttp", __LINE__,
              "[KivoConnectionHttp::SetRootCertificate], root ca content size :%u",
              static_cast<unsigned>(pem.size()));
    return impl_->SetRootCertificate(pem);
}

void KivoConnectionHttp::SetCertTime(unsigned long long server_time, bool trusted) {
    // The log shows the time only; the trusted flag goes on to HttpImpl without being logged.
    syslog_ex(1, kivolog_notice, "KivoConnectionHttp", __LINE__,
              "[KivoConnectionHttp::SetCertTime], cert time:%llu", server_time);
    impl_->SetCertTime(server_time, trusted);
}

// builder and completion are this call's own objects, so they are moved on instead of copied;
// neither may be used here after the move.
uint32_t KivoConnectionHttp::StartRequest(HttpBuilder builder,
                                          HttpCompletion completion,
                                          HttpRequestConfig config) {
    return impl_->StartRequest(std::move(builder), std::move(completion), config);
}

// For a caller that brings its own seq. The result is a bool and not a number to keep, unlike that
// of the overload above.
bool KivoConnectionHttp::StartRequest(uint32_t seq,
                                      HttpBuilder builder,
                                      HttpCompletion completion,
                                      HttpRequestConfig config) {
    return impl_->StartRequest(seq, std::move(builder), std::move(completion), config);
}

// client is held by value, so the object stays alive until the forwarded call returns, even if
// another thread drops its pointer meanwhile. The same holds for the other calls that take a
// client.
int KivoConnectionHttp::HttpClientAddHeader(std::shared_ptr<HttpClient> client,
                                            const std::string& line) {
    return impl_->HttpClientAddHeader(client, line);
}

int KivoConnectionHttp::HttpClientSetUserAgent(std::shared_ptr<HttpClient> client,
                                               const std::string& agent) {
    return impl_->HttpClientSetUserAgent(client, agent);
}

int KivoConnectionHttp::HttpClientSetContentType(std::shared_ptr<HttpClient> client,
                                                 const std::string& type) {
    return impl_->HttpClientSetContentType(client, type);
}

int KivoConnectionHttp::HttpClientSetConnectTimeout(std::shared_ptr<HttpClient> client,
                                                    unsigned ms) {
    return impl_->HttpClientSetConnectTimeout(client, ms);
}

int KivoConnectionHttp::HttpClientSetTimeout(std::shared_ptr<HttpClient> client, unsigned ms) {
    return impl_->HttpClientSetTimeout(client, ms);
}

int KivoConnectionHttp::HttpClientSetMaxSendSpeed(std::shared_ptr<HttpClient> client,
                                                  unsigned bytes_per_second) {
    return impl_->HttpClientSetMaxSendSpeed(client, bytes_per_second);
}

// The callback goes on by reference, so no copy of it is made at this level.
int KivoConnectionHttp::HttpClientSetProgressCallback(
    std::shared_ptr<HttpClient> client,
    const std::function<void(const ProgressInfo&)>& callback) {
    return impl_->HttpClientSetProgressCallback(client, callback);
}

int KivoConnectionHttp::HttpClientSetSSLVerify(std::shared_ptr<HttpClient> client, bool on) {
    return impl_->HttpClientSetSSLVerify(client, on);
}

// Three strings of one type follow the client: swapping part name, remote name and local path
// would still compile.
int KivoConnectionHttp::HttpClientAddMultiFilePart(std::shared_ptr<HttpClient> client,
                                                   const std::string& part_name,
                                                   const std::string& remote_file_name,
                                                   const std::string& local_path) {
    return impl_->HttpClientAddMultiFilePart(client, part_name, remote_file_name, local_path);
}

int KivoConnectionHttp::HttpClientAddMultiDataPart(std::shared_ptr<HttpClient> client,
                                                   const std::string& part_name,
                                                   const std::string& data) {
    return impl_->HttpClientAddMultiDataPart(client, part_name, data);
}

// data carries its own length as a std::string, so zero bytes in it reach HttpImpl intact.
int KivoConnectionHttp::HttpClientPost(std::shared_ptr<HttpClient> client,
                                       const std::string& url,
                                       const std::string& data) {
    return impl_->HttpClientPost(client, url, data);
}

int KivoConnectionHttp::HttpClientGet(std::shared_ptr<HttpClient> client, const std::string& url) {
    return impl_->HttpClientGet(client, url);
}

int KivoConnectionHttp::HttpClientMultiPost(std::shared_ptr<HttpClient> client,
                                            const std::string& url) {
    return impl_->HttpClientMultiPost(client, url);
}

int KivoConnectionHttp::HttpClientCancel(std::shared_ptr<HttpClient> client) {
    return impl_->HttpClientCancel(client);
}

int KivoConnectionHttp::HttpClientPut(std::shared_ptr<HttpClient> client,
                                      const std::string& url,
                                      const std::string& local_path) {
    return impl_->HttpClientPut(client, url, local_path);
}

int KivoConnectionHttp::HttpClientDownload(std::shared_ptr<HttpClient> client,
                                           const std::string& url,
                                           const std::string& local_path) {
    return impl_->HttpClientDownload(client, url, local_path);
}

int KivoConnectionHttp::HttpClientStopDownload(std::shared_ptr<HttpClient> client) {
    return impl_->HttpClientStopDownload(client);
}

// Needs no client, unlike the calls above: the URL is enough. size and type are outputs, filled
// through the references.
int KivoConnectionHttp::HttpClientGetDownloadInfo(const std::string& url,
                                                  double& size,
                                                  std::string& type) {
    return impl_->HttpClientGetDownloadInfo(url, size, type);
}

}  // namespace CONNECTION
}  // namespace KIVO
