#include "gateway/engine/engine_text_fields.h"

namespace KIVO {
namespace GATEWAY {
namespace {
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

void CopyUtf8Field(char* field, size_t size, const std::string& text) {
    if (size == 0)
        return;
    memset(field, 0, size);
    size_t length = text.size();
    if (length > size - 1) {
        length = size - 1;
        // A sequence starting before the cut and going past it is left out whole.
        while (length > 0 && IsContinuationByte(text[length]))
            --length;
    }
    memcpy(field, text.data(), length);
}

kivo_user MakeEngineUser(const std::string& user_id, const std::string& user_name) {
    kivo_user user;
    CopyUtf8Field(user.user_id, user_id);
    CopyUtf8Field(user.user_name, user_name);
    return user;
}

}  // namespace GATEWAY
}  // namespace KIVO
