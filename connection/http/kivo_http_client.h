// One attempt of one HTTP(S) request: a libcurl easy handle with the buffers,
// file and callbacks around it, and the registration of libcurl's socket with
// the event pump of the task the client was created on.
//
// Threads: create and use a client on one I/O task's thread (the HTTP module
// uses "hc"); only Cancel and StopDownload may come from other threads.
// Ownership: shared; the sink is not owned. A client serves one attempt and is
// never reused. Results are 0 or the codes of kivo_http_codes.h; nothing
// throws. TLS peer and host verification are on unless a caller turns them
// off, which is logged as a warning.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include <curl/curl.h>

#include "base/base_export.h"
#include "connection/http/kivo_http_client_sink.h"
#include "connection/http/kivo_socket_event.h"

namespace KIVO {
namespace CONNECTION {

struct ProgressInfo {
    int64_t download_total = 0;
    int64_t downloaded = 0;
    int64_t download_increment = 0;
    int64_t upload_total = 0;
    int64_t uploaded = 0;
    int64_t upload_increment = 0;
};

class KIVO_BASE_API HttpClient : public CKivoSocketEventSink {
  public:
    explicit HttpClient(bool force_new_connection);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient() override;

    // Process-wide default of libcurl's verbose output for new clients (off).
    static void SetDefaultVerbose(bool on);

    void SetSink(CKivoHttpClientSink* sink) { sink_ = sink; }
    void Reset();

    void AddHeader(const std::string& line);
    void SetUserAgent(const std::string& agent);
    void SetContentType(const std::string& type);
    void SetConnectTimeout(unsigned ms);
    void SetTimeout(unsigned ms);
    void SetMaxSendSpeed(unsigned bytes_per_second);
    void SetSSLVerify(bool on);
    void SetProgressCallback(const std::function<void(const ProgressInfo&)>& callback);
    // Every host and port of the URL is reached at ip:port; the URL, the Host
    // header and the certificate name checks keep the URL's host.
    void SetConnectIP(const std::string& ip, int family, uint16_t port);
    // PEM text of certificates trusted in addition to the bundle's.
    void SetExtraRootCertificate(const std::string& pem);

    void AddMultiFilePart(const std::string& part_name,
                          const std::string& remote_file_name,
                          const std::string& local_path);
    int AddMultiDataPart(const std::string& part_name, const std::string& data);

    int SetUrl(const std::string& url);
    int Post(const std::string& url, const char* data, size_t length);
    int MultiPost(const std::string& url);
    int Put(const std::string& url, const std::string& local_path);
    int Download(const std::string& url, const std::string& local_path);

    int Cancel();
    int StopDownload();
    bool IsCancelled() const { return cancelled_.load(); }

    long GetResponseCode();
    void GetEffectiveUrl(std::string* url);
    void GetPrimaryIP(std::string* ip);
    void GetLocalIP(std::string* ip);
    void GetConnectIP(std::string* ip) const { *ip = connect_ip_; }
    uint16_t GetConnectPort() const { return connect_port_; }
    // The connect time-out last given (3000 ms at construction).
    unsigned connect_timeout_ms() const { return connect_timeout_ms_; }
    void CloseFile();

    // Blocking size query on the calling thread; libcurl's result code.
    int HttpClientGetDownloadinfo(const std::string& url, double& size, std::string& type);

    // Registration of libcurl's socket (events 2 read, 4 write). False when
    // the pump refused it.
    void SetSocket(int socket);
    bool SelectEvent(int events);
    void DetachSocket();
    int socket() const { return socket_; }
    // The events libcurl last asked for on the current socket.
    int wanted_events() const { return wanted_events_; }

    // Rarely used settings, handed to libcurl as they are.
    void SetProxy(const std::string& proxy);
    void SetProxyUserPassword(const std::string& user, const std::string& password);
    void SetCAFile(const std::string& path);
    void SetConnectOnly(bool on);
    void SetNoBody(bool on);
    void SetNoProgress(bool on);
    void SetVerbose(bool on);
    void Finish(int code);
    int finish_code() const { return finish_code_; }

    CURL* easy() const { return easy_; }
    const std::string& header_text() const { return header_text_; }
    const std::string& body_text() const { return body_text_; }
    // The answer handed over once the transfer is over; the client keeps none.
    std::string TakeBody() { return std::move(body_text_); }
    std::string TakeHeaders() { return std::move(header_text_); }
    uint64_t file_size() const { return file_size_; }

    void OnRead(int64_t socket) override;
    void OnWrite(int64_t socket) override;
    void OnTimeout(int64_t) override {}

  private:
    static size_t WriteHeader(char* data, size_t size, size_t count, void* self);
    static size_t WriteBody(char* data, size_t size, size_t count, void* self);
    static size_t WriteFile(char* data, size_t size, size_t count, void* self);
    static int Progress(void* self,
                        curl_off_t dltotal,
                        curl_off_t dlnow,
                        curl_off_t ultotal,
                        curl_off_t ulnow);
    static int Debug(CURL* easy, curl_infotype type, char* text, size_t size, void* self);
    static CURLcode SslContext(CURL* easy, void* ssl_ctx, void* self);
    void ApplyHeaders();

    CURL* easy_;
    CKivoHttpClientSink* sink_ = nullptr;
    std::string header_text_;
    std::string body_text_;
    curl_slist* connect_to_ = nullptr;
    std::string connect_ip_;
    uint16_t connect_port_ = 0;
    curl_slist* headers_ = nullptr;
    curl_mime* multipart_ = nullptr;
    std::string content_type_line_;
    CKivoSocketEvent socket_event_;
    int socket_ = -1;
    int wanted_events_ = 0;
    int64_t last_downloaded_ = 0;
    int64_t last_uploaded_ = 0;
    uint64_t file_size_ = 0;
    uint64_t resume_offset_ = 0;
    bool resume_checked_ = false;
    std::function<void(const ProgressInfo&)> progress_callback_;
    FILE* file_ = nullptr;
    std::atomic<bool> cancelled_{false};
    std::string extra_root_pem_;
    std::string bundle_path_;  // libcurl's own bundle unless SetCAFile names one
    int finish_code_ = 0;
    unsigned connect_timeout_ms_ = 3000;
};

}  // namespace CONNECTION
}  // namespace KIVO
