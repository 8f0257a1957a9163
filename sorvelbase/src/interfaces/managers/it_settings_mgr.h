// The global context's store of small grouped values, apart from the
// settings model's file, and its entry to the microphone's automatic gain
// control. Callers choose groups and keys. The implementation's signal
// valueChanged(const QString& group, const QString& key, const QVariant& value)
// follows a write that changed a value already stored; a first write and a
// write of an equal value are silent. Main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class ITSettingsMgr {
  public:
    virtual void setValue(const QString& group, const QString& key, const QVariant& value) = 0;
    // defaultValue when the group holds no such key.
    virtual QVariant getValue(const QString& group,
                              const QString& key,
                              const QVariant& defaultValue) const = 0;
    virtual bool contains(const QString& group, const QString& key) const = 0;
    // Keys of subgroups as "subgroup/key".
    virtual QStringList allKeys(const QString& group) const = 0;
    // Automatic gain control of the audio/video engine, through the
    // stream-settings service; not stored here.
    virtual void enableAGC(bool enable) = 0;

  protected:
    ~ITSettingsMgr() = default;
};

Q_DECLARE_INTERFACE(ITSettingsMgr, "Sorvel.ITSettingsMgr")
