// The report endpoint's answer to a package: a JSON object whose "code" 0
// acknowledges it.
#pragma once

#include <string>

namespace kreporter {

struct ReportReply {
    static constexpr int kMissingCode = -1;
    static constexpr int kRefusedCode = 101;  // counted towards the loss of readiness

    bool valid_json = false;
    // An integer number or a text holding only a decimal integer; anything
    // else (absent, other kinds, other texts, out of range) reads as -1, so it
    // can never pass for an acknowledgement.
    int code = kMissingCode;
    std::string message;  // "error" when absent or not a text
};

ReportReply ParseReportReply(const std::string& body);

}  // namespace kreporter
