// What the cloud disk uses of the whiteboard library's file manager: uploads
// for conversion, page caching, cache queries and save-as. The whiteboard
// library implements these classes; until it is present the entry's
// neighbours answer no file manager (KivoEntryNeighbours::whiteboardFileManager).
//
// Each operation returns a reply object owned by the file manager (the same
// reply for the same running request), or null when it refused to start.
// Replies report through their signals, possibly from inside cancel().
// Main thread.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

namespace KIVOWHITEBOARDVIEW {

// Sequence number of a cache query; 0 is never used.
using KivoSeq = quint64;
// 0 success; any other number is the library's failure code.
using KivoWhiteboardError = int;

enum DocsRenderType : int {
    kDocsRenderTypeStatic = 3,
    kDocsRenderTypeDynamic = 6,
};

enum UploadStatus : int {
    kUploadStatusUploading = 0,
    kUploadStatusConverting = 1,
};

struct KivoFileProgress {
    float percent = 0;  // 0 to 100
    qint64 count = 0;
};

class KivoFileUploadReply : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    virtual void cancel() = 0;

  signals:
    void progressChanged(KIVOWHITEBOARDVIEW::UploadStatus status,
                         KIVOWHITEBOARDVIEW::KivoFileProgress progress);
    // fileId: the converted document's ID in the document service.
    void finished(int error, const QString& fileId);
    void canceled(int error);
};

class KivoFileCacheReply : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    virtual void cancel() = 0;

  signals:
    void progressChanged(KIVOWHITEBOARDVIEW::KivoFileProgress progress);
    void finished(int error);
    void canceled(int error);
};

class KivoFileSaveAsReply : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  signals:
    void finished(int error);
    void canceled(int error);
};

class KivoFileManager : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    virtual KivoFileUploadReply* upload(const QString& path,
                                        DocsRenderType renderType,
                                        const QString& password) = 0;
    virtual KivoFileCacheReply* cacheFile(const QString& fileId, const QString& authKey) = 0;
    // 0 when refused; otherwise queryCacheIsExistFinished follows with it.
    virtual KivoSeq queryCacheIsExist(const QString& fileId, const QString& authKey) = 0;
    virtual KivoFileSaveAsReply* saveAsFile(const QString& fileId,
                                            const QString& localPath,
                                            const QString& authKey) = 0;

  signals:
    void queryCacheIsExistFinished(KIVOWHITEBOARDVIEW::KivoSeq seq, int error, bool exists);
};

}  // namespace KIVOWHITEBOARDVIEW

Q_DECLARE_METATYPE(KIVOWHITEBOARDVIEW::UploadStatus)
Q_DECLARE_METATYPE(KIVOWHITEBOARDVIEW::KivoFileProgress)
