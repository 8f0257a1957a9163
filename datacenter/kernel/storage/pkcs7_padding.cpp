#include "datacenter/kernel/storage/pkcs7_padding.h"

namespace KIVO {

bool StripPkcs7Padding(std::string& plain) {
    if (plain.empty())
        return false;
    const unsigned char count = static_cast<unsigned char>(plain.back());
    if (count < 1 || count > 16 || count > plain.size())
        return false;
    for (size_t i = plain.size() - count; i < plain.size(); ++i) {
        if (static_cast<unsigned char>(plain[i]) != count)
            return false;
    }
    plain.resize(plain.size() - count);
    return true;
}

}  // namespace KIVO
