#include "base/util/kivo_text_trim.h"

namespace KIVO {
namespace UTILS {

std::string ltrim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string rtrim(const std::string& text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string trim(const std::string& text) {
    return ltrim(rtrim(text));
}

}  // namespace UTILS
}  // namespace KIVO
