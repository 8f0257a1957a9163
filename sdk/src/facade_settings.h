// Built-in values of the facade, in one place.
#pragma once

namespace kivo_halla {

// The room service's web API when the advanced configuration names no "domain".
constexpr char kDefaultServerBase[] = "https://api.halla.example.com/";
constexpr char kSdkVersion[] = "1.19.0";

}  // namespace kivo_halla
