/*
 * Holds the open shares as a sorted vector and answers questions about it: which row is current,
 * which is the user's own media file, which has a given ID. The methods that change the rows end
 * in sort() or, for clear(), do the same two things themselves: reset the model and emit
 * refreshRequest(). Views can therefore rely on that pair after a change to the rows, and row
 * numbers taken earlier must be looked up again. The current share and the local member are not
 * stored but asked from their services at each call. The remaining setters just keep state for the
 * list widgets and delegates.
 */
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_model.h"

#include <algorithm>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/models/share_model.h"
#include "common/widgets/short_title.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/logic/share/share_shown_name.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace {

constexpr char kTag[] = "CurrentSharingList";

// A strict order that std::stable_sort can use: null against null, and equal times, give false
// both ways. Creation times 20, null, 30 come out as 30, 20, null.
bool newerFirst(const QSharedPointer<TShareModel>& a, const QSharedPointer<TShareModel>& b) {
    if (a.isNull())
        return false;
    if (b.isNull())
        return true;
    return a->getCreateTime() > b->getCreateTime();
}

QColor themeColour(const char* key) {
    QColor colour;
    colour.setNamedColor(KivoThemer::instance()->themeItem(QString::fromLatin1(key)));
    return colour;
}

// Lets a removal be logged even when the row holds a null share.
QByteArray utf8OrNull(const QSharedPointer<TShareModel>& share, bool title) {
    if (share.isNull())
        return QByteArrayLiteral("null");
    return (title ? share->getTitle() : share->getID()).toUtf8();
}

}  // namespace

struct KivoCurrentSharingModuleListModel::Private {
    QVector<QSharedPointer<TShareModel>> rows;
    SortCompareFunc compare = newerFirst;
    bool closeable = false;
    bool readOnly = false;
    bool hoverClose = true;
    int hoverRow = -1;
    bool closePixmapPressed = false;
    QFont font;
    // Both colours are read from the theme once, when the model is made; a later theme change does
    // not reach them.
    QColor currentRowColour = themeColour(Theme::Color::kDominant);
    QColor otherRowColour = themeColour(Theme::Color::kText3);
};

KivoCurrentSharingModuleListModel::KivoCurrentSharingModuleListModel(QObject* parent)
    : QAbstractTableModel(parent), d(std::make_unique<Private>()) {}

KivoCurrentSharingModuleListModel::~KivoCurrentSharingModuleListModel() {
    // Runs while the private data still exists, so a slot called by the signals can still read the
    // now empty rows.
    clear();
}

int KivoCurrentSharingModuleListModel::rowCount(const QModelIndex&) const {
    return d->rows.size();
}

int KivoCurrentSharingModuleListModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant KivoCurrentSharingModuleListModel::data(const QModelIndex& index, int role) const {
    // An invalid index, a row out of range and a null entry all end in the same empty answer.
    const QSharedPointer<TShareModel> share = index.isValid() ? at(index.row()) : nullptr;
    if (share.isNull())
        return {};
    switch (role) {
        case Qt::ToolTipRole:
            return shownTitle(share);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // Finding the current row asks the share manager and scans the rows on each request
            // for the colour.
            return index.row() == currentSharingModuleRow() ? d->currentRowColour
                                                            : d->otherRowColour;
        default:
            return {};
    }
}

QString KivoCurrentSharingModuleListModel::shownTitle(const QSharedPointer<TShareModel>& share) {
    return sorvel::inroom::mgr::shareShownName(share);
}

// Null can also mean a null entry inside the range, so it does not prove that the row number is
// wrong.
QSharedPointer<TShareModel> KivoCurrentSharingModuleListModel::at(int row) const {
    return row >= 0 && row < d->rows.size() ? d->rows.at(row) : nullptr;
}

bool KivoCurrentSharingModuleListModel::isEmpty() const {
    return d->rows.isEmpty();
}

QVector<QSharedPointer<TShareModel>> KivoCurrentSharingModuleListModel::sortedList() const {
    return d->rows;
}

int KivoCurrentSharingModuleListModel::currentSharingModuleRow() const {
    if (d->rows.isEmpty())
        return -1;
    const auto* shareMgr = context_helper::inMeetingInstance<ITShareMgr>();
    const QSharedPointer<TShareModel> current =
        shareMgr ? shareMgr->currentShareModel() : QSharedPointer<TShareModel>();
    if (current.isNull())
        return -1;
    // Compares IDs, not pointers, so another object for the same share still matches. Scanning
    // from the end decides between duplicates, which updateModules() does not filter out: with IDs
    // 7, 9, 7 and current share 7 the result is row 2.
    for (int row = d->rows.size() - 1; row >= 0; --row) {
        if (d->rows.at(row) && d->rows.at(row)->getID() == current->getID())
            return row;
    }
    return -1;
}

int KivoCurrentSharingModuleListModel::rowOfSelfMediaFile() const {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer self =
        members ? members->currentMember() : TMemberModelSharedPointer();
    if (self.isNull())
        return -1;
    for (int row = 0; row < d->rows.size(); ++row) {
        const QSharedPointer<TShareModel>& share = d->rows.at(row);
        // Both conditions are needed: the user may also have a whiteboard or a file open, and
        // other members may have media files.
        if (share && share->getContentType() == kShareContentMediaFile &&
            share->getCreatorID() == self->id())
            return row;
    }
    return -1;
}

