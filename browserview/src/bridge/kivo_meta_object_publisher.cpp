#include "bridge/kivo_meta_object_publisher.h"

#include <utility>

#include <QMetaObject>
#include <QSet>
#include <QtDebug>

#include "kivo_qcef_global.h"
#include "modules/handler/kivo_qcef_handler.h"
#include "runtime/kivo_qcef_browser.h"
#include "view/kivo_qcef_abstract_view.h"
#include "view/kivo_qcef_abstract_view_p.h"


KivoMetaObjectPublisher::KivoMetaObjectPublisher(KivoQCefAbstractView* view)
    : QObject(view), view_(view) {}

KivoQCefHandler* KivoMetaObjectPublisher::handler() const {
    return view_ ? KivoQCefAbstractViewPrivate::get(view_)->handler.get() : nullptr;
}

QObject* KivoMetaObjectPublisher::objectFor(const QString& name) const {
    return objects_.value(name).object;
}

void KivoMetaObjectPublisher::registerObject(const QString& name, QObject* object) {
    if (!object || name.isEmpty()) {
        qWarning() << "object is nullptr or id is empty";
        return;
    }
    names_[object] = name;
    const QJsonObject description = classInfoForObject(name, object);
    objects_[name] = KivoQObjectInfo{object, description};
    connect(
        object, &QObject::destroyed, this,
        [this](QObject* gone) {
            names_.remove(gone);
            // Every name of the object goes, not only its latest one.
            for (auto it = objects_.begin(); it != objects_.end();) {
                it = it->object == gone ? objects_.erase(it) : std::next(it);
            }
        },
        Qt::UniqueConnection);
    publishQObjectToCefRender(description);
}

QJsonObject KivoMetaObjectPublisher::classInfoForObject(const QString& name,
                                                        const QObject* object) {
    QJsonObject info;
    info["id"] = name;
    QJsonArray methods;
    QSet<QString> seen;
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QString methodName = QString::fromLatin1(method.name());
        if (seen.contains(methodName))
            continue;
        seen.insert(methodName);
        if (method.methodType() != QMetaMethod::Signal && method.access() == QMetaMethod::Public) {
            methods.append(methodName);
        }
    }
    info["methods"] = methods;
    return info;
}

QJsonArray KivoMetaObjectPublisher::objectInfoToCefMessage(const QJsonObject& description) {
    QJsonArray methodNames;
    const QJsonValue methods = description.value("methods");
    if (methods.isArray()) {
        for (const QJsonValue& m : methods.toArray()) {
            methodNames.append(m.toString());
        }
    }
    return QJsonArray{description.value("id").toString(), methodNames};
}

void KivoMetaObjectPublisher::publishQObjectToCefRender(const QJsonObject& description) {
    KivoQCefHandler* h = handler();
    if (h && h->browser()) {
        h->browser()->SendProcessMessage(QStringLiteral("MetaObjectAdded"),
                                         objectInfoToCefMessage(description));
        return;
    }
    pending_.append(description);
    connectToCefHandler();
}

void KivoMetaObjectPublisher::connectToCefHandler() {
    KivoQCefHandler* h = handler();
    if (connected_ || !h) {
        return;
    }
    connect(h, &KivoQCefHandler::browserCreated, this,
            &KivoMetaObjectPublisher::publishPending);
    connect(h, &KivoQCefHandler::JsCalled, this, &KivoMetaObjectPublisher::onJsCalled);
    connect(h, &KivoQCefHandler::renderProcessReady, this,
            &KivoMetaObjectPublisher::sendAllMetaObjectToRCefender);
    connected_ = true;
}

// The descriptions wait for a browser; without one they keep waiting.
void KivoMetaObjectPublisher::publishPending() {
    KivoQCefHandler* h = handler();
    if (!h || !h->browser()) {
        return;
    }
    const QList<QJsonObject> waiting = std::exchange(pending_, {});
    for (const QJsonObject& description : waiting) {
        h->browser()->SendProcessMessage(QStringLiteral("MetaObjectAdded"),
                                         objectInfoToCefMessage(description));
    }
}

void KivoMetaObjectPublisher::sendAllMetaObjectToRCefender() {
    if (objects_.isEmpty()) {
        return;
    }
    QJsonArray all;
    for (const KivoQObjectInfo& info : objects_) {
        all.append(objectInfoToCefMessage(info.description));
    }
    KivoQCefHandler* h = handler();
    if (h && h->browser()) {
        h->browser()->SendProcessMessage(QStringLiteral("MetaObjectsAdded"), all);
    }
}

void KivoMetaObjectPublisher::onJsCalled(const QJsonObject& call) {
    const QString id = call.value(KivoQCef::kJsonKeyId).toString();
    const auto it = objects_.constFind(id);
    if (it == objects_.constEnd() || !it->object) {
        return;
    }
    invokeMethod(it->object, call.value(KivoQCef::kJsonKeyFunc).toString().toUtf8(),
                 call.value(KivoQCef::kJsonKeyArgs).toArray());
}
