/*
 * Reads and writes grouped values in a QSettings store the manager owns, and signals when a stored
 * value was replaced by a different one. Every access to a key runs inside a scope object, because
 * the open group is state of the one shared store and, left open, would be prefixed to all later
 * keys. The gain-control switch bypasses the store.
 */
#include "managers/global/logic/settings/t_settings_mgr.h"

#include <QCoreApplication>
#include <QSettings>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "interfaces/services/stream/it_stream_settings_service.h"

namespace sorvel {
namespace global {
namespace mgr {

namespace {

// Opens a group for one operation and closes it on every path out.
class GroupScope {
  public:
    GroupScope(QSettings* store, const QString& group) : m_store(store) {
        m_store->beginGroup(group);
    }
    ~GroupScope() { m_store->endGroup(); }
    // A copy would close the same group a second time.
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;

  private:
    QSettings* m_store;
};

}  // namespace

TSettingsMgr::TSettingsMgr(QObject* parent)
    : QObject(parent),
      m_store(new QSettings(QCoreApplication::organizationName(),
                            QCoreApplication::applicationName(), this)) {
    HALLA_INFO.noquote() << "Local settings file store at: " + m_store->fileName();
}

TSettingsMgr::~TSettingsMgr() = default;

// The group is closed again before receivers hear of the change: they may
// read the store themselves.
void TSettingsMgr::setValue(const QString& group, const QString& key, const QVariant& value) {
    if (writeValue(group, key, value))
        emit valueChanged(group, key, value);
}

bool TSettingsMgr::writeValue(const QString& group, const QString& key, const QVariant& value) {
    GroupScope scope(m_store, group);
    // Compared before the write, while the old value is still there. A key stored for the first
    // time does not count as changed: writing 1, 1 and then 2 signals only the 2.
    const bool changed = m_store->contains(key) && m_store->value(key) != value;
    m_store->setValue(key, value);
    return changed;
}

QVariant TSettingsMgr::getValue(const QString& group,
                                const QString& key,
                                const QVariant& defaultValue) const {
    GroupScope scope(m_store, group);
    return m_store->value(key, defaultValue);
}

bool TSettingsMgr::contains(const QString& group, const QString& key) const {
    GroupScope scope(m_store, group);
    return m_store->contains(key);
}

// Keys of nested groups are included, as paths relative to this group.
QStringList TSettingsMgr::allKeys(const QString& group) const {
    GroupScope scope(m_store, group);
    return m_store->allKeys();
}

void TSettingsMgr::enableAGC(bool enable) {
    if (auto* streams = context_helper::servicesInstance<ITStreamSettingsService>())
        streams->enableAGC(enable);
}

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
