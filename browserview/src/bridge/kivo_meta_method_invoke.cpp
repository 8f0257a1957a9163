// KivoMetaObjectPublisher's invocation of a page call: overload choice,
// argument conversion and the call. It needs no browser, so it is built
// alone where a page call is driven without one.
#include <algorithm>

#include <QMetaObject>
#include <QVector>
#include <QtDebug>

#include "bridge/kivo_meta_object_publisher.h"

namespace {

constexpr int kMaxParameters = 10;
constexpr int kBad = 10000;

struct OverloadResolutionCandidate {
    QMetaMethod method;
    int badness;
    bool operator<(const OverloadResolutionCandidate& o) const { return badness < o.badness; }
};

// One argument slot of an invocation.
struct VariantArgument {
    QVariant value;
    int type = QMetaType::UnknownType;
    QGenericArgument generic() const {
        if (type == QMetaType::QVariant)
            return Q_ARG(QVariant, value);
        if (!value.isValid())
            return QGenericArgument();
        return QGenericArgument(value.typeName(), value.constData());
    }
};

bool isQObjectPointer(int type) {
    return QMetaType::typeFlags(type) & QMetaType::PointerToQObject;
}

}  // namespace

QVariant KivoMetaObjectPublisher::invokeMethod(QObject* object,
                                               const QByteArray& methodName,
                                               const QJsonArray& args) {
    QVector<OverloadResolutionCandidate> candidates;
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != methodName || method.parameterCount() != args.size() ||
            method.access() != QMetaMethod::Public ||
            (method.methodType() != QMetaMethod::Method &&
             method.methodType() != QMetaMethod::Slot) ||
            method.parameterCount() > kMaxParameters) {
            continue;
        }
        candidates.append({method, methodOverloadBadness(method, args)});
    }
    if (candidates.isEmpty()) {
        qWarning() << "No candidates found for" << methodName << "with" << args.size()
                   << "arguments on object" << object << ".";
        return QJsonValue();
    }
    std::sort(candidates.begin(), candidates.end());
    if (candidates.size() > 1 && candidates[0].badness == candidates[1].badness) {
        qWarning().nospace() << "Ambiguous overloads for method " << methodName << ". Choosing "
                             << candidates.first().method.methodSignature();
    }
    return invokeMethod(object, candidates.first().method, args);
}

int KivoMetaObjectPublisher::methodOverloadBadness(const QMetaMethod& method,
                                                   const QJsonArray& args) {
    int badness = 0;
    for (int i = 0; i < args.size() && i < method.parameterCount(); ++i) {
        badness += conversionScore(args.at(i), method.parameterType(i));
    }
    return badness;
}

int KivoMetaObjectPublisher::conversionScore(const QJsonValue& value, int targetType) {
    if (targetType == QMetaType::QJsonValue)
        return 0;
    if (targetType == QMetaType::QJsonObject)
        return value.isObject() ? 0 : kBad;
    if (targetType == QMetaType::QJsonArray)
        return value.isArray() ? 0 : kBad;
    if (isQObjectPointer(targetType))
        return value.isNull() ? 0 : kBad;
    if (targetType == QMetaType::QVariant)
        return 1;
    if (value.isDouble()) {
        switch (targetType) {
            case QMetaType::Double:
                return 2;
            case QMetaType::Float:
                return 3;
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                return 4;
            case QMetaType::Long:
            case QMetaType::ULong:
                return 5;
            case QMetaType::Int:
            case QMetaType::UInt:
                return 6;
            case QMetaType::Short:
            case QMetaType::UShort:
                return 7;
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                return 8;
            case QMetaType::Bool:
                return 9;
            default:
                if (QMetaType::typeFlags(targetType) & QMetaType::IsEnumeration)
                    return 6;
                break;
        }
    }
    const QVariant variant = value.toVariant();
    if (variant.userType() == targetType)
        return 0;
    if (variant.canConvert(targetType))
        return 100;
    return kBad;
}

