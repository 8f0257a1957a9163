// What the settings pages ask the controller to do: device tests, device
// errors, statistics, log upload, cache, language, feedback, kick-out,
// reset, first-show defaults, tips and the export layer's requests.
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QSysInfo>
#include <QTimerEvent>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/utils/kivo_cache_manager.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "datacenter/kernel/exports/halladc_exports_system.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "interfaces/services/stream/it_stream_settings_service.h"
#include "interfaces/services/stream/t_media_player.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/settings/kivo_settings_page.h"
#include "old_controllers/settings/kivo_stream_info_model.h"
#include "platform/desktop/platform_privacy.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_mac_utils.h"
#include "platform/widget_toolkit/kivo_window.h"

namespace {

constexpr char kTag[] = "Settings";
// How often the speaker test's meter moves while its sound plays.
constexpr qulonglong kSpeakerMeterIntervalMs = 100;
// These two codes get their own handling in onDeviceError; another non-zero code gets the general
// failure text with its number.
constexpr int kErrorNotAuthorised = 1006003;
constexpr int kErrorNoDevice = 1006006;
constexpr int kUploadLimited = -10601;
constexpr int kTitleBarHeight = 30;
// The same name is given to tconnect and tdisconnect in the microphone test, so the second call
// finds the link made by the first.
const QString kStreamSettingsService = QStringLiteral("Sorvel.ITStreamSettingsService");

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void KivoSettingsController::setQuitFunction(QuitFunction quit) {
    m_quit = std::move(quit);
}

// Blocking signals keeps a change made by code from looking like a click and running the test
// slots again. It also silences QAction's own change notice, so the test methods call
// updateTestButtonText on the audio page afterwards. The earlier blocked state is put back, not
// simply cleared, so a caller that had already blocked the action keeps it so.
void KivoSettingsController::setActionCheckedSilently(QAction* action, bool checked) {
    const bool blocked = action->blockSignals(true);
    action->setChecked(checked);
    action->blockSignals(blocked);
}

// Goes through mainView(), so a tip builds the window if there is none yet. The tip sits 16 pixels
// below the title bar; a window without one counts as having a 30 pixel bar, which puts the tip at
// 46.
void KivoSettingsController::showTopTip(int kind, const QString& text) {
    KivoWindow* window = mainView();
    const int titleHeight = window->titleBar() != nullptr ? window->titleBar()->height() : kTitleBarHeight;
    KivoIndicatorWrapper::showTopTip(window, kind, text, kTipDurationMs, titleHeight + 16);
}

// Microphone and speaker tests.

void KivoSettingsController::enableMicrophoneVolumeTest(bool enabled) {
    KivoSettingsModel* settings = model();
    // With no microphone the request turns into false and the other branch is skipped: nothing is
    // started or stopped, and the code after it only unchecks the action the user has just
    // checked.
    if (enabled && settings->availableMicrophone().isEmpty()) {
        enabled = false;
        HALLA_WARN_LINE(kTag, "has no available microphone, abort test");
    } else {
        HALLA_LINE(kTag, "enabled: %s", trueFalse(enabled));
        auto* service = context_helper::servicesInstance<ITStreamSettingsService>();
        if (enabled) {
            if (service != nullptr) {
                service->startMicrophoneTest();
                // Enabling twice in a row must not deliver each level twice, hence the unique
                // connection.
                context_helper::tconnect(TContextEngine::kContextTypeServices, kStreamSettingsService,
                                         SIGNAL(microphoneSoundLevelUpdate(float)), this,
                                         SLOT(onMicrophoneSoundLevelUpdated(float)),
                                         Qt::UniqueConnection);
            }
            // The speaker's meter and button go back to rest when this test starts. Unchecking the
            // speaker action also keeps its meter still, because the progress handler in
            // enableSpeakerVolumeTest emits only while that action is checked.
            emit settings->speakerListModel()->speakerVolumeWave_toui(0);
            setActionCheckedSilently(settings->speakerTestAction(), false);
            // A second start replaces the running timer, so there is one timer at a time and the
            // tick count begins again at 0.
            if (m_microphoneTestTimerId != 0)
                killTimer(m_microphoneTestTimerId);
            m_microphoneTestTicks = 0;
            m_microphoneTestTimerId = startTimer(kMicrophoneTestIntervalMs, Qt::CoarseTimer);
        } else {
            if (m_microphoneTestTimerId != 0) {
                killTimer(m_microphoneTestTimerId);
                // Zero means no timer, both here and in timerEvent, so the id has to be cleared
                // together with the kill.
                m_microphoneTestTimerId = 0;
            }
            emit settings->microphoneListModel()->microphoneVolumeWave_toui(0);
            m_microphoneTestTicks = 0;
            if (service != nullptr) {
                service->stopMicrophoneTest();
                context_helper::tdisconnect(TContextEngine::kContextTypeServices, kStreamSettingsService,
                                            SIGNAL(microphoneSoundLevelUpdate(float)), this,
                                            SLOT(onMicrophoneSoundLevelUpdated(float)));
            }
        }
    }
    // By now `enabled` is the real outcome and not the request: a start refused for lack of a
    // microphone arrives here as false.
    setActionCheckedSilently(settings->microphoneTestAction(), enabled);
    callPage(kSettingsItemKeyAudio, "updateTestButtonText");
}

void KivoSettingsController::onMicrophoneSoundLevelUpdated(float soundLevel) {
    // Only stored here. The 100 ms timer passes it on to the page, so the meter's pace doesn't
    // depend on how often the service reports.
    m_microphoneLevel = soundLevel;
}

void KivoSettingsController::enableSpeakerVolumeTest(bool enabled) {
    KivoSettingsModel* settings = model();
    // Same refusal as in the microphone test: without a speaker neither the player nor the
    // microphone test is touched, and the action is unchecked below.
    if (enabled && settings->availableSpeaker().isEmpty()) {
        enabled = false;
        HALLA_WARN_LINE(kTag, "has no available speaker, abort test");
    } else {
        HALLA_LINE(kTag, "enabled:%s", trueFalse(enabled));
        if (enabled) {
            // The two tests don't run side by side: this ends the microphone's timer, its service
            // test and its level connection before the sound starts.
            enableMicrophoneVolumeTest(false);
            setActionCheckedSilently(settings->microphoneTestAction(), false);
            // The player is made on the first test and kept as a child for later ones. Both
            // connections belong inside this branch; made on each start they would pile up and
            // handle each signal several times.
            if (m_speakerTestPlayer == nullptr) {
                m_speakerTestPlayer = new TMediaPlayer(this);
                QPointer<KivoSettingsController> self(this);
                connect(m_speakerTestPlayer, &TMediaPlayer::playStateChanged, this,
                        [self](KIVO::STRATA::KivoMediaPlayerState state) {
                            if (self)
                                self->onSpeakerPlayStateChanged(state);
                        });
                // The speaker's meter follows the sound as it plays.
                connect(m_speakerTestPlayer, &TMediaPlayer::playProgressChanged, this,
                        [self](qulonglong millisecond) {
                            // Progress may still arrive after the test was switched off; the
                            // checked action decides whether it may move the meter, so a late
                            // report can't lift it from 0 again.
                            if (self && self->m_model != nullptr &&
                                self->m_model->speakerTestAction()->isChecked())
                                emit self->m_model->speakerListModel()->speakerVolumeWave_toui(
                                    self->m_speakerTestLevels.levelAt(millisecond));
                        });
            }
            const QString sound = QCoreApplication::applicationDirPath() + QDir::separator() +
                                  QStringLiteral("speaker_test.wav");
            // Missing levels only cost a warning: the sound is still loaded and played, since
            // hearing it is the test itself.
            if (!m_speakerTestLevels.load(sound))
                HALLA_WARN_LINE(kTag, "speaker test sound has no levels: %s", sound.toUtf8().constData());
            // The sound is loaded anew on each start. If an earlier play is still going, its end
            // is reported late, which onSpeakerPlayStateChanged has to tell from the end of this
            // one.
            m_speakerTestPlayer->loadResource(sound);
            m_speakerTestPlayer->setProgressInterval(kSpeakerMeterIntervalMs);
            m_speakerTestPlayer->start();
        } else {
            // There is no player before the first test, so switching off then just resets the
            // meter and the action.
            if (m_speakerTestPlayer != nullptr)
                m_speakerTestPlayer->stop();
            emit settings->speakerListModel()->speakerVolumeWave_toui(0);
        }
    }
    setActionCheckedSilently(settings->speakerTestAction(), enabled);
    callPage(kSettingsItemKeyAudio, "updateTestButtonText");
}

void KivoSettingsController::onSpeakerPlayStateChanged(int state) {
    // Loading the sound again reports the end of the last play, which
    // arrives once the new play has started: only a player that plays no
    // more ends the test.
    if (state == KIVO::STRATA::KivoMediaPlayerStatePlaying ||
        (m_speakerTestPlayer != nullptr &&
         m_speakerTestPlayer->getCurrentState() == KIVO::STRATA::KivoMediaPlayerStatePlaying))
        return;
    // Reached when the player plays no more, whether the sound ran out or
    // enableSpeakerVolumeTest(false) stopped it. In the second case the meter and action are set
    // to the same values twice, which starts nothing because the action is set silently.
    if (m_model != nullptr) {
        emit m_model->speakerListModel()->speakerVolumeWave_toui(0);
        setActionCheckedSilently(m_model->speakerTestAction(), false);
    }
    callPage(kSettingsItemKeyAudio, "updateTestButtonText");
}

// The index is not used. The preview is refreshed through the model's private object, found among
// the model's children; if it isn't there, nothing happens.
void KivoSettingsController::onCurrentCameraSharpnessChanged(int) {
    if (auto* d = model()->findChild<KivoSettingsModelPrivate*>())
        d->updatePreviewPlayParams();
}

// Serves both the microphone test and the statistics timer. Each id is also checked against 0, the
// value that stands for a stopped timer.
void KivoSettingsController::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_microphoneTestTimerId && m_microphoneTestTimerId != 0) {
        // True on the 70th tick: the count goes up first and 70 > 69. At 100 ms a tick the test
        // ends by itself after about 7 seconds.
        if (++m_microphoneTestTicks > kMicrophoneTestTicks - 1) {
            // Must come before the emit below, which still runs on this last tick. Otherwise the
            // last measured level would be drawn again after enableMicrophoneVolumeTest(false) had
            // put the meter to 0.
            m_microphoneLevel = 0;
            enableMicrophoneVolumeTest(false);
        }
        if (m_model != nullptr)
            emit m_model->microphoneListModel()->microphoneVolumeWave_toui(
                static_cast<int>(m_microphoneLevel));
        return;
    }
    // The timer keeps running while the page isn't built; such ticks do nothing, and the first one
    // after the page exists fills it.
    if (event->timerId() == m_statisticsTimerId && m_statisticsTimerId != 0) {
        if (m_container == nullptr || m_container->pageOf(kSettingsItemKeyStatistics) == nullptr)
            return;
        // The page's method is called by name, so the type in each Q_ARG must match its parameter
        // exactly; that is why the memory usage is cast to int.
        callPage(kSettingsItemKeyStatistics, "updateDeviceDynamicInfo",
                 Q_ARG(double, KivoMacUtils::getCpuSelfUsage()),
                 Q_ARG(double, KivoMacUtils::getCpuTotalUsage() * 100),
                 Q_ARG(int, static_cast<int>(kivo_halladc_systems_get_memory_usage())),
                 Q_ARG(int, KivoMacUtils::getUsedMemoryMBSize()));
        updateStreamInfos();
        return;
    }
    QObject::timerEvent(event);
}

