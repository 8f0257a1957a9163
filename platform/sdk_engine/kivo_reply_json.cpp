#include "platform/sdk_engine/kivo_reply_json.h"

#include <cstring>
#include <utility>

#include <rapidjson/reader.h>

#include "base/json/json_depth_handler.h"
#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {

bool ReplyJson::parse(QByteArray utf8) {
    m_text = std::move(utf8);
    // data() detaches: the text is parsed in place.
    char* text = m_text.data();
    rapidjson::InsituStringStream stream(text);
    KIVO::UTILS::DepthLimitedHandler handler(m_document, kMaxDepth);
    bool parsed = false;
    auto generate = [&](rapidjson::Document&) {
        rapidjson::Reader reader;
        constexpr unsigned kFlags = rapidjson::kParseInsituFlag |
                                    rapidjson::kParseValidateEncodingFlag |
                                    KIVO::UTILS::DepthLimitedHandler::kNumberFlags;
        parsed = !reader.Parse<kFlags>(stream, handler).IsError();
        return parsed;
    };
    m_document.Populate(generate);
    // The reader takes a NUL byte for the end of the text.
    if (parsed && stream.Tell() == static_cast<size_t>(m_text.size()) && m_document.IsObject())
        return true;
    m_document.SetNull();
    return false;
}

const rapidjson::Value* lastMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject())
        return nullptr;
    const rapidjson::SizeType length = static_cast<rapidjson::SizeType>(std::strlen(name));
    const rapidjson::Value* found = nullptr;
    for (const auto& member : object.GetObject()) {
        if (member.name.GetStringLength() == length &&
            std::memcmp(member.name.GetString(), name, length) == 0)
            found = &member.value;
    }
    return found;
}

bool wholeNumberOf(const rapidjson::Value& value, qint64 min, qint64 max, qint64* out) {
    if (value.IsInt64()) {
        const qint64 number = value.GetInt64();
        if (number < min || number > max)
            return false;
        *out = number;
        return true;
    }
    // Above the 64-bit range (Uint64) or not an integer literal.
    if (value.IsNumber())
        return wholeNumberOf(value.GetDouble(), min, max, out);
    return false;
}

}  // namespace KivoGateway