QVariant KivoMetaObjectPublisher::toVariant(const QJsonValue& value, int targetType) {
    if (targetType == QMetaType::QJsonArray) {
        if (!value.isArray()) {
            qWarning() << "Cannot not convert non-array argument" << value << "to QJsonArray.";
        }
        return QVariant::fromValue(value.toArray());
    }
    if (targetType == QMetaType::QJsonObject) {
        if (!value.isObject()) {
            qWarning() << "Cannot not convert non-object argument" << value << "to QJsonObject.";
        }
        return QVariant::fromValue(value.toObject());
    }
    if (targetType == QMetaType::QJsonValue) {
        return QVariant::fromValue(value);
    }
    if (isQObjectPointer(targetType)) {
        qWarning() << "Cannot not convert non-object argument" << value << "to QObject*.";
        return QVariant();
    }
    const QMetaType::TypeFlags flags = QMetaType::typeFlags(targetType);
    const QMetaObject* meta = QMetaType::metaObjectForType(targetType);
    if (meta && !(flags & (QMetaType::IsEnumeration | QMetaType::PointerToQObject |
                           QMetaType::SharedPointerToQObject | QMetaType::WeakPointerToQObject |
                           QMetaType::TrackingPointerToQObject | QMetaType::IsGadget))) {
        QByteArray typeName = QMetaType::typeName(targetType);
        typeName = typeName.mid(typeName.lastIndexOf(':') + 1);
        for (int i = 0; i < meta->enumeratorCount(); ++i) {
            if (typeName == meta->enumerator(i).name()) {
                const int flagValue = value.toInt();
                return QVariant(targetType, &flagValue);
            }
        }
    }
    QVariant variant = value.toVariant();
    if (targetType != QMetaType::QVariant && !variant.convert(targetType)) {
        qWarning() << "Could not convert argument" << value << "to target type"
                   << QMetaType::typeName(targetType) << ".";
        // The method gets the default of its parameter type, never other data.
        variant = QVariant(targetType, nullptr);
    }
    return variant;
}

QVariant KivoMetaObjectPublisher::invokeMethod(QObject* object,
                                               const QMetaMethod& method,
                                               const QJsonArray& args) {
    if (method.name() == QByteArrayLiteral("deleteLater")) {
        qWarning() << "deleteLater dot invoke...";
        return QJsonValue();
    }
    if (!method.isValid()) {
        qWarning() << "Cannot invoke invalid method on object" << object << ".";
        return QJsonValue();
    }
    if (method.access() != QMetaMethod::Public ||
        (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)) {
        qWarning() << "Cannot invoke non-public method" << method.name() << "on object" << object
                   << ".";
        return QJsonValue();
    }
    if (args.size() > kMaxParameters) {
        qWarning() << "Cannot invoke method" << method.name() << "on object" << object
                   << "with more than 10 arguments, as that is not supported by "
                      "QMetaMethod::invoke.";
        return QJsonValue();
    }
    if (args.size() > method.parameterCount()) {
        qWarning() << "Ignoring additional arguments while invoking method" << method.name()
                   << "on object" << object << ":" << args.size()
                   << "arguments given, but method only takes" << method.parameterCount() << ".";
    }
    VariantArgument arguments[kMaxParameters];
    for (int i = 0; i < qMin(args.size(), method.parameterCount()); ++i) {
        arguments[i].type = method.parameterType(i);
        arguments[i].value = toVariant(args.at(i), arguments[i].type);
    }
    const int returnType = method.returnType();
    QVariant result;
    if (returnType == QMetaType::Void) {
        method.invoke(object, arguments[0].generic(), arguments[1].generic(),
                      arguments[2].generic(), arguments[3].generic(), arguments[4].generic(),
                      arguments[5].generic(), arguments[6].generic(), arguments[7].generic(),
                      arguments[8].generic(), arguments[9].generic());
        return result;
    }
    QGenericReturnArgument returnArgument;
    if (returnType == QMetaType::QVariant) {
        returnArgument = QGenericReturnArgument("QVariant", &result);
    } else if (returnType != QMetaType::UnknownType) {
        result = QVariant(returnType, nullptr);
        returnArgument = QGenericReturnArgument(method.typeName(), result.data());
    }
    method.invoke(object, returnArgument, arguments[0].generic(), arguments[1].generic(),
                  arguments[2].generic(), arguments[3].generic(), arguments[4].generic(),
                  arguments[5].generic(), arguments[6].generic(), arguments[7].generic(),
                  arguments[8].generic(), arguments[9].generic());
    return result;
}
