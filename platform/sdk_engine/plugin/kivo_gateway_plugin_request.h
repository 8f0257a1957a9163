// KivoGateway::Plugin::KivoGatewayPluginRequest (901): a teaching-tool
// plug-in page's request, passed to the server as the call "/plugin/<url>"
// whose parameters are the page's data object.
//
// The URL is the page's text: the command table sends it only when it is a
// safe relative path (KivoGateway::safeApiPath), so a page cannot reach
// another module's API. Value type; main thread.
#pragma once

#include <QString>
#include <QVariantMap>

#include "platform/sdk_engine/kivo_gateway_request.h"

namespace KivoGateway {
namespace Plugin {

class KivoGatewayPluginRequest : public IKivoGatewayRequest {
  public:
    explicit KivoGatewayPluginRequest(QString url);

    QString url() const { return m_url; }
    QVariantMap data() const { return m_data; }
    void setData(const QVariantMap& data) { m_data = data; }

    // "url" and "data".
    QVariantMap toVariantMap() const override;

  private:
    QString m_url;
    QVariantMap m_data;
};

}  // namespace Plugin
}  // namespace KivoGateway
