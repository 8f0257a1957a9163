// The state of a file model: the loaded page structure in lookup tables,
// the current sheet and page, and the page images of its own document.
// The whiteboard manager and the courseware views work with it directly.
//
// Main thread; the document service's answers arrive queued. A recursive
// mutex guards the state; signals go out after it is released, except the
// change to Null while the tables are rebuilt.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "kivo_whiteboard_global.h"
#include "service/docs/kivo_docs_types.h"

namespace KIVOWHITEBOARDVIEW {

class KivoFileModel;

class KIVOWHITEBOARDVIEW_EXPORT KivoFileModelPrivate : public QObject {
    Q_OBJECT
  public:
    enum Status { Null = 0, Loading = 1, Ready = 2, Unloading = 3, Error = 4 };
    Q_ENUM(Status)
    enum DocumentError {
        NoError = 0,
        UnknownError = 1,
        FileNotFoundError = 2,
        InvalidFileFormatError = 3,
        IncorrectPasswordError = 4,
        UnsupportedSecuritySchemeError = 5,
        TimeOutError = 6,
        NetworkNotSupport = 7,
        NetworkError = 8,
        NetworkHeaderNotValid = 9,
        ImageLoadError = 10,
    };
    Q_ENUM(DocumentError)

    explicit KivoFileModelPrivate(KivoFileModel* owner);
    ~KivoFileModelPrivate() override;

    // What the manager knows of a document whiteboard before it is loaded.
    void setDocsId(const QString& fileId);
    void setFileName(const QString& fileName);
    void setDocumentType(int type);
    void appendSheetName(const QString& name);
    // Takes a loaded document's page structure (the manager hands over the
    // one it loaded for a new document whiteboard).
    void setDocument(const KivoDocumentFileDetailInfo& doc);

    // Asks for the page structure; loadFinished answers (at once when Ready;
    // nothing while Loading).
    void load();
    Status status() const;
    void setStatus(Status status);
    int documentType() const;
    bool isLikePPT() const;
    bool isLikeExcel() const;
    bool isLoadImage() const;
    // Empties the page tables; the document type becomes 0.
    void invalidate();

    // An empty name means the current file; unknown names and pages answer
    // 0, empty, (0, 0), or (-1, -1) for a virtual page.
    int pageCount(const QString& name = QString()) const;
    QSize documentSize(const QString& name = QString()) const;
    int getPageIndex(int page, const QString& name = QString()) const;
    QSizeF realPageSize(int page, const QString& name = QString()) const;
    QList<int> getVirtualPagenums(int page, const QString& name = QString()) const;
    int getPageSplitOrientation(int page, const QString& name = QString()) const;
    QSizeF virtualPageSize(int virtualPage) const;
    int virtualPageCount() const;
    int getRealPageIndex(int virtualPage) const;

    bool isSmallImage(int page) const;
    bool isSmallImage(QSize size) const;
    bool isImageNeedScroll(int page, QSize) const;
    bool isImageNeedScroll(QSize image, QSize) const;

    // The answer comes as getPageImageFinsh or getImagePathFinsh, or never.
    void getPageImage(int virtualPage, double rate);

    int currentPage() const;
    // Ignores pages below 0 or beyond the current file; `quiet` keeps the
    // signal back.
    void setCurrentPage(int page, bool quiet = false);
    bool canGoToPreviousPage() const;
    bool canGoToNextPage() const;

    const QStringList& getFileNameList() const;
    const QString& getCurrentFileName() const;
    const QString& getCurrentFileUrl() const;

    KivoFileModel* owner() const { return m_owner; }

  public slots:
    void goToPreviousPage();
    void goToNextPage();
    // Switches the sheet shown; statusChanged_doc(2) makes the views redraw.
    void onCurrentFileChange(const QString& fileName);

  signals:
    void loadFinished(KivoDocsErrorCode errorCode);
    void statusChanged_doc(int status);
    void currentPageChanged_doc(int currentPage);
    void pageCountChanged_doc(int pageCount);
    void getPageImageFinsh(QString docid, uint virtualPage, QPixmap pixmap);
    void getImagePathFinsh(QString docid, uint virtualPage, uint width, uint height, QString path,
                           bool smallImage);

  private slots:
    void onLoadNotify(KivoSeq seq, KivoDocsErrorCode errorCode,
                      QSharedPointer<KivoDocumentFileDetailInfo> doc);

  private:
    friend class KivoFileModel;

    struct VirtualPage {
        int virtualPageNumber = 0;
        int pageNumber = 0;
        int width = 0;
        int height = 0;
    };
    struct RealPage {
        int position = 0;  // within its file, from 1
        int pageNumber = 0;
        int virtualPageCount = 0;
        int splitOrientation = 0;
        QString fileName;
        int width = 0;
        int height = 0;
        QList<int> virtualPages;
    };
    struct File {
        QString name;
        QList<int> pages;
        QSize documentSize;
    };

    const File* file(const QString& name) const;
    const RealPage* realPage(int page, const QString& name) const;
    QSize roundedFirstPage(int page) const;

    KivoFileModel* m_owner;
    QString m_authKey;
    QList<KivoSeq> m_pendingLoads;
    Status m_status = Null;
    int m_documentType = 0;
    bool m_canGoPrevious = false;
    bool m_canGoNext = false;
    int m_currentPage = 0;
    QString m_fileId;
    QStringList m_fileNames;
    QStringList m_thumbnailUrls;
    QString m_currentFileName;
    QString m_currentFileUrl;
    QMap<int, VirtualPage> m_virtualPages;
    QMap<int, RealPage> m_realPages;
    QMap<QString, File> m_files;
    mutable QRecursiveMutex m_mutex;
    QString m_fileName;
    QStringList m_pptNotes;
};

}  // namespace KIVOWHITEBOARDVIEW
