// TTeachingToolWebPluginService: the native side of a large class's
// teaching-tool plug-in pages. It keeps the two built-in tools, passes a
// page's request to the server (901) and its answer back, asks which
// plug-ins are open (902), and turns the server's relay of other members'
// plug-in operations (1701) into pluginOpen and pluginTranslateParam.
//
// Page URLs are built from getPluginPath(): a page path the server names
// must stay under "<plug-in root>/plugin/" once cleaned, and the JSON that
// travels in a URL is one percent-encoded query value, so another member's
// data cannot add query items. The services module owns the service. Main
// thread: the gateway manager delivers replies and notifications there.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "interfaces/services/share/it_teaching_tool_web_plugin_service.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"

namespace sorvel {
namespace services {

class TTeachingToolWebPluginService : public QObject, public ITTeachingToolWebPluginService {
    Q_OBJECT
    Q_INTERFACES(ITTeachingToolWebPluginService)

  public:
    // The services module owns the service: `parent` is not used.
    Q_INVOKABLE explicit TTeachingToolWebPluginService(QObject* parent = nullptr);
    ~TTeachingToolWebPluginService() override;

    // A 1701 text longer than this is dropped unread.
    static constexpr int kMaxNotifyBytes = 1 << 20;

    void sendPluginRequest(const QVariantMap& params,
                           const QPointer<QObject>& caller,
                           const PluginRequestCallback& callback) override;
    TeachingToolWebPluginModel getPluginInitConfig(
        TeachingToolWebPluginModel::PluginType type) const override;
    void getOpenedPlugins(const QPointer<QObject>& caller,
                          const OpenedPluginsCallback& callback) override;

    // Emits pluginsClosed with params["plugins"] (plug-in IDs) when there is
    // at least one. A relayed sub-command 5000 without ext closes its plug-in
    // (the gateway tells each of the command's plug-ins on its own).
    void closePluginsNotify(const QVariantMap& params);

  signals:
    void pluginOpen(const TeachingToolWebPluginModel& model);
    void pluginTranslateParam(quint64 pluginId, const QString& param);
    void pluginsClosed(const QList<quint64>& pluginIds);

  private slots:
    void onGatewayNotify(KivoGateway::NotifyCommandKey key, const QString& json);

  private:
    QList<TeachingToolWebPluginModel> parseOpenedPlugins(const QVariantList& plugins) const;
    void openNewPluginNotify(const QVariantMap& data, const QVariantMap& ext);

    QList<TeachingToolWebPluginModel> m_builtInTools;
};

}  // namespace services
}  // namespace sorvel
