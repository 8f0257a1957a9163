/*
 * Holds the page structure of one document and answers questions about pages, sizes and type from
 * lookup tables. A load runs from load() through the document service's queued answer to
 * onLoadNotify(), which matches the request number and lets setDocument() rebuild the tables.
 * Lookups go from a position in a sheet to a page number, and from there to the page. The public
 * class reads the private object's fields under the same recursive mutex, so methods may call one
 * another while holding it.
 */
#include "model/kivo_file_model.h"

#include <QMutexLocker>

#include <algorithm>

#include "model/kivo_file_model_p.h"
#include "service/docs/kivo_docs_service.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

constexpr int kDocsTypeSlides = 1;
constexpr int kDocsTypeSpreadsheet = 4;
constexpr int kDocsTypeImage = 16;
constexpr int kDocsTypeDynamicSlides = 512;

constexpr int kSmallImageWidth = 640;
constexpr int kSmallImageHeight = 400;
constexpr double kScrollAspect = 2.2;

bool tallerThanScrollAspect(QSize size) {
    return size.width() > 0 && double(size.height()) / size.width() > kScrollAspect;
}

// Pages of one size whose height is between 0.48 and 1.0 of their width are
// shown like slides.
bool slideShaped(const KivoDocumentPageInfo& page, const KivoDocumentPageInfo& first) {
    if (page.width != first.width || page.height != first.height || page.width <= 0)
        return false;
    // The width test above keeps this from dividing by 0. Both limits are exclusive: 1280 x 720
    // gives 0.5625 and passes, while a square page (1.0) and an upright 600 x 800 page (1.33) do
    // not.
    const double aspect = double(page.height) / page.width;
    return aspect < 1.0 && aspect > 0.48;
}

}  // namespace

KivoFileModel::KivoFileModel(QObject* parent) : QObject(parent), d(new KivoFileModelPrivate(this)) {}

KivoFileModel::~KivoFileModel() {
    delete d;
}

QString KivoFileModel::fileId() const {
    QMutexLocker lock(&d->m_mutex);
    return d->m_fileId;
}

QString KivoFileModel::fileName() const {
    QMutexLocker lock(&d->m_mutex);
    return d->m_fileName;
}

QString KivoFileModel::authKey() const {
    QMutexLocker lock(&d->m_mutex);
    return d->m_authKey;
}

QStringList KivoFileModel::sheetList() const {
    QMutexLocker lock(&d->m_mutex);
    return d->m_fileNames;
}

QStringList KivoFileModel::thumbnailUrls() const {
    QMutexLocker lock(&d->m_mutex);
    return d->m_thumbnailUrls;
}

QStringList KivoFileModel::pptNotes() const {
    QMutexLocker lock(&d->m_mutex);
    return d->m_pptNotes;
}

int KivoFileModel::docsType() const {
    QMutexLocker lock(&d->m_mutex);
    return d->m_documentType;
}

int KivoFileModel::pageCount() const {
    QMutexLocker lock(&d->m_mutex);
    int count = 0;
    for (const QString& name : d->m_fileNames)
        count += d->pageCount(name);
    return count;
}

KivoFileModelPrivate::KivoFileModelPrivate(KivoFileModel* owner) : QObject(nullptr), m_owner(owner) {
    QMutexLocker lock(&m_mutex);
    KivoDocsService* service = KivoDocsService::instance();
    connect(service, &KivoDocsService::loadNotify, this, &KivoFileModelPrivate::onLoadNotify,
            Qt::QueuedConnection);
    // Images of other documents are dropped by their ID. The lambda goes through m_owner, whose d
    // is assigned only after this constructor returns; queued delivery keeps it from running
    // earlier.
    connect(
        service, &KivoDocsService::docsFilePageImageAvailable, this,
        [this](const QString& docsId, uint page, const QPixmap& pixmap) {
            if (docsId == m_owner->fileId())
                emit getPageImageFinsh(docsId, page, pixmap);
        },
        Qt::QueuedConnection);
    connect(
        service, &KivoDocsService::docsFilePageImaegPathAvailable, this,
        [this](const QString& docsId, uint page, uint width, uint height, const QString& path,
               bool smallImage) {
            if (docsId == m_owner->fileId())
                emit getImagePathFinsh(docsId, page, width, height, path, smallImage);
        },
        Qt::QueuedConnection);
}

KivoFileModelPrivate::~KivoFileModelPrivate() {
    disconnect(KivoDocsService::instance(), nullptr, this, nullptr);
}

