// The speaker list of the tile menu: a string list whose rows carry member
// IDs. The caller fills the string list and the vector from the same rows.
// Main thread only.
#pragma once

#include <QStringListModel>
#include <QVector>

struct ItemInfo {
    QString userId;
    QString name;
};

class KivoSurfaceMenuModel : public QStringListModel {
    Q_OBJECT
  public:
    static constexpr int kUserIdRole = Qt::UserRole + 1;

    explicit KivoSurfaceMenuModel(QObject* parent = nullptr);
    void initData(QVector<ItemInfo> items);
    // Display and edit roles: the name; kUserIdRole: the user ID; an index
    // outside the vector: invalid.
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    QVector<ItemInfo> m_items;
};
