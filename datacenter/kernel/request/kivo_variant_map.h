// KIVO::VariantMap: the value model of every request body, answer and
// notification. JSON objects written from it list their members in key order.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <Poco/Any.h>

namespace KIVO {

using VariantMap = std::map<std::string, Poco::Any>;
using VariantPair = std::pair<std::string, Poco::Any>;
using VariantVector = std::vector<VariantPair>;

}  // namespace KIVO
