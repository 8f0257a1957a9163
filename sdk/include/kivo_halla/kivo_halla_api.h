// Marks the classes of the public SDK interface: the only symbols the
// framework exports.
#pragma once

#define KIVO_HALLA_API __attribute__((visibility("default")))
