// The sort order of the cloud-disk list: folders before files, then by the
// sort column (size: folders newest first, files smallest first; time:
// oldest first). Filters nothing.
#pragma once

#include <QSortFilterProxyModel>

class TCoursewareListProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit TCoursewareListProxyModel(QObject* parent = nullptr);

  protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
