#pragma once

namespace KIVO {

// The document library's version: a constant of the build, answered by the
// SDK object and written at the head of the library's log.
const char* KivoDocsVersion();

}  // namespace KIVO
