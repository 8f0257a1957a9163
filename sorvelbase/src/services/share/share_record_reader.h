// How a gateway share record becomes a TShareModel: the kind and play state
// through their tables (unknown values give 0), the creator ID as decimal
// text, and the metadata read by the model's kind. Pure; main thread (the
// model is a QObject).
#pragma once

#include "common/models/share_model.h"
#include "platform/sdk_engine/share/kivo_share_file_info.h"

namespace sorvel {
namespace services {

// 1 to 5 keep their numbers; anything else is kShareContentNone.
ShareContentType shareContentTypeOf(qint64 gatewayType);
// 1 to 3 keep their numbers; anything else is kVideoPlayStateUnknown.
TShareModel::VideoPlayState videoPlayStateOf(qint64 gatewayState);

// Fills every field the record carries into `model`, a new one or one
// refreshed in place.
void fillShareModel(TShareModel* model, const KivoGateway::Share::ShareFileInfo& record);
TShareModelSharedPointer shareModelOf(const KivoGateway::Share::ShareFileInfo& record);

}  // namespace services
}  // namespace sorvel
