/*
 * Vets names and folders on their way in and cuts reply and pending texts down for the log. Both
 * log helpers parse under one depth limit, drop known members, then mask the text serialized
 * again. No state is kept, so the calls need no order.
 */
#include "datacenter/kernel/upload/upload_text_rules.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/json/json_depth.h"
#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {
namespace UPLOAD {
namespace {

std::string Serialize(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool ParseObject(const std::string& text, rapidjson::Document& doc) {
    bool too_deep = false;
    return UTILS::ParseWithDepthLimit(text.c_str(), UTILS::kMaxJsonDepth, doc, too_deep) &&
           doc.IsObject();
}

}  // namespace

bool IsSafeZipName(const std::string& name) {
    if (name.empty() || name[0] == '.')
        return false;
    // A std::string can hold a NUL in its middle, where readers of c_str() would stop. The ".."
    // test hits anywhere, so "a..b" is refused too.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos || name.find("..") != std::string::npos)
        return false;
    return true;
}

std::string NormalizeFolder(const std::string& folder) {
    std::string out = folder;
    for (char& c : out) {
        if (c == '\\')
            c = '/';
    }
    // Only one slash goes: "logs/" gives "logs", but "logs//" gives "logs/".
    if (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

std::string LoggableReply(const std::string& body) {
    rapidjson::Document doc;
    // Without a parsed object no member can be removed, so only the length is given.
    if (!ParseObject(body, doc))
        return "<" + std::to_string(body.size()) + " bytes>";
    auto s = doc.FindMember("s");
    // An empty "s" does not count as an envelope; such a body goes on as plain JSON.
    if (s != doc.MemberEnd() && s->value.IsString() && s->value.GetStringLength() > 0)
        return "<encrypted, " + std::to_string(body.size()) + " bytes>";
    auto oss = doc.FindMember("oss");
    if (oss != doc.MemberEnd() && oss->value.IsObject()) {
        oss->value.RemoveMember("access_key_secret");
        oss->value.RemoveMember("security_token");
    }
    return MaskSecrets(Serialize(doc));
}

std::string LoggablePendingText(const std::string& text) {
    rapidjson::Document doc;
    // Unlike a reply, text that fails to parse is still shown, masked in its raw form.
    if (!ParseObject(text, doc))
        return MaskSecrets(text);
    doc.RemoveMember("appsign");
    return MaskSecrets(Serialize(doc));
}

}  // namespace UPLOAD
}  // namespace KIVO
