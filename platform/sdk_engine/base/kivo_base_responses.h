// Typed replies of the base requests. Fields are read from a successful
// reply only; a failed one keeps the defaults.
#pragma once

#include <QString>

#include "platform/sdk_engine/kivo_gateway_response.h"

namespace KivoGateway {
namespace Base {

// Reply of 0. The gateway's "valid" flag is the reply's validity: isValid()
// is true only for a successful reply that reports the bit set.
class TestBuildControlResponse : public IKivoGatewayResponse {
  protected:
    bool readParams(const QVariantMap& params) override;
};

// Reply of 2: the key asked for and its value ("key", "value").
class GetLocalDataResponse : public IKivoGatewayResponse {
  public:
    QString key() const { return m_key; }
    QString value() const { return m_value; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    QString m_key;
    QString m_value;
};

}  // namespace Base
}  // namespace KivoGateway
