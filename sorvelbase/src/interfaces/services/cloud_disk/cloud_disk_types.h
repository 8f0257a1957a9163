// The values the cloud disk service and its callers share: one file or
// folder record, the disk area an operation works on, and the stage of an
// upload.
#pragma once

#include <QMetaType>
#include <QString>

// One cloud-disk file or folder as the cloud disk service answers it. The
// default record (empty texts, zeros, false) is the answer of a failure.
struct CloudDiskFileInfo {
    QString fileId;
    QString parentFileId;
    // The converted document in the document service; empty for folders.
    QString docsFileId;
    QString fileName;
    int fileType = 0;  // ITCloudDiskService::detectFileType bits
    qint64 fileSize = 0;
    qint64 createTime = 0;
    bool isDynamicPpt = false;
};

// The disk area; the server gives the numbers their meaning, the client
// passes them through.
enum CloudDiskZoomType : int {
    kCloudDiskZoomTypePersonal = 0,
    kCloudDiskZoomTypeRoom = 1,
};

// The whiteboard library's upload status, passed on unchanged.
enum CloudDiskUploadStage : int {
    kCloudDiskUploadStageUploading = 0,
    kCloudDiskUploadStageConverting = 1,
};

Q_DECLARE_METATYPE(CloudDiskUploadStage)
