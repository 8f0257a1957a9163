/*
 * Wraps one libcurl easy handle as an HTTP transfer, whose static callbacks find their object
 * through the pointer set in the constructor. The setters, and then Post, MultiPost, Put or
 * Download, only configure the handle; HttpClientGetDownloadinfo alone performs a transfer itself.
 * While a transfer runs, its answer gathers in header_text_ and body_text_ or goes to file_, and
 * socket events, progress and the end are passed to sink_. Trust settings are read when a TLS
 * connection is set up, and cancelled_ is seen at the next progress or file callback, so neither
 * acts at once.
 */
#include "connection/http/kivo_http_client.h"

#include <unistd.h>

#include <openssl/ssl.h>

#include "base/io/kivo_io.h"
#include "base/log/kivo_log.h"
#include "connection/http/http_trust_store.h"
#include "connection/http/kivo_http_codes.h"

namespace KIVO {
namespace CONNECTION {

namespace {

const char kTag[] = "HttpClient";
// The family value for which SetConnectIP puts the IP in brackets.
constexpr int kFamilyIPv6 = 30;
constexpr size_t kHeaderReserve = 512;
// Read once per client, in the constructor: a change reaches clients made later, while SetVerbose
// changes an existing one.
std::atomic<bool> g_default_verbose{false};

// A negative result becomes 0, so the cast cannot turn it into a huge size, and Download then
// starts the file anew as it does for an empty one.
uint64_t LocalFileSize(const std::string& path) {
    const long long size = kivoio_fsize(path.c_str());
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

}  // namespace

void HttpClient::SetDefaultVerbose(bool on) {
    g_default_verbose.store(on);
}

HttpClient::HttpClient(bool force_new_connection)
    : easy_(curl_easy_init()),
      content_type_line_("Content-Type:application/json; charset=utf-8"),
      socket_event_(this) {
    // The object still exists after this failure, with easy_ null and no option set.
    if (easy_ == nullptr) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CKivoHttpClient::CKivoHttpClient] no easy handle");
        return;
    }
    if (force_new_connection) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CKivoHttpClient::CKivoHttpClient] FORCE NEW CONNECTION!");
        // Makes this client's transfer open a connection instead of taking an idle one from the
        // pool.
        curl_easy_setopt(easy_, CURLOPT_FRESH_CONNECT, 1L);
    }
    // Function and data options go in pairs: each callback casts its data pointer back to
    // HttpClient, so the object must stay at its address while the handle is in use.
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpClient::WriteHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpClient::WriteBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &HttpClient::Progress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy_, CURLOPT_DEBUGFUNCTION, &HttpClient::Debug);
    curl_easy_setopt(easy_, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(easy_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_DEFAULT));
    curl_easy_setopt(easy_, CURLOPT_SSL_SESSIONID_CACHE, 1L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy_, CURLOPT_AUTOREFERER, 1L);
    // The two work together: a transfer slower than 1 byte per second for 10 seconds is ended.
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, 10L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
    // An empty proxy also shuts out proxies named in environment variables; SetProxy can replace
    // it.
    curl_easy_setopt(easy_, CURLOPT_PROXY, "");
    // libcurl leaves progress calls off by default. Cancel depends on them, since Progress is what
    // stops a transfer that writes no file.
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // The connection's store is the shared one of its trust setting
    // (SslContext), so libcurl loads nothing itself and caches nothing: its
    // cache would put the first connection's store, roots set later missing,
    // in place of the later connections' own.
    char* bundle = nullptr;
    // libcurl's default bundle path is kept as one half of the key that SslContext looks the store
    // up by.
    if (curl_easy_getinfo(easy_, CURLINFO_CAINFO, &bundle) == CURLE_OK && bundle != nullptr)
        bundle_path_ = bundle;
    curl_easy_setopt(easy_, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy_, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy_, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(easy_, CURLOPT_SSL_CTX_FUNCTION, &HttpClient::SslContext);
    curl_easy_setopt(easy_, CURLOPT_SSL_CTX_DATA, this);
    curl_easy_setopt(easy_, CURLOPT_VERBOSE, g_default_verbose.load() ? 1L : 0L);
}

