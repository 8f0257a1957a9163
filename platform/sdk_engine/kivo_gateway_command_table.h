// KivoGateway::CommandTable: how the gateway manager turns a request into a
// gateway call, and a gateway notification into a notify key.
//
// A row maps a command key to the gateway API text, the request body members
// the call carries (by wire name) and the typed response its reply becomes.
// In an API or notification text "{family}" stands for the room family of
// the conference type (1 and 4 "meeting_room", 3 "edu_1v1_room", 5
// "large_room"). New requests are new rows (kivo_gateway_command_rows.cpp)
// and, where the reply has fields, a response class; the manager itself does
// not change. Main thread only.
#pragma once

#include <functional>
#include <utility>

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "platform/sdk_engine/kivo_gateway_response.h"

namespace KivoGateway {

using ResponseFactory = std::function<QSharedPointer<IKivoGatewayResponse>()>;

// The factory of a typed response class.
template <class T>
ResponseFactory responseOf() {
    return [] { return QSharedPointer<IKivoGatewayResponse>(new T()); };
}

struct CommandRoute {
    CommandRoute() = default;
    CommandRoute(QString api,
                 QStringList paramKeys,
                 ResponseFactory makeResponse = {},
                 QString followUpApi = {})
        : api(std::move(api)),
          paramKeys(std::move(paramKeys)),
          makeResponse(std::move(makeResponse)),
          followUpApi(std::move(followUpApi)) {}

    QString api;
    QStringList paramKeys;
    ResponseFactory makeResponse;  // empty: a plain IKivoGatewayResponse
    // When set, a success of the first call sends this one with the same
    // parameters, and its reply answers the request; a failure of the first
    // answers at once.
    QString followUpApi;
    // When set, the body member of that name, a relative path, is appended
    // to api after a "/"; a body without a safe one (see safeApiPath) is
    // not sent.
    QString pathKey;
    // When set, the call's parameters are that body member's object, whole.
    QString bodyKey;
};

class CommandTable {
  public:
    // A later row of the same key or name replaces the earlier one. A row
    // given a conference type serves that type only and, there, wins over
    // the key's row for every type (one key may name a call of each room).
    void add(RequestCommandKey key,
             const CommandRoute& route,
             ConferenceType onlyFor = kConferenceTypeNone);
    void addNotify(const QString& name, NotifyCommandKey key);

    // Null when the key has no row for `type`.
    const CommandRoute* find(RequestCommandKey key,
                             ConferenceType type = kConferenceTypeNone) const;
    // A name row may hold "{family}"; it matches the family of `type` only.
    bool findNotify(const QString& name,
                    NotifyCommandKey* key,
                    ConferenceType type = kConferenceTypeNone) const;

  private:
    QHash<int, CommandRoute> m_commands;
    QHash<QPair<int, int>, CommandRoute> m_typeCommands;  // (type, key)
    QHash<QString, NotifyCommandKey> m_notifies;
};

// The API text for the room type; empty when it needs a family the type has
// not.
QString resolveApi(const QString& api, ConferenceType type);
inline QString resolveApi(const CommandRoute& route, ConferenceType type) {
    return resolveApi(route.api, type);
}
// The API text for the room type and the request body: resolveApi, with the
// route's path member appended; empty when either is missing or unsafe.
QString resolveApi(const CommandRoute& route, ConferenceType type, const QVariantMap& body);
// A path of segments of letters, digits, "_", "-" and "." (one leading "/"
// dropped), without "." or ".." segments or empty ones, up to
// kMaxApiPathLength; empty when the text is none.
QString safeApiPath(const QString& text);
constexpr int kMaxApiPathLength = 256;
// The call's parameter JSON: the body members the row names, in a JSON
// object; a member the body lacks is left out. A row with a bodyKey sends
// that member's object instead (an empty object when it is none).
QByteArray wireParams(const CommandRoute& route, const QVariantMap& body);
// A new response of the factory's type (a plain one for an empty factory).
QSharedPointer<IKivoGatewayResponse> createResponse(const ResponseFactory& factory);

}  // namespace KivoGateway
