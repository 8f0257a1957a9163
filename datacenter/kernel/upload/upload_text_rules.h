// Checks and loggable copies of the texts the uploader takes from outside.
// Pure functions; any thread.
#pragma once

#include <string>

namespace KIVO {
namespace UPLOAD {

// A zip name becomes a path that is written, uploaded and deleted: refuse
// empty names and names with "/", "\\", "..", NUL or a leading ".".
bool IsSafeZipName(const std::string& name);
// The log folder with backslashes turned into "/" and one trailing "/" cut.
std::string NormalizeFolder(const std::string& folder);
// A reply body fit for the log: an encrypted envelope by length only; plain
// JSON without the "oss" secrets and with secret members blanked.
std::string LoggableReply(const std::string& body);
// A pending-upload text without its "appsign" and with secrets blanked.
std::string LoggablePendingText(const std::string& text);

}  // namespace UPLOAD
}  // namespace KIVO