// Device errors.

void KivoSettingsController::onDeviceError(const QString& deviceName, int errorCode) {
    HALLA_LINE(kTag, "name:%s, error code:%d", deviceName.toUtf8().constData(), errorCode);
    // Reports that come while the window is hidden are only logged: no tip, no dialog and no
    // camera restart.
    if (m_container == nullptr || (m_mainWindow != nullptr && !m_mainWindow->isVisible())) {
        HALLA_LINE(kTag, "view is nullptr");
        return;
    }
    const bool camera = deviceName == QLatin1String(DeviceName::kCameraDeviceName);
    const bool microphone = deviceName == QLatin1String(DeviceName::kMicrophoneDeviceName);
    const bool speaker = deviceName == QLatin1String(DeviceName::kSpeakerDeviceName);
    // Runs before the check for code 0, so the first camera report of either kind selects the
    // model's camera again and starts the preview. The flag is set only when both services were
    // there; without them the next report tries again. Once set, it keeps a failing camera from
    // being restarted over and over.
    if (camera && !m_cameraErrorHandled && m_model != nullptr) {
        auto* devices = context_helper::servicesInstance<ITDeviceService>();
        auto* stream = context_helper::servicesInstance<ITStreamService>();
        if (devices != nullptr && stream != nullptr) {
            devices->setCurrentCamera(m_model->currentCamera());
            stream->startPreview();
            m_cameraErrorHandled = true;
        }
    }
    // Code 0 is no failure, so nothing is said; the camera step above has had its chance by now.
    if (errorCode == 0)
        return;
    const QString page = m_container->currentPage();
    const bool onCamera = camera && page == kSettingsItemKeyCamera;
    const bool onAudio = (microphone || speaker) && page == kSettingsItemKeyAudio;
    // The user hears of a failure only on the page that deals with the device. A camera error
    // while the audio page is open, or a device name that matches none of the three, ends here.
    if (!onCamera && !onAudio)
        return;
    if (errorCode == kErrorNotAuthorised) {
        // The privacy dialog exists for the camera and microphone only, so a speaker with this
        // code is passed over without a tip.
        if (speaker)
            return;
        const QString identifier = camera ? QStringLiteral("setting_dialog_camera_privacy")
                                          : QStringLiteral("setting_dialog_microphone_privacy");
        // The error may be reported repeatedly while the dialog is open; the identifier keeps a
        // second one from being stacked on it.
        if (KivoIndicatorWrapper::hasDialog(mainView(), identifier))
            return;
        const PlatformPrivacy::Kind kind =
            camera ? PlatformPrivacy::Kind::kCamera : PlatformPrivacy::Kind::kMicrophone;
        // The dialog outlives this call, so `kind` is captured by value. Confirming opens the
        // system's privacy settings for that device; cancelling does nothing.
        showConfirmDialog(camera ? KivoWordings::m_device_camera_privacy_title
                                 : KivoWordings::m_device_microphone_privacy_title,
                          camera ? KivoWordings::m_device_camera_privacy_tip_mac
                                 : KivoWordings::m_device_microphone_privacy_tip_mac,
                          identifier, [kind] { PlatformPrivacy::open(kind); }, [] {});
        return;
    }
    if (errorCode == kErrorNoDevice) {
        showTopTip(KivoIndicatorWrapper::kTipError,
                   camera ? KivoWordings::m_device_camera_empty_tip
                          : microphone ? KivoWordings::m_device_microphone_empty_tip
                                       : KivoWordings::m_device_speaker_empty_tip);
        return;
    }
    // Codes without a text of their own: the number is put into the placeholder of the device's
    // text, so the user can quote it.
    const QString& text = camera ? KivoWordings::m_camera_open_close_failed_p
                                 : microphone ? KivoWordings::m_mic_open_close_failed_p
                                              : KivoWordings::m_speaker_open_close_failed_p;
    showTopTip(KivoIndicatorWrapper::kTipError, text.arg(errorCode));
}

