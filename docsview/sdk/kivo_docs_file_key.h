// The AES-128 key and IV under which the document service enciphers the head
// of every page file it serves. Built-in values of this library: never logged.
#pragma once

#include "base/string/kivo_strutf8.h"

namespace KIVO {

kivo::strutf8 DocsFileKey();
kivo::strutf8 DocsFileIV();

}  // namespace KIVO