// Socket events are cut off first, so none arrives during the teardown. The two lists are freed
// after curl_easy_cleanup because the handle refers to them without a copy.
HttpClient::~HttpClient() {
    DetachSocket();
    CloseFile();
    if (multipart_ != nullptr) {
        curl_mime_free(multipart_);
    }
    if (easy_ != nullptr) {
        curl_easy_cleanup(easy_);
    }
    curl_slist_free_all(connect_to_);
    curl_slist_free_all(headers_);
    sink_ = nullptr;
    progress_callback_ = nullptr;
}

// Clears what one transfer left behind: counters, received text and the open file. Options,
// headers and multipart_ stay as they are.
void HttpClient::Reset() {
    last_downloaded_ = 0;
    last_uploaded_ = 0;
    header_text_.clear();
    body_text_.clear();
    CloseFile();
}

// The handle stores the head of the list, which is null until the first append, so the option is
// set again after an append.
void HttpClient::ApplyHeaders() {
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

void HttpClient::AddHeader(const std::string& line) {
    headers_ = curl_slist_append(headers_, line.c_str());
    ApplyHeaders();
}

void HttpClient::SetUserAgent(const std::string& agent) {
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, agent.c_str());
}

// Only stores the line; Post puts it into the headers, so a call after Post comes too late for
// that request. "text/plain" gives "Content-Type:text/plain", and an empty type keeps the line
// already there.
void HttpClient::SetContentType(const std::string& type) {
    if (!type.empty()) {
        content_type_line_ = "Content-Type:" + type;
    }
}

// With 0 libcurl falls back to its own default limit instead of failing at once.
void HttpClient::SetConnectTimeout(unsigned ms) {
    connect_timeout_ms_ = ms;
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ms));
}

// Bounds the whole transfer, connecting included; 0 means no limit.
void HttpClient::SetTimeout(unsigned ms) {
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
}

void HttpClient::SetMaxSendSpeed(unsigned bytes_per_second) {
    curl_easy_setopt(easy_, CURLOPT_MAX_SEND_SPEED_LARGE,
                     static_cast<curl_off_t>(bytes_per_second));
}

void HttpClient::SetSSLVerify(bool on) {
    if (!on) {
        syslog_ex(1, kivolog_warn, kTag, __LINE__,
                  "[HttpClient::SetSSLVerify] TLS verification turned off for handle: %p", easy_);
    }
    // The certificate chain check and the host name check switch together; 2 is libcurl's value
    // for a full name match.
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, on ? 1L : 0L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, on ? 2L : 0L);
}

void HttpClient::SetProgressCallback(const std::function<void(const ProgressInfo&)>& callback) {
    progress_callback_ = callback;
}

// Sends the connection to a chosen IP while the URL keeps its host name, which still serves for
// the Host header and the TLS name check. The two empty fields in front match every host and port:
// with port 443 the entry reads ::IP:443, or ::[IP]:443 for IPv6, where the brackets keep the
// colons of the IP apart from the port's.
void HttpClient::SetConnectIP(const std::string& ip, int family, uint16_t port) {
    const std::string host = family == kFamilyIPv6 ? "[" + ip + "]" : ip;
    const std::string entry = "::" + host + ":" + std::to_string(port);
    connect_to_ = curl_slist_append(connect_to_, entry.c_str());
    curl_easy_setopt(easy_, CURLOPT_CONNECT_TO, connect_to_);
    // Kept for GetPrimaryIP, which reports it when libcurl knows no peer yet.
    connect_ip_ = ip;
    connect_port_ = port;
}

// Takes effect at the next TLS connection set-up; a connection already open keeps the store it
// has.
void HttpClient::SetExtraRootCertificate(const std::string& pem) {
    extra_root_pem_ = pem;
}

// Called by libcurl while it sets up a TLS connection, so the bundle path and the extra roots
// count as they are at that moment. An error code returned here ends the connection attempt.
CURLcode HttpClient::SslContext(CURL*, void* ssl_ctx, void* self) {
    auto* client = static_cast<HttpClient*>(self);
    X509_STORE* store = SharedTrustStore(client->bundle_path_, client->extra_root_pem_);
    if (store == nullptr) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[HttpClient::SslContext] no trust store");
        return CURLE_SSL_CACERT_BADFILE;
    }
    // Takes over the reference SharedTrustStore added, so it is not freed here. The map's own
    // reference keeps the store for other connections.
    SSL_CTX_set_cert_store(static_cast<SSL_CTX*>(ssl_ctx), store);
    return CURLE_OK;
}

