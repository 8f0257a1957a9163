/*
 * Takes a reply through its checks in order and sets the stage just before each check, so an early
 * return already names the step that failed.
 */
#include "datacenter/kernel/apperror/kivo_service_reply.h"

#include "datacenter/kernel/request/kivo_body_crypto.h"

namespace KIVO {

ServiceReply ParseServiceReply(uint32_t error, const std::shared_ptr<std::string>& body) {
    ServiceReply read;
    // A null body with error 0 stops here too, because the next step dereferences it.
    if (error != 0 || !body)
        return read;
    read.stage = ServiceReplyStage::kNotDecrypted;
    if (!DecryptJSONBody(*body, read.plain, kSorvelGeneralCryptoIndex))
        return read;
    read.stage = ServiceReplyStage::kNoRet;
    read.reply = UTILS::KivoJsonParser(read.plain.c_str());
    if (!read.reply.IsValid() || !read.reply.HasMember("ret"))
        return read;
    read.stage = ServiceReplyStage::kRetInvalid;
    read.ret = read.reply["ret"];
    if (!read.ret.IsValid())
        return read;
    read.stage = ServiceReplyStage::kCoded;
    read.code = static_cast<int>(read.ret["code"]);
    return read;
}

}  // namespace KIVO
