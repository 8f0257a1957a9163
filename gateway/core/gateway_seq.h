// The gateway library's own process-wide call counter, separate from the
// data-centre library's numbering.
#pragma once

#include <cstdint>

namespace KIVO {
namespace GATEWAY {

// 1 first; never 0 (0 is stepped over on wrap); one atomic step per call, so
// concurrent callers never share a number. Any thread.
uint32_t KivoGetNextSeq();

}  // namespace GATEWAY
}  // namespace KIVO