void KivoSettingsController::showConfirmDialog(const QString& title,
                                               const QString& text,
                                               const QString& identifier,
                                               std::function<void()> onConfirm,
                                               std::function<void()> onCancel) {
    KivoIndicatorWrapper::DialogParam param;
    param.title = title;
    param.style = QStringLiteral("dialog_common");
    if (!identifier.isEmpty())
        param.identifier = identifier;
    // The dialog is created hidden with its updates off, then sized, centred and shown at the end,
    // so it isn't seen jumping into place. The window modality is set in `prepare`, as Qt applies
    // it only to a window not yet shown.
    param.showImmediately = false;
    param.prepare = [](QDialog* dialog) {
        dialog->setUpdatesEnabled(false);
        dialog->setWindowModality(Qt::WindowModal);
    };
    // The buttons are told apart by place: their texts may coincide.
    constexpr int kConfirmIndex = 1;
    // The order is tied to kConfirmIndex: cancel is 0, confirm is 1. Swapping the texts without
    // changing the constant would make cancel confirm.
    const QStringList buttons{KivoWordings::m_cancel, KivoWordings::m_confirm};
    KivoWindow* window = mainView();
    QDialog* dialog = KivoIndicatorWrapper::showDialog(
        window, text, buttons,
        [onConfirm, onCancel](int index) {
            // Only index 1 confirms; any other value takes the cancel path. Either function may be
            // empty.
            if (index == kConfirmIndex) {
                if (onConfirm)
                    onConfirm();
            } else if (onCancel) {
                onCancel();
            }
        },
        param);
    if (dialog == nullptr)
        return;
    // Must precede the move, which uses the final size. With the window's centre at x 350 and a
    // dialog 300 wide, the left edge goes to 350 - 150 = 200.
    dialog->adjustSize();
    const QPoint centre = window->geometry().center();
    dialog->move(centre.x() - dialog->width() / 2, centre.y() - dialog->height() / 2);
    dialog->setUpdatesEnabled(true);
    dialog->show();
}

