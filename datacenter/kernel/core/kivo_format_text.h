// printf-style formatting into a std::string. Pure; any thread.
#pragma once

#include <cstdarg>
#include <string>

namespace KIVO {

std::string FormatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace KIVO
