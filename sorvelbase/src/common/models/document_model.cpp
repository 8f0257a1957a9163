/*
 * Holds the data of one document in a private object and offers it through plain getters and
 * setters. parseFrom fills it from a map and goes through the public object for title and page
 * count, so that actions registered under those names follow. Actions are shared QAction objects
 * looked up by name; updates to unregistered names are ignored. The rest turns the data into text
 * for display and logs. Nothing here is locked, and the words for today and yesterday are shared
 * by all models.
 */
#include "common/models/document_model.h"

#include <QCoreApplication>

#include "common/models/document_model_p.h"

namespace {

const char kTitleAction[] = "title";
const char kPageCountAction[] = "page_count";

// The initialisers run once, when dayWords() is first called, so a translator installed later does
// not change the words; setDayWords does.
struct DayWords {
    QString today = QCoreApplication::translate("KivoDocumentModelQt", "Today");
    QString yesterday = QCoreApplication::translate("KivoDocumentModelQt", "Yesterday");
};

DayWords& dayWords() {
    static DayWords words;
    return words;
}

void registerDocumentMetaTypes() {
    qRegisterMetaType<DocumentModel>("DocumentModel");
    qRegisterMetaType<DocsStatus>("DocsStatus");
    qRegisterMetaType<ErrorMsg>("ErrorMsg");
}
// Runs the registration when the program or library is loaded, so queued connections can find the
// types by name without a call at start-up.
Q_CONSTRUCTOR_FUNCTION(registerDocumentMetaTypes)

}  // namespace

KivoDocumentModelQtPrivate::KivoDocumentModelQtPrivate(KivoDocumentModelQt* model)
    : QObject(nullptr), q_ptr(model) {}

KivoDocumentModelQtPrivate::~KivoDocumentModelQtPrivate() = default;

// An empty id takes whatever document arrives; a set one rejects a map with another id, or none,
// before anything is changed. After that two rules hold: id, type, name, url, aspect ratio and
// page count are overwritten even when the key is absent (a missing page count becomes 0), while
// the fields behind contains() keep their value.
int KivoDocumentModelQtPrivate::parseFrom(const QVariantMap& map) {
    const QString newId = map.value("id").toString();
    if (!id.isEmpty() && id != newId) {
        return kParseOtherDocument;
    }
    id = newId;
    fileType = static_cast<KivoHallaDCDocumentType>(map.value("type").toInt());
    title = map.value("name").toString();
    q_ptr->updateAction(kTitleAction, title, QVariant());
    url = map.value("doc_url").toString();
    aspectRatio = map.value("doc_aspect_ratio").toSize();
    q_ptr->setPageCount(map.value("doc_page_count").toUInt());
    if (map.contains("creator_id")) {
        creatorId = map.value("creator_id").toString();
    }
    if (map.contains("parent_id")) {
        parentId = map.value("parent_id").toString();
    }
    if (map.contains("size")) {
        fileSize = map.value("size").toULongLong();
    }
    if (map.contains("timestamp")) {
        // Stored in milliseconds, as getFormatInfo reads it; the map's value is a thousand times
        // finer, and 5000999 becomes 5000.
        uploadTimestamp = map.value("timestamp").toULongLong() / 1000;
    }
    if (map.contains("doc_folder")) {
        folder = map.value("doc_folder").toString();
    }
    if (map.contains("kivodocs_file_id")) {
        docsId = map.value("kivodocs_file_id").toString();
    }
    return kParseApplied;
}

KivoDocumentModelQt::KivoDocumentModelQt(QObject* parent)
    : QObject(parent), d_ptr(new KivoDocumentModelQtPrivate(this)) {}

KivoDocumentModelQt::~KivoDocumentModelQt() = default;