// Statistics.

void KivoSettingsController::enableStatisticsPage(bool enabled) {
    HALLA_LINE(kTag, "enabled:%s, usage time id:%d", trueFalse(enabled), m_statisticsTimerId);
    // Both branches look at the timer id, so enabling or disabling twice neither starts a second
    // timer nor kills one that isn't there.
    if (enabled && m_statisticsTimerId == 0) {
        m_statisticsTimerId = startTimer(kStatisticsIntervalMs, Qt::CoarseTimer);
        HALLA_LINE(kTag, "start usage timer: %d", m_statisticsTimerId);
    } else if (!enabled && m_statisticsTimerId != 0) {
        HALLA_LINE(kTag, "kill usage timer:%d", m_statisticsTimerId);
        killTimer(m_statisticsTimerId);
        m_statisticsTimerId = 0;
    }
    onMemberListUpdated();
    // Without a container the timer still runs, but timerEvent returns early until the page
    // exists.
    if (m_container != nullptr)
        m_container->enablePage(kSettingsItemKeyStatistics, enabled);
}

void KivoSettingsController::updateStreamInfos() {
    auto* stream = context_helper::servicesInstance<ITStreamService>();
    if (stream == nullptr)
        return;
    // The rows are kept in the member as well as handed to the table's model, so streamRows()
    // gives what the table last received.
    m_streamRows = createStreamInfosStringData(stream->publishStreamQualityHash()) +
                   createStreamInfosStringData(stream->playStreamQualityHash());
    if (auto* d = model()->findChild<KivoSettingsModelPrivate*>())
        d->streamInfoModel()->updateData(m_streamRows);
}

