#include "ui/in_room/cloud_disk/t_courseware_json_tree_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

TCoursewareJsonTreeItem::TCoursewareJsonTreeItem(TCoursewareJsonTreeItem* parent)
    : m_parent(parent) {}

TCoursewareJsonTreeItem::~TCoursewareJsonTreeItem() {
    qDeleteAll(m_children);
}

void TCoursewareJsonTreeItem::appendChild(TCoursewareJsonTreeItem* child) {
    m_children.append(child);
}

TCoursewareJsonTreeItem* TCoursewareJsonTreeItem::child(int row) const {
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

int TCoursewareJsonTreeItem::row() const {
    return m_parent != nullptr ? m_parent->m_children.indexOf(const_cast<TCoursewareJsonTreeItem*>(this))
                               : 0;
}

TCoursewareJsonTreeItem* TCoursewareJsonTreeItem::load(const QJsonValue& value,
                                                       TCoursewareJsonTreeItem* parent) {
    auto* item = new TCoursewareJsonTreeItem(parent);
    if (!TCoursewareJsonTreeModel::isFolderNode(value))
        return item;
    const QJsonObject folder = value.toObject();
    item->setDocID(folder.value(QLatin1String("file_id")).toString());
    item->setDocTitle(folder.value(QLatin1String("file_name")).toString());
    item->setEnable(folder.value(QLatin1String("enable")).toBool(true));
    for (const QJsonValue& entry : folder.value(QLatin1String("list")).toArray()) {
        if (TCoursewareJsonTreeModel::isFolderNode(entry))
            item->appendChild(load(entry, item));
    }
    return item;
}

bool TCoursewareJsonTreeModel::isFolderNode(const QJsonValue& value) {
    return value.isObject() &&
           value.toObject().value(QLatin1String("file_type")).toInt(0) == kFolderFileType;
}

TCoursewareJsonTreeModel::TCoursewareJsonTreeModel(QObject* parent)
    : QAbstractItemModel(parent),
      m_root(new TCoursewareJsonTreeItem),
      m_headers{QStringLiteral("key"), QStringLiteral("value")} {}

TCoursewareJsonTreeModel::~TCoursewareJsonTreeModel() {
    delete m_root;
}

bool TCoursewareJsonTreeModel::loadJson(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (document.isNull())
        return false;
    beginResetModel();
    delete m_root;
    m_root = new TCoursewareJsonTreeItem;
    if (document.isArray()) {
        m_root->appendChild(TCoursewareJsonTreeItem::load(document.array(), m_root));
        m_root->setJsonType(QJsonValue::Array);
    } else {
        m_root->appendChild(TCoursewareJsonTreeItem::load(document.object(), m_root));
        m_root->setJsonType(QJsonValue::Object);
    }
    endResetModel();
    return true;
}

TCoursewareJsonTreeItem* TCoursewareJsonTreeModel::itemOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TCoursewareJsonTreeItem*>(index.internalPointer()) : m_root;
}

QModelIndex TCoursewareJsonTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    TCoursewareJsonTreeItem* child = itemOf(parent)->child(row);
    return child != nullptr ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex TCoursewareJsonTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid())
        return QModelIndex();
    TCoursewareJsonTreeItem* parent = itemOf(index)->parent();
    if (parent == nullptr || parent == m_root)
        return QModelIndex();
    return createIndex(parent->row(), 0, parent);
}

int TCoursewareJsonTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    return itemOf(parent)->childCount();
}

int TCoursewareJsonTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant TCoursewareJsonTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const TCoursewareJsonTreeItem* item = itemOf(index);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return item->docTitle();
        case kFolderIdRole:
            return item->docID();
        default:
            return QVariant();
    }
}

QVariant TCoursewareJsonTreeModel::headerData(int section,
                                              Qt::Orientation orientation,
                                              int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    return m_headers.value(section);
}

Qt::ItemFlags TCoursewareJsonTreeModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    if (index.isValid() && !itemOf(index)->enable())
        flags &= ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return flags;
}
