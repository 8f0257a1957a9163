// KivoGateway::IKivoGatewayResponse: one reply of the gateway, as the
// manager hands it to a request's callback.
//
// A reply text is {"ret":{"code":N,"message":...},"data":{...}}. errorCode()
// is N (0 on success); a text that is not such a reply gives
// kErrorInvalidResponse and a request without a reply kErrorRequestTimeout.
// params() is the "data" object. A typed response of a command derives from
// this class and reads its fields in readParams(); the manager creates the
// typed object the command table names, and convert<T>() returns it as T.
// A response whose data may be long (a member list) reads it in one pass
// from the parsed text instead (readsParsedData()). Value type; main thread.
#pragma once

#include <functional>

#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include <rapidjson/fwd.h>

namespace KivoGateway {

class IKivoGatewayResponse {
  public:
    IKivoGatewayResponse();
    virtual ~IKivoGatewayResponse();

    int errorCode() const { return m_errorCode; }
    // True for a well-formed reply whose fields (on success) were read.
    bool isValid() const { return m_valid; }
    // The reply text as the gateway sent it.
    QString response() const { return m_response; }
    QVariantMap params() const;

    // Reads a reply text; returns isValid().
    bool fromResponse(const QString& text);
    // A failure without a reply text.
    void setErrorCode(int code);

    // This object as the typed response T; null when it is of another type.
    template <class T>
    T* convert() {
        return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* convert() const {
        return dynamic_cast<const T*>(this);
    }

  protected:
    // Reads the typed fields of a successful reply; false marks it invalid.
    virtual bool readParams(const QVariantMap& params);
    // True for a response that reads its fields with readParsedData(): it
    // gets the reply's "data" object as parsed (an empty object when there
    // is none) whenever the text is strict JSON (ReplyJson), and
    // readParams() otherwise; params() is then read when first asked for.
    virtual bool readsParsedData() const;
    virtual bool readParsedData(const rapidjson::Value& data);

  private:
    bool readParsed(const rapidjson::Value& reply);

    int m_errorCode;
    bool m_valid = false;
    QString m_response;
    mutable QVariantMap m_params;
    // params() is still to be read from the text.
    mutable bool m_paramsUnread = false;
};

// The success and failure callbacks of a request.
using ResponseCallback = std::function<void(QSharedPointer<IKivoGatewayResponse>)>;

}  // namespace KivoGateway

// A reply in a QVariant (the attend result carries its reply so).
Q_DECLARE_METATYPE(QSharedPointer<KivoGateway::IKivoGatewayResponse>)
