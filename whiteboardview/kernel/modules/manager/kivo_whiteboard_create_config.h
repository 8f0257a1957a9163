// How to create a whiteboard: plain, from raw data (name, aspect ratio of
// the whole surface, page count), or a document whiteboard from a converted
// document's file ID. The caller fills one and passes it by reference.
#pragma once

#include <QScopedPointer>
#include <QString>

#include "kivo_whiteboard_global.h"
#include "model/whiteboard/kivo_whiteboard_mode.h"

namespace KIVOWHITEBOARDVIEW {

class KivoWhiteboardCreateConfigPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardCreateConfig {
  public:
    struct WhiteboardData {
        QString name;
        quint32 aspectWidth = 0;
        quint32 aspectHeight = 0;
        qint32 pageCount = 0;
    };

    explicit KivoWhiteboardCreateConfig(WhiteboardMode mode);
    ~KivoWhiteboardCreateConfig();
    KivoWhiteboardCreateConfig(const KivoWhiteboardCreateConfig&) = delete;
    KivoWhiteboardCreateConfig& operator=(const KivoWhiteboardCreateConfig&) = delete;

    void setWhiteboardMode(WhiteboardMode mode);
    WhiteboardMode whiteboardMode() const;
    void setFileId(const QString& fileId);
    QString fileId() const;
    void setWhiteboardRawData(const WhiteboardData& data);
    WhiteboardData whiteboardRawData() const;

  private:
    QScopedPointer<KivoWhiteboardCreateConfigPrivate> d;
};

}  // namespace KIVOWHITEBOARDVIEW
