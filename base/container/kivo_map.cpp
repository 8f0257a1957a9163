#include "base/container/kivo_map.h"

namespace kivostl {

// The instance the library exports.
template class map<int, unsigned int>;

}  // namespace kivostl
