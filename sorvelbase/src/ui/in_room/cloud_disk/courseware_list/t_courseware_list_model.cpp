/*
 * Turns a list of documents with check flags into table cells, and check clicks and typed names
 * into signals. Cell values are read from the documents on each call, so progress that changed in
 * place appears once refreshAfterDocumentsUpdateInternal makes the views ask again. Both add
 * methods drop null documents, and the lookups and summaries further down dereference rows relying
 * on that; a new way to add rows must keep the filter. Checking is reported through
 * checkStateChanged, while a rename leaves the row alone and only sends renameRequest. Indexes
 * taken and returned are this model's own, so a proxy's have to be mapped first.
 */
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"

#include <algorithm>

#include <QRegExp>

#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace {

// The registration is a side effect of initialising this constant at program start; the
// constructor mentions it only so that it counts as used.
const int kTitleInfoType = qRegisterMetaType<TCoursewareListModel::TitleInfo>(
    "TCoursewareListModel::TitleInfo");

// Runs once for each model, from the constructor, so painting later just looks up a ready pixmap.
// The themer must therefore be usable before a model is made, and a later theme change does not
// reach pixmaps already kept.
QMap<int, QPixmap> formatIcons() {
    const struct {
        int type;
        const char* icon;
    } table[] = {
        {kDocumentTypePresentation, Theme::Icon::kFormatPpt},
        {kDocumentTypeDocument, Theme::Icon::kFormatDoc},
        {kDocumentTypeSpreadsheet, Theme::Icon::kFormatXlsx},
        {kDocumentTypePdf, Theme::Icon::kFormatPdf},
        {kDocumentTypeImage, Theme::Icon::kFormatImage},
        {kDocumentTypeText, Theme::Icon::kFormatTxt},
        {kDocumentTypeFolder, Theme::Icon::kFormatFolder},
        {kDocumentTypeOther, Theme::Icon::kFormatOther},
    };
    QMap<int, QPixmap> icons;
    for (const auto& entry : table)
        icons.insert(entry.type, KivoThemer::instance()->truncateIcon(QString::fromLatin1(entry.icon),
                                                                      QIcon::Normal));
    return icons;
}

}  // namespace

TCoursewareListModel::TCoursewareListModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_icons(formatIcons()),
      m_textColour(KivoThemer::instance()->themeItem(QString::fromLatin1(Theme::Color::kText3))) {
    Q_UNUSED(kTitleInfoType);
}

TCoursewareListModel::~TCoursewareListModel() = default;

// A table answers 0 for a valid parent; otherwise proxies and tree-aware views would look for
// child rows beneath each cell.
int TCoursewareListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.size();
}

int TCoursewareListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

TCoursewareListModel::TitleInfo TCoursewareListModel::titleInfo(
    const KivoDocumentModelQt& document) const {
    TitleInfo info;
    // A dynamic presentation takes the presentation icon whatever its original file type says; a
    // type without an icon of its own falls back to kDocumentTypeOther.
    const int type = document.isDynamicPpt() ? int(kDocumentTypePresentation)
                                             : int(document.originalFileType());
    info.icon = m_icons.value(m_icons.contains(type) ? type : int(kDocumentTypeOther));
    info.docsStatus = document.docsStatus();
    info.cached = document.cached();
    info.uploaded = document.uploaded();
    info.isFolder = document.isFolder();
    info.cacheProgress = document.cacheProgress();
    info.uploadProgress = document.progress();
    info.title = document.title();
    info.lastError = document.getErrorMsg();
    return info;
}

// Only the display and check roles depend on the column. The three user roles give raw numbers, so
// a proxy can sort by value: as formatted text, "10 MB" would come before "9 MB".
QVariant TCoursewareListModel::data(const QModelIndex& index, int role) const {
    if (!isIndexValid(index) || m_rows[index.row()].document.isNull())
        return QVariant();
    const Row& row = m_rows[index.row()];
    const KivoDocumentModelQt& document = *row.document;
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case kTitleColumn:
                    return QVariant::fromValue(titleInfo(document));
                case kSizeColumn:
                    return document.getFormatInfo().first;
                case kModifyTimeColumn:
                    return document.getFormatInfo().second;
                case kIdColumn:
                    return document.id();
                case kRawSizeColumn:
                    return quint32(document.fileSize());
                default:
                    return QVariant();
            }
        case Qt::ToolTipRole:
            return document.title();
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return m_textColour;
        case Qt::CheckStateRole:
            // An invalid value rather than Qt::Unchecked, because the standard delegate draws a
            // check box in a cell that returns a valid check state.
            if (index.column() != kCheckColumn)
                return QVariant();
            return row.checked ? Qt::Checked : Qt::Unchecked;
        case kFileTypeRole:
            return int(document.originalFileType());
        case kFileSizeRole:
            // Sizes beyond 4 GiB would sort among the small ones if cut to 32 bits.
            return qulonglong(document.fileSize());
        case kUploadTimeRole:
            return qulonglong(document.uploadTimestamp());
        default:
            return QVariant();
    }
}

