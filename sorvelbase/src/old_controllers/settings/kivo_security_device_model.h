// One device on which the user's account is signed in, as the account's
// device list describes it; a value, copied freely.
#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>

class KivoSecurityDeviceModel {
  public:
    enum Platform { kWindows = 1, kMac = 2, kIos = 4, kAndroid = 8 };
    static constexpr int kMobileClass = 1;

    virtual ~KivoSecurityDeviceModel() = default;

    // Reads "id", "device_id", "device_name", "device_classify" (a decimal
    // text), "platform", "system_version", "login_time" (milliseconds since
    // the epoch) and "login_status"; a missing or ill-typed value leaves its
    // zero (the epoch for the time). Always valid afterwards.
    bool parse(const QMap<QString, QVariant>& values);

    bool isValid() const { return m_valid; }
    uint id() const { return m_id; }
    QString deviceId() const { return m_deviceId; }
    QString deviceName() const { return m_deviceName; }
    int deviceClassify() const { return m_deviceClassify; }
    int platform() const { return m_platform; }
    // The platform's display name; any unknown number reads as Windows.
    QString platformString() const;
    QString systemVersion() const { return m_systemVersion; }
    QDateTime loginTime() const { return m_loginTime; }
    int loginStatus() const { return m_loginStatus; }

  private:
    bool m_valid = false;
    uint m_id = 0;
    QString m_deviceId;
    QString m_deviceName;
    int m_deviceClassify = 0;
    int m_platform = 0;
    QString m_systemVersion;
    QDateTime m_loginTime;
    int m_loginStatus = 0;
};