int KivoCurrentSharingModuleListModel::rowOfSharingModule(const QString& id) const {
    // Removal by ID goes through here, so it too does nothing while there is no room service.
    if (KivoCoreService::instance()->roomService() == nullptr)
        return -1;
    for (int row = 0; row < d->rows.size(); ++row) {
        if (d->rows.at(row) && d->rows.at(row)->getID() == id)
            return row;
    }
    return -1;
}

bool KivoCurrentSharingModuleListModel::appendSharingModule(
    const QSharedPointer<TShareModel>& share) {
    if (share.isNull())
        return false;
    for (const QSharedPointer<TShareModel>& row : d->rows) {
        // The entry already listed stays; a new object with the same ID does not replace it.
        if (row && row->getID() == share->getID())
            return false;
    }
    HALLA_LINE(kTag, "append sharing module: %s", share->getTitle().toUtf8().constData());
    d->rows.append(share);
    // Puts the new share in its place and also tells the views; without it they would not learn of
    // the row.
    sort();
    return true;
}

bool KivoCurrentSharingModuleListModel::removeSharingModule(int row) {
    if (row < 0 || row >= d->rows.size())
        return false;
    // This copy keeps the share alive until the function ends, even if the list held the last
    // reference.
    const QSharedPointer<TShareModel> share = d->rows.at(row);
    HALLA_LINE(kTag, "index: %d, sharing module model: %s title: %s", row,
               utf8OrNull(share, false).constData(), utf8OrNull(share, true).constData());
    d->rows.remove(row);
    sort();
    return true;
}

bool KivoCurrentSharingModuleListModel::removeSharingModule(const QString& id) {
    // An unknown ID becomes row -1, which the range check of the other overload turns into false.
    return removeSharingModule(rowOfSharingModule(id));
}

void KivoCurrentSharingModuleListModel::updateModules(
    const QVector<QSharedPointer<TShareModel>>& shares) {
    // Taken over as given, without a test for null or repeated IDs; the default order moves null
    // entries to the end.
    d->rows = shares;
    sort();
}

void KivoCurrentSharingModuleListModel::replaceMediaFileSharingModules(
    const QVector<QSharedPointer<TShareModel>>& shares) {
    // Rows of a document, media file A and a null entry, replaced with media file B, become the
    // document and B, then get sorted. The new shares are not compared with the rows that stay.
    d->rows.erase(std::remove_if(d->rows.begin(), d->rows.end(),
                                 [](const QSharedPointer<TShareModel>& share) {
                                     return share.isNull() ||
                                            share->getContentType() == kShareContentMediaFile;
                                 }),
                  d->rows.end());
    d->rows += shares;
    sort();
}

void KivoCurrentSharingModuleListModel::refresh() {
    // Nothing changes between the two calls: the empty reset makes attached views read the rows
    // again, for example after a share changed its title.
    beginResetModel();
    endResetModel();
    emit refreshRequest();
}

void KivoCurrentSharingModuleListModel::clear() {
    beginResetModel();
    d->rows.clear();
    endResetModel();
    emit refreshRequest();
}

void KivoCurrentSharingModuleListModel::setSortCompareFunc(const SortCompareFunc& compare) {
    // Calling an empty std::function throws, so one must never reach sort(). A replacement has to
    // be a strict order and cope with null shares, which updateModules() can bring in.
    if (compare)
        d->compare = compare;
}

// The reset and the signal go out even with fewer than two rows, because the callers use this as
// their change notice. The stable sort keeps shares of equal rank in their former order.
void KivoCurrentSharingModuleListModel::sort() {
    beginResetModel();
    if (d->rows.size() >= 2)
        std::stable_sort(d->rows.begin(), d->rows.end(), d->compare);
    endResetModel();
    emit refreshRequest();
}

bool KivoCurrentSharingModuleListModel::isCloseable() const {
    return d->closeable;
}

void KivoCurrentSharingModuleListModel::setCloseable(bool closeable) {
    // The reset makes views draw afresh, but refreshRequest() is not sent: the rows are the same.
    beginResetModel();
    d->closeable = closeable;
    endResetModel();
}

bool KivoCurrentSharingModuleListModel::isReadOnly() const {
    return d->readOnly;
}

// Sends no notice. Delegates and lists see the new value the next time they ask, so a visible
// pause icon changes only with the next repaint.
void KivoCurrentSharingModuleListModel::setReadOnly(bool readOnly) {
    d->readOnly = readOnly;
}

void KivoCurrentSharingModuleListModel::enableHoverClose(bool enable) {
    d->hoverClose = enable;
}

bool KivoCurrentSharingModuleListModel::isHoverCloseEnabled() const {
    return d->hoverClose;
}

int KivoCurrentSharingModuleListModel::hoverRow() const {
    return d->hoverRow;
}

// Only remembers the row; a view that shows it has to be repainted by the caller.
void KivoCurrentSharingModuleListModel::setHoverRow(int row) {
    d->hoverRow = row;
}

void KivoCurrentSharingModuleListModel::onClosePixmapPressed(bool isPressed) {
    d->closePixmapPressed = isPressed;
}

QFont KivoCurrentSharingModuleListModel::font() const {
    return d->font;
}

void KivoCurrentSharingModuleListModel::setFont(const QFont& font) {
    d->font = font;
}

QString KivoCurrentSharingModuleListModel::toShortTitle(const QFontMetrics& metrics,
                                                        int maxWidth,
                                                        const QString& title) {
    return sorvel::inroom::ui::toShortTitle(metrics, maxWidth, title);
}