void KivoFileModelPrivate::setDocsId(const QString& fileId) {
    QMutexLocker lock(&m_mutex);
    m_fileId = fileId;
}

void KivoFileModelPrivate::setFileName(const QString& fileName) {
    QMutexLocker lock(&m_mutex);
    m_fileName = fileName;
}

void KivoFileModelPrivate::setDocumentType(int type) {
    QMutexLocker lock(&m_mutex);
    m_documentType = type;
}

void KivoFileModelPrivate::appendSheetName(const QString& name) {
    QMutexLocker lock(&m_mutex);
    m_fileNames.append(name);
    if (m_currentFileName.isEmpty())
        m_currentFileName = name;
}

// A call after Error asks again. When Ready, loadFinished goes out before this method returns, so
// a caller has to be connected beforehand.
void KivoFileModelPrivate::load() {
    QMutexLocker lock(&m_mutex);
    if (m_status == Loading)
        return;
    if (m_status == Ready) {
        lock.unlock();
        emit loadFinished(0);
        return;
    }
    setStatus(Loading);
    const QString fileId = m_fileId;
    const QString authKey = m_authKey;
    // The service is called on copies, with this lock given up. Its answer is queued, so on this
    // thread onLoadNotify() cannot run before the request number is filed below.
    lock.unlock();
    const KivoSeq seq = KivoDocsService::instance()->load(fileId, authKey);
    lock.relock();
    m_pendingLoads.append(seq);
}

KivoFileModelPrivate::Status KivoFileModelPrivate::status() const {
    QMutexLocker lock(&m_mutex);
    return m_status;
}

void KivoFileModelPrivate::setStatus(Status status) {
    QMutexLocker lock(&m_mutex);
    if (m_status == status)
        return;
    m_status = status;
    // Gives up only this call's own level of the recursive mutex: a caller that holds it too, as
    // setDocument() does for Null, keeps it during the signal.
    lock.unlock();
    emit statusChanged_doc(status);
}

int KivoFileModelPrivate::documentType() const {
    QMutexLocker lock(&m_mutex);
    return m_documentType;
}

bool KivoFileModelPrivate::isLikePPT() const {
    return documentType() == kDocsTypeSlides;
}

bool KivoFileModelPrivate::isLikeExcel() const {
    return documentType() == kDocsTypeSpreadsheet;
}

bool KivoFileModelPrivate::isLoadImage() const {
    return documentType() == kDocsTypeImage;
}

void KivoFileModelPrivate::invalidate() {
    QMutexLocker lock(&m_mutex);
    m_virtualPages.clear();
    m_realPages.clear();
    m_documentType = 0;
}

const KivoFileModelPrivate::File* KivoFileModelPrivate::file(const QString& name) const {
    const auto it = m_files.constFind(name.isEmpty() ? m_currentFileName : name);
    return it == m_files.constEnd() ? nullptr : &it.value();
}

const KivoFileModelPrivate::RealPage* KivoFileModelPrivate::realPage(int page,
                                                                     const QString& name) const {
    // getPageIndex() answers 0 for an unknown page, which finds nothing here as long as no page is
    // numbered 0.
    const auto it = m_realPages.constFind(getPageIndex(page, name));
    return it == m_realPages.constEnd() ? nullptr : &it.value();
}

int KivoFileModelPrivate::pageCount(const QString& name) const {
    QMutexLocker lock(&m_mutex);
    const File* f = file(name);
    return f ? f->pages.size() : 0;
}

QSize KivoFileModelPrivate::documentSize(const QString& name) const {
    QMutexLocker lock(&m_mutex);
    const File* f = file(name);
    return f ? f->documentSize : QSize(0, 0);
}

// Turns a position in a sheet, counted from 1, into the document's page number. If the second
// sheet holds pages 4 and 5, its position 2 gives 5, and positions 0 and 3 give 0.
int KivoFileModelPrivate::getPageIndex(int page, const QString& name) const {
    QMutexLocker lock(&m_mutex);
    const File* f = file(name);
    if (!f || page < 1 || page > f->pages.size())
        return 0;
    return f->pages.at(page - 1);
}

QSizeF KivoFileModelPrivate::realPageSize(int page, const QString& name) const {
    QMutexLocker lock(&m_mutex);
    const RealPage* p = realPage(page, name);
    return p ? QSizeF(p->width, p->height) : QSizeF(0, 0);
}

QList<int> KivoFileModelPrivate::getVirtualPagenums(int page, const QString& name) const {
    QMutexLocker lock(&m_mutex);
    const RealPage* p = realPage(page, name);
    return p ? p->virtualPages : QList<int>();
}

