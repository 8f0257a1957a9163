// The base library's text and byte values and character-set conversion.
#pragma once

#include "base/string/kivo_charset.h"
#include "base/string/kivo_stream.h"
#include "base/string/kivo_strutf16.h"
#include "base/string/kivo_strutf8.h"
