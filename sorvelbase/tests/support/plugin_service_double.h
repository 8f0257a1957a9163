// Stand-in for the teaching-tool plug-in service ("Sorvel.ITPluginService",
// services context): keeps each request with its callback for the test to
// answer as the service would (the reply with "callback_id" added, or the
// not-sent error object), hands out preset records per tool kind, and emits
// the service's signals on request.
#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QVector>

#include "interfaces/services/share/it_teaching_tool_web_plugin_service.h"

namespace sorvel_test {

class FakePluginService : public QObject, public ITTeachingToolWebPluginService {
    Q_OBJECT
    Q_INTERFACES(ITTeachingToolWebPluginService)

  public:
    struct PendingRequest {
        QVariantMap request;
        QPointer<QObject> caller;
        PluginRequestCallback callback;
    };
    struct PendingList {
        QPointer<QObject> caller;
        OpenedPluginsCallback callback;
    };

    void getOpenedPlugins(const QPointer<QObject>& caller,
                          const OpenedPluginsCallback& callback) override {
        listRequests.push_back({caller, callback});
    }
    TeachingToolWebPluginModel getPluginInitConfig(
        TeachingToolWebPluginModel::PluginType type) const override {
        return presets.value(int(type));
    }
    void sendPluginRequest(const QVariantMap& request,
                           const QPointer<QObject>& caller,
                           const PluginRequestCallback& callback) override {
        requests.push_back({request, caller, callback});
    }

    // Answers request `index` with the server's `reply`.
    void answer(int index, QVariantMap reply) {
        const PendingRequest& pending = requests.at(index);
        reply.insert(QStringLiteral("callback_id"), pending.request.value("callback_id"));
        if (!pending.caller.isNull())
            pending.callback(pending.request.value("url").toString(), reply);
    }
    // Answers request `index` as one that could not be sent.
    void answerNotSent(int index) {
        answer(index, {{QStringLiteral("ret"), QVariantMap{{QStringLiteral("error"), kRequestNotSent}}},
                       {QStringLiteral("data"), QVariantMap()}});
    }
    // Answers the oldest open-plug-in request.
    void answerList(const QList<TeachingToolWebPluginModel>& opened) {
        const PendingList pending = listRequests.takeFirst();
        if (!pending.caller.isNull())
            pending.callback(opened);
    }

    void open(const TeachingToolWebPluginModel& model) { emit pluginOpen(model); }
    void push(quint64 pluginId, const QString& param) { emit pluginTranslateParam(pluginId, param); }
    void close(const QList<quint64>& pluginIds) { emit pluginsClosed(pluginIds); }

    QHash<int, TeachingToolWebPluginModel> presets;
    QVector<PendingRequest> requests;
    QList<PendingList> listRequests;

  signals:
    void pluginOpen(const TeachingToolWebPluginModel& model);
    void pluginTranslateParam(quint64 pluginId, const QString& param);
    void pluginsClosed(const QList<quint64>& pluginIds);
};

}  // namespace sorvel_test