QString KivoSettingsController::resolutionLabel(int width, int height) {
    // A zero side means no picture size is known yet. Otherwise the height alone decides, tested
    // from the largest down: 3840x2160 gives 4K, 2560x1440 gives 2K, 1920x1080 gives 1080P.
    if (width * height == 0)
        return QStringLiteral("-");
    if (height >= 2160)
        return QStringLiteral("4K");
    if (height >= 1440)
        return QStringLiteral("2K");
    return QStringLiteral("%1P").arg(height);
}

QVector<QStringList> KivoSettingsController::createStreamInfosStringData(
    const TStreamQualityHash& qualities) {
    QVector<QStringList> rows;
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    if (members == nullptr)
        return rows;
    QStringList keys = qualities.keys();
    // A hash has no fixed order; sorting keeps the rows from changing places between ticks.
    keys.sort();
    for (const QString& key : keys) {
        // The second part is the stream's kind and the third the user ID: "r1_main_42" is the main
        // stream of user 42. The first part isn't used.
        const QStringList parts = key.split(QLatin1Char('_'));
        // Keys the stream service makes have kind and user ID; others give no row.
        if (parts.size() < 3)
            continue;
        const QString kind = parts.at(1);
        QSharedPointer<TMemberModel> member = members->getMemberWithUserID(parts.at(2));
        // Quality figures can outlast the member they belong to; a stream whose user is no longer
        // in the list gives no row.
        if (member == nullptr)
            continue;
        const TStreamQuality& quality = qualities[key];
        const bool self = member->isCurrentMember();
        QStringList row;
        // All seven cells must exist before they are set by index. Their order is name, type,
        // resolution, frame rate, bit rate, packet loss and round-trip time.
        for (int column = 0; column < 7; ++column)
            row.append(QString());
        // Loss and round-trip time belong to the whole stream, so they are filled once and appear
        // in both its audio and its video row.
        row[5] = QString::number(quality.packetLostRate, 'f', 1);
        row[6] = QString::number(quality.rtt);
        bool audio = true;
        bool video = true;
        if (kind == QLatin1String("main")) {
            row[0] = self ? KivoWordings::m_local : member->name();
            // A main stream has a row only for what is switched on: microphone and camera give two
            // rows, neither gives none. Media, virtual and record streams have both, and a kind
            // not listed here counts as a screen share with video only.
            audio = member->microphoneEnabled();
            video = member->cameraEnabled();
        } else if (kind == QLatin1String("media")) {
            row[0] = KivoWordings::m_media_share;
        } else if (kind == QLatin1String("virtual")) {
            row[0] = KivoWordings::m_tools_virtual_camera;
        } else if (kind == QLatin1String("record")) {
            row[0] = KivoWordings::m_toolbar_record;
        } else {
            row[0] = KivoWordings::m_share_screen;
            audio = false;
        }
        if (audio) {
            row[1] = self ? KivoWordings::m_audio_sending : KivoWordings::m_audio_recving;
            row[2] = QStringLiteral("-");
            row[3] = QString::number(quality.audioFps, 'f', 1);
            row[4] = QString::number(quality.audioKbps, 'f', 1);
            rows.append(row);
        }
        if (video) {
            // The row already appended is a copy, so the same variable is reused and its cells 1
            // to 4 are overwritten for the video.
            row[1] = self ? KivoWordings::m_video_sending : KivoWordings::m_video_recving;
            row[2] = resolutionLabel(quality.width, quality.height);
            row[3] = QString::number(quality.videoFps, 'f', 1);
            row[4] = QString::number(quality.videoKbps, 'f', 1);
            rows.append(row);
        }
    }
    return rows;
}

