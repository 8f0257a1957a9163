#include "datacenter/kernel/reporter/report_reply.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <rapidjson/document.h>

#include "datacenter/kernel/reporter/reporter_utils.h"

namespace kreporter {
namespace {

bool DecimalText(const char* text, int* out) {
    const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
    if (*digits == '\0')
        return false;
    for (const char* c = digits; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    errno = 0;
    const long long value = strtoll(text, nullptr, 10);
    if (errno != 0 || value < INT_MIN || value > INT_MAX)
        return false;
    *out = static_cast<int>(value);
    return true;
}

}  // namespace

ReportReply ParseReportReply(const std::string& body) {
    ReportReply reply;
    reply.message = "error";
    rapidjson::Document doc;
    JsonDocument(body, &doc);
    if (doc.HasParseError())
        return reply;
    reply.valid_json = true;
    if (!doc.IsObject())
        return reply;
    auto code = doc.FindMember("code");
    if (code != doc.MemberEnd()) {
        if (code->value.IsInt())
            reply.code = code->value.GetInt();
        else if (!code->value.IsString() || !DecimalText(code->value.GetString(), &reply.code))
            reply.code = ReportReply::kMissingCode;
    }
    auto message = doc.FindMember("message");
    if (message != doc.MemberEnd() && message->value.IsString())
        reply.message = message->value.GetString();
    return reply;
}

}  // namespace kreporter