void HttpClient::AddMultiFilePart(const std::string& part_name,
                                  const std::string& remote_file_name,
                                  const std::string& local_path) {
    // The first part creates the multipart; file and data parts share it and are sent in the order
    // they were added.
    if (multipart_ == nullptr) {
        multipart_ = curl_mime_init(easy_);
        if (multipart_ == nullptr) {
            return;
        }
    }
    curl_mimepart* part = curl_mime_addpart(multipart_);
    CURLcode code = curl_mime_filedata(part, local_path.c_str());
    if (code != CURLE_OK) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[AddMultiFilePart] set file path error %d",
                  code);
        return;
    }
    // Must follow curl_mime_filedata, which sets the remote name to the base name of the local
    // path; this call replaces it.
    code = curl_mime_filename(part, remote_file_name.c_str());
    if (code != CURLE_OK) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[AddMultiFilePart] set remote filename error %d", code);
        return;
    }
    code = curl_mime_name(part, part_name.c_str());
    if (code != CURLE_OK) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[AddMultiFilePart] set part name error %d",
                  code);
    }
}

int HttpClient::AddMultiDataPart(const std::string& part_name, const std::string& data) {
    if (multipart_ == nullptr) {
        multipart_ = curl_mime_init(easy_);
        if (multipart_ == nullptr) {
            return CURLE_OUT_OF_MEMORY;
        }
    }
    curl_mimepart* part = curl_mime_addpart(multipart_);
    // The explicit size keeps zero bytes in the data. libcurl copies the content, so data need not
    // outlive the call.
    curl_mime_data(part, data.data(), data.size());
    return curl_mime_name(part, part_name.c_str());
}

// An empty URL leaves the one already set in place and still returns 0.
int HttpClient::SetUrl(const std::string& url) {
    if (!url.empty()) {
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    }
    return 0;
}

int HttpClient::Post(const std::string& url, const char* data, size_t length) {
    // An empty body is refused before the handle is touched, so the earlier set-up stays.
    if (data == nullptr || length == 0) {
        return static_cast<int>(kHttpBadArgument);
    }
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    // Joins the same list as the lines of AddHeader, so the list has to be applied again.
    headers_ = curl_slist_append(headers_, content_type_line_.c_str());
    ApplyHeaders();
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    // Must come before COPYPOSTFIELDS, which copies as many bytes as this says. Without it the
    // copy would end at the first zero byte; a 5 byte body with a zero in the middle is sent as 5
    // bytes. After the copy the caller may free data.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(length));
    curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, data);
    return 0;
}

int HttpClient::MultiPost(const std::string& url) {
    if (url.empty()) {
        return static_cast<int>(kHttpBadArgument);
    }
    // A part has to be added before this call, since that is what creates multipart_.
    if (multipart_ == nullptr) {
        return static_cast<int>(kHttpNoMultipart);
    }
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    // The handle only refers to multipart_, which the client keeps until its destructor.
    curl_easy_setopt(easy_, CURLOPT_MIMEPOST, multipart_);
    return 0;
}

int HttpClient::Put(const std::string& url, const std::string& local_path) {
    // file_ serves uploads and downloads alike, so a file from an earlier request is closed before
    // it is replaced.
    CloseFile();
    if (local_path.empty()) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[HttpClient::Put] open file error, file path is empty");
        return static_cast<int>(kHttpBadArgument);
    }
    file_ = fopen(local_path.c_str(), "rb");
    if (file_ == nullptr) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[HttpClient::Put] open file error, file_path:%s", local_path.c_str());
        return static_cast<int>(kHttpFileOpenFailed);
    }
    const uint64_t size = LocalFileSize(local_path);
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[HttpClient::Put] file size:%lu",
              static_cast<unsigned long>(size));
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "PUT");
    // No read function is set, so libcurl reads the FILE with fread. It must stay open until the
    // transfer ends: Reset or StopDownload would close it.
    curl_easy_setopt(easy_, CURLOPT_READDATA, file_);
    // Announces the length up front, taken from the file as it is now.
    curl_easy_setopt(easy_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    return 0;
}

