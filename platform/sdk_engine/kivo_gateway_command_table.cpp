#include "platform/sdk_engine/kivo_gateway_command_table.h"

#include "platform/sdk_engine/kivo_json_text.h"

namespace KivoGateway {
namespace {

const char kFamilyMark[] = "{family}";

QString familyOf(ConferenceType type) {
    switch (static_cast<int>(type)) {
        case 1:
        case 4:
            return QStringLiteral("meeting_room");
        case 3:
            return QStringLiteral("edu_1v1_room");
        // The large class logs in like the other families (504); its other
        // requests and notifications have rows of their own, which an exact
        // name row always wins over.
        case 5:
            return QStringLiteral("large_room");
        default:
            return QString();
    }
}

}  // namespace

void CommandTable::add(RequestCommandKey key, const CommandRoute& route, ConferenceType onlyFor) {
    if (onlyFor == kConferenceTypeNone)
        m_commands.insert(key, route);
    else
        m_typeCommands.insert(qMakePair(static_cast<int>(onlyFor), static_cast<int>(key)), route);
}

void CommandTable::addNotify(const QString& name, NotifyCommandKey key) {
    m_notifies.insert(name, key);
}

const CommandRoute* CommandTable::find(RequestCommandKey key, ConferenceType type) const {
    auto typed =
        m_typeCommands.constFind(qMakePair(static_cast<int>(type), static_cast<int>(key)));
    if (typed != m_typeCommands.constEnd())
        return &typed.value();
    auto it = m_commands.constFind(key);
    return it == m_commands.constEnd() ? nullptr : &it.value();
}

bool CommandTable::findNotify(const QString& name,
                              NotifyCommandKey* key,
                              ConferenceType type) const {
    auto it = m_notifies.constFind(name);
    if (it == m_notifies.constEnd()) {
        const QString family = familyOf(type);
        const QString prefix = "/" + family + "/";
        if (family.isEmpty() || !name.startsWith(prefix))
            return false;
        it = m_notifies.constFind("/" + QLatin1String(kFamilyMark) + "/" + name.mid(prefix.size()));
        if (it == m_notifies.constEnd())
            return false;
    }
    *key = it.value();
    return true;
}

QString resolveApi(const QString& api, ConferenceType type) {
    if (!api.contains(QLatin1String(kFamilyMark)))
        return api;
    const QString family = familyOf(type);
    if (family.isEmpty())
        return QString();
    QString resolved = api;
    return resolved.replace(QLatin1String(kFamilyMark), family);
}

QString safeApiPath(const QString& text) {
    QString path = text;
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.isEmpty() || path.size() > kMaxApiPathLength)
        return QString();
    for (const QChar c : path) {
        const ushort u = c.unicode();
        const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                             (u >= '0' && u <= '9') || u == '_' || u == '-' || u == '.' ||
                             u == '/';
        if (!allowed)
            return QString();
    }
    for (const QString& segment : path.split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return QString();
    }
    return path;
}

QString resolveApi(const CommandRoute& route, ConferenceType type, const QVariantMap& body) {
    const QString api = resolveApi(route.api, type);
    if (api.isEmpty() || route.pathKey.isEmpty())
        return api;
    const QString path = safeApiPath(body.value(route.pathKey).toString());
    return path.isEmpty() ? QString() : api + QLatin1Char('/') + path;
}

QByteArray wireParams(const CommandRoute& route, const QVariantMap& body) {
    if (!route.bodyKey.isEmpty())
        return toJsonText(body.value(route.bodyKey).toMap());
    QVariantMap params;
    for (const QString& key : route.paramKeys) {
        auto it = body.constFind(key);
        if (it != body.constEnd())
            params.insert(key, it.value());
    }
    return toJsonText(params);
}

QSharedPointer<IKivoGatewayResponse> createResponse(const ResponseFactory& factory) {
    if (factory) {
        if (QSharedPointer<IKivoGatewayResponse> typed = factory())
            return typed;
    }
    return QSharedPointer<IKivoGatewayResponse>::create();
}

}  // namespace KivoGateway
