/*
 * Carries messages between plug-in web pages and the gateway, and builds the URLs those pages
 * load. Outgoing calls issue a gateway request and hand the reply to the caller's callback.
 * Incoming notifications are sorted by onGatewayNotify into a close, an open or a message for a
 * page, each with its own signal. The list of opened plug-ins and a single open both go through
 * readWindow and serverPageUrl, so a page named by the server meets the same checks on either
 * path.
 */
#include "services/teaching_tool_plugin/t_teaching_tool_web_plugin_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/plugin/kivo_gateway_plugin_request.h"
#include "platform/sdk_engine/kivo_qt_json.h"

namespace sorvel {
namespace services {

namespace {

constexpr int kPlatform = plugin_bridge::kPlatform;
// The sub-command whose list of plug-ins the gateway tells one by one: the
// server closed them.
constexpr int kSubCommandClose = 5000;

void registerTypes() {
    qRegisterMetaType<TTeachingToolWebPluginService*>();
    qRegisterMetaType<TeachingToolWebPluginModel>();
}

// 1 for the host, and when there is no local member yet; 2 for the others.
int roleNumber() {
    // Looked up afresh on each call: a URL carries the role held when it was built, and a later
    // change does not alter URLs already handed out.
    const ITMemberListService* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer self = members ? members->currentMember() : nullptr;
    return !self || self->role() == kMemberRoleHost ? 1 : 2;
}

bool isLocalUser(const QVariant& uid) {
    const ITRoomEntranceService* entrance =
        context_helper::servicesInstance<ITRoomEntranceService>();
    // Without an entrance service the answer is false, so an operation is then handled as another
    // member's.
    return entrance && uid.toULongLong() == entrance->roomConfig().userId;
}

// The text as a JSON object's map; empty when it is none.
QVariantMap mapOfJson(const QString& text) {
    // Lookups in an empty map give 0 or empty strings, so callers need no error path of their own
    // for malformed text.
    const QJsonDocument document = KivoGateway::readJsonDocument(text.toUtf8());
    return document.isObject() ? document.object().toVariantMap() : QVariantMap();
}

QString jsonText(const QVariantMap& map, QJsonDocument::JsonFormat format) {
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(format));
}

TeachingToolWebPluginModel builtInTool(TeachingToolWebPluginModel::PluginType type,
                                       const char* page,
                                       int width,
                                       int height) {
    TeachingToolWebPluginModel tool;
    tool.setType(type);
    // Both %1 places take the page name: "timer" gives /plugin/timer/timer.html under the plug-in
    // root. The query already starts here, which lets getPluginInitConfig append its item with
    // "&".
    tool.setUrl(getPluginPath() + QStringLiteral("/plugin/%1/%1.html?platform=%2")
                                      .arg(QLatin1String(page))
                                      .arg(kPlatform));
    tool.setWidth(width);
    tool.setHeight(height);
    return tool;
}

// The URL of a server-named page with the platform, the role and `json` as
// the query item `jsonKey`; empty when the page would leave the plug-in
// folder (".." segments, a query or fragment of its own, encoded bytes).
QString serverPageUrl(const QString& page, const QString& jsonKey, const QString& json) {
    // Tested on the raw text, before QUrl parses it: a "?" or "#" would end the path there, and
    // "%" would allow a path written in encoded form.
    if (page.contains(QLatin1Char('?')) || page.contains(QLatin1Char('#')) ||
        page.contains(QLatin1Char('%')) || page.contains(QLatin1Char('\\')))
        return QString();
    // The page follows the root's path, so only its path can leave it.
    const QString folder = QUrl(getPluginPath() + QStringLiteral("/plugin/")).path();
    // The page must bring its own leading slash. With a folder of /app/plugin/, "/a/b.html"
    // becomes /app/plugin/a/b.html and passes, while "/../x" cleans to /app/x and is refused. So
    // is "2/x", which gives /app/plugin2/x: the slash that ends the folder makes the difference.
    QUrl url(getPluginPath() + QStringLiteral("/plugin") + page);
    const QString cleaned = QDir::cleanPath(url.path());
    // cleanPath drops a trailing "/": a match names something inside.
    if (!url.isValid() || !cleaned.startsWith(folder))
        return QString();
    // The URL handed out uses the very path that was checked, not the one the server wrote.
    url.setPath(cleaned);
    // Fully encoded values: QUrlQuery keeps them as given, so "&", "=",
    // "+" and "%" in the JSON stay data.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), QString::number(kPlatform));
    query.addQueryItem(QStringLiteral("role"), QString::number(roleNumber()));
    // toPercentEncoding returns plain ASCII, so fromLatin1 loses nothing even when the JSON holds
    // other scripts.
    query.addQueryItem(jsonKey, QString::fromLatin1(QUrl::toPercentEncoding(json)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// Page, position and size of a plug-in from its "pc" object.
void readWindow(const QVariantMap& ext,
                TeachingToolWebPluginModel* model,
                QString* page) {
    // An ext without "pc" yields position 0,0, size 0 by 0 and an empty page. serverPageUrl
    // refuses that page, since the cleaned path then lacks the slash that ends the folder. The
    // plug-in type is read from ext itself, beside "pc".
    const QVariantMap pc = ext.value(QStringLiteral("pc")).toMap();
    model->setType(TeachingToolWebPluginModel::PluginType(
        ext.value(QStringLiteral("plugin_type")).toInt()));
    model->setPos(QPoint(pc.value(QStringLiteral("x")).toInt(),
                         pc.value(QStringLiteral("y")).toInt()));
    model->setWidth(pc.value(QStringLiteral("width")).toInt());
    model->setHeight(pc.value(QStringLiteral("height")).toInt());
    *page = pc.value(QStringLiteral("url")).toString();
}

void logRequestFailure(int code) {
    HALLA_WARNING.nospace() << "Free conference context filed: " << code;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerTypes)

TTeachingToolWebPluginService::TTeachingToolWebPluginService(QObject*) : QObject(nullptr) {
    // The role is left out of the stored URLs, as the local member may not be known yet;
    // getPluginInitConfig adds it.
    m_builtInTools.append(
        builtInTool(TeachingToolWebPluginModel::kPluginTypeTimer, "timer", 268, 207));
    m_builtInTools.append(
        builtInTool(TeachingToolWebPluginModel::kPluginTypeClicker, "clicker", 300, 236));
    connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, this,
            &TTeachingToolWebPluginService::onGatewayNotify, Qt::UniqueConnection);
}

TTeachingToolWebPluginService::~TTeachingToolWebPluginService() = default;

// The callback ID is not set on the request: it is kept here and put into the reply. With
// callback_id 7, a reply holding "ret" and "data" reaches the callback with both plus callback_id
// 7. Success, failure and a request that was not sent all end in `answer`, so each result carries
// the ID.
void TTeachingToolWebPluginService::sendPluginRequest(const QVariantMap& params,
                                                      const QPointer<QObject>& caller,
                                                      const PluginRequestCallback& callback) {
    const QString url = params.value(QStringLiteral("url")).toString();
    const quint64 callbackId = params.value(QStringLiteral("callback_id")).toULongLong();
    KivoGateway::Plugin::KivoGatewayPluginRequest request(url);
    request.setData(params.value(QStringLiteral("data")).toMap());

    // A caller given is a guard: once it is gone its page hears nothing.
    const bool guarded = !caller.isNull();
    // `guarded` is fixed now because a QPointer whose object has died looks the same as one that
    // was never given. A call made without a caller is still answered.
    const auto answer = [url, callbackId, caller, guarded, callback](const QVariantMap& reply) {
        if (!callback || (guarded && caller.isNull()))
            return;
        QVariantMap result = reply;
        result.insert(QStringLiteral("callback_id"), QVariant::fromValue<qulonglong>(callbackId));
        callback(url, result);
    };
    const auto success = [answer](QSharedPointer<KivoGateway::IKivoGatewayResponse> response) {
        answer(mapOfJson(response->response()));
    };
    // The page also gets the server's body on failure and can read the error there; a body that is
    // no JSON object leaves just the callback ID.
    const auto failure = [answer](QSharedPointer<KivoGateway::IKivoGatewayResponse> response) {
        logRequestFailure(response->errorCode());
        answer(mapOfJson(response->response()));
    };
    if (KivoGatewayManager::instance()->requestWithCaller(QPointer<QObject>(this), request, success,
                                                          failure) != 0)
        return;
    if (!callback)
        return;
    HALLA_WARNING << "Free conference context filed with 0 seq";
    // The page's call ends all the same, on the next turn: callers do not
    // expect an answer inside their own call.
    const QVariantMap notSent{
        {QStringLiteral("ret"), QVariantMap{{QStringLiteral("error"), kRequestNotSent}}},
        {QStringLiteral("data"), QVariantMap()}};
    // The service is the timer's context, so the answer is dropped if the service is destroyed
    // before the next turn.
    QTimer::singleShot(0, this, [answer, notSent] { answer(notSent); });
}

TeachingToolWebPluginModel TTeachingToolWebPluginService::getPluginInitConfig(
    TeachingToolWebPluginModel::PluginType type) const {
    for (const TeachingToolWebPluginModel& tool : m_builtInTools) {
        if (tool.type() != type)
            continue;
        // Works on a copy: appending to the stored tool would add another role item with every
        // call.
        TeachingToolWebPluginModel config = tool;
        config.setUrl(config.url() + QStringLiteral("&role=%1").arg(roleNumber()));
        return config;
    }
    return TeachingToolWebPluginModel();
}

void TTeachingToolWebPluginService::getOpenedPlugins(const QPointer<QObject>& caller,
                                                     const OpenedPluginsCallback& callback) {
    // The callback runs on success alone. A failed or unsent request is merely logged, so code
    // calling this must not depend on getting an answer.
    const QPointer<TTeachingToolWebPluginService> self(this);
    const bool guarded = !caller.isNull();
    const auto success = [self, caller, guarded,
                          callback](QSharedPointer<KivoGateway::IKivoGatewayResponse> response) {
        if (!self || !callback || (guarded && caller.isNull()))
            return;
        // A reply without "plugins" still calls back, with an empty list.
        const QVariantList plugins = response->params().value(QStringLiteral("plugins")).toList();
        callback(self->parseOpenedPlugins(plugins));
    };
    const auto failure = [](QSharedPointer<KivoGateway::IKivoGatewayResponse> response) {
        logRequestFailure(response->errorCode());
    };
    const KivoGateway::KivoGatewayEmptyRequest request(KivoGateway::kRequestPluginGetOpenedPlugins);
    if (KivoGatewayManager::instance()->requestWithCaller(QPointer<QObject>(this), request, success,
                                                          failure) == 0)
        HALLA_WARNING << "Free conference context filed with 0 seq";
}

void TTeachingToolWebPluginService::closePluginsNotify(const QVariantMap& params) {
    QList<quint64> ids;
    for (const QVariant& id : params.value(QStringLiteral("plugins")).toList())
        ids.append(id.toULongLong());
    if (!ids.isEmpty())
        emit pluginsClosed(ids);
}

QList<TeachingToolWebPluginModel> TTeachingToolWebPluginService::parseOpenedPlugins(
    const QVariantList& plugins) const {
    QList<TeachingToolWebPluginModel> records;
    for (const QVariant& item : plugins) {
        const QVariantMap element = item.toMap();
        // The ext arrives as JSON text inside the element and needs a parse of its own. The URL
        // gets the element as received, with ext still a string.
        const QVariantMap ext = mapOfJson(element.value(QStringLiteral("ext")).toString());
        TeachingToolWebPluginModel record;
        QString page;
        readWindow(ext, &record, &page);
        record.setPluginId(element.value(QStringLiteral("plugin_id")).toULongLong());
        // A page outside the plug-in folder keeps an empty URL: nothing loads.
        const QString url = serverPageUrl(page, QStringLiteral("pluginData"),
                                          jsonText(element, QJsonDocument::Indented));
        if (url.isEmpty())
            HALLA_WARNING << "opened plug-in" << record.pluginId() << "names no page of ours";
        record.setUrl(url);
        // Appended even without a URL, so the result has one record per entry in the server's
        // order; openNewPluginNotify drops such a plug-in instead.
        records.append(record);
    }
    return records;
}

void TTeachingToolWebPluginService::onGatewayNotify(KivoGateway::NotifyCommandKey key,
                                                    const QString& json) {
    if (key != KivoGateway::kNotifyPluginNotify)
        return;
    // Counted in QString characters, before the conversion and the parse: 1048576 still pass, one
    // more does not.
    if (json.size() > kMaxNotifyBytes) {
        HALLA_WARNING << "plug-in notification dropped: " << json.size() << " characters";
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = KivoGateway::readJsonDocument(json.toUtf8(), &error);
    // Both tests are needed: a JSON array parses without error but is no object.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        HALLA_WARNING << "json is unvalid:" << static_cast<int>(error.error);
        return;
    }
    const QJsonObject root = document.object();
    if (!root.contains(QStringLiteral("data"))) {
        HALLA_WARNING << "json not data";
        return;
    }
    QVariantMap data = root.value(QStringLiteral("data")).toObject().toVariantMap();
    if (!data.contains(QStringLiteral("sub_cmd")) || !data.contains(QStringLiteral("trans_data")))
        return;
    QVariantMap trans = data.value(QStringLiteral("trans_data")).toMap();
    // Stands before every branch below, so the local user's own closes, opens and messages are all
    // skipped. A notification that names no operator is handled.
    if (trans.contains(QStringLiteral("operator_uid")) &&
        isLocalUser(trans.value(QStringLiteral("operator_uid"))))
        return;
    const quint64 pluginId = trans.value(QStringLiteral("plugin_id")).toULongLong();
    if (!trans.contains(QStringLiteral("ext"))) {
        // Without ext, the plug-in ID is all that tells which page is meant.
        if (!trans.contains(QStringLiteral("plugin_id")))
            return;
        // Sub-command 5000 for plug-in 42 ends as pluginsClosed with the list 42; any other
        // sub-command passes the whole data object to the page as compact JSON.
        if (data.value(QStringLiteral("sub_cmd")).toInt() == kSubCommandClose)
            closePluginsNotify({{QStringLiteral("plugins"), QVariantList{pluginId}}});
        else
            emit pluginTranslateParam(pluginId, jsonText(data, QJsonDocument::Compact));
        return;
    }
    const QVariantMap ext = mapOfJson(trans.value(QStringLiteral("ext")).toString());
    // Malformed ext text gives an empty map and so type 0, which falls to the default and is
    // ignored.
    switch (ext.value(QStringLiteral("type")).toInt()) {
        case 1:
            openNewPluginNotify(data, ext);
            break;
        case 2:
            // The page gets the ext as an object, not as a string.
            trans.insert(QStringLiteral("ext"), ext);
            // `trans` is a copy, so it has to be put back, or the page would still get the old
            // string. An ext of "{\"type\":2}" thus arrives as {"type":2}.
            data.insert(QStringLiteral("trans_data"), trans);
            emit pluginTranslateParam(pluginId, jsonText(data, QJsonDocument::Compact));
            break;
        default:
            break;
    }
}

void TTeachingToolWebPluginService::openNewPluginNotify(const QVariantMap& data,
                                                        const QVariantMap& ext) {
    TeachingToolWebPluginModel record;
    QString page;
    readWindow(ext, &record, &page);
    record.setPluginId(data.value(QStringLiteral("trans_data"))
                           .toMap()
                           .value(QStringLiteral("plugin_id"))
                           .toULongLong());
    // The page receives the whole data object under "data", whereas a page from the opened list
    // gets its own list element under "pluginData".
    const QString url =
        serverPageUrl(page, QStringLiteral("data"), jsonText(data, QJsonDocument::Indented));
    if (url.isEmpty()) {
        HALLA_WARNING << "plug-in" << record.pluginId() << "not opened: its page is not ours";
        return;
    }
    record.setUrl(url);
    emit pluginOpen(record);
}

}  // namespace services
}  // namespace sorvel