QString KivoDocumentModelQt::id() const {
    return d_ptr->id;
}
// There is no check against the present id; from here on parseFrom accepts only maps with the new
// one, or any map if it is empty.
void KivoDocumentModelQt::setId(const QString& id) {
    d_ptr->id = id;
}
QString KivoDocumentModelQt::docsId() const {
    return d_ptr->docsId;
}
void KivoDocumentModelQt::setDocsId(const QString& id) {
    d_ptr->docsId = id;
}
QString KivoDocumentModelQt::parentId() const {
    return d_ptr->parentId;
}
void KivoDocumentModelQt::setParentId(const QString& id) {
    d_ptr->parentId = id;
}
QString KivoDocumentModelQt::creatorId() const {
    return d_ptr->creatorId;
}
QString KivoDocumentModelQt::folder() const {
    return d_ptr->folder;
}
QString KivoDocumentModelQt::title() const {
    return d_ptr->title;
}
void KivoDocumentModelQt::setTitle(const QString& title) {
    d_ptr->title = title;
}
QString KivoDocumentModelQt::url() const {
    return d_ptr->url;
}
QString KivoDocumentModelQt::localPath() const {
    return d_ptr->localPath;
}
void KivoDocumentModelQt::setLocalPath(const QString& path) {
    d_ptr->localPath = path;
}
unsigned long long KivoDocumentModelQt::fileSize() const {
    return d_ptr->fileSize;
}
void KivoDocumentModelQt::setFileSize(unsigned long long size) {
    d_ptr->fileSize = size;
}
unsigned long long KivoDocumentModelQt::uploadTimestamp() const {
    return d_ptr->uploadTimestamp;
}
void KivoDocumentModelQt::setDate(unsigned long long ms) {
    d_ptr->uploadTimestamp = ms;
}
unsigned KivoDocumentModelQt::uploadSeq() const {
    return d_ptr->uploadSeq;
}
void KivoDocumentModelQt::setUploadSeq(unsigned seq) {
    d_ptr->uploadSeq = seq;
}
int KivoDocumentModelQt::sharedFileType() const {
    return d_ptr->sharedFileType;
}
void KivoDocumentModelQt::setSharedFileType(int type) {
    d_ptr->sharedFileType = type;
}
QSize KivoDocumentModelQt::aspectRatio() const {
    return d_ptr->aspectRatio;
}
unsigned KivoDocumentModelQt::pageCount() const {
    return d_ptr->pageCount;
}
DocsStatus KivoDocumentModelQt::docsStatus() const {
    return d_ptr->docsStatus;
}
void KivoDocumentModelQt::setDocsStatus(DocsStatus status) {
    d_ptr->docsStatus = status;
}
ErrorMsg KivoDocumentModelQt::getErrorMsg() const {
    return d_ptr->lastError;
}
void KivoDocumentModelQt::setLastErrorMsg(ErrorMsg error) {
    d_ptr->lastError = error;
}
float KivoDocumentModelQt::progress() const {
    return d_ptr->progress;
}
void KivoDocumentModelQt::setProgress(float progress) {
    d_ptr->progress = progress;
}
bool KivoDocumentModelQt::uploaded() const {
    return d_ptr->uploaded;
}
void KivoDocumentModelQt::setUploaded(bool uploaded) {
    d_ptr->uploaded = uploaded;
}
bool KivoDocumentModelQt::cached() const {
    return d_ptr->cached;
}
void KivoDocumentModelQt::setCached(bool cached) {
    d_ptr->cached = cached;
}
float KivoDocumentModelQt::cacheProgress() const {
    return d_ptr->cacheProgress;
}
void KivoDocumentModelQt::setCacheProgress(float progress) {
    d_ptr->cacheProgress = progress;
}
bool KivoDocumentModelQt::isSharing() const {
    return d_ptr->sharing;
}
void KivoDocumentModelQt::setSharingFlag(bool sharing) {
    d_ptr->sharing = sharing;
}
bool KivoDocumentModelQt::isDynamicPpt() const {
    return d_ptr->dynamicPresentation;
}
void KivoDocumentModelQt::setDynamicPpt(bool dynamic) {
    d_ptr->dynamicPresentation = dynamic;
}