int KivoFileModelPrivate::getPageSplitOrientation(int page, const QString& name) const {
    QMutexLocker lock(&m_mutex);
    const RealPage* p = realPage(page, name);
    return p ? p->splitOrientation : 0;
}

QSizeF KivoFileModelPrivate::virtualPageSize(int virtualPage) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_virtualPages.constFind(virtualPage);
    return it == m_virtualPages.constEnd() ? QSizeF(-1, -1) : QSizeF(it->width, it->height);
}

int KivoFileModelPrivate::virtualPageCount() const {
    QMutexLocker lock(&m_mutex);
    return m_virtualPages.size();
}

// Goes the other way, from virtual page to page number to position. The result counts within the
// page's own sheet: with the sheet holding pages 4 and 5, a virtual page of page 5 gives 2.
int KivoFileModelPrivate::getRealPageIndex(int virtualPage) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_virtualPages.constFind(virtualPage);
    if (it == m_virtualPages.constEnd())
        return 0;
    const auto page = m_realPages.constFind(it->pageNumber);
    return page == m_realPages.constEnd() ? 0 : page->position;
}

QSize KivoFileModelPrivate::roundedFirstPage(int page) const {
    const QSizeF size = realPageSize(page, QString());
    return QSize(qRound(size.width()), qRound(size.height()));
}

bool KivoFileModelPrivate::isSmallImage(int page) const {
    return page <= 1 && isSmallImage(roundedFirstPage(page));
}

// Both limits have to hold and are inclusive: 640 x 400 is small, 641 x 100 is not. The size (0,
// 0), which an unknown page yields, counts as small too.
bool KivoFileModelPrivate::isSmallImage(QSize size) const {
    return size.width() <= kSmallImageWidth && size.height() <= kSmallImageHeight;
}

bool KivoFileModelPrivate::isImageNeedScroll(int page, QSize) const {
    return page <= 1 && tallerThanScrollAspect(roundedFirstPage(page));
}

bool KivoFileModelPrivate::isImageNeedScroll(QSize image, QSize) const {
    return tallerThanScrollAspect(image);
}

void KivoFileModelPrivate::getPageImage(int virtualPage, double rate) {
    KivoDocsService::instance()->getPageImage(m_owner->fileId(), virtualPage,
                                              static_cast<float>(rate));
}

int KivoFileModelPrivate::currentPage() const {
    QMutexLocker lock(&m_mutex);
    return m_currentPage;
}

void KivoFileModelPrivate::setCurrentPage(int page, bool quiet) {
    QMutexLocker lock(&m_mutex);
    const int count = pageCount();
    // Page 0, the initial value, is accepted; setting the current page again sends no signal.
    if (page < 0 || page > count || page == m_currentPage)
        return;
    m_currentPage = page;
    lock.unlock();
    if (!quiet)
        emit currentPageChanged_doc(page);
    lock.relock();
    // Worked out from m_currentPage and not from the argument, because a slot of the signal may
    // have moved to another page. On page 5 of 5, previous is true and next is false.
    m_canGoPrevious = m_currentPage > 1;
    m_canGoNext = m_currentPage < pageCount();
}

bool KivoFileModelPrivate::canGoToPreviousPage() const {
    QMutexLocker lock(&m_mutex);
    return m_canGoPrevious;
}

bool KivoFileModelPrivate::canGoToNextPage() const {
    QMutexLocker lock(&m_mutex);
    return m_canGoNext;
}

void KivoFileModelPrivate::goToPreviousPage() {
    QMutexLocker lock(&m_mutex);
    // The test is needed because setCurrentPage() accepts 0: without it, a step back from page 1
    // would leave the first page.
    if (m_currentPage > 1)
        setCurrentPage(m_currentPage - 1, false);
}

void KivoFileModelPrivate::goToNextPage() {
    QMutexLocker lock(&m_mutex);
    if (m_currentPage < pageCount())
        setCurrentPage(m_currentPage + 1, false);
}

void KivoFileModelPrivate::onCurrentFileChange(const QString& fileName) {
    QMutexLocker lock(&m_mutex);
    if (fileName == m_currentFileName)
        return;
    m_currentFileName = fileName;
    lock.unlock();
    // Sent directly, since setStatus() stays silent when the status is already Ready. The current
    // page number is kept.
    emit statusChanged_doc(Ready);
}

// Refers to the live list, which setDocument() clears and refills; copy it to keep the names
// across a load.
const QStringList& KivoFileModelPrivate::getFileNameList() const {
    return m_fileNames;
}

