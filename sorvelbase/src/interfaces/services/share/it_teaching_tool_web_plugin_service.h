// The teaching-tool plug-in service of a large class (services context,
// "Sorvel.ITPluginService"): the plug-ins open in the class, the preset
// record of each tool kind, and the pages' requests to the server. Signals
// of the implementation, reached by signature:
//   pluginOpen(const TeachingToolWebPluginModel&)      the server opened one;
//   pluginTranslateParam(quint64 pluginId, const QString& param)
//                                                      new data for a plug-in;
//   pluginsClosed(const QList<quint64>& pluginIds)     plug-ins were closed.
// Callbacks run on the main thread, later, and only while `caller` lives.
#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "common/models/teaching_tool_web_plugin_model.h"

class ITTeachingToolWebPluginService {
  public:
    using OpenedPluginsCallback = std::function<void(const QList<TeachingToolWebPluginModel>&)>;
    // The request's "url" and the result object.
    using PluginRequestCallback = std::function<void(const QString& url, const QVariantMap& result)>;

    // The error a request that could not be sent is answered with.
    static constexpr qint64 kRequestNotSent = -1000000000;

    // Asks the gateway for the plug-ins open in the class; a request that
    // cannot be sent is only logged and never answered.
    virtual void getOpenedPlugins(const QPointer<QObject>& caller,
                                  const OpenedPluginsCallback& callback) = 0;
    // The preset record of a tool kind: page URL with the platform and
    // "&role=" (1 host, 2 others), size, position (-1, -1). Empty for an
    // unknown kind.
    virtual TeachingToolWebPluginModel getPluginInitConfig(
        TeachingToolWebPluginModel::PluginType type) const = 0;
    // Sends the request map's "url" and "data" to the server and answers
    // once: the reply object with "callback_id" added, or, when it cannot be
    // sent, {"callback_id", "ret": {"error": kRequestNotSent}, "data": {}}.
    virtual void sendPluginRequest(const QVariantMap& request,
                                   const QPointer<QObject>& caller,
                                   const PluginRequestCallback& callback) = 0;

  protected:
    ~ITTeachingToolWebPluginService() = default;
};

Q_DECLARE_INTERFACE(ITTeachingToolWebPluginService, "Sorvel.ITPluginService")
