// KivoGateway::GatewayInitConfig: what the application hands to
// KivoGatewayManager::init. A plain copyable record; every field has a
// default, so a caller sets only what it knows.
//
// Each field becomes one member of the gateway's init JSON (the gateway
// passes that text on as the data-centre library's "/base/init"):
//   appVersion    "app_version"        the application's readable version
//   dataFolder    "data_folder"        the library's data folder (ends in "/")
//   clientMode    "client_mode"        1 unless set; the desktop client sets 2
//   strataIsTest  "strata_istest"      the engine's test environment
//   logFolder     "log":{"folder"}     the log folder (ends in "/")
//   logVerbose    "log":{"enable_verbose"}
//   envType       "env_type"           0 production, 1 test
//   domainUrl     "domain_url"         the room service's host; empty: built in
//   mediaCaFile   "media_ca_file"      the PEM file of the authorities the
//                                      deployment's HTTPS chains to (the file
//                                      of its root-certificate setting), for
//                                      the engine's media URLs; empty: the system's
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/sdk_engine/kivo_gateway_settings.h"

namespace KivoGateway {

struct GatewayInitConfig {
    QString appVersion;
    QString dataFolder;
    int clientMode = kDefaultClientMode;
    bool strataIsTest = false;
    QString logFolder;
    bool logVerbose = false;
    int envType = 0;
    QString domainUrl;
    QString mediaCaFile;
};

// The init JSON of the record, as the gateway's kivo_gateway_init takes it.
QByteArray gatewayInitJson(const GatewayInitConfig& config);

}  // namespace KivoGateway
