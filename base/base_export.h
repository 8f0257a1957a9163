// Visibility of the base runtime's public API.
//
// The base library is compiled with hidden visibility and linked statically
// into each native shared library. Declarations marked KIVO_BASE_API keep
// default visibility so that the data-centre library can re-export them;
// libraries that keep their copy private link with --exclude-libs.
#pragma once

#define KIVO_BASE_API __attribute__((visibility("default")))
