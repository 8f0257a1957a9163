// One cloud-disk entry, a file or a folder: its IDs, name, kind, size and
// dates, and the local progress of uploading it and caching its pages. Travels
// as DocumentModel (a QSharedPointer). Setters store without validating.
// Actions registered on a model mirror its title and page count for the UI.
// Main thread only; no locking.
#pragma once

#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QEnableSharedFromThis>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include "common/models/document_types.h"

class KivoDocumentModelQtPrivate;

class KivoDocumentModelQt : public QObject, public QEnableSharedFromThis<KivoDocumentModelQt> {
    Q_OBJECT
  public:
    explicit KivoDocumentModelQt(QObject* parent = nullptr);
    ~KivoDocumentModelQt() override;

    QString id() const;
    void setId(const QString& id);
    QString docsId() const;
    void setDocsId(const QString& id);
    QString parentId() const;
    void setParentId(const QString& id);
    QString creatorId() const;
    QString folder() const;
    QString title() const;
    void setTitle(const QString& title);
    QString url() const;
    QString localPath() const;
    void setLocalPath(const QString& path);
    // The full 64-bit size in bytes.
    unsigned long long fileSize() const;
    void setFileSize(unsigned long long size);
    // Milliseconds since the epoch; 0 when not set.
    unsigned long long uploadTimestamp() const;
    unsigned long long timestamp() const { return uploadTimestamp(); }
    void setDate(unsigned long long ms);
    unsigned uploadSeq() const;
    void setUploadSeq(unsigned seq);
    int sharedFileType() const;
    void setSharedFileType(int type);
    QSize aspectRatio() const;
    unsigned pageCount() const;
    // False, changing nothing, when the count is already stored.
    bool setPageCount(unsigned count);
    DocsStatus docsStatus() const;
    void setDocsStatus(DocsStatus status);
    ErrorMsg getErrorMsg() const;
    void setLastErrorMsg(ErrorMsg error);
    float progress() const;
    void setProgress(float progress);
    bool uploaded() const;
    void setUploaded(bool uploaded);
    bool cached() const;
    void setCached(bool cached);
    float cacheProgress() const;
    void setCacheProgress(float progress);
    bool isSharing() const;
    void setSharingFlag(bool sharing);
    bool isDynamicPpt() const;
    void setDynamicPpt(bool dynamic);

    KivoHallaDCDocumentType originalFileType() const;
    void setOriginalFileType(KivoHallaDCDocumentType type);
    // From a file extension, in any case; unknown extensions give 0.
    void setOriginalFileType(const QString& extension);
    QString originalFileTypeString() const;
    int loadFileType() const;
    bool isFolder() const;

    // Null when no action is registered under the name.
    QSharedPointer<QAction> action(const QString& name) const;
    // The registered action, or a new one (no parent, object name = name).
    QSharedPointer<QAction> addAction(const QString& name);
    void removeAction(const QString& name);

    QString toString() const;
    // Size and upload time as the list shows them; `now` decides today and
    // yesterday, in local time.
    QPair<QString, QString> getFormatInfo() const;
    QPair<QString, QString> getFormatInfo(const QDateTime& now) const;
    static QString humanReadableSize(long long bytes, int precision);

    // The words before the time of an entry uploaded today or yesterday; the
    // translated texts are installed here at start-up.
    static void setDayWords(const QString& today, const QString& yesterday);

    KivoDocumentModelQtPrivate* d_func() { return d_ptr.data(); }
    const KivoDocumentModelQtPrivate* d_func() const { return d_ptr.data(); }

  private:
    friend class KivoDocumentModelQtPrivate;
    void updateAction(const QString& name, const QString& text, const QVariant& data);

    QScopedPointer<KivoDocumentModelQtPrivate> d_ptr;
};

typedef QSharedPointer<KivoDocumentModelQt> DocumentModel;
Q_DECLARE_METATYPE(DocumentModel)

// Writes toString(), or "document is null".
QDebug operator<<(QDebug debug, const DocumentModel& document);
