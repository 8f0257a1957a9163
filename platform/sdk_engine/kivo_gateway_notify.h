// KivoGateway::IKivoGatewayNotify: base of the notification classes the room
// services parse KivoGatewayManager::notify texts with.
//
// A notification text is {"data":{...}}. fromNotify(json) reads it and, for
// a typed class, its fields (readParams); it answers false, and isValid()
// stays false, for a text that is not such an object or whose fields are
// missing or of the wrong type. Accessors of a class that did not parse
// answer their defaults. Value types; any thread.
#pragma once

#include <QString>
#include <QVariantMap>

namespace KivoGateway {

class IKivoGatewayNotify {
  public:
    IKivoGatewayNotify();
    virtual ~IKivoGatewayNotify();

    bool fromNotify(const QString& json);
    bool isValid() const { return m_valid; }
    // The text as it arrived, and its "data" object.
    QString json() const { return m_json; }
    QVariantMap params() const { return m_params; }

  protected:
    // Reads the typed fields from "data"; false marks the notification
    // invalid. The default takes any object.
    virtual bool readParams(const QVariantMap& data);

  private:
    bool m_valid = false;
    QString m_json;
    QVariantMap m_params;
};

}  // namespace KivoGateway