QVariant TCoursewareListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
        case kTitleColumn:
            return KivoWordings::m_file_header_name;
        case kSizeColumn:
            return KivoWordings::m_file_header_size;
        case kModifyTimeColumn:
            return KivoWordings::m_file_header_modification_time;
        default:
            return QString();
    }
}

Qt::ItemFlags TCoursewareListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A view refuses to open an editor on a cell without Qt::ItemIsEditable, even when asked
    // directly, so renaming depends on the title column having it. enableCheck(false) takes away
    // only the user's flag: setData and toggleSelection still change rows.
    if (index.column() == kCheckColumn)
        flags.setFlag(Qt::ItemIsUserCheckable, m_checkEnabled);
    else if (index.column() == kTitleColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TCoursewareListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role == Qt::CheckStateRole) {
        if (isIndexValid(index)) {
            // Only Qt::Checked counts, so a partial state is stored as unchecked. The column is
            // not looked at: an index in any column reaches the row's flag.
            m_rows[index.row()].checked = value.toInt() == Qt::Checked;
            rowsChanged(index.row(), index.row());
        }
        emit checkStateChanged();
    } else if (role == Qt::EditRole) {
        // The list manager renames on the server and refreshes.
        emit renameRequest(index, value.toString());
    }
    return true;
}

// With no rows the callers pass 0 and -1; the test then keeps an invalid range from being
// announced.
void TCoursewareListModel::rowsChanged(int first, int last) {
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, kColumnCount - 1));
}

void TCoursewareListModel::addDocument(const DocumentModel& document) {
    if (document.isNull())
        return;
    HALLA_INFO << document->toString();
    // The null test comes before the reset, so a null document does not cost attached views their
    // selection.
    beginResetModel();
    m_rows.push_back(Row{false, document});
    endResetModel();
}

void TCoursewareListModel::addDocuments(const QVector<DocumentModel>& documents) {
    // One reset covers the whole batch. Rows are appended unchecked behind those already there, so
    // a caller that replaces a folder's content has to call clear first.
    beginResetModel();
    for (const DocumentModel& document : documents) {
        if (document.isNull())
            continue;
        HALLA_INFO << document->toString();
        m_rows.push_back(Row{false, document});
    }
    endResetModel();
}

void TCoursewareListModel::clear() {
    HALLA_INFO << "ENTRY";
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void TCoursewareListModel::refreshAfterDocumentsUpdateInternal() {
    rowsChanged(0, m_rows.size() - 1);
}

void TCoursewareListModel::setSelectedId(const QString& id) {
    HALLA_INFO << "selected id" << id;
    m_selectedId = id;
}

// Any column will do, as the row's check cell is addressed anew. Going through setData sends
// dataChanged for the row and then checkStateChanged.
void TCoursewareListModel::toggleSelection(const QModelIndex& index) {
    if (!isIndexValid(index))
        return;
    const bool checked = m_rows[index.row()].checked;
    setData(this->index(index.row(), kCheckColumn), checked ? Qt::Unchecked : Qt::Checked,
            Qt::CheckStateRole);
}

void TCoursewareListModel::changeAllCheckState(bool checked) {
    // Flags are written directly instead of through setData, so 200 rows send one dataChanged and
    // one checkStateChanged, not 200 of each.
    for (Row& row : m_rows)
        row.checked = checked;
    rowsChanged(0, m_rows.size() - 1);
    emit checkStateChanged();
}

// Tests validity and the upper row bound only. A proxy's index passes too, yet may name a
// different row here once the proxy sorts.
bool TCoursewareListModel::isIndexValid(const QModelIndex& index) const {
    return index.isValid() && index.row() < m_rows.size();
}

DocumentModel TCoursewareListModel::query(const QModelIndex& index) const {
    return isIndexValid(index) ? m_rows[index.row()].document : DocumentModel();
}

DocumentModel TCoursewareListModel::query(const QString& id) const {
    for (const Row& row : m_rows) {
        if (row.document->id() == id)
            return row.document;
    }
    return DocumentModel();
}

QStringList TCoursewareListModel::checkedIds() const {
    QStringList ids;
    for (const Row& row : m_rows) {
        if (row.checked)
            ids << row.document->id();
    }
    return ids;
}

QVector<DocumentModel> TCoursewareListModel::checkedModels() const {
    QVector<DocumentModel> models;
    for (const Row& row : m_rows) {
        if (row.checked)
            models << row.document;
    }
    return models;
}

// Counts each property over the checked rows and compares the counts with 0 or the total. Three
// checked, one of them a folder, two cached: folders is 1 and notCached is 1, so noFolder,
// allFolders, allCached and noneCached are false and anyNotCached is true. With nothing checked
// those first four all come out true, so readers must test count first.
TCoursewareListModel::SelectionInfo TCoursewareListModel::selectionInfo() const {
    SelectionInfo info;
    int folders = 0, notCached = 0, caching = 0, notUploaded = 0;
    for (const Row& row : m_rows) {
        if (!row.checked)
            continue;
        const KivoDocumentModelQt& document = *row.document;
        ++info.count;
        folders += document.isFolder();
        notCached += !document.cached();
        caching += document.docsStatus() == kDocsStatusCaching;
        notUploaded += !document.uploaded();
        info.items.push_back({document.id(), document.title()});
    }
    info.noFolder = folders == 0;
    info.allFolders = folders == info.count;
    info.multiple = info.count > 1;
    info.anyNotUploaded = notUploaded > 0;
    info.anyNotCached = notCached > 0;
    info.anyCaching = caching > 0;
    info.allCached = notCached == 0;
    info.noneCached = notCached == info.count;
    return info;
}

TCoursewareListModel::SelectionInfo TCoursewareListModel::indexSelectionInfo(
    const QModelIndex& index) const {
    // Summarises one row whatever its check flag. items stays empty and multiple false; a bad
    // index leaves count at 0.
    SelectionInfo info;
    if (!isIndexValid(index))
        return info;
    const KivoDocumentModelQt& document = *m_rows[index.row()].document;
    info.count = 1;
    info.allFolders = document.isFolder();
    info.noFolder = !document.isFolder();
    info.anyNotUploaded = !document.uploaded();
    info.anyNotCached = !document.cached();
    info.anyCaching = document.docsStatus() == kDocsStatusCaching;
    info.allCached = document.cached();
    info.noneCached = !document.cached();
    return info;
}

// Titles need not be unique: the first match in this model's row order wins, which may differ from
// the order on screen.
QModelIndex TCoursewareListModel::getIndexByTitle(const QString& title,
                                                  const ColumnIndex& column) const {
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].document->title() == title)
            return index(row, column);
    }
    return QModelIndex();
}

