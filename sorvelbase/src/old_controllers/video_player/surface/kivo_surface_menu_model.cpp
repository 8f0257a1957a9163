/*
 * Answers the name and user ID roles of a speaker row from a vector that initData() swaps in under
 * a model reset, so views drop their old indexes; row count and remaining roles come from the
 * string list.
 */
#include "old_controllers/video_player/surface/kivo_surface_menu_model.h"

KivoSurfaceMenuModel::KivoSurfaceMenuModel(QObject* parent) : QStringListModel(parent) {}

void KivoSurfaceMenuModel::initData(QVector<ItemInfo> items) {
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

QVariant KivoSurfaceMenuModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const bool known = index.row() >= 0 && index.row() < m_items.size();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return known ? QVariant(m_items.at(index.row()).name) : QVariant();
    if (role == kUserIdRole)
        return known ? QVariant(m_items.at(index.row()).userId) : QVariant();
    return QStringListModel::data(index, role);
}
