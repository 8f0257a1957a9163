// The sort order of the cloud-disk list: folders before files in either
// order, then by the sort column (name: as a person reads names, numbers by
// their value, case aside; size: folders newest first, files smallest
// first; time: oldest first), each reversed by a descending sort. Filters
// nothing.
#pragma once

#include <QSortFilterProxyModel>

class TCoursewareListProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit TCoursewareListProxyModel(QObject* parent = nullptr);

  protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