// Log upload, cache and language.

void KivoSettingsController::onUploadLogRequested() {
    // The upload belongs to the application service, which must be this controller's parent; under
    // another parent the request does nothing.
    auto* app = qobject_cast<KivoAppMiscService*>(parent());
    if (m_container == nullptr || app == nullptr)
        return;
    // Stops a second upload from the pages while this one runs. The callback enables the container
    // again for each result code, failures included.
    m_container->setEnabled(false);
    KivoIndicatorWrapper::showProgressHUD(m_container, KivoWordings::m_log_uploading, QString());
    QPointer<KivoSettingsController> self(this);
    // The result may come after the window or the controller is gone, so both are checked before
    // the container is used.
    app->uploadLog(std::string(), [self](int code) {
        if (self == nullptr || self->m_container == nullptr)
            return;
        self->m_container->setEnabled(true);
        KivoIndicatorWrapper::hideHUD(self->m_container);
        if (code == 0)
            self->showTopTip(KivoIndicatorWrapper::kTipSuccess, KivoWordings::m_log_uploaded);
        else if (code == kUploadLimited)
            self->showTopTip(KivoIndicatorWrapper::kTipError, KivoWordings::m_log_upload_limited);
        else
            self->showTopTip(KivoIndicatorWrapper::kTipError,
                             KivoWordings::m_log_upload_fail_p.arg(code));
    });
}

void KivoSettingsController::onCacheClearRequest() {
    // The progress display put up here stays until onFileCacheClearFinished takes it down.
    KivoIndicatorWrapper::showProgressHUD(mainView(), KivoWordings::m_clearing_cache, QString());
    KivoCacheManager::instance()->clear();
}

void KivoSettingsController::onFileCacheClearFinished() {
    KivoIndicatorWrapper::hideHUD(mainView());
    showTopTip(KivoIndicatorWrapper::kTipNormal, KivoWordings::m_clear_cache_done);
    // The size is read again from the cache after clearing, so the page shows what is really left.
    callPage(kSettingsItemKeyAccessibility, "setCacheSize",
             Q_ARG(QString, KivoCacheManager::instance()->readableDiskSize()));
}

