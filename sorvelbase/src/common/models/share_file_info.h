// A cloud document handed to sharing: the cloud disk's file ID, the name
// shown as the share's title, the document kind as the cloud disk numbers it
// (1, 2, 4, 8, 16, 32; 512 a dynamic presentation) and the document
// service's file ID, without which the share service refuses it. Plain value.
#pragma once

#include <QMetaType>
#include <QString>

class TFileInfo {
  public:
    QString fileId;
    QString title;
    int fileType = 0;
    QString docsFileId;
};

Q_DECLARE_METATYPE(TFileInfo)
