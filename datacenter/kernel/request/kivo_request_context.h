// What the request builders read besides their arguments: the settings store
// and the library's device id and platform text. The library singleton sets
// it once its first init job has them; until then the common data carries
// zero values and empty texts. Thread-safe.
#pragma once

#include <memory>
#include <string>

namespace KIVO {

class KivoHallaSettings;

struct KivoRequestContext {
    std::shared_ptr<KivoHallaSettings> settings;
    std::string device_id;
    std::string platform_text;
};

void SetRequestContext(const KivoRequestContext& context);
KivoRequestContext GetRequestContext();

}  // namespace KIVO
