// TSettingsMgr: grouped values in a settings store of its own (the
// platform's native format in the user scope, under the application's
// organisation and application names), never the settings model's INI file;
// and the gain-control switch handed to the stream settings service. The
// store's write errors are not examined. Lives for the whole library; main
// thread.
#pragma once

#include <QObject>

#include "interfaces/managers/it_settings_mgr.h"

class QSettings;

namespace sorvel {
namespace global {
namespace mgr {

class TSettingsMgr : public QObject, public ITSettingsMgr {
    Q_OBJECT
    Q_INTERFACES(ITSettingsMgr)

  public:
    Q_INVOKABLE explicit TSettingsMgr(QObject* parent = nullptr);
    ~TSettingsMgr() override;

    void setValue(const QString& group, const QString& key, const QVariant& value) override;
    QVariant getValue(const QString& group,
                      const QString& key,
                      const QVariant& defaultValue) const override;
    bool contains(const QString& group, const QString& key) const override;
    QStringList allKeys(const QString& group) const override;
    void enableAGC(bool enable) override;

  signals:
    void valueChanged(const QString& group, const QString& key, const QVariant& value);

  private:
    // True when the key was stored with another value.
    bool writeValue(const QString& group, const QString& key, const QVariant& value);

    QSettings* m_store;
};

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