QModelIndex TCoursewareListModel::getIndexByID(const QString& id, const ColumnIndex& column) const {
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].document->id() == id)
            return index(row, column);
    }
    return QModelIndex();
}

// Collects the titles of this form, sorts them by number and compares the last with the length of
// the list. P, P(1), P(2) give n = 3 and end in P(2), which is numbered(n - 1), so the result is
// P(3). P(1), P(2) without P fail that test and give P itself.
QString TCoursewareListModel::nameForCreateDir() const {
    const QString prefix = KivoWordings::m_file_folder_create_prefix;
    const QString left = KivoWordings::m_file_folder_create_left_brackets;
    const QString right = KivoWordings::m_file_folder_create_right_brackets;
    // Brackets such as "(" are pattern characters: unescaped they would make
    // a group, and "P(1)" would never match and be proposed again.
    const QRegExp pattern(QStringLiteral("^%1(%2\\d+%3)?$")
                              .arg(QRegExp::escape(prefix), QRegExp::escape(left),
                                   QRegExp::escape(right)),
                          Qt::CaseSensitive, QRegExp::RegExp);
    QStringList titles;
    for (const Row& row : m_rows) {
        const QString title = row.document->title();
        if (pattern.exactMatch(title))
            titles << title;
    }
    // A file and a folder of one name are one name taken, not two.
    titles.removeDuplicates();
    if (titles.isEmpty())
        return prefix;

    const auto numbered = [&](int number) { return prefix + left + QString::number(number) + right; };
    // The number between the brackets, or -1 for the bare prefix so that it sorts ahead of the
    // numbered titles. In P(12) the piece starts at 2 and is 5 - 1 - 1 - 1 = 2 characters long.
    const auto numberOf = [&](const QString& title) {
        return title == prefix
                   ? -1
                   : title.mid(prefix.size() + left.size(),
                               title.size() - prefix.size() - left.size() - right.size())
                         .toInt();
    };
    // The order must be numeric: as text P(10) comes before P(2), and last() would no longer be
    // the highest number.
    std::stable_sort(titles.begin(), titles.end(), [&](const QString& a, const QString& b) {
        return numberOf(a) < numberOf(b);
    });
    const int n = titles.size();
    // The prefix sorts lowest, so finding it last means it is the only title.
    if (titles.last() == prefix)
        return numbered(1);
    if (titles.last() == numbered(n - 1))
        return numbered(n);
    if (titles.first() == prefix) {
        titles.removeFirst();
        // With the prefix gone, place i is expected to hold number i + 1, and the first place that
        // does not names the result. For P, P(1), P(3), place 1 holds P(3), so P(2) is returned.
        for (int i = 0; i < titles.size(); ++i) {
            if (titles[i] != numbered(i + 1))
                return numbered(i + 1);
        }
    }
    return prefix;
}
