/*
 * Turns one entry of the account's device list, a map of named values, into a typed record and
 * picks the wording for its platform.
 */
#include "old_controllers/settings/kivo_security_device_model.h"

#include "common/wordings/kivo_wordings.h"

bool KivoSecurityDeviceModel::parse(const QMap<QString, QVariant>& values) {
    m_id = values.value(QStringLiteral("id")).toUInt();
    m_deviceId = values.value(QStringLiteral("device_id")).toString();
    m_deviceName = values.value(QStringLiteral("device_name")).toString();
    // "1" becomes 1, the mobile class; an empty or non-decimal text becomes 0, which the row
    // delegate paints with the desktop icon.
    m_deviceClassify = values.value(QStringLiteral("device_classify")).toString().toInt(nullptr, 10);
    m_platform = values.value(QStringLiteral("platform")).toInt();
    m_systemVersion = values.value(QStringLiteral("system_version")).toString();
    // The result is in local time, so the table's "MM-dd hh:mm" shows the user's own clock.
    m_loginTime = QDateTime::fromMSecsSinceEpoch(values.value(QStringLiteral("login_time")).toLongLong());
    m_loginStatus = values.value(QStringLiteral("login_status")).toInt();
    m_valid = true;
    return true;
}

QString KivoSecurityDeviceModel::platformString() const {
    switch (m_platform) {
        case kMac:
            return KivoWordings::m_device_manage_pf_mac;
        case kIos:
            return KivoWordings::m_device_manage_pf_ios;
        case kAndroid:
            return KivoWordings::m_device_manage_pf_android;
        // Takes kWindows as well as the 0 that a missing platform leaves.
        default:
            return KivoWordings::m_device_manage_pf_windows;
    }
}
