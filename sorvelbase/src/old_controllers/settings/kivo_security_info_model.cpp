/*
 * Keeps the device records behind a flat one-column table model and hands them out whole by row,
 * since data() carries no content. The local-device question is passed on to a registered
 * predicate.
 */
#include "old_controllers/settings/kivo_security_info_model.h"

class KivoSecurityInfoModelPrivate : public QObject {
  public:
    // Being a child object of the model, this is deleted with it, which is why the model's
    // destructor has nothing to do.
    explicit KivoSecurityInfoModelPrivate(KivoSecurityInfoModel* q) : QObject(q), q(q) {}
    QVector<KivoSecurityDeviceModel> devices;
    KivoSecurityInfoModel::IsLocalDevice isLocalDevice;
    KivoSecurityInfoModel* q;
};

KivoSecurityInfoModel::KivoSecurityInfoModel(QObject* parent)
    : QAbstractTableModel(parent), d(new KivoSecurityInfoModelPrivate(this)) {}

KivoSecurityInfoModel::~KivoSecurityInfoModel() = default;

// Rows have no children, so a valid parent counts none.
int KivoSecurityInfoModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : d->devices.size();
}

int KivoSecurityInfoModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant KivoSecurityInfoModel::data(const QModelIndex&, int role) const {
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignCenter);
    return QVariant();
}

void KivoSecurityInfoModel::updateData(const QVector<KivoSecurityDeviceModel>& devices) {
    beginResetModel();
    // Must stay between the reset calls, so that views drop their old indexes; dataUpdated follows
    // once the new rows can be read.
    d->devices = devices;
    endResetModel();
    emit dataUpdated();
}

KivoSecurityDeviceModel KivoSecurityInfoModel::dataAt(const QModelIndex& index) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= d->devices.size())
        return KivoSecurityDeviceModel();
    return d->devices.at(index.row());
}

void KivoSecurityInfoModel::registerIsLocalDevice(IsLocalDevice predicate) {
    d->isLocalDevice = std::move(predicate);
}

bool KivoSecurityInfoModel::isLocalDevice(const QString& deviceId) const {
    // Calling an empty std::function would throw.
    return d->isLocalDevice ? d->isLocalDevice(deviceId) : false;
}
