// Device choice and device state of the settings model: the lists of
// cameras, microphones and speakers, the current device of each kind,
// volumes, the on/off and gain-control actions and the flags of entering a
// room.
#include <algorithm>

#include <QAction>
#include <QSignalBlocker>

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "interfaces/managers/it_settings_mgr.h"
#include "interfaces/services/device/it_device_service.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"

namespace {

constexpr char kTag[] = "Settings";
// The name under which connectDeviceSignals() finds the device service in the services context.
const QString kDeviceId = QStringLiteral("Sorvel.ITDeviceService");
// Not a row and not the -1 of "no row", so a page can ask for the stored choice through the same
// slot that takes a row.
constexpr int kRestoreStoredChoice = -10;

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

// The bytes must outlive the log call that reads them. A temporary lives to the end of the full
// statement, so use constData() inside the call and do not keep the pointer.
QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// Looked up anew on each call and may be null; callers test it and still keep their own state up
// to date without it.
ITDeviceService* device() {
    return context_helper::servicesInstance<ITDeviceService>();
}

// Pass a null parent for an action that the private part's destructor releases, and the model for
// one that it does not list.
QAction* checkAction(QObject* parent, bool checked) {
    auto* action = new QAction(parent);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// The device signals the model follows, by signature.
const char* const kDeviceLinks[][2] = {
    {SIGNAL(cameraStateChanged(const QString&, const QString&, int)),
     SLOT(onCameraStateChanged_fromext(const QString&, const QString&, int))},
    {SIGNAL(microphoneStateChanged(const QString&, const QString&, int)),
     SLOT(onMicrophoneStateChanged_fromext(const QString&, const QString&, int))},
    {SIGNAL(microphoneVolumeChanged(const QString&, unsigned int, bool)),
     SLOT(onMicrophoneVolumeChanged_fromext(const QString&, unsigned int, bool))},
    {SIGNAL(speakerStateChanged(const QString&, const QString&, int)),
     SLOT(onSpeakerStateChanged_fromext(const QString&, const QString&, int))},
    {SIGNAL(speakerVolumeChanged(const QString&, unsigned int, bool)),
     SLOT(onSpeakerVolumeChanged_fromext(const QString&, unsigned int, bool))},
};

}  // namespace

// Builds the offered list from the full one. The first entry is the blank one from
// updateDeviceList() and stands for the system default. With A and B present the result is
// default, A, B; once B is removed it is just A, as there is nothing left to choose between.
QVector<KivoDeviceModel> KivoSettingsModelPrivate::availableDevices(
    QVector<KivoDeviceModel>& devices) {
    if (devices.isEmpty())
        return {};
    QVector<KivoDeviceModel> list;
    for (const KivoDeviceModel& entry : qAsConst(devices)) {
        // State 0 means present. The blank entry is skipped here and added below when it is
        // needed.
        if (!entry.id.isEmpty() && entry.state == 0)
            list << entry;
    }
    // tryResetCurrentDevice() accepts entries in state 0, so the default entry must be in that
    // state to be found as the current one. This write is why the parameter is not const.
    devices.first().state = 0;
    if (list.size() >= 2)
        list << devices.first();
    // The default entry was appended last and moves to the front by its order. Devices keep the
    // order in which they were first seen.
    std::stable_sort(list.begin(), list.end(),
                     [](const KivoDeviceModel& a, const KivoDeviceModel& b) {
                         return a.order < b.order;
                     });
    return list;
}

// A device is known by its ID: a new name for a known ID renames the entry
// in place, so one device never shows twice.
void KivoSettingsModelPrivate::updateDeviceState(QVector<KivoDeviceModel>& devices,
                                                 const QString& id,
                                                 const QString& name,
                                                 int state) {
    // Entries without an ID are passed over, so a report cannot overwrite the default entry.
    for (KivoDeviceModel& entry : devices) {
        if (!entry.id.isEmpty() && entry.id == id) {
            entry.name = name;
            entry.state = static_cast<unsigned int>(state);
            return;
        }
    }
    KivoDeviceModel entry;
    // Taken before the append: with the default entry in place the first device gets 1 and the
    // second 2. Entries are marked and not erased, so a device that is plugged in again returns to
    // its old place.
    entry.order = devices.size();
    entry.id = id;
    entry.name = name;
    // A device first reported as removed is recorded too; availableDevices() leaves it out until a
    // report with state 0 arrives.
    entry.state = static_cast<unsigned int>(state);
    devices << entry;
}

bool KivoSettingsModelPrivate::resetDeviceListModel(KivoDeviceStringListModel* model,
                                                    const QVector<KivoDeviceModel>& list) {
    if (model == nullptr)
        return false;
    QStringList rows;
    for (const KivoDeviceModel& entry : list)
        rows << entry.name;
    // Compares the shown names and not the IDs. Equal rows leave the model alone, so open
    // drop-downs keep their selection. The result tells updateDeviceList() whether anything
    // changed.
    if (model->stringList() == rows)
        return false;
    model->setRows(rows);
    return true;
}

int KivoSettingsModelPrivate::indexOfDevice(const QString& id, const QVector<KivoDeviceModel>& list) {
    // An empty ID finds the default entry, so it gives row 0 while two or more devices are offered
    // and -1 when a single one is.
    for (int row = 0; row < list.size(); ++row) {
        if (list.at(row).id == id)
            return row;
    }
    return -1;
}

// Checks whether `current` is still offered and replaces it if not. Say A is current among A, B
// and C and is removed: the list is now default, B, C, so `current` becomes empty, the row is 0
// and `reset` is true. With just A and B the list shrinks to B, and B becomes current.
int KivoSettingsModelPrivate::tryResetCurrentDevice(const QVector<KivoDeviceModel>& list,
                                                    QString& current,
                                                    bool& reset) {
    reset = false;
    int found = -1;
    for (int row = 0; row < list.size(); ++row) {
        if (list.at(row).id == current && list.at(row).state == 0)
            found = row;
    }
    if (found >= 0)
        return found;
    reset = true;
    current.clear();
    // No device is left: the caller gets an empty ID, row -1 and `reset` set, and so clears its
    // choice.
    if (list.isEmpty())
        return -1;
    current = list.first().id;
    return 0;
}

void KivoSettingsModelPrivate::updateDeviceList() {
    Q_Q(KivoSettingsModel);
    HALLA_LINE(kTag, "entry");
    // Each list starts again with the blank default entry, which availableDevices() expects in
    // first place. Earlier entries, removed devices among them, are forgotten.
    m_cameras = {KivoDeviceModel()};
    m_microphones = {KivoDeviceModel()};
    m_speakers = {KivoDeviceModel()};
    if (ITDeviceService* service = device()) {
        // QMap runs through its keys in order, so the devices are numbered by ID at this point and
        // not by name.
        const QMap<QString, QString> cameras = service->cameraList();
        for (auto it = cameras.constBegin(); it != cameras.constEnd(); ++it)
            updateDeviceState(m_cameras, it.key(), it.value(), 0);
        const QMap<QString, QString> microphones = service->microphoneList();
        for (auto it = microphones.constBegin(); it != microphones.constEnd(); ++it)
            updateDeviceState(m_microphones, it.key(), it.value(), 0);
        const QMap<QString, QString> speakers = service->speakerList();
        for (auto it = speakers.constBegin(); it != speakers.constEnd(); ++it)
            updateDeviceState(m_speakers, it.key(), it.value(), 0);
    }
    // Through the getters: a list nobody asked for yet is made now, so a
    // drop-down made later shows the devices.
    for (const DeviceKind& kind : {cameraKind(), microphoneKind(), speakerKind()}) {
        // Without a device service the lists hold just the default entry, nothing is offered and
        // no device is chosen below.
        const QVector<KivoDeviceModel> list = availableDevices(*kind.devices);
        KivoDeviceStringListModel* listModel = (q->*kind.listModel)();
        // The first row becomes current when the rows have changed: the default entry with two or
        // more devices, otherwise the single device. The setter tells the service and the
        // drop-down, but the model's "changed" signal is not emitted here.
        if (resetDeviceListModel(listModel, list) && listModel->rowCount() > 0)
            (q->*kind.setCurrent)(list.first().id);
    }
}

void KivoSettingsModelPrivate::connectDeviceSignals(bool connect) {
    HALLA_LINE(kTag, "connect:%s, is device signal connected:%s", trueFalse(connect),
               trueFalse(m_deviceSignalsConnected));
    // Returns before the flag is touched, so a later call can still connect once the service
    // exists.
    if (device() == nullptr) {
        HALLA_LINE(kTag, "device manager is null");
        return;
    }
    // A second connect would deliver each device signal twice, so a repeated request is dropped.
    if (connect == m_deviceSignalsConnected)
        return;
    m_deviceSignalsConnected = connect;
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    if (services == nullptr)
        return;
    // These links are matched by text at run time. A signature that differs from the declared
    // signal or slot still compiles but does not connect, so change the table together with the
    // slots.
    for (const auto& link : kDeviceLinks) {
        if (connect)
            services->connect(kDeviceId, link[0], this, link[1]);
        else
            services->disconnect(kDeviceId, link[0], this, link[1]);
    }
}

void KivoSettingsModelPrivate::connectAGCAction() {
    Q_Q(KivoSettingsModel);
    // Tells the pages about each toggle but stores nothing; storing is the work of
    // enableMicrophoneAGC(). The action must exist before this is called.
    QObject::connect(m_microphoneAGCAction, &QAction::toggled, this, [q](bool checked) {
        emit q->microphoneListModel()->microphoneAGCEnableStateChanged_toui(checked);
    });
}

// --- list models and lists ----------------------------------------------

KivoDeviceStringListModel* KivoSettingsModel::cameraListModel() {
    Q_D(KivoSettingsModel);
    if (d->m_cameraListModel == nullptr) {
        d->m_cameraListModel = new KivoDeviceStringListModel(this);
        // A row picked in a drop-down arrives here and goes on through deviceChosenFromUi() to
        // setCurrentCamera(). The way back to the page is updateIndex_toUI.
        connect(d->m_cameraListModel, &KivoDeviceStringListModel::selectedIndexChanged_fromUI, this,
                &KivoSettingsModel::setCurrentCamera_fromui);
    }
    return d->m_cameraListModel;
}

KivoDeviceStringListModel* KivoSettingsModel::microphoneListModel() {
    Q_D(KivoSettingsModel);
    if (d->m_microphoneListModel == nullptr) {
        d->m_microphoneListModel = new KivoDeviceStringListModel(this);
        connect(d->m_microphoneListModel, &KivoDeviceStringListModel::selectedIndexChanged_fromUI,
                this, &KivoSettingsModel::setCurrentMicrophone_fromui);
        // The gain-control switch of the page travels over the microphone list model as well, in
        // both directions.
        connect(d->m_microphoneListModel, &KivoDeviceStringListModel::enableMicrophoneAGC_fromui,
                this, &KivoSettingsModel::enableMicrophoneAGC_fromui);
    }
    return d->m_microphoneListModel;
}

KivoDeviceStringListModel* KivoSettingsModel::speakerListModel() {
    Q_D(KivoSettingsModel);
    if (d->m_speakerListModel == nullptr) {
        d->m_speakerListModel = new KivoDeviceStringListModel(this);
        connect(d->m_speakerListModel, &KivoDeviceStringListModel::selectedIndexChanged_fromUI, this,
                &KivoSettingsModel::setCurrentSpeaker_fromui);
    }
    return d->m_speakerListModel;
}

QVector<KivoDeviceModel> KivoSettingsModel::availableCameras() {
    return KivoSettingsModelPrivate::availableDevices(d_func()->m_cameras);
}

QVector<KivoDeviceModel> KivoSettingsModel::availableMicrophone() {
    return KivoSettingsModelPrivate::availableDevices(d_func()->m_microphones);
}

QVector<KivoDeviceModel> KivoSettingsModel::availableSpeaker() {
    return KivoSettingsModelPrivate::availableDevices(d_func()->m_speakers);
}

QString KivoSettingsModel::currentCamera() const {
    // Empty while the default entry is current. Unlike the microphone and speaker getters, this
    // one does not look up the real device behind it.
    return d_func()->m_currentCamera;
}

QString KivoSettingsModel::currentMicrophone() const {
    Q_D(const KivoSettingsModel);
    // An empty member means that the default entry is chosen. The setters compare with the member
    // and not with this getter, so choosing the default device by its own ID counts as a change.
    if (!d->m_currentMicrophone.isEmpty())
        return d->m_currentMicrophone;
    ITDeviceService* service = device();
    return service ? service->defaultMicrophone() : QString();
}

QString KivoSettingsModel::currentSpeaker() const {
    Q_D(const KivoSettingsModel);
    if (!d->m_currentSpeaker.isEmpty())
        return d->m_currentSpeaker;
    ITDeviceService* service = device();
    return service ? service->defaultSpeaker() : QString();
}

// --- choice by ID ---------------------------------------------------------

bool KivoSettingsModel::setCurrentCamera(const QString& id) {
    Q_D(KivoSettingsModel);
    // An empty ID is applied even when it is already current, because the system's default device
    // may have changed behind it. For any other ID, repeating the current one returns false and
    // does nothing.
    const bool applied = id.isEmpty() || id != d->m_currentCamera;
    if (id != d->m_currentCamera) {
        d->setValue(kCameraGroup, kDefaultDevice, id);
        HALLA_LINE(kTag, "set default camera id %s", utf8(id).constData());
    }
    // Set before the service and the pages are told, so that a slot reading the current camera
    // gets the new one.
    d->m_currentCamera = id;
    if (applied) {
        if (ITDeviceService* service = device())
            service->setCurrentCamera(id);
        // Sends -1 when the ID is not among the offered cameras. currentCameraChanged is left to
        // the callers, which emit it when this method returns true.
        emit cameraListModel()->updateIndex_toUI(
            KivoSettingsModelPrivate::indexOfDevice(id, availableCameras()));
        HALLA_LINE(kTag, "emit camera select changed, %s", utf8(id).constData());
        d->updateCameraSharpness(id);
    }
    return applied;
}

bool KivoSettingsModel::setCurrentMicrophone(const QString& id) {
    Q_D(KivoSettingsModel);
    const bool applied = id.isEmpty() || id != d->m_currentMicrophone;
    // Kept because the member is overwritten before the old device's volume observation is
    // stopped.
    const QString previous = d->m_currentMicrophone;
    if (id != d->m_currentMicrophone) {
        d->setValue(kMicrophoneGroup, kDefaultDevice, id);
        HALLA_LINE(kTag, "set default mic id %s", utf8(id).constData());
    }
    d->m_currentMicrophone = id;
    ITDeviceService* service = device();
    // Without a service the choice is still stored and remembered, but no drop-down is told.
    if (!applied || service == nullptr)
        return applied;
    service->setCurrentMicrophone(id);
    // Stop comes before start: when the empty ID is applied again both calls name the same device,
    // and the reverse order would end the observation just started.
    service->stopMicrophoneVolumeObserve(previous);
    service->startMicrophoneVolumeObserve(id);
    const int volume = service->microphoneVolume(id);
    // The level belongs to the new device, so listeners are told when it differs from the last
    // one, even though nobody moved a slider.
    if (volume != d->m_microphoneVolume) {
        d->m_microphoneVolume = volume;
        emit microphoneListModel()->currentMicrophoneVolumeChanged_toui(volume);
        emit currentMicrophoneVolumeChanged(id, volume);
    }
    // Not blocked: if the state changes, the toggled handler runs and enableMicrophone() passes it
    // on to the service.
    microphoneEnableAction()->setChecked(!service->isMicrophoneMuted() &&
                                         service->isMicrophoneEnabled());
    // The action carries the volume as its data, so whoever shows the action has both values.
    microphoneEnableAction()->setData(volume);
    HALLA_LINE(kTag, "mic: %s mute state: %s, volume: %d", utf8(id).constData(),
               trueFalse(service->isMicrophoneMuted()), volume);
    emit microphoneListModel()->updateIndex_toUI(
        KivoSettingsModelPrivate::indexOfDevice(id, availableMicrophone()));
    HALLA_LINE(kTag, "emit mic select changed and set notify");
    return applied;
}

namespace {

// Mutes the speaker when it is neither enabled nor muted, unmutes it when
// it is both.
void reconcileSpeakerMute(ITDeviceService* service) {
    const bool muted = service->isSpeakerMuted();
    const bool enabled = service->isSpeakerEnabled();
    if (!muted && !enabled)
        service->setSpeakerMute(true);
    else if (muted && enabled)
        service->setSpeakerMute(false);
}

}  // namespace

bool KivoSettingsModel::setCurrentSpeaker(const QString& id) {
    Q_D(KivoSettingsModel);
    // Follows the same rule as the microphone: the empty ID is applied every time, any other ID
    // when it differs.
    const bool applied = id.isEmpty() || id != d->m_currentSpeaker;
    const QString previous = d->m_currentSpeaker;
    if (id != d->m_currentSpeaker) {
        d->setValue(kSpeakerGroup, kDefaultDevice, id);
        HALLA_LINE(kTag, "set default speaker id %s", utf8(id).constData());
    }
    d->m_currentSpeaker = id;
    ITDeviceService* service = device();
    if (!applied || service == nullptr)
        return applied;
    service->setCurrentSpeaker(id);
    // Uses the ID saved above, and stops before starting for the same reason as with the
    // microphone.
    service->stopSpeakerVolumeObserve(previous);
    service->startSpeakerVolumeObserve(id);
    const int volume = service->speakerVolume(id);
    if (volume != d->m_speakerVolume) {
        d->m_speakerVolume = volume;
        emit speakerListModel()->currentSpeakerVolumeChanged_toui(volume);
        emit currentSpeakerVolumeChanged(id, volume);
    }
    // Both states are read before they are reconciled, so the log line shows what the service
    // reported and not the result.
    const bool enabled = service->isSpeakerEnabled();
    const bool muted = service->isSpeakerMuted();
    reconcileSpeakerMute(service);
    // Just the volume is updated here. The check state follows enableSpeaker() and the volume
    // reports of the service.
    speakerEnableAction()->setData(volume);
    HALLA_LINE(kTag, "speaker enabled: %s, target speaker: %s, mute state: %s, volume: %d",
               trueFalse(enabled), utf8(id).constData(), trueFalse(muted), volume);
    emit speakerListModel()->updateIndex_toUI(
        KivoSettingsModelPrivate::indexOfDevice(id, availableSpeaker()));
    HALLA_LINE(kTag, "emit speaker select changed and set notify");
    return applied;
}

// --- choice by row --------------------------------------------------------

void KivoSettingsModel::setCurrentCamera_fromui(int index) {
    Q_D(KivoSettingsModel);
    // The slot passes its own name along, so the shared method logs as the slot that was called.
    d->deviceChosenFromUi(__PRETTY_FUNCTION__, d->cameraKind(), index);
}

void KivoSettingsModel::setCurrentMicrophone_fromui(int index) {
    Q_D(KivoSettingsModel);
    d->deviceChosenFromUi(__PRETTY_FUNCTION__, d->microphoneKind(), index);
}

void KivoSettingsModel::setCurrentSpeaker_fromui(int index) {
    Q_D(KivoSettingsModel);
    d->deviceChosenFromUi(__PRETTY_FUNCTION__, d->speakerKind(), index);
}

void KivoSettingsModel::applyCurrentSettings() {
    Q_D(KivoSettingsModel);
    ITDeviceService* service = device();
    // The getters turn the default entry into the real microphone and speaker, so the service is
    // given their IDs. The camera is read for the log and is not sent.
    const QString camera = currentCamera();
    const QString microphone = currentMicrophone();
    const QString speaker = currentSpeaker();
    if (service != nullptr) {
        service->setCurrentMicrophone(microphone);
        service->startMicrophoneVolumeObserve(microphone);
        const int micVolume = service->microphoneVolume(microphone);
        // The page is told even when the level is unchanged, so a newly opened one gets a value. A
        // negative reading is shown as 0 but remembered as it is: -1 sends 0 to the page while
        // m_microphoneVolume becomes -1.
        emit microphoneListModel()->currentMicrophoneVolumeChanged_toui(std::max(micVolume, 0));
        // The model's own signal, unlike the page's, is sent just for a new level.
        if (micVolume != d->m_microphoneVolume) {
            d->m_microphoneVolume = micVolume;
            emit currentMicrophoneVolumeChanged(microphone, micVolume);
        }
        service->setCurrentSpeaker(speaker);
        service->startSpeakerVolumeObserve(speaker);
        const int speakerVolume = service->speakerVolume(speaker);
        emit speakerListModel()->currentSpeakerVolumeChanged_toui(std::max(speakerVolume, 0));
        if (speakerVolume != d->m_speakerVolume) {
            d->m_speakerVolume = speakerVolume;
            emit currentSpeakerVolumeChanged(speaker, speakerVolume);
        }
        // Brings the mute state in line with the enabled state, as choosing a speaker does.
        reconcileSpeakerMute(service);
        speakerEnableAction()->setData(speakerVolume);
    }
    HALLA_LINE(kTag, "current camera: %s, mic: %s, speaker: %s", utf8(camera).constData(),
               utf8(microphone).constData(), utf8(speaker).constData());
}

// --- device changes reported by the device service -------------------------

KivoSettingsModelPrivate::DeviceKind KivoSettingsModelPrivate::cameraKind() {
    // Bundles what the shared device methods need to know about cameras. The values are matched by
    // position, so keep them in the order of the DeviceKind members. The pointers lead into this
    // object, so the bundle must not outlive it.
    return {&m_cameras, &m_currentCamera, &KivoSettingsModel::cameraListModel,
            &KivoSettingsModel::setCurrentCamera, &KivoSettingsModel::currentCameraChanged,
            &ITDeviceService::setCurrentCamera, "camera", kCameraGroup};
}

KivoSettingsModelPrivate::DeviceKind KivoSettingsModelPrivate::microphoneKind() {
    return {&m_microphones, &m_currentMicrophone, &KivoSettingsModel::microphoneListModel,
            &KivoSettingsModel::setCurrentMicrophone, &KivoSettingsModel::currentMicrophoneChanged,
            &ITDeviceService::setCurrentMicrophone, "mic", kMicrophoneGroup};
}

KivoSettingsModelPrivate::DeviceKind KivoSettingsModelPrivate::speakerKind() {
    return {&m_speakers, &m_currentSpeaker, &KivoSettingsModel::speakerListModel,
            &KivoSettingsModel::setCurrentSpeaker, &KivoSettingsModel::currentSpeakerChanged,
            &ITDeviceService::setCurrentSpeaker, "speaker", kSpeakerGroup};
}

void KivoSettingsModelPrivate::deviceStateChanged(const char* function,
                                                  const DeviceKind& kind,
                                                  const QString& id,
                                                  const QString& name,
                                                  int state) {
    Q_Q(KivoSettingsModel);
    // The order counts: the full list is updated first, the offered list is built from it, the
    // drop-down gets its rows, and the row of the current device is looked up in that same list.
    updateDeviceState(*kind.devices, id, name, state);
    const QVector<KivoDeviceModel> list = availableDevices(*kind.devices);
    KivoDeviceStringListModel* listModel = (q->*kind.listModel)();
    resetDeviceListModel(listModel, list);
    // Works on a copy. The member must keep the old ID until the setter runs, or the setter would
    // see no difference and would not store the new one.
    QString current = *kind.current;
    bool reset = false;
    const int row = tryResetCurrentDevice(list, current, reset);
    // The setter already sends the new row to the drop-down, so nothing more is sent after it.
    if (reset && (q->*kind.setCurrent)(current)) {
        emit(q->*kind.changed)(current);
        return;
    }
    // The default entry stays current, but the system may now have another default device, so the
    // service is told again to use the default. Nothing is stored.
    if (!reset && current.isEmpty()) {
        Log::writeLine(kTag, function, "selected item not changed, force to set %s", kind.word);
        if (ITDeviceService* service = device())
            (service->*kind.apply)(QString());
    }
    // The current device may have moved. With default, A and B offered and B current, B is in row
    // 2; when A is removed the list is just B, so the row sent is 0.
    emit listModel->updateIndex_toUI(row);
}

void KivoSettingsModelPrivate::deviceChosenFromUi(const char* function,
                                                  const DeviceKind& kind,
                                                  int index) {
    Q_Q(KivoSettingsModel);
    const QVector<KivoDeviceModel> list = availableDevices(*kind.devices);
    // Refilling the rows moves a drop-down's selection by itself, and such a move must not count
    // as the user's choice.
    if (list.isEmpty() || (q->*kind.listModel)()->rowsChanging())
        return;
    if (index == kRestoreStoredChoice) {
        // Reads the file and not the current ID. If the stored device is missing, row 0 is taken:
        // the default entry with two or more devices, otherwise the single one.
        const QString stored = value(kind.group, kDefaultDevice, QString()).toString();
        index = indexOfDevice(stored, list);
        if (index >= 0) {
            Log::writeLine(kTag, function, "default %s exists, id: %s, index: %d", kind.word,
                           utf8(stored).constData(), index);
        } else {
            Log::writeLine(kTag, function, "default %s NOT exists, use system default", kind.word);
            index = 0;
        }
        // Sent here because the setter below sends nothing when the restored device is already
        // current.
        emit(q->*kind.listModel)()->updateIndex_toUI(index);
    }
    // Catches the -1 of a drop-down without a selection, and a row from a longer, older list.
    if (index < 0 || index >= list.size())
        return;
    // Choosing the current device again returns false, so listeners do not hear of it. The default
    // entry is announced every time.
    if ((q->*kind.setCurrent)(list.at(index).id))
        emit(q->*kind.changed)(list.at(index).id);
}

void KivoSettingsModelPrivate::onCameraStateChanged_fromext(const QString& id,
                                                            const QString& name,
                                                            int state) {
    HALLA_LINE(kTag, "device id: %s, state: %d", utf8(id).constData(), state);
    deviceStateChanged(__PRETTY_FUNCTION__, cameraKind(), id, name, state);
}

void KivoSettingsModelPrivate::onMicrophoneStateChanged_fromext(const QString& id,
                                                                const QString& name,
                                                                int state) {
    HALLA_LINE(kTag, "device id: %s, state: %d", utf8(id).constData(), state);
    deviceStateChanged(__PRETTY_FUNCTION__, microphoneKind(), id, name, state);
}

void KivoSettingsModelPrivate::onSpeakerStateChanged_fromext(const QString& id,
                                                             const QString& name,
                                                             int state) {
    HALLA_LINE(kTag, "device id: %s, state: %d", utf8(id).constData(), state);
    ITDeviceService* service = device();
    // The system default has just become available, so the model returns to the default entry. If
    // A was chosen and B arrives as the default, the list is default, A, B: the empty ID is found
    // in row 0, the service is told to use the default, and the stored ID remains A.
    if (state == 0 && service != nullptr && id == service->defaultSpeaker()) {
        HALLA_LINE(kTag, "the new device == default device");
        m_currentSpeaker.clear();
    }
    deviceStateChanged(__PRETTY_FUNCTION__, speakerKind(), id, name, state);
}

void KivoSettingsModelPrivate::deviceVolumeChanged(const char* function,
                                                   const VolumeKind& kind,
                                                   const QString& id,
                                                   unsigned int volume,
                                                   bool muted) {
    Q_Q(KivoSettingsModel);
    // Ordinary levels are not logged; silence and muting are.
    if (volume == 0 || muted)
        Log::writeLine(kTag, function, "device id: %s, volume: %u, muted: %s", utf8(id).constData(),
                       volume, trueFalse(muted));
    // The getter resolves the default entry, so a report that names the real device is accepted
    // while the default is current. Reports about other devices end here.
    if (id != (q->*kind.current)())
        return;
    ITDeviceService* service = device();
    // Reads the member and not the getter, so a report does not make the action. A missing action
    // takes its state from the service when it is first asked for.
    if (QAction* action = *kind.action) {
        {
            // Blocked because toggled would send the state back to the service that has just
            // reported it.
            const QSignalBlocker blocker(action);
            action->setChecked(!muted && service && (service->*kind.enabled)());
        }
        // The blocker also held back changed(), which is what menus and buttons refresh on, so it
        // is emitted by hand.
        emit action->changed();
    }
    const int level = static_cast<int>(volume);
    // Compared after the action is updated, so a report that changes just the mute state still
    // gets through.
    if (level == *kind.last)
        return;
    *kind.last = level;
    if (QAction* action = *kind.action)
        action->setData(volume);
    emit((q->*kind.listModel)()->*kind.toui)(level);
    emit(q->*kind.changed)(id, level);
}

void KivoSettingsModelPrivate::onMicrophoneVolumeChanged_fromext(const QString& id,
                                                                 unsigned int volume,
                                                                 bool muted) {
    // The bundle is matched by position, like DeviceKind. It points to the members for the action
    // and the last level, so the shared method reads and updates this object's own state.
    deviceVolumeChanged(__PRETTY_FUNCTION__,
                        {&KivoSettingsModel::currentMicrophone, &m_microphoneEnableAction,
                         &ITDeviceService::isMicrophoneEnabled, &m_microphoneVolume,
                         &KivoSettingsModel::microphoneListModel,
                         &KivoDeviceStringListModel::currentMicrophoneVolumeChanged_toui,
                         &KivoSettingsModel::currentMicrophoneVolumeChanged},
                        id, volume, muted);
}

void KivoSettingsModelPrivate::onSpeakerVolumeChanged_fromext(const QString& id,
                                                              unsigned int volume,
                                                              bool muted) {
    deviceVolumeChanged(__PRETTY_FUNCTION__,
                        {&KivoSettingsModel::currentSpeaker, &m_speakerEnableAction,
                         &ITDeviceService::isSpeakerEnabled, &m_speakerVolume,
                         &KivoSettingsModel::speakerListModel,
                         &KivoDeviceStringListModel::currentSpeakerVolumeChanged_toui,
                         &KivoSettingsModel::currentSpeakerVolumeChanged},
                        id, volume, muted);
}

// --- volumes from a page ------------------------------------------------------

int KivoSettingsModel::currentMicrophoneVolume() const {
    // The last level seen, without asking the service.
    return d_func()->m_microphoneVolume;
}

int KivoSettingsModel::currentSpeakerVolume() const {
    return d_func()->m_speakerVolume;
}

bool KivoSettingsModel::setCurrentMicrophoneVolume(int volume) {
    Q_D(KivoSettingsModel);
    if (volume == d->m_microphoneVolume)
        return false;
    // Remembered before the service is told, so that the service's report of the same level finds
    // nothing new in deviceVolumeChanged().
    d->m_microphoneVolume = volume;
    // The volume goes to the real device behind the default entry. The value is passed on
    // unchecked; the _fromui slot limits what a page sends.
    if (ITDeviceService* service = device())
        service->setMicrophoneVolume(currentMicrophone(), volume);
    microphoneEnableAction()->setData(volume);
    // Tells the pages. The model's own volume signal is emitted by the _fromui slot and not here.
    emit microphoneListModel()->currentMicrophoneVolumeChanged_toui(volume);
    return true;
}

bool KivoSettingsModel::setCurrentSpeakerVolume(int volume) {
    Q_D(KivoSettingsModel);
    if (volume == d->m_speakerVolume)
        return false;
    d->m_speakerVolume = volume;
    if (ITDeviceService* service = device())
        service->setSpeakerVolume(currentSpeaker(), volume);
    speakerEnableAction()->setData(volume);
    emit speakerListModel()->currentSpeakerVolumeChanged_toui(volume);
    return true;
}

namespace {

// Runs `apply` with the device service's and the private part's signals
// blocked, so the page is not told back what it just set.
template <typename Apply>
bool withDeviceSignalsBlocked(KivoSettingsModelPrivate* d, Apply apply) {
    // Looked up once, so the object that was blocked is the one unblocked at the end.
    ITDeviceService* service = device();
    if (service != nullptr)
        service->blockSignalsQt(true);
    d->blockSignals(true);
    const bool changed = apply();
    // Unblocks whatever the state was before, so this helper must not be nested, nor used where
    // the signals have to stay blocked afterwards.
    d->blockSignals(false);
    if (service != nullptr)
        service->blockSignalsQt(false);
    return changed;
}

int pageVolume(int volume) {
    // A value of 130 becomes 100 and -5 becomes 0.
    return std::clamp(volume, 0, 100);
}

}  // namespace

void KivoSettingsModel::setCurrentMicrophoneVolume_fromui(int volume) {
    Q_D(KivoSettingsModel);
    // Limited first, so the comparison, the service and the signal all use the same value. A
    // slider at 100 that sends 130 changes nothing.
    volume = pageVolume(volume);
    // The setter returns true for a new level, and listeners are told after the blocking has
    // ended.
    if (withDeviceSignalsBlocked(d, [&] { return setCurrentMicrophoneVolume(volume); }))
        emit currentMicrophoneVolumeChanged(currentMicrophone(), volume);
}

void KivoSettingsModel::setCurrentSpeakerVolume_fromui(int volume) {
    Q_D(KivoSettingsModel);
    volume = pageVolume(volume);
    if (withDeviceSignalsBlocked(d, [&] { return setCurrentSpeakerVolume(volume); }))
        emit currentSpeakerVolumeChanged(currentSpeaker(), volume);
}

// --- on and off -----------------------------------------------------------

QAction* KivoSettingsModel::microphoneEnableAction() {
    Q_D(KivoSettingsModel);
    if (d->m_microphoneEnableAction == nullptr) {
        ITDeviceService* service = device();
        // On means enabled and not muted. Without a service the action starts as off with volume
        // 0.
        d->m_microphoneEnableAction = checkAction(
            nullptr, service && service->isMicrophoneEnabled() && !service->isMicrophoneMuted());
        d->m_microphoneEnableAction->setData(service ? service->microphoneVolume(currentMicrophone())
                                                     : 0);
        // Connected after the initial state and volume are set, so making the action does not
        // switch the microphone.
        connect(d->m_microphoneEnableAction, &QAction::toggled, this, [this, d](bool checked) {
            const QSignalBlocker blocker(d->m_microphoneEnableAction);
            enableMicrophone(checked);
        });
    }
    return d->m_microphoneEnableAction;
}

QAction* KivoSettingsModel::speakerEnableAction() {
    Q_D(KivoSettingsModel);
    if (d->m_speakerEnableAction == nullptr) {
        ITDeviceService* service = device();
        d->m_speakerEnableAction = checkAction(
            nullptr, service && service->isSpeakerEnabled() && !service->isSpeakerMuted());
        d->m_speakerEnableAction->setData(service ? service->speakerVolume(currentSpeaker()) : 0);
        if (service != nullptr)
            service->setSpeakerMute(false);
        // The user's toggle has already changed the action; enableSpeaker() then passes the state
        // on to the service.
        connect(d->m_speakerEnableAction, &QAction::toggled, this, [this, d](bool checked) {
            const QSignalBlocker blocker(d->m_speakerEnableAction);
            enableSpeaker(checked);
        });
    }
    return d->m_speakerEnableAction;
}

bool KivoSettingsModel::isMicrophoneEnabled() {
    // The answer is the action's state, and the first call makes the action.
    return microphoneEnableAction()->isChecked();
}

bool KivoSettingsModel::isSpeakerEnabled() {
    return speakerEnableAction()->isChecked();
}

bool KivoSettingsModel::enableMicrophone(bool enable) {
    QAction* action = microphoneEnableAction();
    {
        // Blocked so that setting the action from code does not call this method a second time
        // through toggled.
        const QSignalBlocker blocker(action);
        action->setChecked(enable);
    }
    // Told even if the action already had this state, because after a toggle it always does.
    if (ITDeviceService* service = device())
        service->enableMicrophone(enable, false);
    return true;
}

bool KivoSettingsModel::enableSpeaker(bool enable) {
    QAction* action = speakerEnableAction();
    {
        const QSignalBlocker blocker(action);
        action->setChecked(enable);
    }
    if (ITDeviceService* service = device()) {
        service->enableSpeaker(enable);
        // Enabled and mute are set together, which leaves them in the agreement that
        // reconcileSpeakerMute() checks for.
        service->setSpeakerMute(!enable);
    }
    return true;
}

// --- gain control ----------------------------------------------------------

QAction* KivoSettingsModel::microphoneAGCAction() {
    Q_D(KivoSettingsModel);
    if (d->m_microphoneAGCAction == nullptr) {
        const bool value = d->value(kMicrophoneGroup, kEnableAGC, true).toBool();
        // Made as off, connected, and then set, so that a stored "on" sends a toggle to the pages.
        // A stored "off" changes nothing and sends nothing.
        d->m_microphoneAGCAction = checkAction(nullptr, false);
        d->connectAGCAction();
        d->m_microphoneAGCAction->setChecked(value);
        // The settings manager gets the stored value in both cases, so first use of this action
        // also applies the setting.
        if (auto* settings = context_helper::globalInstance<ITSettingsMgr>())
            settings->enableAGC(value);
    }
    return d->m_microphoneAGCAction;
}

bool KivoSettingsModel::isMicrophoneAGCEnabled() {
    return microphoneAGCAction()->isChecked();
}

bool KivoSettingsModel::enableMicrophoneAGC(bool enable) {
    Q_D(KivoSettingsModel);
    QAction* action = microphoneAGCAction();
    // The file is not written for an unchanged state, so a fresh file stays without the key until
    // gain control is switched off.
    if (action->isChecked() == enable)
        return false;
    // Not blocked here, so the pages hear of a change made in code. For a change from a page the
    // caller holds the blocker.
    action->setChecked(enable);
    if (auto* settings = context_helper::globalInstance<ITSettingsMgr>())
        settings->enableAGC(enable);
    d->setValue(kMicrophoneGroup, kEnableAGC, enable);
    HALLA_LINE(kTag, "set default mic agc %s", trueFalse(enable));
    return true;
}

void KivoSettingsModel::enableMicrophoneAGC_fromui(bool checked) {
    // The action is made before it is blocked, so its first announcement still goes out. After
    // that the page does not get its own change back, while other listeners hear
    // microphoneAGCStateChanged.
    const QSignalBlocker blocker(microphoneAGCAction());
    if (enableMicrophoneAGC(checked))
        emit microphoneAGCStateChanged(checked);
}

// --- entering a room and tests ------------------------------------------------

QAction* KivoSettingsModel::disableCameraEnterRoomAction() {
    Q_D(KivoSettingsModel);
    if (d->m_disableCameraEnterRoomAction == nullptr) {
        d->m_disableCameraEnterRoomAction = checkAction(
            nullptr, d->value(kCameraGroup, kDisableCameraEnterRoom, false).toBool());
        // The handler sets the action again to the state it already has. QAction emits nothing for
        // that, so the calls end there.
        connect(d->m_disableCameraEnterRoomAction, &QAction::toggled, this,
                &KivoSettingsModel::enableDisableCameraEnterRoom);
    }
    return d->m_disableCameraEnterRoomAction;
}

QAction* KivoSettingsModel::microphoneAutoMutedEnterRoomAction() {
    Q_D(KivoSettingsModel);
    if (d->m_autoMutedEnterRoomAction == nullptr) {
        d->m_autoMutedEnterRoomAction = checkAction(
            nullptr, d->value(kMicrophoneGroup, kEnableAutoMutedEnterRoom, false).toBool());
        // Connected after the stored value is in place, so reading the setting does not write it
        // back.
        connect(d->m_autoMutedEnterRoomAction, &QAction::toggled, this,
                &KivoSettingsModel::enableMicrophoneAutoMutedEnterRoom);
    }
    return d->m_autoMutedEnterRoomAction;
}

bool KivoSettingsModel::isDisableCameraEnterRoomEnabled() {
    return disableCameraEnterRoomAction()->isChecked();
}

bool KivoSettingsModel::isMicrophoneAutoMutedEnterRoomEnabled() {
    return microphoneAutoMutedEnterRoomAction()->isChecked();
}

bool KivoSettingsModel::enableDisableCameraEnterRoom(bool enabled) {
    Q_D(KivoSettingsModel);
    // A call from code with a new state emits toggled, which enters this method once more. That
    // inner call finds the action already set and stores the value, and the outer call then stores
    // the same value again.
    disableCameraEnterRoomAction()->setChecked(enabled);
    d->setValue(kCameraGroup, kDisableCameraEnterRoom, enabled);
    HALLA_LINE(kTag, "set default disable camera enter room %s", trueFalse(enabled));
    return true;
}

bool KivoSettingsModel::enableMicrophoneAutoMutedEnterRoom(bool enabled) {
    Q_D(KivoSettingsModel);
    // Works like the camera flag above: at most one inner call through toggled. The value is
    // stored even when it has not changed.
    microphoneAutoMutedEnterRoomAction()->setChecked(enabled);
    d->setValue(kMicrophoneGroup, kEnableAutoMutedEnterRoom, enabled);
    HALLA_LINE(kTag, "set default mic auto muted enter room %s", trueFalse(enabled));
    return true;
}

QAction* KivoSettingsModel::microphoneTestAction() {
    Q_D(KivoSettingsModel);
    if (d->m_microphoneTestAction == nullptr)
        d->m_microphoneTestAction = checkAction(this, false);
    // Has no stored state and no handler in the model; it starts as off and lives as long as the
    // model.
    return d->m_microphoneTestAction;
}

QAction* KivoSettingsModel::speakerTestAction() {
    Q_D(KivoSettingsModel);
    if (d->m_speakerTestAction == nullptr)
        d->m_speakerTestAction = checkAction(this, false);
    // Like the microphone test: one shared action, whose toggles are for whoever connects to it.
    return d->m_speakerTestAction;
}