// Continues a partly downloaded file or starts a new one, by the size found on disk. With 1000
// bytes there, the file opens for appending and the range "1000-" asks for the rest, from offset
// 1000 on; with 0 bytes it opens empty and no range is sent.
int HttpClient::Download(const std::string& url, const std::string& local_path) {
    CloseFile();
    if (local_path.empty()) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[HttpClient::Download] open file error, file path is empty");
        return static_cast<int>(kHttpBadArgument);
    }
    file_size_ = LocalFileSize(local_path);
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[HttpClient::Download] m_currentTmpSize:%llu",
              static_cast<unsigned long long>(file_size_));
    file_ = fopen(local_path.c_str(), file_size_ != 0 ? "ab+" : "wb+");
    if (file_ == nullptr) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[HttpClient::Download] open file error, file_path:%s", local_path.c_str());
        return static_cast<int>(kHttpFileOpenFailed);
    }
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpClient::WriteFile);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    // A plain Range header rather than libcurl's resume: a server that ignores
    // it gets its whole answer written over the old bytes (see WriteFile).
    resume_offset_ = file_size_;
    resume_checked_ = false;
    const std::string range = std::to_string(file_size_) + "-";
    // A null range clears one left on the handle by an earlier download. libcurl copies the
    // string, so the local may go.
    curl_easy_setopt(easy_, CURLOPT_RANGE, file_size_ != 0 ? range.c_str() : nullptr);
    return 0;
}

// Only raises the flag. The transfer ends when Progress next returns 1 or WriteFile returns 0, so
// callbacks may still arrive after this returns.
int HttpClient::Cancel() {
    cancelled_.exchange(true);
    return 0;
}

// Also closes the file, so a partial download stays on disk for a later Download to continue.
int HttpClient::StopDownload() {
    cancelled_.exchange(true);
    CloseFile();
    return 0;
}

// Gives 0 as long as no status line has arrived.
long HttpClient::GetResponseCode() {
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

// After redirects this is the last URL used. Without one the caller's string is left as it was.
void HttpClient::GetEffectiveUrl(std::string* url) {
    char* text = nullptr;
    if (curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &text) == CURLE_OK && text != nullptr) {
        *url = text;
    }
}

// libcurl reports an empty text before a connection exists; the IP from SetConnectIP is given
// then, which may be empty as well.
void HttpClient::GetPrimaryIP(std::string* ip) {
    char* text = nullptr;
    if (curl_easy_getinfo(easy_, CURLINFO_PRIMARY_IP, &text) == CURLE_OK && text != nullptr &&
        *text != '\0') {
        *ip = text;
    } else {
        *ip = connect_ip_;
    }
}

// Unlike GetPrimaryIP it has no fallback: without a value the result is cleared.
void HttpClient::GetLocalIP(std::string* ip) {
    char* text = nullptr;
    if (curl_easy_getinfo(easy_, CURLINFO_LOCAL_IP, &text) == CURLE_OK && text != nullptr) {
        *ip = text;
    } else {
        ip->clear();
    }
}

// Setting file_ to null makes a second call harmless and tells WriteFile that there is nowhere to
// write.
void HttpClient::CloseFile() {
    if (file_ != nullptr) {
        fclose(file_);
        file_ = nullptr;
    }
}

// Blocks the calling thread until the answer is in. NOBODY makes it a HEAD request, so only
// headers arrive, and HEADER sends them to body_text_ as well. An HTTP error status still counts
// as CURLE_OK here, with the length and type of that answer.
int HttpClient::HttpClientGetDownloadinfo(const std::string& url, double& size, std::string& type) {
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_HEADER, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(easy_);
    if (code != CURLE_OK) {
        size = 0;
        type.clear();
        return code;
    }
    // Stays -1 when the server names no length, so size is then -1 and not 0.
    curl_off_t length = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    size = static_cast<double>(length);
    char* content_type = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_TYPE, &content_type);
    // A null type means that the answer had no Content-Type header.
    type = content_type != nullptr ? content_type : "";
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[HttpClient::HttpClientGetDownloadinfo] szie:%f, type:%s", size, type.c_str());
    return code;
}

// The same socket again changes nothing, so its registration and wanted events survive. For
// another one the old registration ends first and the wanted events start at 0.
void HttpClient::SetSocket(int socket) {
    if (socket == socket_) {
        return;
    }
    if (socket_ >= 0) {
        socket_event_.EndRegistration();
    }
    socket_ = socket;
    wanted_events_ = 0;
    socket_event_.SetSocket(socket);
}

