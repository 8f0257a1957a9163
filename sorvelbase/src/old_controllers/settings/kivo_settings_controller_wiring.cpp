// How each settings page is tied to the settings model and the controller:
// its initial values, then its connections. A page offers what its own
// class declares; a connection or call whose ends do not both exist is
// skipped, so that a page kind can be added without touching the rest.
#include <QAction>
#include <QCoreApplication>
#include <QMetaMethod>
#include <QStringListModel>

#include "common/log/preformatted_line.h"
#include "common/utils/kivo_cache_manager.h"
#include "core_service/kivo_app_function_authorizer.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_preference.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/settings/kivo_settings_page.h"
#include "old_controllers/settings/kivo_security_info_model.h"
#include "old_controllers/settings/kivo_stream_info_model.h"

namespace {

// Gives a newly built settings page its starting values and joins it to the settings model, the
// model's private part and the controller. connectUi chooses a branch by the page's name; there,
// call pushes values into the page and wire connects signals to slots, both by signature text
// checked at run time. Requests from the page go to slots of the model, its private part or the
// controller, and reports of stored or device values come back to setters of the page. callPage is
// the controller's way to reach a page later, by its key.
constexpr char kTag[] = "Settings";

// Looks up signals, slots and invokable methods, inherited ones included. The signature is
// normalised first, so spaces do not matter, and a null object counts as having no method, which
// lets callers pass one.
bool hasMethod(const QObject* object, const char* signature) {
    const QByteArray normalized = QMetaObject::normalizedSignature(signature);
    return object != nullptr && object->metaObject()->indexOfMethod(normalized.constData()) >= 0;
}

// A connection by signature (without the SIGNAL/SLOT code digits), made only
// when both ends exist.
void wire(const QObject* sender, const char* signal, const QObject* receiver, const char* slot) {
    // A missing end is skipped without a log line, so a misspelt signature shows only as a control
    // that does nothing. Check both texts against the class declarations when changing them.
    if (!hasMethod(sender, signal) || !hasMethod(receiver, slot))
        return;
    const QMetaMethod from = sender->metaObject()->method(
        sender->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signal).constData()));
    const QMetaMethod to = receiver->metaObject()->method(
        receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot).constData()));
    // The connection is not a unique one: running connectUi twice for a page would deliver each of
    // its signals twice. buildContent calls it once for each page it has just added.
    QObject::connect(sender, from, receiver, to);
}

// A call of `method` (its name) when the object declares `signature`.
template <typename... Args>
void call(QObject* object, const char* signature, const char* method, Args... args) {
    // The direct call has finished when this returns, so a page receives its values in the order
    // they are written in connectUi.
    if (hasMethod(object, signature))
        QMetaObject::invokeMethod(object, method, Qt::DirectConnection, args...);
}

}  // namespace

// Finds the page by key and runs the method by name. The result is false when there is no
// container, page or method, or when the call itself fails; callers may ignore it, as pages are
// optional.
bool KivoSettingsController::callPage(const QString& key,
                                      const char* method,
                                      QGenericArgument a,
                                      QGenericArgument b,
                                      QGenericArgument c,
                                      QGenericArgument d) {
    KivoSettingsPage* page = m_container != nullptr ? m_container->pageOf(key) : nullptr;
    if (page == nullptr)
        return false;
    const QMetaObject* meta = page->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        // Only the name is compared here; whether the arguments fit is left to invokeMethod.
        // Looking first avoids Qt's warning about an unknown method for pages that do not have it.
        if (meta->method(i).name() == method)
            return QMetaObject::invokeMethod(page, method, Qt::DirectConnection, a, b, c, d);
    }
    return false;
}

