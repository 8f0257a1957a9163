#include "core_service/kivo_analytics.h"

#include <QDateTime>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "core_service/core_service_settings.h"
#include "core_service/kivo_analytics_p.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/analytics/sensors_analytics_sdk.h"

namespace {

constexpr char kTag[] = "Analytics";

std::string text(const QString& value) {
    return value.toStdString();
}

QByteArray utf8(const QString& value) {
    return value.toUtf8();
}

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

// The "time" and common properties every event starts with.
sensors_analytics::PropertiesNode eventNode(const QMap<QString, QVariant>& common) {
    sensors_analytics::PropertiesNode node;
    node.SetString("time", text(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm")));
    for (auto it = common.constBegin(); it != common.constEnd(); ++it)
        node.SetString(text(it.key()), text(it.value().toString()));
    return node;
}

}  // namespace

AnalyticsWorkThread::AnalyticsWorkThread(QObject*) : QThread(nullptr) {
    HALLA_LINE(kTag, "entry");
}

void AnalyticsWorkThread::run() {
    HALLA_LINE(kTag, "entry");
    const int count = property("count").toInt();
    if (count < 1)
        sensors_analytics::Sdk::Flush();
    else
        sensors_analytics::Sdk::FlushPart(count, false);
}

KivoAnalyticsPrivate::KivoAnalyticsPrivate(KivoAnalytics* q)
    : QObject(q), waitMs(KivoAnalytics::kFlushWaitMs), q_ptr(q) {}

KivoAnalyticsPrivate::~KivoAnalyticsPrivate() {
    HALLA_LINE(kTag, "entry");
    // A thread still running deletes itself when it ends.
    for (AnalyticsWorkThread* thread : qAsConst(threads)) {
        if (thread->isFinished()) {
            delete thread;
        } else {
            QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        }
    }
}

void KivoAnalyticsPrivate::pruneFinished() {
    for (auto it = threads.begin(); it != threads.end();) {
        if ((*it)->isFinished()) {
            delete *it;
            it = threads.erase(it);
        } else {
            ++it;
        }
    }
}

KivoAnalytics::KivoAnalytics() : d_ptr(new KivoAnalyticsPrivate(this)) {
    HALLA_LINE(kTag, "entry");
}

KivoAnalytics::~KivoAnalytics() {
    HALLA_LINE(kTag, "entry");
}

void KivoAnalytics::initialize() {
    HALLA_LINE(kTag, "entry");
}

void KivoAnalytics::init(const QString& statFile, const QString& distinctId, bool flag) {
    Q_D(KivoAnalytics);
    HALLA_LINE(kTag, "entry");
    if (!d->enabled)
        return;
    const bool result =
        sensors_analytics::Sdk::Init(text(statFile), core_service_settings::kAnalyticsCollectorUrl,
                                     text(distinctId), flag, 1000);
    HALLA_LINE(kTag, "stat file: %s, distinct id: %s, init return %s", utf8(statFile).constData(),
               utf8(distinctId).constData(), trueFalse(result));
}

bool KivoAnalytics::isSensorEnabled() const {
    return d_func()->enabled;
}

void KivoAnalytics::enableSensor(bool enable) {
    d_func()->enabled = enable;
}

void KivoAnalytics::trackEvent(const QString& name, QVector<PropertieData>& properties) {
    Q_D(KivoAnalytics);
    if (!d->enabled || name.isEmpty())
        return;
    sensors_analytics::PropertiesNode node = eventNode(d->common);
    const QByteArray event = utf8(name);
    if (properties.isEmpty()) {
        sensors_analytics::Sdk::Track(text(name), node);
        HALLA_LINE(kTag, "track event: %s", event.constData());
        return;
    }
    for (const PropertieData& property : qAsConst(properties)) {
        const std::string key = text(property.key);
        const QByteArray keyText = utf8(property.key);
        if (property.kind == QLatin1String("number")) {
            node.SetNumber(key, property.value.toInt());
            HALLA_LINE(kTag, "track event: %s, pro: %s, is number, value: %d", event.constData(),
                       keyText.constData(), property.value.toInt());
        } else if (property.kind == QLatin1String("bool")) {
            node.SetBool(key, property.value.toBool());
            HALLA_LINE(kTag, "track event: %s, pro: %s, value: %s", event.constData(),
                       keyText.constData(), trueFalse(property.value.toBool()));
        } else if (property.kind == QLatin1String("datetime")) {
            const QString stamp = property.value.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
            node.SetDateTime(key, text(stamp));
            HALLA_LINE(kTag, "track event: %s, pro: %s, value: %s", event.constData(),
                       keyText.constData(), utf8(stamp).constData());
        } else if (property.kind == QLatin1String("list")) {
            std::vector<std::string> values;
            QString logged;
            for (const QVariant& element : property.value.toList()) {
                values.push_back(text(element.toString()));
                logged += element.toString() + QStringLiteral(", ");
            }
            node.SetList(key, values);
            HALLA_LINE(kTag, "track event: %s,  pro: %s, value: %s", event.constData(),
                       keyText.constData(), utf8(logged).constData());
        } else {
            node.SetString(key, text(property.value.toString()));
            HALLA_LINE(kTag, "track event: %s, pro: %s, value: %s", event.constData(),
                       keyText.constData(), utf8(property.value.toString()).constData());
        }
    }
    sensors_analytics::Sdk::Track(text(name), node);
}

void KivoAnalytics::trackEvent(const QString& name) {
    QVector<PropertieData> none;
    trackEvent(name, none);
}

void KivoAnalytics::trackEvent(const QString& name, const QString& key, QString value) {
    QVector<PropertieData> properties{{key, QStringLiteral("string"), value}};
    trackEvent(name, properties);
}

void KivoAnalytics::trackEvent(const QString& name, const QString& key, bool value) {
    QVector<PropertieData> properties{{key, QStringLiteral("string"), value}};
    trackEvent(name, properties);
}

void KivoAnalytics::trackEvent(const QString& name, QMap<QString, QVariant>& properties) {
    if (name.isEmpty())
        return;
    QVector<PropertieData> list;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        list.append({it.key(), QStringLiteral("string"), it.value().toString()});
    trackEvent(name, list);
}

void KivoAnalytics::bindUserId(const QString& userId) {
    Q_D(KivoAnalytics);
    if (!d->enabled || userId.isEmpty())
        return;
    HALLA_LINE(kTag, "bindDeviceId, userid: %s", utf8(userId).constData());
    sensors_analytics::Sdk::Login(text(userId));
}

void KivoAnalytics::registerUser(QMap<QString, QVariant>& properties) {
    Q_D(KivoAnalytics);
    if (!d->enabled)
        return;
    sensors_analytics::PropertiesNode node;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        node.SetString(text(it.key()), text(it.value().toString()));
    sensors_analytics::Sdk::ProfileSet(node);
}

void KivoAnalytics::flush(int count) {
    Q_D(KivoAnalytics);
    HALLA_LINE(kTag, "entry");
    if (!d->enabled)
        return;
    d->pruneFinished();
    auto* thread = new AnalyticsWorkThread(this);
    thread->setProperty("count", count);
    d->threads.append(thread);
    thread->start(QThread::InheritPriority);
}

bool KivoAnalytics::waitAllFinish() {
    Q_D(KivoAnalytics);
    HALLA_LINE(kTag, "entry");
    bool finished = true;
    for (AnalyticsWorkThread* thread : qAsConst(d->threads)) {
        if (thread->isRunning() && !thread->wait(static_cast<unsigned long>(d->waitMs))) {
            HALLA_WARN_LINE(kTag, "flush thread %p still running after %d ms",
                            static_cast<void*>(thread), d->waitMs);
            finished = false;
        }
    }
    d->pruneFinished();
    return finished;
}

void KivoAnalytics::uninitialize() {
    Q_D(KivoAnalytics);
    HALLA_LINE(kTag, "entry");
    if (!d->enabled)
        return;
    // Shutting the SDK down under a running flush would pull its store away.
    if (!waitAllFinish()) {
        HALLA_WARN_LINE(kTag, "flush still running, the analytics sdk is not shut down");
        return;
    }
    sensors_analytics::Sdk::Shutdown();
}

int KivoAnalytics::flushThreadCount() const {
    return d_func()->threads.size();
}

void KivoAnalytics::setFlushWaitMs(int milliseconds) {
    d_func()->waitMs = milliseconds;
}

QMap<QString, QVariant> KivoAnalytics::commonProperties() const {
    return d_func()->common;
}

void KivoAnalytics::setCommonProperties(QMap<QString, QVariant> properties) {
    d_func()->common = properties;
}

void KivoAnalytics::addCommonProperties(QString key, QString value) {
    d_func()->common.insert(key, value);
}

QString KivoAnalytics::roleStr() const {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const QSharedPointer<TMemberModel> member = members ? members->currentMember() : nullptr;
    switch (member ? static_cast<int>(member->role()) : 0) {
        case kMemberRoleHost:
            return QStringLiteral("host");
        case kMemberRoleAdmin:
            return QStringLiteral("admin");
        case kMemberRoleAssistantHost:
            return QStringLiteral("assistant");
        default:
            return QStringLiteral("attendee");
    }
}
