// The part both member-list models share: one column of members in display
// order, replaced whole by a model reset, shown as a display text (role 0,
// column 0; a shortened one has the whole caption as tool tip) and a member
// row map (kMemberRowMapRole, any column). Every
// row reads as empty while the room service is gone (tear-down). Holds
// shared pointers to the service's members and never changes them.
// Main thread.
#pragma once

#include <QAbstractTableModel>
#include <QSharedPointer>
#include <QVariantMap>
#include <QVector>

class TMemberModel;

class KivoMemberRowsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Null for an invalid index or a row past the end.
    QSharedPointer<TMemberModel> memberAt(QModelIndex index) const;
    QString getRoleTitle(bool isSelf, int role) const;
    int hoverRow() const { return m_hoverRow; }

  public slots:
    void setHoverRow(int row) { m_hoverRow = row; }

  protected:
    explicit KivoMemberRowsModel(QObject* parent);
    void resetMembers(QVector<QSharedPointer<TMemberModel>> members);
    virtual QVariantMap rowMap(const TMemberModel& member) const = 0;

    QVector<QSharedPointer<TMemberModel>> m_members;

  private:
    int m_hoverRow = -1;
};
