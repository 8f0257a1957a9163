// The screen share's log lines: "[SharingScreen][function] " and the text.
#pragma once

#include "common/log/preformatted_line.h"

#define SHARING_SCREEN_LINE(...) HALLA_LINE("SharingScreen", __VA_ARGS__)
#define SHARING_SCREEN_WARN_LINE(...) HALLA_WARN_LINE("SharingScreen", __VA_ARGS__)
#define SHARING_SCREEN_ERROR_LINE(...) HALLA_ERROR_LINE("SharingScreen", __VA_ARGS__)
