/*
 * Turns an interface ID into an object in two steps: the catalogue gives a class name, and Qt's
 * meta-type system turns that name into a constructor call. The catalogue comes from a JSON file,
 * a hash or single insertions, and a later entry for the same ID replaces the earlier one. Nothing
 * checks a class name when it is stored, so a wrong one shows only as a null from getBean.
 */
#include "common/ioc/ioc_container.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMetaType>

#include "common/log/log_stream.h"

TIocContainer::TIocContainer() = default;

TIocContainer::TIocContainer(const QString& configPath) {
    setJsonConfig(configPath);
}

TIocContainer::TIocContainer(const QHash<QString, QString>& config) {
    setHashConfig(config);
}

TIocContainer::TIocContainer(QHash<QString, QString>&& config) {
    setHashConfig(std::move(config));
}

TIocContainer::~TIocContainer() = default;

bool TIocContainer::findClassName(const QString& id, QString* className) const {
    const auto entry = m_config.constFind(id);
    if (entry == m_config.constEnd()) {
        HALLA_CRITICAL << "invalid interfaceId...";
        return false;
    }
    *className = entry.value();
    return true;
}

QObject* TIocContainer::getBean(const QString& id, QObject* parent) {
    QString className;
    if (!findClassName(id, &className)) {
        return nullptr;
    }
    // Qt looks the type up by its exact registered name, so a class Foo is sought as "Foo*". An
    // unregistered name gives no meta-object and ends in the null return below.
    const QByteArray typeName = (className + QLatin1Char('*')).toUtf8();
    const int typeId = QMetaType::type(typeName.constData());
    const QMetaObject* metaObject = QMetaType::metaObjectForType(typeId);
    if (metaObject == nullptr) {
        return nullptr;
    }
    return metaObject->newInstance(Q_ARG(QObject*, parent));
}

void TIocContainer::clear() {
    m_config.clear();
}

void TIocContainer::setJsonConfig(const QString& path) {
    // clear() is virtual, so a derived container also drops its own state here, except during base
    // construction, when this class's version runs.
    clear();
    if (!QFileInfo::exists(path)) {
        HALLA_CRITICAL << "context config path is invalid...";
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        HALLA_CRITICAL << "context config open failure...";
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        HALLA_CRITICAL.noquote() << QStringLiteral(
                                        "context config parse failure,The reason is that:") +
                                        error.errorString();
        return;
    }
    const QJsonArray entries = document.array();  // empty unless the top level is an array
    for (const QJsonValue& entry : entries) {
        // A non-object element is skipped and the rest still load.
        if (!entry.isObject()) {
            continue;
        }
        const QJsonObject object = entry.toObject();
        m_config.insert(object.value(QLatin1String("id")).toString(),
                        object.value(QLatin1String("className")).toString());
    }
}

void TIocContainer::setHashConfig(const QHash<QString, QString>& config) {
    m_config = config;
}

void TIocContainer::setHashConfig(QHash<QString, QString>&& config) {
    // The named parameter is an lvalue, so without std::move the hash would be copied.
    m_config = std::move(config);
}

void TIocContainer::insertInterface(const QString& id, const QString& className) {
    m_config.insert(id, className);
}

bool TIocContainer::removeInterface(const QString& id) {
    return m_config.remove(id) > 0;
}
