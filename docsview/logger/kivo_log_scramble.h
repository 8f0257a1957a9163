// The line scrambling of the document library's log records: each byte is
// combined with the built-in three-character key by exclusive-or, except
// NUL bytes, line feeds and bytes whose combination would give one of them,
// so records keep their line feeds and scrambling twice gives the text back.
// The key restarts with every call. Pure; any thread.
#pragma once

#include <string>

namespace KIVO {
namespace LOGGER {

std::string ScrambleLogText(const std::string& text);

}  // namespace LOGGER
}  // namespace KIVO