// Going from a set that holds bit 4 to exactly 2 needs bit 4 dropped first, since the last call
// only adds. From 6 to 2, 4 is dropped and 2 stays; from 4 to 2, dropping leaves nothing, so the
// socket is set again before 2 is selected.
bool HttpClient::SelectEvent(int events) {
    if (events == 2 && (wanted_events_ & 4)) {
        socket_event_.SelectEvent(4, true);
        if (socket_event_.socket() < 0) {
            // Dropping the last event ended the registration: keep the socket.
            socket_event_.SetSocket(socket_);
        }
    }
    wanted_events_ = events;
    return socket_event_.SelectEvent(events, false);
}

// Can be called repeatedly. With socket_ at -1, a late OnRead or OnWrite for the old socket no
// longer matches and is ignored.
void HttpClient::DetachSocket() {
    if (socket_ >= 0) {
        socket_event_.EndRegistration();
        socket_ = -1;
        wanted_events_ = 0;
    }
}

// An event that names a socket given up meanwhile is dropped by the comparison.
void HttpClient::OnRead(int64_t socket) {
    if (socket == socket_ && sink_ != nullptr) {
        sink_->OnSocketReadable(easy_, socket_);
    }
}

void HttpClient::OnWrite(int64_t socket) {
    if (socket == socket_ && sink_ != nullptr) {
        sink_->OnSocketWritable(easy_, socket_);
    }
}

// Replaces the empty proxy from the constructor; an empty text turns proxies off again.
void HttpClient::SetProxy(const std::string& proxy) {
    curl_easy_setopt(easy_, CURLOPT_PROXY, proxy.c_str());
}

// Two separate options, so a colon in the user name is not taken for the separator.
void HttpClient::SetProxyUserPassword(const std::string& user, const std::string& password) {
    curl_easy_setopt(easy_, CURLOPT_PROXYUSERNAME, user.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROXYPASSWORD, password.c_str());
}

// Changes the key SslContext uses and not a libcurl option, so it counts from the next TLS
// connection on.
void HttpClient::SetCAFile(const std::string& path) {
    bundle_path_ = path;
}

void HttpClient::SetConnectOnly(bool on) {
    curl_easy_setopt(easy_, CURLOPT_CONNECT_ONLY, on ? 1L : 0L);
}

void HttpClient::SetNoBody(bool on) {
    curl_easy_setopt(easy_, CURLOPT_NOBODY, on ? 1L : 0L);
}

// Turning this on also stops the calls to Progress, and then Cancel is noticed by WriteFile only.
void HttpClient::SetNoProgress(bool on) {
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, on ? 1L : 0L);
}

void HttpClient::SetVerbose(bool on) {
    curl_easy_setopt(easy_, CURLOPT_VERBOSE, on ? 1L : 0L);
}

// The code is stored before the sink is called, so it is already set inside OnFinished. Nothing
// touches the client after that call.
void HttpClient::Finish(int code) {
    finish_code_ = code;
    if (sink_ != nullptr) {
        sink_->OnFinished(this, code);
    }
}

// The return value must equal the bytes received, or libcurl ends the transfer.
size_t HttpClient::WriteHeader(char* data, size_t size, size_t count, void* self) {
    auto* client = static_cast<HttpClient*>(self);
    const size_t n = size * count;
    // Header lines come one by one: room for a usual header block up front
    // spares a reallocation per few lines.
    if (client->header_text_.empty())
        client->header_text_.reserve(kHeaderReserve);
    client->header_text_.append(data, n);
    // A line of 2 bytes is the bare line break that closes a header block, so this logs once per
    // block; a redirect brings more than one, all gathered in header_text_.
    if (n == 2) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CKivoHttpClient::WriteHeader] handle: %p, socket: %d, total: %d", client->easy_,
                  client->socket_, static_cast<int>(client->header_text_.size()));
    }
    return n;
}

