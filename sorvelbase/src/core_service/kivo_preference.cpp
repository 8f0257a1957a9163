/*
 * Answers questions about the application from built-in constants, enciphered identity values, the
 * server configuration and the user's settings. The public object keeps its changeable state in a
 * private one, which turns library callbacks into queued events and so changes that state on its
 * own thread. A configuration event replaces the map that getServerConfig() reads, and a name
 * missing there falls back to a built-in number. The default identity is deciphered on first
 * request and then kept. The advertisement flags are set while advertisements() fills its list, so
 * that call has to come before they are read.
 */
#include "core_service/kivo_preference.h"

#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrlQuery>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "core_service/core_service_settings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_preference_p.h"
#include "interfaces/services/base/it_base_service.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/widget_toolkit/kivo_security.h"
#include "platform/sdk_engine/kivo_qt_json.h"

namespace {

constexpr char kTag[] = "Preference";

QString website() {
    return QString::fromLatin1(core_service_settings::kWebsiteAddress);
}

// The plaintext of a hexadecimal AES ciphertext, up to its first NUL and
// never beyond the size the cipher reported.
QByteArray decipherHex(const char* hex) {
    const QByteArray cipher = QByteArray::fromHex(hex);
    const auto* input = reinterpret_cast<const unsigned char*>(cipher.constData());
    // The first pass has no output buffer and is made for the size alone; the second writes into a
    // buffer of exactly that size. Both need the same input, key and IV, or the size would not fit
    // the text.
    const int size = KIVO::Security::AES_Decrypt(input, cipher.size(), nullptr,
                                                 core_service_settings::kDefaultAppKey,
                                                 core_service_settings::kDefaultAppIv);
    // Zero or a negative size has to stop here: the cast to size_t below would turn a negative one
    // into a huge allocation.
    if (size <= 0)
        return QByteArray();
    std::vector<unsigned char> plain(static_cast<size_t>(size), 0);
    const int written = KIVO::Security::AES_Decrypt(input, cipher.size(), plain.data(),
                                                    core_service_settings::kDefaultAppKey,
                                                    core_service_settings::kDefaultAppIv);
    // A second pass that reports another length gives an empty result instead of partly filled
    // bytes.
    if (written != size)
        return QByteArray();
    const QByteArray text(reinterpret_cast<const char*>(plain.data()), size);
    // With 16 bytes whose eleventh is NUL, the index is 10 and the first 10 bytes are returned;
    // with no NUL the index is -1 and all 16 are.
    const int nul = text.indexOf('\0');
    return nul < 0 ? text : text.left(nul);
}

// Pairs the name looked up in the server configuration with the number given when that name is
// absent. The text points to a string literal, so it stays valid for the whole run.
struct ConfigKeyInfo {
    const char* text;
    int fallback;
};

// Fills `info` and answers true for a listed key. For another value `info` is left unset and must
// not be read. Keys are matched whole, not as bits: 48 is MaxLiveAttendeeCount, not 16 and 32
// together. A new key needs its case here, or getServerConfig() answers an invalid QVariant for
// it.
bool configKeyInfo(KivoPreference::ConfigKey key, ConfigKeyInfo* info) {
    switch (key) {
        case KivoPreference::ShowCompanyCellPhone:
            *info = {"show_company_cell_phone", 1};
            return true;
        case KivoPreference::AllowUseCamera:
            *info = {"allow_use_camera", 1};
            return true;
        case KivoPreference::AllowUseMic:
            *info = {"allow_use_mic", 1};
            return true;
        case KivoPreference::EnableEmployeeDownloadCompanyFile:
            *info = {"enable_employee_download_company_file", 1};
            return true;
        case KivoPreference::EnableAnalyticsDataUpload:
            *info = {"enable_analytics_data_upload", 1};
            return true;
        case KivoPreference::ConferenceBeginTimeThreshold:
            *info = {"conference_begin_time_threshold", 30};
            return true;
        case KivoPreference::MaxLiveAttendeeCount:
            *info = {"max_live_attendee_count", 1000};
            return true;
    }
    return false;
}

// Fills the query of `link` item by item, each value encoded.
QString withQuery(const QString& link, const QList<QPair<QString, QString>>& items) {
    // The '?' is added below, so `link` must not carry a query of its own. Encoding names and
    // values first keeps delimiters inside them from splitting the query: the title "a&b" goes in
    // as "a%26b" and stays one item.
    QUrlQuery query;
    for (const auto& item : items) {
        query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(item.first)),
                           QString::fromUtf8(QUrl::toPercentEncoding(item.second)));
    }
    return link + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

}  // namespace

