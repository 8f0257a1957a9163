// The security page's table of signed-in devices: one column, one row per
// device, everything painted by the row delegate. The settings model owns
// the one instance; records enter only through updateData. Which device is
// this machine is answered by a predicate the controller registers.
// Main thread only.
#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QVector>

#include "old_controllers/settings/kivo_security_device_model.h"

class KivoSecurityInfoModelPrivate;

class KivoSecurityInfoModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using IsLocalDevice = std::function<bool(const QString& deviceId)>;

    explicit KivoSecurityInfoModel(QObject* parent);
    ~KivoSecurityInfoModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Only the alignment (centred): the delegate paints the rest.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Replaces every record in one reset, then dataUpdated.
    void updateData(const QVector<KivoSecurityDeviceModel>& devices);
    // The record of the index's row; an invalid record outside the list.
    KivoSecurityDeviceModel dataAt(const QModelIndex& index) const;
    // Replaces the earlier predicate.
    void registerIsLocalDevice(IsLocalDevice predicate);
    // False while no predicate is registered.
    bool isLocalDevice(const QString& deviceId) const;

  signals:
    void dataUpdated();
    void kickoutDevice(const QString& deviceId);

  private:
    KivoSecurityInfoModelPrivate* d;
};
