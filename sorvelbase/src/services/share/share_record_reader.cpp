#include "services/share/share_record_reader.h"

namespace sorvel {
namespace services {

ShareContentType shareContentTypeOf(qint64 gatewayType) {
    return gatewayType >= kShareContentNone && gatewayType <= kShareContentAuxiliaryCamera
               ? static_cast<ShareContentType>(gatewayType)
               : kShareContentNone;
}

TShareModel::VideoPlayState videoPlayStateOf(qint64 gatewayState) {
    return gatewayState >= TShareModel::kVideoPlayStateInitial &&
                   gatewayState <= TShareModel::kVideoPlayStatePaused
               ? static_cast<TShareModel::VideoPlayState>(gatewayState)
               : TShareModel::kVideoPlayStateUnknown;
}

void fillShareModel(TShareModel* model, const KivoGateway::Share::ShareFileInfo& record) {
    model->setID(record.id);
    model->setTitle(record.title);
    model->setContentType(shareContentTypeOf(record.type));
    model->setCreatorID(QString::number(record.creatorId));
    model->setCreatorName(record.creatorName);
    model->setCreateTime(record.createTime);
    model->setSheetIndex(record.sheetIndex);
    model->setVideoPlayState(videoPlayStateOf(record.videoPlayState));
    // The record is kept even when its metadata does not read.
    switch (model->getContentType()) {
        case kShareContentWhiteboard: {
            TWhiteboardMetaData meta;
            meta.fromJson(record.metaData);
            model->setWhiteboardMetaData(meta);
            break;
        }
        case kShareContentFile: {
            TFileMetaData meta;
            meta.fromJson(record.metaData);
            model->setFileMetaData(meta);
            break;
        }
        case kShareContentMediaFile:
        case kShareContentScreen: {
            TVideoMetaData meta;
            meta.fromJson(record.metaData);
            model->setVideoMetaData(meta);
            break;
        }
        case kShareContentAuxiliaryCamera: {
            TAuxiliaryCameraMetaData meta;
            meta.fromJson(record.metaData);
            model->setAuxiliaryCameraMetaData(meta);
            break;
        }
        case kShareContentNone:
            break;
    }
}

TShareModelSharedPointer shareModelOf(const KivoGateway::Share::ShareFileInfo& record) {
    TShareModelSharedPointer model(new TShareModel());
    fillShareModel(model.data(), record);
    return model;
}

}  // namespace services
}  // namespace sorvel
