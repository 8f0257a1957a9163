// The four loggers of the data-centre library.
#pragma once

namespace KIVO {

enum class LoggerType { Library = 0, App = 1, Gateway = 2, Connection = 3 };
constexpr int kLoggerTypeCount = 4;

}  // namespace KIVO
