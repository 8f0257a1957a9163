// The base requests of the gateway (keys 0 to 4): build-control bit tests,
// local key/value data, the default user name and the application
// information. Value types; toVariantMap gives the fields under their wire
// names.
#pragma once

#include <QString>

#include "platform/sdk_engine/base/kivo_gateway_app_info.h"
#include "platform/sdk_engine/kivo_gateway_request.h"

namespace KivoGateway {
namespace Base {

// 0: whether one build-control bit is set ("target_bit").
class TestBuildControlRequest : public IKivoGatewayRequest {
  public:
    TestBuildControlRequest();
    quint64 targetBit() const { return m_targetBit; }
    void setTargetBit(quint64 bit) { m_targetBit = bit; }
    QVariantMap toVariantMap() const override;

  private:
    quint64 m_targetBit = 0;
};

// 1: stores a value under a key ("key", "value").
class SetLocalDataRequest : public IKivoGatewayRequest {
  public:
    SetLocalDataRequest();
    QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    QString value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }
    QVariantMap toVariantMap() const override;

  private:
    QString m_key;
    QString m_value;
};

// 2: reads the value of a key ("key"); answered by GetLocalDataResponse.
class GetLocalDataRequest : public IKivoGatewayRequest {
  public:
    GetLocalDataRequest();
    QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    QVariantMap toVariantMap() const override;

  private:
    QString m_key;
};

// 3: the user name used where no account name is known ("name").
class SetDefaultUserInfoRequest : public IKivoGatewayRequest {
  public:
    SetDefaultUserInfoRequest();
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QVariantMap toVariantMap() const override;

  private:
    QString m_name;
};

// 4: the application information about this computer.
class SetAppInfoRequest : public IKivoGatewayRequest {
  public:
    SetAppInfoRequest();
    const GatewayAppInfo& appInfo() const { return m_appInfo; }
    void setAppInfo(const GatewayAppInfo& info) { m_appInfo = info; }
    QVariantMap toVariantMap() const override { return m_appInfo.toVariantMap(); }

  private:
    GatewayAppInfo m_appInfo;
};

}  // namespace Base
}  // namespace KivoGateway
