// What the front-end loggers forward to each of their file sinks.
//
// Both operations are thread-safe on a locked sink; on an unlocked sink they
// belong to the one thread that writes.
#pragma once

#include <string>

#include "base/base_export.h"

namespace klogger {
namespace sinks {

class KIVO_BASE_API file_sink_control {
  public:
    virtual ~file_sink_control() = default;

    // Empty key: no scrambling.
    virtual void set_scramble_key(const std::string& key) = 0;
    // Writes a "headinfo" record now; a rotating sink also repeats it at the
    // top of every file begun by a rotation.
    virtual void set_headinfo(const std::string& text) = 0;
};

}  // namespace sinks
}  // namespace klogger
