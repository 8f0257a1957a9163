/*
 * Drives the fake document service by sending it one JSON command per call and handing back its
 * reply text. The constructor turns the options into command-line arguments for `service_`, and
 * whether a TLS folder was given also decides the scheme that `Url` writes. Most methods only
 * build a command and leave the reply to the test; `Waiting` and `Arrived` pick a number out of it
 * through `HeldField`. `FileBytes` computes expected contents locally, without asking the fake.
 */
#include "testing/doc_service.h"

#include <cstdlib>

namespace kivo {
namespace testing {
namespace {

// Host names count only together with a TLS folder. With folder "d" and hosts "a" and "b" the
// arguments end in `--tls d --tls-host a --tls-host b`.
std::vector<std::string> Arguments(const DocService::Options& options) {
    std::vector<std::string> args{"--key", options.key, "--iv", options.iv};
    if (!options.tls_folder.empty()) {
        args.push_back("--tls");
        args.push_back(options.tls_folder);
        for (const std::string& host : options.tls_hosts) {
            args.push_back("--tls-host");
            args.push_back(host);
        }
    }
    return args;
}

// Texts the tests pass are plain names and paths: quoting is enough.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

DocService::DocService(const Options& options)
    : service_("doc_service_fake", Arguments(options)), tls_(!options.tls_folder.empty()) {}

// Nothing is put between port and path, so `path` must bring its own leading slash.
std::string DocService::Url(const std::string& path, const std::string& host) const {
    return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port()) + path;
}

std::string DocService::File(const std::string& path,
                             size_t size,
                             const std::string& behaviours,
                             int seed) {
    // `behaviours` goes in unquoted because it already is a JSON array; text that isn't valid JSON
    // would spoil the whole command. The same holds for `statuses` in `Hold`.
    return service_.Call("{\"cmd\":\"file\",\"path\":" + Quoted(path) +
                         ",\"size\":" + std::to_string(size) + ",\"seed\":" +
                         std::to_string(seed) + ",\"behaviours\":" + behaviours + "}");
}

std::string DocService::Hold(const std::string& path,
                             size_t size,
                             const std::string& group,
                             const std::string& statuses) {
    return service_.Call("{\"cmd\":\"hold\",\"path\":" + Quoted(path) +
                         ",\"size\":" + std::to_string(size) + ",\"group\":" + Quoted(group) +
                         ",\"statuses\":" + statuses + "}");
}

int DocService::HeldField(const std::string& name) {
    const std::string reply = service_.Call("{\"cmd\":\"held\"}");
    // The key includes the blank after the colon, so the reply must be written with it. In
    // `{"waiting": 2, "arrived": 5}` the key for "waiting" is found at 1 and is 11 long, so `atoi`
    // starts at the 2 and stops at the comma. A missing field gives -1, which a test can tell from
    // a count of 0.
    const std::string key = "\"" + name + "\": ";
    const size_t at = reply.find(key);
    return at == std::string::npos ? -1 : std::atoi(reply.c_str() + at + key.size());
}

int DocService::Waiting() { return HeldField("waiting"); }
int DocService::Arrived() { return HeldField("arrived"); }
std::string DocService::Release(const std::string& group) {
    return service_.Call("{\"cmd\":\"release\",\"group\":" + Quoted(group) + "}");
}

std::string DocService::Sfs(const std::string& path, int status, int delay_ms) {
    return service_.Call("{\"cmd\":\"sfs\",\"path\":" + Quoted(path) +
                         ",\"status\":" + std::to_string(status) +
                         ",\"delay_ms\":" + std::to_string(delay_ms) + "}");
}

std::string DocService::Uploads() { return service_.Call("{\"cmd\":\"uploads\"}"); }

std::string DocService::Oss(const std::string& bucket,
                            const std::string& object,
                            const std::string& id,
                            const std::string& secret,
                            const std::string& token,
                            const std::string& end_point,
                            int delay_ms) {
    return service_.Call("{\"cmd\":\"oss\",\"bucket\":" + Quoted(bucket) +
                         ",\"object\":" + Quoted(object) + ",\"id\":" + Quoted(id) +
                         ",\"secret\":" + Quoted(secret) + ",\"token\":" + Quoted(token) +
                         ",\"end_point\":" + Quoted(end_point) +
                         ",\"delay_ms\":" + std::to_string(delay_ms) + "}");
}

std::string DocService::Puts() { return service_.Call("{\"cmd\":\"puts\"}"); }
std::string DocService::Requests() { return service_.Call("{\"cmd\":\"requests\"}"); }

// Byte i is (7i + seed) mod 251: seed 5 starts 5, 12, 19. The pattern repeats every 251 bytes,
// which doesn't line up with power-of-two block sizes, so a block put at the wrong offset shows up
// in a comparison. A change here must be matched in the fake, or comparisons with served files
// fail.
std::string DocService::FileBytes(size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) % 251);
    return bytes;
}

}  // namespace testing
}  // namespace kivo
