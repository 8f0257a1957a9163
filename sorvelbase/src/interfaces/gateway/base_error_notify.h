// A gateway base error notification as the base service passes it on: the
// server's reason code and its message. Any value may arrive and is passed on
// unchanged; the ones this library acts on are named.
#pragma once

#include <QMetaType>

namespace KivoGateway {
namespace Base {

class ErrorNotify {
  public:
    enum Reason : int {
        kReasonNone = 0,
        kReasonNotLoggedIn = 1,
        kReasonTokenExpired = 20,
        kReasonAccountSuspended = 22,
        kReasonAccountSuspendedForever = 23,
    };
};

}  // namespace Base
}  // namespace KivoGateway

Q_DECLARE_METATYPE(KivoGateway::Base::ErrorNotify::Reason)