// Needs m_model, which mainView asks for before it builds the pages. Each page passes through one
// branch, and a name that matches none gets just the tip connection.
void KivoSettingsController::connectUi(KivoSettingsPage* page) {
    if (page == nullptr || m_model == nullptr) {
        HALLA_ERROR_LINE(kTag, "invalid params");
        return;
    }
    KivoSettingsModel* m = m_model;
    // The quality, record, statistics and security branches call through this pointer directly, so
    // the model must already have its private child when such a page is connected.
    KivoSettingsModelPrivate* d = m->findChild<KivoSettingsModelPrivate*>();
    const QString key = page->name();
    // Any page may have something to tell over the window (a folder that did not open).
    connect(page, &KivoSettingsPage::tipRequest, this, &KivoSettingsController::onShowTip,
            Qt::UniqueConnection);
    if (key == kSettingsItemKeyCamera) {
        HALLA_LINE(kTag, "connect camera page");
        call(page, "enableMirror(bool)", "enableMirror", Q_ARG(bool, m->isCameraMirrorEnabled()));
        call(page, "attachDisableCameraEnterRoomAction(QAction*)",
             "attachDisableCameraEnterRoomAction",
             Q_ARG(QAction*, m->disableCameraEnterRoomAction()));
        KivoDeviceStringListModel* cameras = m->cameraListModel();
        // The page's choice goes to the model, but the answer comes from the camera list model,
        // which knows the sharpness of each device.
        wire(page, "sharpnessListIndexChanged(int)", m, "setCurrentCameraSharpness_fromui(int)");
        wire(cameras, "cameraSharpnessChanged_toui(int)", page, "setSharpnessListIndex(int)");
        // The controller listens as well. onShowRequest removes this connection for a moment while
        // it refreshes a single camera, and therefore has to name the same signal and slot.
        connect(m, &KivoSettingsModel::currentCameraSharpnessChanged, this,
                &KivoSettingsController::onCurrentCameraSharpnessChanged, Qt::UniqueConnection);
    } else if (key == kSettingsItemKeyAudio) {
        HALLA_LINE(kTag, "connect microphone page");
        call(page, "initMicrophoneVolumeSlider(int,int,int)", "initMicrophoneVolumeSlider",
             Q_ARG(int, 0), Q_ARG(int, 100), Q_ARG(int, 1));
        call(page, "attachMicrophoneTestAction(QAction*)", "attachMicrophoneTestAction",
             Q_ARG(QAction*, m->microphoneTestAction()));
        call(page, "enableMicrophoneAGC(bool)", "enableMicrophoneAGC",
             Q_ARG(bool, m->microphoneAGCAction()->isChecked()));
        call(page, "attachAutoMutedEnterRoomAction(QAction*)", "attachAutoMutedEnterRoomAction",
             Q_ARG(QAction*, m->microphoneAutoMutedEnterRoomAction()));
        call(page, "initSpeakerVolumeSilder(int,int,int)", "initSpeakerVolumeSilder",
             Q_ARG(int, 0), Q_ARG(int, 100), Q_ARG(int, 1));
        call(page, "attachSpeakerTestAction(QAction*)", "attachSpeakerTestAction",
             Q_ARG(QAction*, m->speakerTestAction()));
        call(page, "enableNoiseSuppress(bool)", "enableNoiseSuppress",
             Q_ARG(bool, m->isNoiseSuppressEnabled()));
        // QAction::triggered comes from a use of the action and not from setChecked(), so code
        // that only changes the check mark does not start or stop a test through here.
        connect(m->microphoneTestAction(), &QAction::triggered, this,
                &KivoSettingsController::enableMicrophoneVolumeTest, Qt::UniqueConnection);
        connect(m->speakerTestAction(), &QAction::triggered, this,
                &KivoSettingsController::enableSpeakerVolumeTest, Qt::UniqueConnection);
        KivoDeviceStringListModel* microphones = m->microphoneListModel();
        KivoDeviceStringListModel* speakers = m->speakerListModel();
        // A volume travels in a loop: the page's request goes to the model, and the value to show
        // comes back from the microphone list model. The speaker connections below follow the same
        // pattern.
        wire(page, "microphoneVolumeChangedRequested(int)", m, "setCurrentMicrophoneVolume_fromui(int)");
        wire(microphones, "currentMicrophoneVolumeChanged_toui(int)", page,
             "setMicrophoneDeviceVolume(int)");
        wire(microphones, "microphoneVolumeWave_toui(int)", page, "setMicrophoneCaptureVolumeWave(int)");
        wire(m, "microphoneAGCStateChanged(bool)", page, "enableMicrophoneAGC(bool)");
        wire(page, "speakerVolumeChangedRequested(int)", m, "setCurrentSpeakerVolume_fromui(int)");
        wire(speakers, "currentSpeakerVolumeChanged_toui(int)", page, "setSpeakerDeviceVolume(int)");
        wire(speakers, "speakerVolumeWave_toui(int)", page, "setSpeakerCaptureVolumeWave(int)");
        wire(page, "enableNoiseSuppressChanged(bool)", d, "enableNoiseSuppress_fromui(bool)");
    } else if (key == kSettingsItemKeyVideoQuality) {
        HALLA_LINE(kTag, "connect quality page");
        QStringListModel* levels = d->videoQualityListModel();
        call(page, "setQualityLevelListModel(QStringListModel*)", "setQualityLevelListModel",
             Q_ARG(QStringListModel*, levels));
        // The list's rows are the presets in order; values that match no
        // preset select a row past the list, which shows none.
        auto rowOf = [levels](int position) {
            // Turns a preset position into a list row. With three presets, position 1 gives row 1
            // and position -1 gives row 3, just past the end. The row count is read at each call,
            // so a list that grows later still works.
            return position >= 0 ? position : (levels != nullptr ? levels->rowCount() : 0);
        };
        // The resolution slider runs over positions in this list: four sizes give 0 to 3. An empty
        // list would give -1 as the upper end, which qMax raises to 0.
        const QVector<QSize> resolutions = m->supportedResolution();
        const QVector<uint> bitrates = m->supportedBitrate();
        const QVector<uint> framerates = m->supportedFramerate();
        // Resolutions by position; bitrate and frame rate by value.
        call(page, "initResolutionSlider(int,int,int)", "initResolutionSlider", Q_ARG(int, 0),
             Q_ARG(int, qMax(resolutions.size() - 1, 0)), Q_ARG(int, 1));
        // first() and last() must not be called on an empty list. They serve as the ends of the
        // range, so the list has to be in ascending order: 1024, 2048 and 4096 give a slider from
        // 1024 to 4096.
        if (!bitrates.isEmpty())
            call(page, "initBitrateSlider(int,int,int)", "initBitrateSlider",
                 Q_ARG(int, static_cast<int>(bitrates.first())),
                 Q_ARG(int, static_cast<int>(bitrates.last())), Q_ARG(int, 1024));
        // The same rule holds for frame rates: a list of 15, 24 and 30 gives a range from 15 to
        // 30.
        if (!framerates.isEmpty())
            call(page, "initFramerateSlider(int,int,int)", "initFramerateSlider",
                 Q_ARG(int, static_cast<int>(framerates.first())),
                 Q_ARG(int, static_cast<int>(framerates.last())), Q_ARG(int, 1));
        wire(page, "qualityLevelChangedRequested(int)", d, "setQualityLevel_fromui(int)");
        wire(page, "resolutionChangedRequested(int)", d, "setResolution_fromui(int)");
        wire(page, "bitrateChangedRequested(int)", d, "setBitrate_fromui(int)");
        wire(page, "framerateChangedRequested(int)", d, "setFramerate_fromui(int)");
        // The lambdas below outlive this call, so they hold the page through a pointer that turns
        // null when the page is deleted. The page is also the context of the connections, which
        // end with it.
        QPointer<KivoSettingsPage> levelPage(page);
        // A lambda connection does not go through wire, so the page's method has to be tested
        // here. Otherwise each report would end in a failed invokeMethod and a warning.
        if (hasMethod(page, "setCurrentQualityLevel(int)")) {
            connect(d, &KivoSettingsModelPrivate::currentVideoQualityLevelChanged_toui, page,
                    [levelPage, rowOf](int, int position) {
                        // The level's own value is dropped and only its position is used. It
                        // passes through rowOf, so that -1 clears the selection and does not reach
                        // the page as a row.
                        QMetaObject::invokeMethod(levelPage, "setCurrentQualityLevel",
                                                  Q_ARG(int, rowOf(position)));
                    });
        }
        // This one can be wired directly, since the resolution slider runs by position and the
        // signal already carries size and position in the order the page takes them.
        wire(d, "currentResolutionChanged_toui(QSize,int)", page, "setCurrentResolution(QSize,int)");
        // The model reports (value, position), the page takes (slider
        // position, value): the sliders of these two run by value.
        QPointer<KivoSettingsPage> guarded(page);
        // Makes a handler that sends the value as both arguments, so a report of 2048 becomes
        // setCurrentBitrate(2048, 2048). Only the pointer to the slot's name is captured, so the
        // name must be a string literal or something else that lives as long as the connection.
        auto byValue = [guarded](const char* slot) {
            return [guarded, slot](uint value) {
                QMetaObject::invokeMethod(guarded, slot, Q_ARG(int, static_cast<int>(value)),
                                          Q_ARG(int, static_cast<int>(value)));
            };
        };
        // While it takes a slider's value the private part is silent; the
        // model's own report keeps the value texts true to what was stored.
        if (hasMethod(page, "setCurrentResolution(QSize,int)"))
            connect(m, &KivoSettingsModel::currentResolutionChanged, page, [guarded, m](QSize size) {
                // The model's signal carries only the size, so the position is fetched from the
                // model. It starts at -1, the mark used in this file for a value without a
                // position.
                int index = -1;
                m->currentResolution(&index);
                QMetaObject::invokeMethod(guarded, "setCurrentResolution", Q_ARG(QSize, size),
                                          Q_ARG(int, index));
            });
        if (hasMethod(page, "setCurrentBitrate(int,int)")) {
            // The private part reports value and position. The outer lambda drops the position,
            // which would be wrong for a slider that runs by value: a report of (2048, 1) must set
            // 2048 and not 1.
            connect(d, &KivoSettingsModelPrivate::currentBitrateChanged_toui, page,
                    [show = byValue("setCurrentBitrate")](uint value, int) { show(value); });
            // The model's signal has the value alone, so the handler fits it without an outer
            // lambda.
            connect(m, &KivoSettingsModel::currentBitrateChanged, page, byValue("setCurrentBitrate"));
        }
        if (hasMethod(page, "setCurrentFramerate(int,int)")) {
            connect(d, &KivoSettingsModelPrivate::currentFramerateChanged_toui, page,
                    [show = byValue("setCurrentFramerate")](uint value, int) { show(value); });
            connect(m, &KivoSettingsModel::currentFramerateChanged, page,
                    byValue("setCurrentFramerate"));
        }
        // Reports come only with changes: a new page starts from what is stored.
        int position = -1;
        // Fetches both parts in one call, because the page's setter needs the position for the
        // slider and the size for the text.
        const QSize resolution = m->currentResolution(&position);
        call(page, "setCurrentResolution(QSize,int)", "setCurrentResolution", Q_ARG(QSize, resolution),
             Q_ARG(int, position));
        // No position is asked for, hence the null pointer: this setter takes the bitrate for both
        // of its arguments, as in byValue. The frame rate below is handled in the same way.
        const int bitrate = static_cast<int>(m->currentBitrate(nullptr));
        call(page, "setCurrentBitrate(int,int)", "setCurrentBitrate", Q_ARG(int, bitrate),
             Q_ARG(int, bitrate));
        const int framerate = static_cast<int>(m->currentFramerate(nullptr));
        call(page, "setCurrentFramerate(int,int)", "setCurrentFramerate", Q_ARG(int, framerate),
             Q_ARG(int, framerate));
        int levelPosition = -1;
        // Only the position is of use here. If the stored values match no preset and it stays -1,
        // rowOf turns it into the row past the list, the same as for later reports.
        m->currentVideoQuality(&levelPosition);
        call(page, "setCurrentQualityLevel(int)", "setCurrentQualityLevel",
             Q_ARG(int, rowOf(levelPosition)));
    } else if (key == kSettingsItemKeyNetwork) {
        HALLA_LINE(kTag, "connect network page");
        // This page only displays, so there is a single connection, from the private part to the
        // page, and no starting value; it fills with the first report.
        wire(d, "selfMainStreamQualityChanged_toui(QVariantMap)", page, "setDetail(QVariantMap)");
    } else if (key == kSettingsItemKeyRecord) {
        HALLA_LINE(kTag, "connect record page");
        // The list is given before the index that selects in it; in the other order the index
        // would refer to a list that is not there yet. The format list and its index follow the
        // same order.
        call(page, "setAreaModel(QStringListModel*)", "setAreaModel",
             Q_ARG(QStringListModel*, d->recordAreaModel()));
        call(page, "setAreaIndex(int)", "setAreaIndex", Q_ARG(int, m->recordArea()));
        call(page, "setFormatModel(QStringListModel*)", "setFormatModel",
             Q_ARG(QStringListModel*, d->recordFormatModel()));
        call(page, "setFormatIndex(int)", "setFormatIndex", Q_ARG(int, m->recordFormat()));
        call(page, "setSavePath(QString)", "setSavePath", Q_ARG(QString, m->recordPath()));
        call(page, "enableOpenFolder(bool)", "enableOpenFolder", Q_ARG(bool, m->isOpenFolderEnabled()));
        // These are made after the starting values are set, so signals that the page raises while
        // it takes them do not come back to the private part as choices of the user.
        wire(page, "areaIndexChanged(int)", d, "setCurrentRecordArea_fromui(int)");
        wire(page, "formatIndexChanged(int)", d, "setCurrentRecordFormat_fromui(int)");
        wire(page, "savedPathChanged(QString)", d, "setCurrentRecordSavePath_fromui(QString)");
        wire(page, "openFolderEnableChanged(bool)", d, "enableRecordOpenFolder_fromui(bool)");
    } else if (key == kSettingsItemKeyAccessibility) {
        HALLA_LINE(kTag, "connect accessibility page");
        // The right is tested once, when the page is connected, and decides whether the screen
        // controls are tied at all. onShowRequest tests it again at each opening, but then only
        // calls enableMultiScreen.
        if (KivoAppFunctionAuthorizer::instance()->can(KivoAppFunctionAuthorizer::MultiScreen)) {
            call(page, "enableAutoDetect(bool)", "enableAutoDetect",
                 Q_ARG(bool, m->screenAutoDetectAction()->isChecked()));
            wire(d, "screenListChanged_toui(QStringListModel*,int)", page,
                 "setScreenListModel(QStringListModel*,int)");
            // Asked for after the connection above, so that a screen list the model reports in
            // answer already reaches the page. The other way round, a list sent at once would be
            // lost.
            m->onUpdateScreenNamesRequest();
            // One choice has two receivers, the model here and its private part in the next line;
            // both connections are needed for both to learn of the new mode.
            wire(page, "modeChanged(int)", m, "screenModeSelChanged(int)");
            wire(page, "modeChanged(int)", d, "screenModeSelChanged_fromui(int)");
            wire(page, "autoDetectedChanged(bool)", d, "enableScreenAutoDetect_fromui(bool)");
        }
        // This is the size at the time the window is built. onCurrentPageChanged reads it again
        // whenever the page is entered.
        call(page, "setCacheSize(QString)", "setCacheSize",
             Q_ARG(QString, KivoCacheManager::instance()->readableDiskSize()));
        call(page, "setLanguageListModel(QStringListModel*)", "setLanguageListModel",
             Q_ARG(QStringListModel*, m->languageListModel()));
        // The language's enum value is used as the row, so the language list has to be in the
        // order of the enum. Inserting a language in only one of them would select the wrong row.
        call(page, "setLanguageListIndex(int)", "setLanguageListIndex",
             Q_ARG(int, static_cast<int>(m->currentLanguage())));
        // From here on the controller itself is the receiver. wire finds its methods through the
        // meta object, so they must be declared as slots or invokable; a plain member function
        // would be passed over.
        wire(page, "cacheClearRequest()", this, "onCacheClearRequest()");
        // The cache manager is a shared object and not part of the page, so the unique connection
        // keeps onFileCacheClearFinished from running twice for one clearing.
        connect(KivoCacheManager::instance(), &KivoCacheManager::clearFinished, this,
                &KivoSettingsController::onFileCacheClearFinished, Qt::UniqueConnection);
        wire(page, "hotkeyWindowShowRequested()", this, "showHotKeyWindow()");
        wire(page, "uploadLogRequested()", this, "onUploadLogRequested()");
        wire(page, "currentLanguageChanged(int)", this, "onCurrentLanguageChanged(int)");
        wire(page, "autoRunClicked(bool)", this, "onAutoRunClicked(bool)");
    } else if (key == kSettingsItemKeyStatistics) {
        HALLA_LINE(kTag, "connect statistics page");
        // The app name comes from the controller's parent when that is the app service. If it is
        // not, or if its name is empty, the name Qt holds for the application is shown.
        auto* app = qobject_cast<KivoAppMiscService*>(parent());
        const QString name = app != nullptr ? app->appName() : QString();
        call(page, "setAppName(QString)", "setAppName",
             Q_ARG(QString, name.isEmpty() ? QCoreApplication::applicationName() : name));
        call(page, "attachTableModel(QAbstractTableModel*)", "attachTableModel",
             Q_ARG(QAbstractTableModel*, d->streamInfoModel()));
    } else if (key == kSettingsItemKeyWatermark) {
        HALLA_LINE(kTag, "connect watermark page");
    } else if (key == kSettingsItemFeedBack) {
        HALLA_LINE(kTag, "connect feedback page");
        // The page is the parent of this list, so the list is deleted along with it and needs no
        // member in the controller.
        auto* questions = new QStringListModel(page);
        const std::pair<QString, QString> categories[] = {
            {KivoWordings::m_functional_advice, KivoWordings::m_functional_advice_desc},
            {KivoWordings::m_product_experience, KivoWordings::m_product_experience_desc},
            {KivoWordings::m_program_failure, KivoWordings::m_program_failure_desc},
            {KivoWordings::m_feedback_others, KivoWordings::m_feedback_others_desc}};
        QStringList rows;
        // Each row joins a name and its description in brackets: "Other" and "anything else"
        // become "Other(anything else)". The texts are read now and copied into the list, so
        // wordings that change later do not alter rows already made.
        for (const auto& [name, description] : categories)
            rows << name + QStringLiteral("(") + description + QStringLiteral(")");
        questions->setStringList(rows);
        call(page, "setQuestionModel(QStringListModel*)", "setQuestionModel",
             Q_ARG(QStringListModel*, questions));
        wire(page, "commitFeedback(int,QString,QString)", this,
             "onCommitFeedback(int,QString,QString)");
    } else if (key == kSettingsItemSecurity) {
        // This page's attachTableModel takes the security model's own type, unlike the one of the
        // statistics page. The signature text and the Q_ARG type must both name that type, or the
        // call does not find its method.
        KivoSecurityInfoModel* devices = d->securityInfoModel();
        call(page, "attachTableModel(KivoSecurityInfoModel*)", "attachTableModel",
             Q_ARG(KivoSecurityInfoModel*, devices));
        // The request to remove a device comes from the table model and not from the page, so the
        // controller listens to the model directly.
        connect(devices, &KivoSecurityInfoModel::kickoutDevice, this,
                &KivoSettingsController::onKickOutDevice, Qt::UniqueConnection);
    } else if (key == kSettingsItemKeyAbout) {
        HALLA_LINE(kTag, "connect about page");
        // The texts are filled in before the reset request is wired; a click on reset then goes to
        // the controller's onResetRequested.
        fillAboutPage(page);
        wire(page, "settingsResetRequested()", this, "onResetRequested()");
    }
}

// All the texts come from the app service, so without it as the controller's parent the page is
// left as it was built.
void KivoSettingsController::fillAboutPage(KivoSettingsPage* page) {
    auto* app = qobject_cast<KivoAppMiscService*>(parent());
    if (page == nullptr || app == nullptr)
        return;
    if (KivoPreference* preference = app->preference()) {
        call(page, "setPrivacyUrl(QString)", "setPrivacyUrl", Q_ARG(QString, preference->appPrivacy()));
        call(page, "setProtocolUrl(QString)", "setProtocolUrl", Q_ARG(QString, preference->appProtocol()));
    }
    call(page, "setVersionAndCopyright(QString,QString,QString)", "setVersionAndCopyright",
         Q_ARG(QString, app->appReadableVersionString()),
         Q_ARG(QString, app->preference() != nullptr ? app->preference()->appCopyright() : QString()),
         Q_ARG(QString, app->distributionString()));
}
