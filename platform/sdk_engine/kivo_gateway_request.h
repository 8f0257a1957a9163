// KivoGateway::IKivoGatewayRequest: base of every request the room services
// send through KivoGatewayManager, and KivoGateway::KivoGatewayEmptyRequest,
// a request with a command key and no fields.
//
// A concrete request keeps its fields and returns them from toVariantMap()
// under their wire names; the command table (kivo_gateway_command_table.h)
// says which of them the gateway call carries. Value types; the manager
// reads a request only during the call that sends it.
#pragma once

#include <QJsonObject>
#include <QVariantMap>

#include "platform/sdk_engine/kivo_gateway_keys.h"

namespace KivoGateway {

// Flags are the caller's marks on a request. This stand-in's gateway takes
// none, so they change nothing on the wire.
constexpr quint32 kDefaultRequestFlags = 1;

class IKivoGatewayRequest {
  public:
    explicit IKivoGatewayRequest(RequestCommandKey key);
    virtual ~IKivoGatewayRequest();

    RequestCommandKey commandKey() const { return m_key; }
    void setCommandKey(RequestCommandKey key) { m_key = key; }

    quint32 flags() const { return m_flags; }
    void setFlags(quint32 flags) { m_flags = flags; }
    void setFlag(quint32 flag, bool on = true);
    bool testFlag(quint32 flag) const { return (m_flags & flag) == flag; }

    // The fields under their wire names.
    virtual QVariantMap toVariantMap() const;
    // The same as a JSON object (Qt keeps integers above 2^53 only
    // approximately here; the wire text keeps them exact).
    QJsonObject toJsonFromQVariantMap() const;

  private:
    RequestCommandKey m_key;
    quint32 m_flags = kDefaultRequestFlags;
};

class KivoGatewayEmptyRequest : public IKivoGatewayRequest {
  public:
    explicit KivoGatewayEmptyRequest(RequestCommandKey key) : IKivoGatewayRequest(key) {}
};

}  // namespace KivoGateway