const QString& KivoFileModelPrivate::getCurrentFileName() const {
    return m_currentFileName;
}

const QString& KivoFileModelPrivate::getCurrentFileUrl() const {
    return m_currentFileUrl;
}

void KivoFileModelPrivate::onLoadNotify(KivoSeq seq, KivoDocsErrorCode errorCode,
                                        QSharedPointer<KivoDocumentFileDetailInfo> doc) {
    QMutexLocker lock(&m_mutex);
    // A number missing from the list belongs to another request. Taking it out also makes a
    // repeated answer have no effect.
    if (!m_pendingLoads.removeOne(seq))
        return;
    lock.unlock();
    // The document decides, not the error code: if there is one, loadFinished carries 0 whatever
    // the code was.
    if (doc) {
        setDocument(*doc);
        emit loadFinished(0);
    } else {
        setStatus(Error);
        emit loadFinished(errorCode);
    }
}

void KivoFileModelPrivate::setDocument(const KivoDocumentFileDetailInfo& doc) {
    QMutexLocker lock(&m_mutex);
    m_virtualPages.clear();
    m_realPages.clear();
    m_files.clear();
    m_documentType = 0;
    // Passing through Null makes the later setStatus(Ready) a real change, so the views are told
    // even when a Ready model takes a new document. Slots called directly on this thread find the
    // page tables empty.
    setStatus(Null);
    m_documentType = doc.docsType;
    m_fileName = doc.fileName;
    m_fileNames.clear();
    m_thumbnailUrls.clear();

    bool slideLike = !doc.subFiles.isEmpty();
    // A lone sub-file goes by the document's name, except in a spreadsheet, where even a single
    // sheet keeps its own.
    const bool ownSheetNames = doc.subFiles.size() >= 2 || doc.docsType == kDocsTypeSpreadsheet;
    for (const KivoDocumentSubFileInfo& sub : doc.subFiles) {
        const QString name = ownSheetNames ? sub.name : doc.fileName;
        if (doc.docsType == kDocsTypeDynamicSlides)
            m_currentFileUrl = sub.url;
        File& entry = m_files[name];
        entry.name = name;
        int widest = 0;
        int height = 0;
        for (int j = 0; j < sub.pages.size(); ++j) {
            const KivoDocumentPageInfo& page = sub.pages.at(j);
            entry.pages.append(page.pageNumber);
            // Page numbers are keys for the whole document, while the position j + 1 starts again
            // at 1 in each sub-file.
            RealPage& real = m_realPages[page.pageNumber];
            real = RealPage{j + 1,
                            page.pageNumber,
                            page.virtualPages.size(),
                            page.splitOrientation,
                            name,
                            page.width,
                            page.height,
                            {}};
            for (const KivoDocumentVirtualPage& virt : page.virtualPages) {
                m_virtualPages[virt.virtualPageNumber] =
                    VirtualPage{virt.virtualPageNumber, page.pageNumber, virt.width, virt.height};
                real.virtualPages.append(virt.virtualPageNumber);
            }
            m_thumbnailUrls.append(page.thumbnailUrl);
            // Measures the pages as one column: 800 x 600 above 1000 x 700 gives a document size
            // of 1000 x 1300.
            widest = std::max(widest, page.width);
            height += page.height;
            // Pages are compared with the first page of their own sub-file, so sheets may differ
            // in size from one another. One unsuitable page settles it for the whole document.
            slideLike = slideLike && slideShaped(page, sub.pages.first());
        }
        entry.documentSize = QSize(widest, height);
        m_fileNames.append(name);
    }
    // A document of another type becomes a presentation here when its pages look like slides, so
    // documentType() may differ from the type that was delivered.
    if (slideLike && doc.docsType != kDocsTypeSpreadsheet && doc.docsType != kDocsTypeImage &&
        doc.docsType != kDocsTypeDynamicSlides)
        m_documentType = kDocsTypeSlides;
    // The sheet shown survives a reload if the new document has one of that name; otherwise the
    // first is taken, or an empty name if there is none.
    if (m_currentFileName.isEmpty() || !m_fileNames.contains(m_currentFileName))
        m_currentFileName = m_fileNames.value(0);
    // Counts the pages of all sheets, unlike pageCount() with an empty name, and is read before
    // the mutex is released.
    const int pages = m_realPages.size();
    lock.unlock();
    setStatus(Ready);
    emit pageCountChanged_doc(pages);
}

}  // namespace KIVOWHITEBOARDVIEW
