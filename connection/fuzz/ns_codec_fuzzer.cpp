// libFuzzer target of the name-service codec's reply decoders. The first
// byte picks the decoder, the rest is the packet. Whatever the packet, a
// decoder reports "Decode Error" with nothing else filled, a service's code,
// or success without a failure text; it reads only the body its header
// announces (bytes after it change nothing); and a time to live never wraps.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "connection/fuzz/record_text.h"
#include "connection/nameservice/ns_codec.h"

namespace {

using namespace KIVO::CONNECTION;
using kivo_fuzz::RecordText;

// The Text overloads turn a result into one string that Check compares. A field missing from them
// could differ between two decodes unseen.
std::string Text(const KivoNSInitResult& r) {
    RecordText t;
    t << r.error << r.message << r.strategy << r.ns_addresses << r.http_set << r.https_set
      << r.service_sets[0] << r.service_sets[1] << r.service_sets[2] << r.ttl_ms << r.value;
    return t.text();
}
std::string Text(const KivoNSRedirectResult& r) {
    // text() refers into the temporary, which lives until the string has been copied into the
    // return value.
    return (RecordText() << r.error << r.message << r.addresses).text();
}
std::string Text(const KivoNSDomainResolveResult& r) {
    return (RecordText() << r.error << r.message << r.set << r.ttl_ms).text();
}
std::string Text(const KivoNSNetworkTraceConfigResult& r) {
    return (RecordText() << r.error << r.message << r.config).text();
}
std::string Text(const KivoNSNtpServerConfigResult& r) {
    return (RecordText() << r.error << r.message << r.servers).text();
}
std::string Text(const KivoNSGetNetAgentAddressResult& r) {
    RecordText t;
    t << r.error << r.message << r.reserved_word << r.crypto_rand << r.crypto_secret
      << r.http_access_text << r.proxy_access_text << r.spare_text << r.groups;
    return t.text();
}
std::string Text(const KivoNSGetServerAddressResult& r) {
    return (RecordText() << r.error << r.message << r.addresses).text();
}

uint32_t TtlOf(const KivoNSInitResult& r) {
    return r.ttl_ms;
}
uint32_t TtlOf(const KivoNSDomainResolveResult& r) {
    return r.ttl_ms;
}
// Results without a time to live land here. For the two types above, the plain overloads win over
// an equally good template. The 0 passes the range check in Check.
template <class Result>
uint32_t TtlOf(const Result&) {
    return 0;
}

// Decodes the packet, checks the result on its own, then decodes it again without the bytes after
// its body and expects the same answer.
template <class Result>
void Check(void (*decode)(const std::string&, std::string*, Result*), const std::string& packet) {
    std::string id;
    Result result;
    decode(packet, &id, &result);
    const std::string read = Text(result);
    if (result.error == kKivoNSErrorDecode) {
        // A fresh result with just the code and the text set is what a decode error has to look
        // like, so a half-filled field shows up as a difference.
        Result untouched;
        untouched.error = kKivoNSErrorDecode;
        untouched.message = "Decode Error";
        if (!id.empty() || read != Text(untouched))
            std::abort();
    } else if (result.error == 0 && !result.message.empty()) {
        std::abort();  // a service's failure text on a success
    }
    // A negative number stored in the unsigned field would show here: -1 reads as 4294967295,
    // above the limit of 2147483647.
    if (TtlOf(result) > static_cast<uint32_t>(INT32_MAX))
        std::abort();
    // The body length is asked for only when the packet is longer than a header.
    if (packet.size() <= kNSHeaderSize)
        return;
    const size_t announced = kNSHeaderSize + NSBodyLength(packet);
    // Nothing follows the body, so there is nothing to cut off. With a body of 10 bytes and 14
    // bytes after the header, the last 4 are cut below.
    if (announced >= packet.size())
        return;
    std::string shortId;
    Result shortResult;
    decode(packet.substr(0, announced), &shortId, &shortResult);
    if (shortId != id || Text(shortResult) != read)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // A single input byte gives an empty packet, so the decoders meet that case too.
    const std::string packet(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Every byte value maps to a decoder: 9 % 7 is 2, the domain reply, and a remainder of 6 takes
    // the default.
    switch (data[0] % 7) {
        case 0:
            Check(&DecodeGetEntrancesResponse, packet);
            break;
        case 1:
            Check(&DecodeRedirect, packet);
            break;
        case 2:
            Check(&DecodeResolveDomainResponse, packet);
            break;
        case 3:
            Check(&DecodeGetDetectConfigAddrResponse, packet);
            break;
        case 4:
            Check(&DecodeGetNtpAddrsResponse, packet);
            break;
        case 5:
            Check(&DecodeAccesshubDispatchResponse, packet);
            break;
        default:
            Check(&DecodeGetKivoNSAddrsResponse, packet);
            break;
    }
    return 0;
}
