// The library's one unit that is always present; its classes live in the
// folders beside this file.
#include "kivo_whiteboard_global.h"
