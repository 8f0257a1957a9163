// KivoGateway::GatewayAppInfo: what the application tells the gateway about
// this computer (SetAppInfoRequest, 4). Every member is a text; empty ones
// leave the gateway's values as they are. toVariantMap gives the members
// under their wire names.
#pragma once

#include <QString>
#include <QVariantMap>

namespace KivoGateway {

struct GatewayAppInfo {
    QString deviceName;
    QString productId;
    QString language;
    QString systemVersion;
    QString storageInfo;
    QString imei;
    QString idfa;
    QString androidId;
    QString oaid;
    QString mac;
    QString ip;
    QString ua;
    QString distributionNumber;

    QVariantMap toVariantMap() const;
};

}  // namespace KivoGateway
