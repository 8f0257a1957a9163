// Visibility of the browser view library's public API (built with hidden visibility).
#pragma once

#if defined(KIVO_QCEF_BUILDING)
#define KIVO_QCEF_API __attribute__((visibility("default")))
#else
#define KIVO_QCEF_API
#endif
