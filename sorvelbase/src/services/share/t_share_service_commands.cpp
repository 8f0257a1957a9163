// The share service's commands: start, switch, close and update shares.
#include "common/log/log_stream.h"
#include "services/share/t_share_service.h"

namespace sorvel {
namespace services {

bool TShareService::shareFile(const TFileInfo&, ShareSuccessCallBack, ShareFailCallBack) {
    HALLA_WARNING << "share command not available yet";
    return false;
}

bool TShareService::shareWhiteboard(ShareSuccessCallBack, ShareFailCallBack) {
    HALLA_WARNING << "share command not available yet";
    return false;
}

bool TShareService::shareVideo(const TVideoMetaData&, ShareSuccessCallBack, ShareFailCallBack) {
    HALLA_WARNING << "share command not available yet";
    return false;
}

bool TShareService::closeShare(TShareModelSharedPointer, ShareSuccessCallBack, ShareFailCallBack) {
    HALLA_WARNING << "share command not available yet";
    return false;
}

bool TShareService::updateCurrentShareModel(const QString&, ShareSuccessCallBack,
                                            ShareFailCallBack) {
    HALLA_WARNING << "share command not available yet";
    return false;
}

void TShareService::updateCoursewareOpenCount(TShareModelSharedPointer) {
    HALLA_WARNING << "share command not available yet";
}

bool TShareService::syncMediaPlayState(TShareModelSharedPointer, TShareModel::VideoPlayState) {
    HALLA_WARNING << "share command not available yet";
    return false;
}

}  // namespace services
}  // namespace sorvel