KivoHallaDCDocumentType KivoDocumentModelQt::originalFileType() const {
    return d_ptr->fileType;
}

void KivoDocumentModelQt::setOriginalFileType(KivoHallaDCDocumentType type) {
    d_ptr->fileType = type;
}

// Expects the extension without its dot, in either case: "PPTX" gives presentation, while ".pdf"
// and unknown ones give kDocumentTypeOther.
void KivoDocumentModelQt::setOriginalFileType(const QString& extension) {
    static const QMap<QString, KivoHallaDCDocumentType> kByExtension = {
        {"ppt", kDocumentTypePresentation}, {"pptx", kDocumentTypePresentation},
        {"xls", kDocumentTypeSpreadsheet},  {"xlsx", kDocumentTypeSpreadsheet},
        {"doc", kDocumentTypeDocument},     {"docx", kDocumentTypeDocument},
        {"pdf", kDocumentTypePdf},          {"jpg", kDocumentTypeImage},
        {"jpeg", kDocumentTypeImage},       {"png", kDocumentTypeImage},
        {"bmp", kDocumentTypeImage},        {"txt", kDocumentTypeText},
    };
    d_ptr->fileType = kByExtension.value(extension.toLower(), kDocumentTypeOther);
}

QString KivoDocumentModelQt::originalFileTypeString() const {
    switch (d_ptr->fileType) {
        case kDocumentTypePresentation:
            return "ppt";
        case kDocumentTypeDocument:
            return "doc";
        case kDocumentTypeSpreadsheet:
            return "xls";
        case kDocumentTypePdf:
            return "pdf";
        case kDocumentTypeImage:
            return "jpg";
        case kDocumentTypeText:
            return "txt";
        default:
            return QString();
    }
}

int KivoDocumentModelQt::loadFileType() const {
    switch (d_ptr->fileType) {
        case kDocumentTypeFolder:
            return kDocumentTypeFolder;
        case kDocumentTypePresentation:
        case kDocumentTypeDocument:
        case kDocumentTypeSpreadsheet:
        case kDocumentTypePdf:
        case kDocumentTypeImage:
        case kDocumentTypeText:
            return kDocumentLoadTypePaged;
        // Also catches numbers outside the named types, which parseFrom casts without a check.
        default:
            return kDocumentLoadTypeOther;
    }
}

bool KivoDocumentModelQt::isFolder() const {
    return d_ptr->fileType == kDocumentTypeFolder;
}

// Returns whether the count changed. An unchanged count stops here, so an action added after the
// count was set gets its text from this method only at the next change.
bool KivoDocumentModelQt::setPageCount(unsigned count) {
    if (d_ptr->pageCount == count) {
        return false;
    }
    d_ptr->pageCount = count;
    updateAction(kPageCountAction, QString("%1").arg(count), count);
    return true;
}

QSharedPointer<QAction> KivoDocumentModelQt::action(const QString& name) const {
    return d_ptr->actions.value(name);
}

// Returns the same object for a repeated name. The new action has no text yet and gets no parent,
// so the shared pointers alone own it and no QObject deletes it a second time.
QSharedPointer<QAction> KivoDocumentModelQt::addAction(const QString& name) {
    QSharedPointer<QAction> registered = d_ptr->actions.value(name);
    if (registered.isNull()) {
        registered.reset(new QAction(nullptr));
        registered->setObjectName(name);
        d_ptr->actions.insert(name, registered);
    }
    return registered;
}

// Drops the model's reference only; a caller still holding the pointer keeps the action, which
// updateAction no longer reaches.
void KivoDocumentModelQt::removeAction(const QString& name) {
    d_ptr->actions.remove(name);
}

void KivoDocumentModelQt::updateAction(const QString& name,
                                       const QString& text,
                                       const QVariant& data) {
    const QSharedPointer<QAction> registered = d_ptr->actions.value(name);
    if (registered.isNull()) {
        return;
    }
    // Blocking keeps setText and setData from emitting changed(), so listeners are not told of the
    // update. The former state is put back, not false, so that a caller's own block survives.
    const bool wasBlocked = registered->blockSignals(true);
    registered->setText(text);
    if (data.isValid()) {
        registered->setData(data);
    }
    registered->blockSignals(wasBlocked);
}

