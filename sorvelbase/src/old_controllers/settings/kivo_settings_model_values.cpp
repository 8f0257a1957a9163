// The plain stored values: start-up, recording, noise suppression, the
// developer environment, the start windows and advertisement bookkeeping.
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStringListModel>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"

namespace {

// Reads and writes single settings, each under a group and a key, with the default for a missing
// entry given in the getter. A setter and its getter meet only through that pair, so both must use
// the same one. Most setters just store; noise suppression and the record path also emit a signal,
// and only after storing. Slots ending in _fromui take the page's choices. Two getters do more
// than read: the auto-run check marks itself as done, and the default record path creates its
// folder.
constexpr char kTag[] = "Settings";
// These texts are the keys of stored entries. Renaming one leaves the value saved under the old
// text unread, and the getter falls back to its default.
const QString kQuickJoinName = QStringLiteral("quick_join_name");
const QString kLoginName = QStringLiteral("login_name");
const QString kCountryCode = QStringLiteral("country_code");
const QString kTitleBarRedHint = QStringLiteral("title_bar_red_hint_enabled");
const QString kAccountMenuRedHint = QStringLiteral("account_menu_red_hint_enabled");

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// Asking changes the answer: the first call finds no entry, writes one and returns false, and
// later calls return true while the entry exists. Only one caller therefore sees false, and a
// stray extra call would use it up.
bool KivoSettingsModel::isAutoRunInited() const {
    Q_D(const KivoSettingsModel);
    if (d->contains(kAppGroup, kAutoRunInited))
        return true;
    HALLA_LINE(kTag, "auto run value is not inited");
    // The marker is written from a const method, which is why constness is cast away.
    const_cast<KivoSettingsModelPrivate*>(d)->setValue(kAppGroup, kAutoRunInited, true);
    return false;
}

void KivoSettingsModel::setAppLanuchTime(qint64 secondsSinceEpoch) {
    Q_D(KivoSettingsModel);
    d->setValue(kAppGroup, kAppLanuchTime, secondsSinceEpoch);
}

qint64 KivoSettingsModel::appLanuchTime() {
    Q_D(KivoSettingsModel);
    // 0 stands for no launch time stored.
    return static_cast<qint64>(d->value(kAppGroup, kAppLanuchTime, 0).toUInt());
}

bool KivoSettingsModel::isNoiseSuppressEnabled() const {
    Q_D(const KivoSettingsModel);
    return d->value(kAudioAdvanceGroup, kSuppressNoise, false).toBool();
}

// There is no comparison with the stored value, so choosing the same state again is stored and
// announced again.
void KivoSettingsModelPrivate::enableNoiseSuppress_fromui(bool enabled) {
    Q_Q(KivoSettingsModel);
    setValue(kAudioAdvanceGroup, kSuppressNoise, enabled);
    emit q->currentSuppressNoiseChanged(enabled);
    HALLA_LINE(kTag, "%s", trueFalse(enabled));
}

// Holds a single row, the desktop, so 0 is the only area index that can be offered. The model is
// owned by q and shared by later calls.
QStringListModel* KivoSettingsModelPrivate::recordAreaModel() {
    Q_Q(KivoSettingsModel);
    if (m_recordAreaModel == nullptr)
        m_recordAreaModel = new QStringListModel({KivoWordings::m_system_desktop}, q);
    return m_recordAreaModel;
}

// A stored row outside the offered areas would make the recorder capture an
// area nobody chose: only a row of the list is answered.
int KivoSettingsModel::recordArea() const {
    Q_D(const KivoSettingsModel);
    const int row = d->value(kRecordGroup, kArea, 0).toInt();
    // recordAreaModel may have to create the list, hence the cast. With its one row, a stored 0 is
    // returned as 0, and a stored 1 or -1 also gives 0 while the entry itself stays as it was.
    const int rows = const_cast<KivoSettingsModelPrivate*>(d)->recordAreaModel()->rowCount();
    return row >= 0 && row < rows ? row : 0;
}

int KivoSettingsModel::recordFormat() const {
    Q_D(const KivoSettingsModel);
    return d->value(kRecordGroup, kFormat, 0).toInt();
}

// A stored path is returned as it is and no folder is made for it. The default is worked out on
// each call and not stored, so it follows the documents folder and the application name, which
// must be set before this is called.
QString KivoSettingsModel::recordPath() const {
    Q_D(const KivoSettingsModel);
    if (d->contains(kRecordGroup, kPath))
        return d->value(kRecordGroup, kPath, QString()).toString();
    const QString documents = QDir(QStandardPaths::writableLocation(
                                       QStandardPaths::DocumentsLocation))
                                  .absolutePath();
    // For documents in /home/u/Documents and an application named App this gives
    // /home/u/Documents/App/record_files, written with backslashes on Windows.
    const QString path = QDir::toNativeSeparators(documents + QDir::separator() +
                                                  QCoreApplication::applicationName() +
                                                  QDir::separator() + "record_files");
    // Creates missing parent folders as well, and does no harm when the folder already exists.
    QDir().mkpath(path);
    return path;
}

// Goes through the page's slot so that a path set from code is announced just like one picked on
// the page.
void KivoSettingsModel::setRecordPath(const QString& path) {
    Q_D(KivoSettingsModel);
    d->setCurrentRecordSavePath_fromui(path);
}

void KivoSettingsModelPrivate::setCurrentRecordSavePath_fromui(QString path) {
    Q_Q(KivoSettingsModel);
    setValue(kRecordGroup, kPath, path);
    emit q->currentRecordSavePathChanged(path);
}

// The index is stored as given; recordArea applies the range when reading.
void KivoSettingsModelPrivate::setCurrentRecordArea_fromui(int index) {
    setValue(kRecordGroup, kArea, index);
    HALLA_LINE(kTag, "set default record area index %d", index);
}

void KivoSettingsModelPrivate::setCurrentRecordFormat_fromui(int index) {
    setValue(kRecordGroup, kFormat, index);
    HALLA_LINE(kTag, "set default record format index %d", index);
}

void KivoSettingsModelPrivate::enableRecordOpenFolder_fromui(bool enabled) {
    setValue(kRecordGroup, kOpenFolderEnabled, enabled);
    HALLA_LINE(kTag, "%s", trueFalse(enabled));
}

// This switch is on until stored as off, unlike the system sound switch below, which starts off.
bool KivoSettingsModel::isOpenFolderEnabled() const {
    Q_D(const KivoSettingsModel);
    return d->value(kRecordGroup, kOpenFolderEnabled, true).toBool();
}

void KivoSettingsModel::setSystemComputerVoiceEnabled(bool enabled) {
    Q_D(KivoSettingsModel);
    d->setValue(kSharingScreenGroup, kEnableSystemSoundOnSharingScreen, enabled);
}

bool KivoSettingsModel::systemComputerVoiceEnabled() const {
    Q_D(const KivoSettingsModel);
    return d->value(kSharingScreenGroup, kEnableSystemSoundOnSharingScreen, false).toBool();
}

// Two entries are written because environmentMode answers 1 both for a stored 1 and for nothing
// stored. The second entry lets environmentModeHasSeted tell the two apart.
void KivoSettingsModel::setEnvironmentMode(int mode) {
    Q_D(KivoSettingsModel);
    d->setValue(kTestGroup, kEnvironment, mode);
    d->setValue(kTestGroup, kEnvironmentSeted, true);
}

int KivoSettingsModel::environmentMode() const {
    Q_D(const KivoSettingsModel);
    return d->value(kTestGroup, kEnvironment, 1).toInt();
}

bool KivoSettingsModel::environmentModeHasSeted() const {
    Q_D(const KivoSettingsModel);
    return d->value(kTestGroup, kEnvironmentSeted, false).toBool();
}

void KivoSettingsModel::setQuickJoinName(QString name) {
    Q_D(KivoSettingsModel);
    d->setValue(kHomeGroup, kQuickJoinName, name);
}

void KivoSettingsModel::setLoginName(QString name) {
    Q_D(KivoSettingsModel);
    d->setValue(kHomeGroup, kLoginName, name);
}

void KivoSettingsModel::setCountryCode(QString code) {
    Q_D(KivoSettingsModel);
    d->setValue(kHomeGroup, kCountryCode, code);
}

QString KivoSettingsModel::quickJoinName() const {
    Q_D(const KivoSettingsModel);
    return d->value(kHomeGroup, kQuickJoinName, QString()).toString();
}

QString KivoSettingsModel::loginName() const {
    Q_D(const KivoSettingsModel);
    return d->value(kHomeGroup, kLoginName, QString()).toString();
}

QString KivoSettingsModel::countryCode() const {
    Q_D(const KivoSettingsModel);
    return d->value(kHomeGroup, kCountryCode, QString()).toString();
}

void KivoSettingsModel::setScheduleMode(int mode) {
    Q_D(KivoSettingsModel);
    d->setValue(kPersonalCenterGroup, kScheduleMode, mode);
}

void KivoSettingsModel::setCalenderIndex(int index) {
    Q_D(KivoSettingsModel);
    d->setValue(kConferenceCreateGroup, kCalendarIndex, index);
}

int KivoSettingsModel::scheduleMode() const {
    Q_D(const KivoSettingsModel);
    return d->value(kPersonalCenterGroup, kScheduleMode, 1).toInt();
}

// -1 marks that no calendar index was stored, which keeps it apart from a stored 0.
int KivoSettingsModel::calendarIndex() const {
    Q_D(const KivoSettingsModel);
    return d->value(kConferenceCreateGroup, kCalendarIndex, -1).toInt();
}

void KivoSettingsModel::setScheduleDisplayAll(bool enable) {
    Q_D(KivoSettingsModel);
    d->setValue(kPersonalCenterGroup, kScheduleDisplayAll, enable);
}

// Both red hints stay off until a setter stores true.
void KivoSettingsModel::enableTitleBarRedHint(bool enable) {
    Q_D(KivoSettingsModel);
    d->setValue(kHomeGroup, kTitleBarRedHint, enable);
}

void KivoSettingsModel::enableAccountMenuRedHint(bool enable) {
    Q_D(KivoSettingsModel);
    d->setValue(kHomeGroup, kAccountMenuRedHint, enable);
}

// The four device switches and the option-expand switch share one group and count as on until
// stored as off.
void KivoSettingsModel::enableHostCamera(bool enable) {
    Q_D(KivoSettingsModel);
    d->setValue(kConferenceCreateGroup, kHostCamera, enable);
}

void KivoSettingsModel::enableHostMicphone(bool enable) {
    Q_D(KivoSettingsModel);
    d->setValue(kConferenceCreateGroup, kHostMicrphone, enable);
}

void KivoSettingsModel::enableAttendeeCamera(bool enable) {
    Q_D(KivoSettingsModel);
    d->setValue(kConferenceCreateGroup, kAttendeeCamera, enable);
}

void KivoSettingsModel::enableAttendeeMicphone(bool enable) {
    Q_D(KivoSettingsModel);
    d->setValue(kConferenceCreateGroup, kAttendeeMicrphone, enable);
}

void KivoSettingsModel::enableConferenceOptionExpand(bool enable) {
    Q_D(KivoSettingsModel);
    d->setValue(kConferenceCreateGroup, kOptionExpand, enable);
}

bool KivoSettingsModel::isScheduleDisplayAll() const {
    Q_D(const KivoSettingsModel);
    return d->value(kPersonalCenterGroup, kScheduleDisplayAll, false).toBool();
}

bool KivoSettingsModel::isHostCameraEnabled() const {
    Q_D(const KivoSettingsModel);
    return d->value(kConferenceCreateGroup, kHostCamera, true).toBool();
}

bool KivoSettingsModel::isHostMicphoneEnabled() const {
    Q_D(const KivoSettingsModel);
    return d->value(kConferenceCreateGroup, kHostMicrphone, true).toBool();
}

bool KivoSettingsModel::isAttendeeCameraEnabled() const {
    Q_D(const KivoSettingsModel);
    return d->value(kConferenceCreateGroup, kAttendeeCamera, true).toBool();
}

bool KivoSettingsModel::isAttendeeMicphoneEnabled() const {
    Q_D(const KivoSettingsModel);
    return d->value(kConferenceCreateGroup, kAttendeeMicrphone, true).toBool();
}

bool KivoSettingsModel::isConferenceOptionExpand() const {
    Q_D(const KivoSettingsModel);
    return d->value(kConferenceCreateGroup, kOptionExpand, true).toBool();
}

bool KivoSettingsModel::isTitleBarRedHintEnaled() {
    Q_D(KivoSettingsModel);
    return d->value(kHomeGroup, kTitleBarRedHint, false).toBool();
}

bool KivoSettingsModel::isAccountMenuRedHintEnabled() {
    Q_D(KivoSettingsModel);
    return d->value(kHomeGroup, kAccountMenuRedHint, false).toBool();
}

// The caller names the group, so the same two keys can hold a separate id and close time for each
// group.
void KivoSettingsModel::setAdvertisementsId(const QString& group, int id) {
    Q_D(KivoSettingsModel);
    d->setValue(group, kAdvertisementsId, id);
}

int KivoSettingsModel::advertisementsId(const QString& group) const {
    Q_D(const KivoSettingsModel);
    return d->value(group, kAdvertisementsId, -1).toInt();
}

void KivoSettingsModel::setAdvertisementsOldCloseTimeStamp(const QString& group, quint64 stamp) {
    Q_D(KivoSettingsModel);
    d->setValue(group, kAdvertisementsCloseTimeStamp, stamp);
}

// 0 means that no close time is stored for this group.
quint64 KivoSettingsModel::advertisementsOldCloseTimeStamp(const QString& group) const {
    Q_D(const KivoSettingsModel);
    return d->value(group, kAdvertisementsCloseTimeStamp, 0).toULongLong();
}
