// The gateway manager's init record made of the data-centre library's
// "/base/init" text (dc_startup::InitParams, hosts on loopback), for tests
// and benchmarks that start both libraries in process.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <string>

#include "platform/sdk_engine/gateway_init_config.h"

namespace sdk_engine_test {

inline KivoGateway::GatewayInitConfig InitConfigOf(const std::string& dataCentreInit,
                                                   const QString& logFolder) {
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(dataCentreInit)).object();
    KivoGateway::GatewayInitConfig config;
    config.appVersion = "3.2.1";
    config.dataFolder = json.value("data_folder").toString();
    config.domainUrl = json.value("domain_url").toString();
    config.clientMode = 2;
    config.logFolder = logFolder;
    return config;
}

}  // namespace sdk_engine_test