QString KivoDocumentModelQt::toString() const {
    const KivoDocumentModelQtPrivate& d = *d_ptr;
    // All arguments go into one arg() call, so a %1 inside a url is not taken for a marker.
    // Markers are matched by rank, not number: with %5 absent, %6 takes the fifth argument, the
    // page count.
    const QString head =
        QString(
            "{ [KivoDocumentModel] id: %1, url: %2, aspectRatio: (%3, %4),currentPage: %6, "
            "uploadTimestamp: %7, fileSize: %8, originalFileType: %9")
            .arg(d.id, d.url, QString::number(d.aspectRatio.width()),
                 QString::number(d.aspectRatio.height()), QString::number(d.pageCount),
                 QString::number(d.uploadTimestamp), QString::number(d.fileSize),
                 QString::number(static_cast<int>(d.fileType)));
    const QString tail =
        QString("parent id:%1, folder:%2, docsId: %3, sharedFileType:%4 }")
            .arg(d.parentId, d.folder, d.docsId, QString::number(d.sharedFileType));
    return head + "title:" + d.title + tail;
}

QString KivoDocumentModelQt::humanReadableSize(long long bytes, int precision) {
    if (bytes == 0) {
        return "--";
    }
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    const int lastUnit = static_cast<int>(sizeof(kUnits) / sizeof(kUnits[0])) - 1;
    // Counting starts at KB: 1536 bytes give 1.5 KB, and 1048576 give 1024, divided once more to
    // 1.0 MB. The unit is chosen before rounding, so 1048570 bytes at precision 1 print as "1024.0
    // KB".
    double value = static_cast<double>(bytes) / 1024.0;
    int unit = 0;
    while (value >= 1024.0 && unit < lastUnit) {
        value /= 1024.0;
        ++unit;
    }
    // Small sizes are raised so as not to print as 0.0 at precision 1: 50 bytes are 0.049 KB and
    // show as 0.1 KB. Negative input ends here too.
    if (value <= 0.1) {
        value = 0.1;
    }
    return QString("%1 %2").arg(QString::number(value, 'f', precision), kUnits[unit]);
}

QPair<QString, QString> KivoDocumentModelQt::getFormatInfo() const {
    return getFormatInfo(QDateTime::currentDateTime());
}

// Days are compared as local calendar dates, not as spans of 24 hours: an upload at 23:50 seen at
// 00:10 counts as yesterday. Taking now as an argument lets a caller fix the reference time.
QPair<QString, QString> KivoDocumentModelQt::getFormatInfo(const QDateTime& now) const {
    const QString size = humanReadableSize(static_cast<long long>(d_ptr->fileSize), 1);
    if (d_ptr->uploadTimestamp == 0) {
        return qMakePair(size, QString("--"));
    }
    const QDateTime uploaded =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(d_ptr->uploadTimestamp)).toLocalTime();
    const QDate today = now.toLocalTime().date();
    QString when;
    if (uploaded.date() == today) {
        when = dayWords().today + uploaded.toString(" hh:mm");
    } else if (uploaded.date() == today.addDays(-1)) {
        when = dayWords().yesterday + uploaded.toString(" hh:mm");
    } else {
        // Dates after today come here too, and the year is not shown.
        when = uploaded.toString("MM-dd hh:mm");
    }
    return qMakePair(size, when);
}

void KivoDocumentModelQt::setDayWords(const QString& today, const QString& yesterday) {
    dayWords().today = today;
    dayWords().yesterday = yesterday;
}

QDebug operator<<(QDebug debug, const DocumentModel& document) {
    if (document.isNull()) {
        debug << "document is null";
    } else {
        // QDebug quotes this QString by default, whereas the C string above is printed bare.
        debug << document->toString();
    }
    return debug;
}
