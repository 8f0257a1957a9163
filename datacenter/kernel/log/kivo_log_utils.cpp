#include "datacenter/kernel/log/kivo_log_utils.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "datacenter/kernel/core/kivo_format_text.h"

namespace KIVO {

std::string LocalTimeStamp() {
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char stamp[64];
    strftime(stamp, sizeof(stamp), "[%Y-%m-%d %H:%M:%S]", &local);
    return stamp;
}

std::string CutVerboseLine(const std::string& line) {
    if (line.size() <= kVerboseLineLimit)
        return line;
    size_t cut = kVerboseLineLimit;
    // Back up to the lead byte of a character the cut would split.
    size_t lead = cut;
    while (lead > 0 && (static_cast<unsigned char>(line[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead < cut) {
        const unsigned char first = static_cast<unsigned char>(line[lead]);
        const size_t width = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (lead + width > cut)
            cut = lead;
    }
    return line.substr(0, cut) + "...";
}

void verbose_output(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    const std::string line = CutVerboseLine(LocalTimeStamp() + "[kivo] " + text);
    std::printf("%s\n", line.c_str());
}

std::string Replace(std::string& text, const std::string& search, const std::string& replacement) {
    if (search.empty() || text.size() < search.size())
        return text;
    size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        pos += replacement.size();
    }
    return text;
}

kivo::strutf8 Replace(kivo::strutf8& text,
                      const kivo::strutf8& search,
                      const kivo::strutf8& replacement) {
    std::string plain(text.c_str(), text.size());
    const std::string result = Replace(plain, std::string(search.c_str(), search.size()),
                                       std::string(replacement.c_str(), replacement.size()));
    text = kivo::strutf8(result.data(), static_cast<unsigned>(result.size()));
    return text;
}

}  // namespace KIVO
