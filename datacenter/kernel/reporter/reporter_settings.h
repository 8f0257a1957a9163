// The reporter library's built-in values, kept in one place as settings with
// their shipped defaults.
//
// The package key is shared with the report endpoint: its 16 characters are
// both the AES key and the IV of every package body. The store scramble key
// must stay the same for as long as stored records are to be read. Replace the set before
// reporters build packages (tests and deployments); readers take a snapshot,
// so a replacement never tears a read. Thread-safe.
#pragma once

#include <memory>
#include <string>

namespace kreporter {

struct ReporterBuiltins {
    std::string package_key;         // 16 characters, used as bytes
    std::string store_scramble_key;  // 3 characters
};

// The shipped defaults.
ReporterBuiltins DefaultReporterBuiltins();
// The current set (the defaults until SetReporterBuiltins).
std::shared_ptr<const ReporterBuiltins> CurrentReporterBuiltins();
// A package key that is not 16 bytes long, or a scramble key that is not 3,
// is refused (false, nothing changes).
bool SetReporterBuiltins(const ReporterBuiltins& builtins);

}  // namespace kreporter
