/*
 * Holds the table as lists of strings with the titles in row 0, and replaces them all within one
 * model reset. updateData() is the path for new content, and clear() is the same call with no
 * rows. addTitleRow() and addVirtualRow() change the rows without telling views, so they belong
 * inside such a reset.
 */
#include "old_controllers/settings/kivo_stream_info_model.h"

#include <QObject>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"

namespace {

constexpr int kColumnWidths[KivoStreamInfoModel::kColumnCount] = {52, 52, 42, 38, 46, 42, 38};

QStringList titleRow() {
    return {KivoWordings::m_name,        KivoWordings::m_channel_name,     KivoWordings::m_resolution_sel,
            KivoWordings::m_frame_rate,  KivoWordings::m_code_rate,        KivoWordings::m_packet_loss_rate,
            KivoWordings::m_col_delay};
}

}  // namespace

// Being a child object of the model, it is deleted with it, which is why the model's destructor
// can be defaulted.
class KivoStreamInfoModelPrivate : public QObject {
  public:
    explicit KivoStreamInfoModelPrivate(QObject* parent) : QObject(parent) {}
    QVector<QStringList> rows;
};

KivoStreamInfoModel::KivoStreamInfoModel(QObject* parent)
    : QAbstractTableModel(parent), d(new KivoStreamInfoModelPrivate(this)) {}

KivoStreamInfoModel::~KivoStreamInfoModel() = default;

int KivoStreamInfoModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : d->rows.size();
}

int KivoStreamInfoModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant KivoStreamInfoModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    const int column = index.column();
    // Also catches an invalid index, whose row and column are -1.
    if (row < 0 || row >= d->rows.size() || column < 0 || column >= kColumnCount)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignCenter);
    // The whole text on hover wherever its column is too narrow for it.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    // A short row from a caller shows empty cells rather than reading past it.
    return d->rows.at(row).value(column);
}

int KivoStreamInfoModel::columnWidth(int column) const {
    return column >= 0 && column < kColumnCount ? kColumnWidths[column] : 0;
}

void KivoStreamInfoModel::addTitleRow() {
    // The titles are read from the wordings on each call, so a changed language shows from the
    // next update on.
    d->rows.prepend(titleRow());
}

void KivoStreamInfoModel::addVirtualRow() {
    QStringList dashes;
    for (int column = 0; column < kColumnCount; ++column)
        dashes.append(QStringLiteral("-"));
    d->rows.append(dashes);
}

void KivoStreamInfoModel::clear() {
    HALLA_LINE("StreamInfo", "entry");
    updateData({});
}

void KivoStreamInfoModel::updateData(const QVector<QStringList>& rows) {
    beginResetModel();
    // Prepending the title changes the model's own copy; the caller's list stays as it was.
    d->rows = rows;
    addTitleRow();
    // One row means the title alone, so the caller gave no data.
    if (d->rows.size() == 1)
        addVirtualRow();
    endResetModel();
}
