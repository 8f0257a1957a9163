#include "docsview/conversion/kivo_doc_reply.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"
#include "docsview/conversion/kivo_doc_codes.h"
#include "docsview/conversion/kivo_doc_json.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {
namespace {

const char kTag[] = "KEY_LOCAL";

// The shared mask keeps "sign" (it looks for "signature"); a reply's own
// signatures are blanked here first.
void BlankSigns(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator) {
    if (value.IsObject()) {
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
            if (it->name == "sign")
                it->value.SetString("", 0, allocator);
            else
                BlankSigns(it->value, allocator);
        }
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray())
            BlankSigns(element, allocator);
    }
}

std::string MaskedText(const rapidjson::Value& value) {
    rapidjson::Document copy;
    copy.CopyFrom(value, copy.GetAllocator());
    BlankSigns(copy, copy.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    copy.Accept(writer);
    return MaskSecrets(std::string(buffer.GetString(), buffer.GetSize()));
}

}  // namespace

int32_t DocLayerCode(uint32_t layerCode) {
    switch (layerCode) {
    case 0:
        return kDocOk;
    case 1200004:
    case 1200005:
    case 1200006:
    case 1200007:
    case 1200008:
    case 1200028:
    case 1200055:
    case 1200056:
        return kDocNetworkError;
    case kDocLayerRefused:
        return kDocRequestRefused;
    case kDocLayerNotSent:
        return kDocNotSent;
    default:
        return kDocRequestFailed;
    }
}

DocReply DecodeDocReply(uint32_t requestSeq,
                        uint32_t layerCode,
                        const std::shared_ptr<std::string>& body) {
    DocReply reply;
    reply.doc.SetObject();
    if (layerCode != 0 || !body || body->empty()) {
        reply.code = layerCode != 0 ? DocLayerCode(layerCode) : kDocBadReply;
        KIVO_DOCS_LOG(1, kTag, "seq: %u, error: %d or lost buffer", requestSeq,
                      static_cast<int>(layerCode));
        return reply;
    }
    if (body->size() > kDocMaxReplyBytes) {
        reply.code = kDocBadReply;
        KIVO_DOCS_LOG(1, kTag, "seq: %u, reply too large: %zu bytes", requestSeq, body->size());
        return reply;
    }
    std::string plain;
    if (!DecryptJSONBody(*body, plain, kSorvelGeneralCryptoIndex) || plain.empty()) {
        reply.code = kDocBadReply;
        KIVO_DOCS_LOG(1, kTag, "seq: %u, failed to decrypted", requestSeq);
        return reply;
    }
    rapidjson::Document doc;
    if (!ParseWholeJson(plain, doc) || !doc.IsObject() || !doc.HasMember("ret")) {
        reply.code = kDocBadReply;
        KIVO_DOCS_LOG(1, kTag, "seq: %u, json result invalid: %zu bytes", requestSeq,
                      body->size());
        return reply;
    }
    const rapidjson::Value& ret = doc["ret"];
    reply.code = ret.IsObject() ? JsonInt32(JsonMember(ret, "code")) : 0;
    // The parser keeps repeated names: the payload is without every copy.
    while (doc.RemoveMember("ret")) {
    }
    if (reply.code != 0) {
        KIVO_DOCS_LOG(1, kTag, "seq: %u, json ret code != 0, %s", requestSeq,
                      MaskedText(doc).c_str());
        return reply;
    }
    if (KivoLogKeeps(4))
        KIVO_DOCS_LOG(4, kTag, "seq: %u, recive content: %s", requestSeq, MaskedText(doc).c_str());
    reply.doc.Swap(doc);
    reply.usable = true;
    return reply;
}

}  // namespace KIVO
