// A read-only item model over a cloud-disk folder tree given as JSON: only
// folder nodes ("file_type" 0x10000000) become rows, each with its name
// (display and edit roles), its ID (role kFolderIdRole) and its "enable"
// flag (false: neither selectable nor enabled). One column; after a load the
// tree has exactly one top row, built from the document's top value.
//
// Bytes that are not JSON leave the model as it was; malformed nodes take
// defaults and never fail a load. Main thread only.
#pragma once

#include <QAbstractItemModel>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVector>

// One node of the tree; owns its children.
class TCoursewareJsonTreeItem {
  public:
    explicit TCoursewareJsonTreeItem(TCoursewareJsonTreeItem* parent = nullptr);
    ~TCoursewareJsonTreeItem();
    TCoursewareJsonTreeItem(const TCoursewareJsonTreeItem&) = delete;
    TCoursewareJsonTreeItem& operator=(const TCoursewareJsonTreeItem&) = delete;

    void appendChild(TCoursewareJsonTreeItem* child);
    // Null when `row` is out of range.
    TCoursewareJsonTreeItem* child(int row) const;
    TCoursewareJsonTreeItem* parent() const { return m_parent; }
    int childCount() const { return m_children.size(); }
    // Its place among its parent's children; 0 without a parent.
    int row() const;

    void setEnable(bool enable) { m_enable = enable; }
    bool enable() const { return m_enable; }
    void setDocID(const QString& id) { m_docId = id; }
    QString docID() const { return m_docId; }
    void setDocTitle(const QString& title) { m_docTitle = title; }
    QString docTitle() const { return m_docTitle; }
    void setJsonType(const QJsonValue::Type& type) { m_jsonType = type; }
    QJsonValue::Type jsonType() const { return m_jsonType; }

    // A new item (with its folder subtree) from `value`; anything but a
    // folder object gives a blank, enabled item. The caller appends it.
    static TCoursewareJsonTreeItem* load(const QJsonValue& value, TCoursewareJsonTreeItem* parent);

  private:
    bool m_enable = true;
    QString m_docId;
    QString m_docTitle;
    QJsonValue::Type m_jsonType = QJsonValue::Null;
    QVector<TCoursewareJsonTreeItem*> m_children;
    TCoursewareJsonTreeItem* m_parent = nullptr;
};

class TCoursewareJsonTreeModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    static constexpr int kFolderIdRole = Qt::UserRole + 1;
    static constexpr int kFolderFileType = 0x10000000;

    // Whether a JSON value is a folder node (an object of that file type).
    static bool isFolderNode(const QJsonValue& value);

    explicit TCoursewareJsonTreeModel(QObject* parent = nullptr);
    ~TCoursewareJsonTreeModel() override;

    // Replaces the whole tree inside one model reset; false (and no signal)
    // for bytes that are no JSON document.
    bool loadJson(const QByteArray& json);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section,
                        Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    TCoursewareJsonTreeItem* itemOf(const QModelIndex& index) const;

    TCoursewareJsonTreeItem* m_root;
    QStringList m_headers;
};
