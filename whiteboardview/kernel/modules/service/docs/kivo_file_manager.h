// Document transfers of the whiteboard library: upload for conversion,
// download into the cache, cache query and save-as. Each transfer answers
// through a reply object that the manager owns (the same reply for a request
// number already filed) and deletes later, on the event loop, after its
// final signal; the caller connects to it and may cancel it, never deletes
// it. Failures arrive as KivoWhiteboardError codes. Main thread.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include "engine/kivo_whiteboard_error.h"
#include "kivo_whiteboard_global.h"
#include "service/docs/kivo_docs_types.h"

namespace KIVOWHITEBOARDVIEW {

class KivoFileManagerPrivate;
struct KivoFileUploadReplyPrivate;
struct KivoFileCacheReplyPrivate;
struct KivoFileSaveAsReplyPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoFileUploadReply : public QObject {
    Q_OBJECT
  public:
    enum UploadStatus {
        kUploadStatusUploading = 0,
        kUploadStatusConvering = 1,  // the service converts the file
    };
    Q_ENUM(UploadStatus)

    explicit KivoFileUploadReply(QObject* parent = nullptr);
    ~KivoFileUploadReply() override;
    // The answer is canceled() (or the transfer's own end, if it came first).
    virtual void cancel();

  signals:
    void progressChanged(KIVOWHITEBOARDVIEW::KivoFileUploadReply::UploadStatus status,
                         KIVOWHITEBOARDVIEW::KivoFileProgress progress);
    // fileId: the converted document's id, empty when none came.
    void finished(KIVOWHITEBOARDVIEW::KivoWhiteboardError error_code, QString fileId);
    void canceled(KIVOWHITEBOARDVIEW::KivoWhiteboardError error_code);

  private:
    friend class KivoFileManagerPrivate;
    friend class KivoFileManager;
    KivoFileUploadReplyPrivate* d;
};

class KIVOWHITEBOARDVIEW_EXPORT KivoFileCacheReply : public QObject {
    Q_OBJECT
  public:
    explicit KivoFileCacheReply(QObject* parent = nullptr);
    ~KivoFileCacheReply() override;
    virtual void cancel();
    QString fileId() const;

  signals:
    void progressChanged(KIVOWHITEBOARDVIEW::KivoFileProgress progress);
    void finished(KIVOWHITEBOARDVIEW::KivoWhiteboardError error_code);
    void canceled(KIVOWHITEBOARDVIEW::KivoWhiteboardError error_code);

  private:
    friend class KivoFileManagerPrivate;
    friend class KivoFileManager;
    KivoFileCacheReplyPrivate* d;
};

class KIVOWHITEBOARDVIEW_EXPORT KivoFileSaveAsReply : public QObject {
    Q_OBJECT
  public:
    explicit KivoFileSaveAsReply(QObject* parent = nullptr);
    ~KivoFileSaveAsReply() override;
    // The document library cannot stop a save-as: no answer follows.
    virtual void cancel();

  signals:
    // The share of the file received so far, while it downloads.
    void progressChanged(KIVOWHITEBOARDVIEW::KivoFileProgress progress);
    void finished(KIVOWHITEBOARDVIEW::KivoWhiteboardError error_code);
    void canceled(KIVOWHITEBOARDVIEW::KivoWhiteboardError error_code);

  private:
    friend class KivoFileManagerPrivate;
    friend class KivoFileManager;
    KivoFileSaveAsReplyPrivate* d;
};

class KIVOWHITEBOARDVIEW_EXPORT KivoFileManager : public QObject {
    Q_OBJECT
  public:
    explicit KivoFileManager(QObject* parent = nullptr);
    ~KivoFileManager() override;

    virtual KivoFileUploadReply* upload(const QString& path, DocsRenderType renderType,
                                        const QString& password);
    virtual KivoFileCacheReply* cacheFile(const QString& fileId, const QString& authKey);
    // queryCacheIsExistFinished answers with the number returned.
    virtual KivoSeq queryCacheIsExist(const QString& fileId, const QString& authKey);
    virtual KivoFileSaveAsReply* saveAsFile(const QString& fileId, const QString& path,
                                            const QString& authKey);

  signals:
    void queryCacheIsExistFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                   KIVOWHITEBOARDVIEW::KivoWhiteboardError error_code, bool exist);

  private:
    friend class KivoFileManagerPrivate;
    KivoFileManagerPrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW

Q_DECLARE_METATYPE(KIVOWHITEBOARDVIEW::KivoFileUploadReply::UploadStatus)