void KivoSettingsController::onCurrentLanguageChanged(int index) {
    KivoSettingsModel* settings = model();
    if (index == static_cast<int>(settings->currentLanguage())) {
        HALLA_LINE(kTag, "language wanted is current language");
        return;
    }
    QPointer<KivoSettingsController> self(this);
    showConfirmDialog(
        KivoWordings::m_settings_lang_switch_dlg_title, KivoWordings::m_settings_lang_switch_dlg_tip,
        QString(),
        [self, index] {
            if (self == nullptr)
                return;
            // Stored before quitting, since the application may end inside the next call.
            self->model()->setCurrentLanguage(static_cast<KivoSettingsModel::Language>(index));
            if (self->m_quit)
                self->m_quit();
            else
                QCoreApplication::quit();
        },
        [self] {
            // The page's list already shows the entry picked; after a cancel it is set back to the
            // language still in use.
            if (self != nullptr)
                self->callPage(kSettingsItemKeyAccessibility, "setLanguageListIndex",
                               Q_ARG(int, static_cast<int>(self->model()->currentLanguage())));
        });
}

// Feedback, kick-out and reset.

void KivoSettingsController::onCommitFeedback(int category, QString contact, QString content) {
    HALLA_LINE(kTag, "entry");
    if (content.isEmpty()) {
        showTopTip(KivoIndicatorWrapper::kTipWarning, KivoWordings::m_feedback_question_hint);
        return;
    }
    // The user's texts are arguments, never the format.
    HALLA_LINE(kTag, "category: %d, contact: %s, content: %s， client：%s", category,
               contact.toUtf8().constData(), content.toUtf8().constData(),
               QSysInfo::machineHostName().toUtf8().constData());
    if (m_mainWindow != nullptr)
        m_mainWindow->hide();
}

void KivoSettingsController::showFeedBackTip(const QString& tip) {
    auto* app = qobject_cast<KivoAppMiscService*>(parent());
    if (app == nullptr)
        return;
    QWidget* room = app->primaryRoomWindow();
    // A visible room window takes the tip, even if there is no tooltip manager to show it; the
    // home window is tried only without one. With neither visible the tip is dropped. showTopTip
    // isn't used, as it draws on the settings window, which onCommitFeedback hides.
    if (room != nullptr && room->isVisible()) {
        if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
            tooltips->showToolTipForAllMainWindow(tip, false);
        return;
    }
    QWidget* home = app->homeWindow();
    if (home != nullptr && home->isVisible())
        KivoIndicatorWrapper::showTopTip(home, KivoIndicatorWrapper::kTipNormal, tip, 2000, 64);
}

void KivoSettingsController::onKickOutDevice(const QString& deviceId) {
    HALLA_LINE(kTag, "device id:%s", deviceId.toUtf8().constData());
    QPointer<KivoSettingsController> self(this);
    // No request can force a device offline: the window stays usable and
    // says so instead of locking.
    showConfirmDialog(KivoWordings::m_device_manager_force_offline,
                      KivoWordings::m_device_manager_force_offline_confirm, QString(),
                      [self] {
                          if (self != nullptr)
                              self->showTopTip(KivoIndicatorWrapper::kTipError,
                                               KivoWordings::m_device_manager_kickout_failed);
                      },
                      [] {});
}

void KivoSettingsController::onResetRequested() {
    HALLA_LINE(kTag, "entry");
    // Uses the member rather than model(), so a reset never creates a model just to clear it.
    if (m_model == nullptr)
        return;
    m_model->clear();
    // The same calls with -10 as in restoreStoredDevices and initPageParams, made here after the
    // clear. The flags of those two methods are left alone, so a reset doesn't make them run
    // again.
    m_model->setCurrentCamera_fromui(-10);
    m_model->setCurrentMicrophone_fromui(-10);
    m_model->setCurrentSpeaker_fromui(-10);
    if (auto* d = m_model->findChild<KivoSettingsModelPrivate*>())
        d->setQualityLevel_fromui(-10);
    m_model->enableMicrophoneAGC(true);
}

// Device lists and first-show defaults.

