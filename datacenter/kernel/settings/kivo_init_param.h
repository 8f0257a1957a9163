// KIVO::tagInitParam: the init record that "/base/init" hands to the library
// singleton and on to the settings store.
#pragma once

#include <string>

namespace KIVO {

struct tagInitParam {
    std::string strAppVersion;     // three or four dot-separated numbers
    std::string strAppDataFolder;  // the store makes its own folder under it
    int nClientMode = 0;           // 1 product SDK, 2 edition
};

}  // namespace KIVO
