// Network types the monitor reports.
#pragma once

namespace KIVO {
namespace CONNECTION {

typedef int KivoConnectionNetType;

constexpr KivoConnectionNetType kKivoNetTypeNone = 0;
constexpr KivoConnectionNetType kKivoNetTypeReachable = 2;
// Before the first report, and what any other platform value becomes.
constexpr KivoConnectionNetType kKivoNetTypeUnknown = 32;

}  // namespace CONNECTION
}  // namespace KIVO