void KivoSettingsController::updateDeviceParams() {
    if (m_model == nullptr) {
        HALLA_ERROR_LINE(kTag, "invalid model");
        return;
    }
    if (m_container == nullptr)
        return;
    for (const ItemVisibleConfig& entry : m_pageConfigs) {
        KivoSettingsPage* page = m_container->pageOf(entry.key);
        if (page == nullptr)
            continue;
        // Filling the lists must not pass for a choice by the user, so the page's signals are held
        // back meanwhile and its earlier state is put back after.
        const bool blocked = page->blockSignals(true);
        if (entry.key == kSettingsItemKeyCamera) {
            callPage(entry.key, "setCameraListModel",
                     Q_ARG(KivoDeviceStringListModel*, m_model->cameraListModel()));
        } else if (entry.key == kSettingsItemKeyAudio) {
            callPage(entry.key, "setMicrophoneListModel",
                     Q_ARG(KivoDeviceStringListModel*, m_model->microphoneListModel()));
            callPage(entry.key, "setSpeakerListModel",
                     Q_ARG(KivoDeviceStringListModel*, m_model->speakerListModel()));
        } else if (entry.key == kSettingsItemKeyStatistics &&
                   KivoCoreService::instance()->roomService() != nullptr) {
            callPage(entry.key, "updateDeviceInfo", Q_ARG(QString, KivoMacUtils::getCpuInfo()),
                     Q_ARG(int, KivoMacUtils::getMemoryMBSize()));
        }
        page->blockSignals(blocked);
    }
}

void KivoSettingsController::restoreStoredDevices() {
    if (m_model == nullptr || m_storedDevicesRestored)
        return;
    // Before the device lists are filled there is nothing to choose from.
    m_storedDevicesRestored = !m_model->availableCameras().isEmpty() ||
                              !m_model->availableMicrophone().isEmpty() ||
                              !m_model->availableSpeaker().isEmpty();
    // Called even while the lists are empty; the flag then stays false and the next call tries
    // again. One filled list of the three is enough to make this the last time.
    m_model->setCurrentCamera_fromui(-10);
    m_model->setCurrentMicrophone_fromui(-10);
    m_model->setCurrentSpeaker_fromui(-10);
}

void KivoSettingsController::initPageParams() {
    // Runs once per controller. A call without a model leaves the flag unset, so the defaults are
    // still applied later.
    if (m_model == nullptr || m_pageParamsInitialized)
        return;
    restoreStoredDevices();
    if (auto* d = m_model->findChild<KivoSettingsModelPrivate*>())
        d->setQualityLevel_fromui(-10);
    m_model->setSelfMainStreamQuality(QVariantMap());
    m_model->microphoneAGCAction();
    m_pageParamsInitialized = true;
}

// Tips and the remaining slots.

void KivoSettingsController::onShowTip(QString tip, int type) {
    showTopTip(type, tip);
}

void KivoSettingsController::onAutoRunClicked(bool clicked) {
    HALLA_LINE(kTag, "clicked:%s", trueFalse(clicked));
}

// The export layer's requests.

void KivoSettingsController::onSetSelfCameraEnableRequest(bool enable) {
    // The action is worded the other way round: enabling the camera unchecks it. Unlike in the
    // device tests, its signals are not blocked, so whatever listens to the action learns of the
    // change.
    model()->disableCameraEnterRoomAction()->setChecked(!enable);
}

void KivoSettingsController::onSetSelfCameraMirrorModeRequest(int mirrorMode) {
    // Only 1 turns mirroring on; any other mode turns it off. onSetVideoFillModeRequest reads its
    // number the same way.
    model()->enableVideoMirror_fromui(mirrorMode == 1);
}

void KivoSettingsController::onSetSelfMicroPhoneEnableRequest(bool enable) {
    // Inverted like the camera request: enabling the microphone means not entering the room muted.
    model()->microphoneAutoMutedEnterRoomAction()->setChecked(!enable);
}

void KivoSettingsController::onSetVideoFillModeRequest(int fillMode) {
    model()->enableVideoFill_fromui(fillMode == 1);
}

void KivoSettingsController::onSetStorageLocationRequest(const QString& location) {
    model()->setRecordPath(location);
}
