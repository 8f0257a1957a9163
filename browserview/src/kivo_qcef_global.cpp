#include "kivo_qcef_global.h"

namespace KivoQCef {

const char kJsonKeyId[] = "id";
const char kJsonKeyFunc[] = "function";
const char kJsonKeyArgs[] = "args";

}  // namespace KivoQCef
