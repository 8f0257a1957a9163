// Starts the fake document service (testing/fakes/doc_service_fake.py) for a
// test: page files with chosen answers, held downloads, the file store's
// multipart POST and the object store's signed PUT. Replies are the fake's
// JSON lines, for the test to read. Not thread-safe, like FakeService.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testing/fake_service.h"

namespace kivo {
namespace testing {

class DocService {
  public:
    struct Options {
        std::string key;  // the 16-character body key and IV of "req"
        std::string iv;
        std::string tls_folder;              // HTTPS when set; ca.pem lands there
        std::vector<std::string> tls_hosts;  // extra names of the certificate
    };
    explicit DocService(const Options& options);

    bool running() const { return service_.running(); }
    int port() const { return service_.port(); }
    const std::string& error() const { return service_.error(); }
    // scheme://host:port + path; host "127.0.0.1" unless given.
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;

    // A page file of `size` bytes (see FileBytes); `behaviours` a JSON array
    // of fakelib/http.py behaviours taken one per request, the last repeating.
    std::string File(const std::string& path, size_t size, const std::string& behaviours = "[]",
                     int seed = 0);
    // Requests of the path wait until their group is released, then answer
    // the next of `statuses` (JSON array; the last repeats).
    std::string Hold(const std::string& path, size_t size = 1000, const std::string& group = "",
                     const std::string& statuses = "[200]");
    // Requests waiting at a held path now.
    int Waiting();
    int Arrived();
    std::string Release(const std::string& group = "");
    std::string Sfs(const std::string& path, int status, int delay_ms = 0);
    std::string Uploads();
    std::string Oss(const std::string& bucket, const std::string& object, const std::string& id,
                    const std::string& secret, const std::string& token,
                    const std::string& end_point, int delay_ms = 0);
    std::string Puts();
    std::string Requests();
    std::string Call(const std::string& command) { return service_.Call(command); }

    // The bytes the fake serves for a file of `size` bytes.
    static std::string FileBytes(size_t size, int seed = 0);

  private:
    int HeldField(const std::string& name);

    FakeService service_;
    bool tls_ = false;
};

}  // namespace testing
}  // namespace kivo