// Keeps the whole body in memory, and body_text_ grows until Reset; Download uses WriteFile in its
// place.
size_t HttpClient::WriteBody(char* data, size_t size, size_t count, void* self) {
    auto* client = static_cast<HttpClient*>(self);
    const size_t n = size * count;
    client->body_text_.append(data, n);
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CKivoHttpClient::WriteBody] handle: %p, socket: %d, length: %d, total: %d",
              client->easy_, client->socket_, static_cast<int>(n),
              static_cast<int>(client->body_text_.size()));
    return n;
}

size_t HttpClient::WriteFile(char* data, size_t size, size_t count, void* self) {
    auto* client = static_cast<HttpClient*>(self);
    if (client->file_ == nullptr || client->cancelled_.load()) {
        // Taking 0 of the bytes offered makes libcurl end the transfer with a write error.
        return 0;
    }
    const size_t n = size * count;
    const long status = client->GetResponseCode();
    if (status < 200 || status > 299) {
        // An error page is no part of the file: a resumed download would
        // otherwise carry it into the next try.
        client->body_text_.append(data, n);
        return n;
    }
    // Decided once per download, at the first successful data: after that, file_size_ counts new
    // bytes, and a second restart would wipe them. With an offset of 1000, status 206 appends and
    // status 200 empties the file.
    if (!client->resume_checked_) {
        client->resume_checked_ = true;
        if (client->resume_offset_ != 0 && status == 200) {
            // The server sent the whole file: start it again instead of appending.
            fflush(client->file_);
            // If the old bytes cannot be removed the transfer ends, as the full answer would
            // otherwise be appended to them.
            if (ftruncate(fileno(client->file_), 0) != 0) {
                return 0;
            }
            fseek(client->file_, 0, SEEK_SET);
            client->file_size_ = 0;
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[CKivoHttpClient::WriteFile] handle: %p, range ignored, file restarted",
                      client->easy_);
        }
    }
    // A short write, as on a full disk, returns less than n, and libcurl then ends the transfer.
    const size_t written = fwrite(data, 1, n, client->file_);
    client->file_size_ += written;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CKivoHttpClient::WriteFile] handle: %p, socket: %d, length: %d, total: %llu",
              client->easy_, client->socket_, static_cast<int>(n),
              static_cast<unsigned long long>(client->file_size_));
    return written;
}

// libcurl calls this repeatedly during a transfer, also while no data flows; a result other than 0
// aborts it. The sink is told before the callback.
int HttpClient::Progress(void* self,
                         curl_off_t dltotal,
                         curl_off_t dlnow,
                         curl_off_t ultotal,
                         curl_off_t ulnow) {
    auto* client = static_cast<HttpClient*>(self);
    if (client->cancelled_.load()) {
        return 1;
    }
    if (client->sink_ != nullptr) {
        client->sink_->OnProgress(client, dltotal, dlnow, ultotal, ulnow);
    }
    if (client->progress_callback_) {
        ProgressInfo info;
        info.download_total = dltotal;
        info.downloaded = dlnow;
        // The step since the last call: 300 before and 500 now give 200. A count that fell, as
        // when a new transfer starts at 0, gives 0 and not a negative step.
        info.download_increment =
            dlnow > client->last_downloaded_ ? dlnow - client->last_downloaded_ : 0;
        info.upload_total = ultotal;
        info.uploaded = ulnow;
        info.upload_increment = ulnow > client->last_uploaded_ ? ulnow - client->last_uploaded_ : 0;
        client->progress_callback_(info);
    }
    // Updated without a callback too, so one set in mid-transfer gets the latest step and not the
    // whole amount so far.
    client->last_downloaded_ = dlnow;
    client->last_uploaded_ = ulnow;
    return 0;
}

int HttpClient::Debug(CURL*, curl_infotype type, char* text, size_t size, void* self) {
    // Passes on libcurl's own messages only; headers and body data come under other types and stay
    // out of the log.
    if (type != CURLINFO_TEXT) {
        return 0;
    }
    auto* client = static_cast<HttpClient*>(self);
    // The text has no closing zero byte, so it is copied by its size. Its line breaks at the end
    // are cut to keep the log entry on one line.
    std::string line(text, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    syslog_ex(1, kivolog_debug, kTag, __LINE__,
              "[CKivoHttpClient::Debug] handle: %p, socket: %d, type: %d, content: %s",
              client->easy_, client->socket_, 0, line.c_str());
    return 0;
}

}  // namespace CONNECTION
}  // namespace KIVO
