// What the gateway's fuzz targets share: the gateway started the way a host
// starts it, its answers and notifications checked as they arrive, and a
// wait for the jobs already posted to "gateway_mt".
//
// Every notification the gateway composes must carry a JSON text, and every
// answer a JSON text (or nothing, for a call whose API does not parse); a
// second answer to one call aborts. Thread-safe: callbacks arrive on
// "gateway_mt".
#pragma once

#include <cstdint>
#include <string>

namespace gateway_fuzz {

// Registers the checking callbacks and initialises the gateway once, with a
// configuration the data-centre library refuses: the gateway's own tasks
// run, nothing is sent anywhere.
void StartGateway();

// Returns once every job posted to "gateway_mt" before the call has run;
// aborts when that takes longer than a minute.
void Settle();

// Waits (at most a minute, then aborts) for the one answer of the call `seq`.
void WaitForAnswer(uint32_t seq);

// The data-centre notification the gateway may pass on as it came (the
// data-centre library's own text, not the gateway's).
void AllowPassedOn(const std::string& name, const std::string& json);

// Abort unless `text` is one JSON value.
void CheckJson(const char* what, const std::string& text);

}  // namespace gateway_fuzz
