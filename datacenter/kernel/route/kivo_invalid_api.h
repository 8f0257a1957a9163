// Answers for API calls that cannot be executed.
//
// Both return a fresh seq at once and answer it later, on the main task
// "halladc_mt", through the library router's RouteCallbck, so the answer
// always arrives after the caller has its seq. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

// Logs "API ERROR Invalid API, ..." and answers -2 "invalid params".
uint32_t AnswerInvalidApi(const std::string& api, const std::string& params);
// Logs "API ERROR Invalid Params, ..." under the name of `handler` (the
// handler the call came through) and answers -2 "invalid params".
uint32_t AnswerInvalidParams(const std::string& api,
                             const std::string& params,
                             const char* handler);
// Posts the answer `json` for seq to the main task.
void PostAnswer(uint32_t seq, const std::string& api, const std::string& json);

}  // namespace KIVO
