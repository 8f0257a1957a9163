#include "kivo_halla/kivo_halla.h"

#include <memory>
#include <mutex>

#include <QJsonDocument>
#include <QJsonObject>

#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "create_entry_record.h"
#include "entry/kivo_sorvel_entry.h"
#include "entry/t_export_entry.h"
#include "facade_neighbours.h"
#include "facade_settings.h"
#include "k_string_qt.h"
#include "kivo_halla_private.h"
#include "listener_list.h"
#include "meeting_service_impl.h"
#include "sv_meeting_setting_impl.h"

namespace kivo_halla {

namespace {

KivoAppMiscService* appMiscService() {
    return KivoCoreService::instance()->appMiscService();
}

}  // namespace

void KivoPedalyxPrivate::onSDKInitRequset(const sorvel_base::SdkInitStatus& status,
                                          const KivoInitConfig&) {
    if (status == sorvel_base::kSdkInitSucceeded)
        notifySDKInitRequest(kKivoHallaSuccess);
    else if (status == sorvel_base::kSdkInitFailed)
        notifySDKInitRequest(kKivoHallaErrorGeneral);
}

void KivoPedalyxPrivate::notifySDKInitRequest(KivoHallaError error) {
    notifyListeners(notifies, [error](KivoHallaNotify* notify) { notify->onInit(error); });
}

void KivoPedalyxPrivate::onUploadLogResult(int code) {
    notifyUploadLog(code == 0 ? kKivoHallaSuccess : kKivoHallaErrorUploadLog);
}

void KivoPedalyxPrivate::notifyUploadLog(KivoHallaError error) {
    notifyListeners(notifies, [error](KivoHallaNotify* notify) { notify->onUploadLog(error); });
}

KivoHalla* KivoHalla::instance() {
    static std::shared_ptr<KivoHalla> singleton;
    static std::once_flag once;
    std::call_once(once, [] { singleton.reset(new KivoHalla); });
    return singleton.get();
}

KivoHalla::KivoHalla() : d(new KivoPedalyxPrivate(this)) {}

KivoHalla::~KivoHalla() {
    delete d;
}

void KivoHalla::installNotify(KivoHallaNotify* notify) {
    installListener(d->notifies, notify);
}

void KivoHalla::removeNotify(KivoHallaNotify* notify) {
    removeListener(d->notifies, notify);
}

void KivoHalla::init(const KivoInitConfig& config) {
    // The in-room service listens for the export layer's readiness, which
    // CreateEntry announces: it must exist first.
    MeetingServiceImpl::protectedPtr(true, false);
    SVMeetingSettingImpl::protectedPtr(true, false);
    const auto record = makeCreateEntryConfig(config, d->advancedConfig);
    auto entry = sorvel_base::TExportEntry::Instance();
    entry->setNeighbours(facadeNeighbours());
    entry->CreateEntry(record);
    KivoHalla* self = this;
    entry->SubscribeSdkInitState([self, config](const sorvel_base::SdkInitStatus& status) {
        self->d->onSDKInitRequset(status, config);
    });
}

int KivoHalla::setAdvancedConfig(const KString& json) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json.constData()));
    if (!document.isObject())
        return 1;
    d->advancedConfig = document.object().toVariantMap();
    return 0;
}

int KivoHalla::exec() {
    return sorvel_base::TExportEntry::Instance()->Exec();
}

void KivoHalla::uninit() {
    sorvel_base::TExportEntry::Instance()->DestroyEntry();
    SVMeetingSettingImpl::protectedPtr(false, true);
    MeetingServiceImpl::protectedPtr(false, true);
}

KString KivoHalla::deviceID() {
    KivoAppMiscService* service = appMiscService();
    return service ? KString(service->deviceId()) : KString();
}

KString KivoHalla::version() {
    return KString(kSdkVersion);
}

void KivoHalla::uploadLog(const KString& description) {
    KivoAppMiscService* service = appMiscService();
    if (service == nullptr) {
        // Before init nothing can upload; the host still hears of it.
        d->notifyUploadLog(kKivoHallaErrorUploadLog);
        return;
    }
    KivoHalla* self = this;
    service->uploadLog(description.toStdString(), [self](int code) { self->d->onUploadLogResult(code); });
}

KString KivoHalla::language() {
    KivoSorvelEntry* entry = sorvel_base::TExportEntry::Instance()->entry();
    return entry ? toKString(entry->interfaceLanguage()) : KString();
}

bool KivoHalla::restartsForNewLanguage() {
    KivoSorvelEntry* entry = sorvel_base::TExportEntry::Instance()->entry();
    return entry != nullptr && entry->restartsForNewLanguage();
}

void KivoHalla::showSettingsWindow() {
    if (KivoSorvelEntry* entry = sorvel_base::TExportEntry::Instance()->entry())
        entry->showSettingsWindow();
}

KivoInRoomService* KivoHalla::inRoomService() {
    return MeetingServiceImpl::protectedPtr(false, false);
}

KivoRoomSettings* KivoHalla::roomSettings() {
    return SVMeetingSettingImpl::protectedPtr(false, false);
}

}  // namespace kivo_halla
