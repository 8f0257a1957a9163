// Identification of the toolkit and its byte helpers.
#pragma once

#include "base/base_export.h"
#include "base/rsa/toolkit_types.h"

extern "C" {

// Version 0x0104, flags 0, the maker text, the algorithm mask 0x000300FF.
KIVO_BASE_API void R_QuenmarInfo(R_ToolkitInfo* info);

KIVO_BASE_API void R_memset(void* buffer, int value, unsigned int len);
KIVO_BASE_API void R_memcpy(void* destination, const void* source, unsigned int len);
// The difference of the first two bytes that differ, or 0.
KIVO_BASE_API int R_memcmp(const void* a, const void* b, unsigned int len);

}  // extern "C"
