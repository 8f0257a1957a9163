// The private part of the SDK singleton: listeners, advanced configuration,
// and the reports of the library's start-up and of log uploads.
#pragma once

#include <QList>
#include <QVariantMap>

#include "entry/sdk_init_status.h"
#include "kivo_halla/kivo_halla.h"

namespace kivo_halla {

class KivoPedalyxPrivate {
  public:
    explicit KivoPedalyxPrivate(KivoHalla* owner) : q(owner) {}

    // 2 gives onInit(0), 0 gives onInit(4000001); any other status is ignored.
    void onSDKInitRequset(const sorvel_base::SdkInitStatus& status, const KivoInitConfig& config);
    void notifySDKInitRequest(KivoHallaError error);
    // The application service's upload code: 0 gives onUploadLog(0), any
    // other onUploadLog(4000006).
    void onUploadLogResult(int code);
    void notifyUploadLog(KivoHallaError error);

    KivoHalla* q;
    QList<KivoHallaNotify*> notifies;
    QVariantMap advancedConfig;
};

}  // namespace kivo_halla
