// Publishes QObjects registered on a browser view to page JavaScript: each
// object is described as its name and public method names; a page call picks
// the best-matching overload, converts the JSON arguments and invokes it.
// One way only: return values, signals and properties are not published.
// A QObject child of its view; main thread only. Objects are not owned.
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "kivo_qcef_export.h"

class KivoQCefAbstractView;
class KivoQCefHandler;

class KIVO_QCEF_API KivoMetaObjectPublisher : public QObject {
    Q_OBJECT
  public:
    struct KivoQObjectInfo {
        QObject* object = nullptr;
        QJsonObject description;
    };

    explicit KivoMetaObjectPublisher(KivoQCefAbstractView* view);

    void registerObject(const QString& name, QObject* object);
    void connectToCefHandler();
    void sendAllMetaObjectToRCefender();
    void onJsCalled(const QJsonObject& call);

    static QJsonObject classInfoForObject(const QString& name, const QObject* object);
    static QJsonArray objectInfoToCefMessage(const QJsonObject& description);
    static QVariant invokeMethod(QObject* object,
                                 const QByteArray& methodName,
                                 const QJsonArray& args);
    static QVariant invokeMethod(QObject* object,
                                 const QMetaMethod& method,
                                 const QJsonArray& args);
    static int methodOverloadBadness(const QMetaMethod& method, const QJsonArray& args);
    static int conversionScore(const QJsonValue& value, int targetType);
    static QVariant toVariant(const QJsonValue& value, int targetType);

    // For tests and the view: what is registered, and what waits for a browser.
    QObject* objectFor(const QString& name) const;
    int pendingCount() const { return pending_.size(); }

  private:
    void publishQObjectToCefRender(const QJsonObject& description);
    void publishPending();
    KivoQCefHandler* handler() const;

    KivoQCefAbstractView* view_;
    QMap<QString, KivoQObjectInfo> objects_;
    QHash<QObject*, QString> names_;
    QList<QJsonObject> pending_;
    bool connected_ = false;
};
