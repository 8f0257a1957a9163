// KivoGateway::Base::ErrorNotify (1101): a base error of the gateway, the
// server's reason code and its message, as {"data":{"code":N,"message":...}}.
// "code" must be an int; a missing message is empty. Any reason may arrive
// and is passed on unchanged; the ones this library acts on are named.
#pragma once

#include <QMetaType>
#include <QString>

#include "platform/sdk_engine/kivo_gateway_notify.h"

namespace KivoGateway {
namespace Base {

class ErrorNotify : public IKivoGatewayNotify {
  public:
    enum Reason : int {
        kReasonNone = 0,
        kReasonNotLoggedIn = 1,
        kReasonLoggedInElsewhere = 19,
        kReasonTokenExpired = 20,
        kReasonRemoved = 21,
        kReasonAccountSuspended = 22,
        kReasonAccountSuspendedForever = 23,
    };

    Reason errorCode() const { return m_errorCode; }
    QString message() const { return m_message; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    Reason m_errorCode = kReasonNone;
    QString m_message;
};

}  // namespace Base
}  // namespace KivoGateway

Q_DECLARE_METATYPE(KivoGateway::Base::ErrorNotify::Reason)