// An empty name is replaced by the application name known to Qt at this moment, so that has to be
// set before construction.
KivoPreferencePrivate::KivoPreferencePrivate(KivoPreference* q, const QString& name)
    : QObject(q), q_ptr(q), appName(name.isEmpty() ? QCoreApplication::applicationName() : name) {
    // The queued connection lets a callback emit from a foreign thread: the slot then runs later,
    // in the event loop of the thread this object lives in, and the members need no lock.
    connect(this, &KivoPreferencePrivate::preferenceEvent, this,
            &KivoPreferencePrivate::onPreferenceEvent, Qt::QueuedConnection);
    connectCallback();
}

KivoPreferencePrivate::~KivoPreferencePrivate() {
    disconnect(this, &KivoPreferencePrivate::preferenceEvent, this,
               &KivoPreferencePrivate::onPreferenceEvent);
    disconnectCallback();
}

// The data-centre library offers no registration for these callbacks.
void KivoPreferencePrivate::connectCallback() {
    HALLA_LINE(kTag, "entry");
}

void KivoPreferencePrivate::disconnectCallback() {
    HALLA_LINE(kTag, "entry");
}

// `context` has to be the KivoPreferencePrivate itself, still alive, because it is cast without a
// check. The static callbacks touch no member and just emit; the third argument of the event tells
// the slot which of them it came from.
void KivoPreferencePrivate::kivo_halladc_preference_update_callback(quint32 seq,
                                                                   int error,
                                                                   void* context) {
    if (context == nullptr)
        return;
    HALLA_LINE(kTag, "seq: %u, error: %d", seq, error);
    emit static_cast<KivoPreferencePrivate*>(context)->preferenceEvent(seq, error, 0, QVariant());
}

void KivoPreferencePrivate::kivo_halladc_base_get_local_data_callback(unsigned seq,
                                                                     int error,
                                                                     const char* key,
                                                                     const char* localData,
                                                                     void* context) {
    if (context == nullptr)
        return;
    // The local data may hold anything: only its size reaches the log.
    HALLA_LINE(kTag, "seq: %u, error: %d, key: %s. local data:%d bytes", seq, error,
               key ? key : "", localData ? static_cast<int>(qstrlen(localData)) : 0);
    // The text is copied into QStrings here because the slot runs after this callback has
    // returned, when the caller's buffers may be gone. Null pointers become empty strings.
    const QVariantMap value{{"key", QString::fromUtf8(key ? key : "")},
                            {"localData", QString::fromUtf8(localData ? localData : "")}};
    emit static_cast<KivoPreferencePrivate*>(context)->preferenceEvent(seq, error, 1, value);
}

void KivoPreferencePrivate::kivo_halladc_base_get_server_config_callback(unsigned seq,
                                                                        int error,
                                                                        const char* json,
                                                                        void* context) {
    if (context == nullptr)
        return;
    emit static_cast<KivoPreferencePrivate*>(context)->preferenceEvent(
        seq, error, 2, QString::fromUtf8(json ? json : ""));
}

// Handles the three kinds of event by `key`: 0 reports an update, 1 answers a local data request,
// 2 brings a new server configuration. Other values are just logged.
void KivoPreferencePrivate::onPreferenceEvent(quint32 seq,
                                              int errorCode,
                                              int key,
                                              const QVariant& value) {
    HALLA_LINE(kTag, "seq:%d, code:%d, key:%d", static_cast<int>(seq), errorCode, key);
    if (key == 0) {
        emit q_ptr->updated(errorCode == 0);
    } else if (key == 1) {
        // The sequence number ties the answer to its request; an answer nobody waits for is
        // dropped.
        const auto found = pendingLocalData.find(seq);
        if (found == pendingLocalData.end())
            return;
        // The callback is copied and its entry erased before the call, so each request is answered
        // once and the callback may change the table without invalidating an iterator still in
        // use.
        const LocalDataCallback callback = found.value();
        pendingLocalData.erase(found);
        const QVariantMap map = value.toMap();
        if (callback)
            callback(seq, errorCode, map.value("key").toString(), map.value("localData").toString());
    } else if (key == 2) {
        QJsonParseError error;
        const QJsonDocument json = KivoGateway::readJsonDocument(value.toString().toUtf8(), &error);
        // On malformed JSON the previous configuration stays in force.
        if (error.error != QJsonParseError::NoError) {
            HALLA_LINE(kTag, "json parse error:%s", error.errorString().toUtf8().constData());
            return;
        }
        // The whole map is replaced, not merged: a name missing from the new document goes back to
        // its built-in default. A document that is no object gives an empty map.
        serverConfig = json.object().toVariantMap();
    }
}

