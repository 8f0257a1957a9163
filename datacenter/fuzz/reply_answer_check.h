// The answer rule of the reply-handler targets: an answer is a JSON object;
// a failure's "ret"."code" is a non-zero integer. Aborts (with the answer on
// stderr) otherwise.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

namespace kivo_fuzz {

inline void CheckReplyAnswer(const std::string& json, bool failure) {
    auto fail = [&json](const char* what) {
        std::fprintf(stderr, "%s: %s\n", what, json.c_str());
        std::abort();
    };
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    if (doc.HasParseError() || !doc.IsObject())
        fail("answer not an object");
    if (!failure)
        return;
    const auto ret = doc.FindMember("ret");
    if (ret == doc.MemberEnd() || !ret->value.IsObject())
        fail("failure without ret");
    const auto code = ret->value.FindMember("code");
    if (code == ret->value.MemberEnd() || !code->value.IsInt() || code->value.GetInt() == 0)
        fail("failure without a code");
}

}  // namespace kivo_fuzz
