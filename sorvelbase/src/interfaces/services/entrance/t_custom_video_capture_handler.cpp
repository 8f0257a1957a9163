#include "interfaces/services/entrance/t_custom_video_capture_handler.h"

#include "common/log/log_stream.h"

TCustomVideoCaptureHandler::TCustomVideoCaptureHandler() {
    qRegisterMetaType<KIVO::STRATA::KivoPublishChannel>("KIVO::STRATA::KivoPublishChannel");
}

TCustomVideoCaptureHandler::~TCustomVideoCaptureHandler() = default;

void TCustomVideoCaptureHandler::onStart(KIVO::STRATA::KivoPublishChannel channel) {
    HALLA_INFO << "channel:" << channel;
    emit publishStart(channel);
}

void TCustomVideoCaptureHandler::onStop(KIVO::STRATA::KivoPublishChannel channel) {
    HALLA_INFO << "channel:" << channel;
    emit publishStop(channel);
}