// The private object is both a QObject child of this one and held by the scoped pointer. The
// pointer is destroyed first, and the child then leaves its parent's list, so it is deleted once.
KivoPreference::KivoPreference(QString name, QObject* parent)
    : QObject(parent), d_ptr(new KivoPreferencePrivate(this, name)) {}

// Defined here and not in the header because the scoped pointer needs the complete private class
// to delete it.
KivoPreference::~KivoPreference() = default;

QString KivoPreference::appFolder() const {
    // Worked out on the first call and kept for the process. The location contains Qt's
    // organization and application names, so both must be set before that call.
    static const QString folder = [] {
        QDir base(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        // Going up one level makes the folder a sibling of the application's own: ".../Org/App"
        // leads to ".../Org/KivoVideoConferenceTest".
        base.cdUp();
        const QString path =
            base.absolutePath() + QDir::separator() + QStringLiteral("KivoVideoConferenceTest");
        QDir().mkpath(path);
        HALLA_LINE(kTag, "%s", path.toUtf8().constData());
        return path;
    }();
    return folder;
}

quint32 KivoPreference::defaultAppId() const {
    Q_D(const KivoPreference);
    // Zero marks "not deciphered yet". toUInt() also gives 0 for text that is no number, so a
    // failed attempt is repeated on the next call.
    if (d->defaultAppId == 0) {
        const_cast<KivoPreferencePrivate*>(d)->defaultAppId =
            decipherHex(core_service_settings::kDefaultAppIdCipher).toUInt();
    }
    return d->defaultAppId;
}

// Replaces the built-in ID; passing 0 brings it back, as the getter then deciphers again.
void KivoPreference::setDefaultAppId(quint32 id) {
    d_func()->defaultAppId = id;
}

QString KivoPreference::defaultAppSignature() const {
    Q_D(const KivoPreference);
    // The empty string plays the part that 0 plays for the ID: the getter deciphers until it has a
    // text, and setting an empty signature restores the built-in one.
    if (d->defaultAppSignature.isEmpty()) {
        const_cast<KivoPreferencePrivate*>(d)->defaultAppSignature =
            QString::fromUtf8(decipherHex(core_service_settings::kDefaultAppSignatureCipher));
    }
    return d->defaultAppSignature;
}

void KivoPreference::setDefaultAppSignature(const QString& signature) {
    d_func()->defaultAppSignature = signature;
}

bool KivoPreference::testBuildControl(CorvaneBuildControlBit bit) {
    // The bit is cast by number, so the values of CorvaneBuildControlBit must equal those of
    // ITBaseService::ControlBit. Without a base service no test is sent.
    if (ITBaseService* base = context_helper::servicesInstance<ITBaseService>())
        base->testBuildControl(static_cast<ITBaseService::ControlBit>(bit), nullptr, {}, {});
    return true;
}

QVariant KivoPreference::getServerConfig(ConfigKey key) {
    Q_D(KivoPreference);
    ConfigKeyInfo info;
    if (!configKeyInfo(key, &info))
        return QVariant();
    const QString text = QString::fromLatin1(info.text);
    // A configured value is returned with the type the JSON gave it, while the fallback is an int,
    // so callers should convert the result. With no entry for ConferenceBeginTimeThreshold the
    // answer is 30.
    const auto found = d->serverConfig.constFind(text);
    if (found != d->serverConfig.constEnd())
        return found.value();
    HALLA_LINE(kTag, "key %s is not exist: ", info.text);
    return QVariant(info.fallback);
}

bool KivoPreference::linkLanguageIsChinese() {
    // While the application service or its settings do not exist yet, the answer is false and the
    // links are the English ones.
    KivoAppMiscService* app = KivoCoreService::instance()->appMiscService();
    KivoSettingsController* settings = app ? app->settings() : nullptr;
    return settings != nullptr && settings->model()->isLinkLanguageIsChinese();
}

QString KivoPreference::appOfficialWebsite() const {
    return linkLanguageIsChinese() ? website() : website() + QStringLiteral("?lang=en");
}

QString KivoPreference::appProtocol() const {
    return website() + (linkLanguageIsChinese() ? QStringLiteral("/terms")
                                                : QStringLiteral("/terms?lang=en"));
}

QString KivoPreference::appPrivacy() const {
    return website() + (linkLanguageIsChinese() ? QStringLiteral("/privacy")
                                                : QStringLiteral("/privacy?lang=en"));
}

QString KivoPreference::pricingLink() const {
    return website() + (linkLanguageIsChinese() ? QStringLiteral("/pricing")
                                                : QStringLiteral("/pricing?lang=en"));
}

QString KivoPreference::questionLink() const {
    return website() + QStringLiteral("/purchase/question");
}

QString KivoPreference::questionnaireLink(const QString& title,
                                          const QString& userId,
                                          const QString& host,
                                          const QString& liveId) const {
    const QString link = withQuery(website() + QStringLiteral("/questionnaire"),
                                   {{"title", title}, {"uid", userId}, {"host", host},
                                    {"live_id", liveId}});
    HALLA_LINE(kTag, "url:%s", link.toUtf8().constData());
    return link;
}

QString KivoPreference::reportLink(const QString& conferenceId,
                                   const QString& userId,
                                   const QString& userName,
                                   const QString& meetingType) const {
    // The language goes into the path here, because withQuery() adds its own '?' and a "?lang=en"
    // before it would break the query.
    const QString path = linkLanguageIsChinese() ? QStringLiteral("/informant_center")
                                                 : QStringLiteral("/en/informant_center");
    const QString link = withQuery(website() + path, {{"con_id", conferenceId},
                                                      {"uid", userId},
                                                      {"user_name", userName},
                                                      {"meeting_type", meetingType}});
    HALLA_LINE(kTag, "url:%s", link.toUtf8().constData());
    return link;
}

QString KivoPreference::appCopyright() const {
    return QStringLiteral("Copyright (c) 2024 Kivo Halla. All rights reserved.");
}

QVector<KivoAdvertisementConfig> KivoPreference::advertisements(
    Advertisement::KivoAdvertisementType type) {
    Q_D(KivoPreference);
    testBuildControl(kBuildControlAdvertisement);
    // The lists are static and so outlive this object. The type is the index into two slots, which
    // needs kHome and kAccount to be 0 and 1; the check below keeps other values out.
    static QVector<KivoAdvertisementConfig> lists[2];
    if (type != Advertisement::kHome && type != Advertisement::kAccount) {
        HALLA_WARN_LINE(kTag, "advertisements type is invalid...");
        return {};
    }
    QVector<KivoAdvertisementConfig>& list = lists[type];
    // A filled list is returned at once, so the flags below keep the values from the call that
    // filled it.
    if (!list.isEmpty())
        return list;
    const QString document;  // no advertisement document is supplied here
    HALLA_LINE(kTag, "advertising json: %s", document.toUtf8().constData());
    const QString bannerKey = type == Advertisement::kHome ? QStringLiteral("head_banner")
                                                           : QStringLiteral("account_banner");
    bool ok = false;
    const KivoAdvertisementConfig config = KivoParseJsonGetAdverConfig(document, bannerKey, ok);
    if (!ok) {
        HALLA_ERROR_LINE(kTag, "parse json error!!!");
        return list;
    }
    KivoSettingsController* settings =
        KivoCoreService::instance()->appMiscService()
            ? KivoCoreService::instance()->appMiscService()->settings()
            : nullptr;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Hides the advertisement only if the user closed this same one less than its interval ago.
    // Times are in seconds: with an interval of 86400, one closed 3600 seconds ago stays hidden,
    // and one closed 90000 seconds ago shows again. Another ID shows at once, as does everything
    // when there are no settings.
    auto shows = [&](const QString& group) {
        if (settings == nullptr)
            return true;
        KivoSettingsModel* model = settings->model();
        const qint64 closed = static_cast<qint64>(model->advertisementsOldCloseTimeStamp(group));
        return !(model->advertisementsId(bannerKey) == config.m_id &&
                 now - closed < config.m_intervalTime);
    };
    if (type == Advertisement::kAccount) {
        d->accountAdvertisementShows = shows(QStringLiteral("account_avert_key"));
    } else {
        // One home banner feeds two flags, each with its own close time, so closing it in one
        // place does not hide it in the other.
        d->weekDayAdvertisementShows = shows(QStringLiteral("weak_day_avert_key"));
        d->homeAdvertisementShows = shows(QStringLiteral("home_avert_key"));
    }
    list.append(config);
    return list;
}

// False until advertisements() has succeeded for the home type; the week-day flag is set by the
// same call.
bool KivoPreference::homeAdvertisementsShouldShow() const {
    return d_func()->homeAdvertisementShows;
}

bool KivoPreference::weakDayAdvertisementsShouldShow() const {
    return d_func()->weekDayAdvertisementShows;
}

// Set by a successful advertisements() call for the account type, not by one for the home type.
bool KivoPreference::accountAdvertisementsShouldShow() const {
    return d_func()->accountAdvertisementShows;
}
