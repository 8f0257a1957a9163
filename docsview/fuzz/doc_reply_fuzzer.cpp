// libFuzzer target of the document service's replies: the envelope and
// "ret" check every reply passes, then the readers of an access reply (the
// loaded document and the files a cache query looks for). The first byte
// chooses whether the rest is the body as received, or a JSON text the
// service's own envelope wraps first. A reply is usable exactly when its
// code is 0, and then carries no "ret"; whatever reached the readers, every
// hash and file name they hand out is one that may name a local file, and no
// reply makes more pages than the readers allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "docsview/conversion/kivo_doc_access_reply.h"
#include "docsview/conversion/kivo_doc_codes.h"
#include "docsview/conversion/kivo_doc_reply.h"

namespace {

using namespace KIVO;

void CheckLoad(const rapidjson::Value& payload) {
    const DocLoadResult result = ParseLoadReply(payload);
    if (result.code == kDocBadReply)
        return;
    if (!IsSafeDocHash(result.hash) || result.pages.size() > kDocMostPages)
        std::abort();
    for (const auto* pages : {&result.pages, &result.image_pages}) {
        for (const PdfPage& page : *pages) {
            if (!page.sub_file_name.empty() && !IsSafeDocName(page.sub_file_name) &&
                page.sub_file_name != "small_" + result.name)
                std::abort();
        }
    }
}

void CheckFileList(const rapidjson::Value& payload) {
    const DocFileList list = ParseFileList(payload);
    if (!list.ok)
        return;
    if (!IsSafeDocHash(list.hash))
        std::abort();
    for (const DocFileList::File& file : list.files) {
        if (!IsSafeDocName(file.name))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto body = std::make_shared<std::string>(
        data[0] % 2 == 0 ? rest : EncryptJSONBody(rest, kSorvelGeneralCryptoIndex));
    const DocReply reply = DecodeDocReply(1, 0, body);
    if (reply.usable != (reply.code == 0) || !reply.doc.IsObject() || reply.doc.HasMember("ret"))
        std::abort();
    if (!reply.usable)
        return 0;
    CheckLoad(reply.doc);
    CheckFileList(reply.doc);
    return 0;
}
