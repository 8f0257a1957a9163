// The scripted user's look at the devices of the room's settings window (the
// window opened when none shows):
//   devices <cameras> <microphones> <speakers>  "read_devices": the rows of
//                             the camera page's and the audio page's lists
//   device_notice <text>      a "no camera / microphone / speaker detected"
//                             notice showed, at any time
//   preview_moves <n>         "watch_preview": the camera page's preview
//                             changed between n grabs in a row, up to 5
//   meter <value>             "mic_test": the audio page's microphone test
//                             started, its meter's value on a change
//   speaker_clicked           "speaker_test": the audio page's speaker test
//                             button clicked (each time asked)
//   speaker_button <start|stop>  that button's text: the start text or the
//                             stop text, on a change, from the first click on
//   speaker_meter <value>     the speaker's meter's value, on a change, from
//                             the first click on
// Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSet>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/settings_steps.h"
#include "kivo_halla/kivo_halla.h"
#include "old_controllers/settings/kivo_settings_audio_page.h"
#include "old_controllers/settings/kivo_settings_camera_page.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"

namespace device_settings_steps {

constexpr int kPreviewMovesWanted = 5;

class DeviceSettingsSteps {
  public:
    DeviceSettingsSteps(ResultFile* out)
        : m_out(out), m_meter(out, "meter"), m_speakerButton(out, "speaker_button"),
          m_speakerMeter(out, "speaker_meter") {}

    bool handle(const QByteArray& command) {
        if (command == "read_devices")
            m_step = kReadDevices;
        else if (command == "watch_preview")
            m_step = kWatchPreview;
        else if (command == "mic_test")
            m_step = kStartTest;
        else if (command == "speaker_test")
            m_step = kSpeakerTest;
        else
            return false;
        m_windowAsked = false;
        return true;
    }

    // Every 100 ms.
    void tick() {
        watchNotices();
        watchSpeaker();
        if (m_step == kIdle)
            return;
        KivoSettingsContainer* container = settings_steps::shownContainer();
        if (container == nullptr) {
            if (!m_windowAsked)
                kivo_halla::KivoHalla::instance()->showSettingsWindow();
            m_windowAsked = true;
            return;
        }
        if (m_step == kReadDevices)
            readDevices(container);
        else if (m_step == kWatchPreview)
            watchPreview(container);
        else if (m_step == kStartTest)
            startTest(container);
        else if (m_step == kWatchMeter)
            watchMeter(container);
        else if (m_step == kSpeakerTest)
            clickSpeakerTest(container);
    }

  private:
    enum Step { kIdle, kReadDevices, kWatchPreview, kStartTest, kWatchMeter, kSpeakerTest };

    void readDevices(KivoSettingsContainer* container) {
        auto* camera = container->pageAs<KivoSettingsCameraPage>(QStringLiteral("camera"));
        QWidget* audio = container->pageOf(QStringLiteral("audio"));
        if (camera == nullptr || audio == nullptr)
            return;
        const QList<QComboBox*> lists = audio->findChildren<QComboBox*>();
        if (lists.size() < 2)
            return;
        m_out->write(QStringLiteral("devices %1 %2 %3")
                         .arg(camera->cameraList()->count())
                         .arg(lists.at(0)->count())
                         .arg(lists.at(1)->count()));
        m_step = kIdle;
    }

    void watchPreview(KivoSettingsContainer* container) {
        if (!settings_steps::choosePage(container, QStringLiteral("camera")))
            return;
        auto* page = container->pageAs<KivoSettingsCameraPage>(QStringLiteral("camera"));
        const QImage now = page->player()->grab().toImage();
        if (!m_previewBefore.isNull()) {
            m_moves = now == m_previewBefore ? 0 : m_moves + 1;
            m_out->write(QStringLiteral("preview_moves %1").arg(m_moves));
        }
        m_previewBefore = now;
        if (m_moves >= kPreviewMovesWanted)
            m_step = kIdle;
    }

    void startTest(KivoSettingsContainer* container) {
        if (!settings_steps::choosePage(container, QStringLiteral("audio")))
            return;
        QWidget* audio = container->pageOf(QStringLiteral("audio"));
        auto* test = audio->findChild<QAbstractButton*>(QStringLiteral("testVolume"));
        if (test == nullptr || !test->isVisible())
            return;
        test->click();
        m_step = kWatchMeter;
    }

    void watchMeter(KivoSettingsContainer* container) {
        for (QProgressBar* bar : container->pageOf(QStringLiteral("audio"))->findChildren<QProgressBar*>()) {
            if (bar->property("foreground").toString() == QLatin1String("true")) {
                m_meter.set(QString::number(bar->value()));
                return;
            }
        }
    }

    // The speaker's test button and meter: the last of the page's two.
    static QAbstractButton* speakerButton(QWidget* audio) {
        const QList<QAbstractButton*> buttons =
            audio->findChildren<QAbstractButton*>(QStringLiteral("testVolume"));
        return buttons.size() == 2 ? buttons.last() : nullptr;
    }
    static QProgressBar* speakerMeter(QWidget* audio) {
        QProgressBar* last = nullptr;
        for (QProgressBar* bar : audio->findChildren<QProgressBar*>()) {
            if (bar->property("foreground").toString() == QLatin1String("true"))
                last = bar;
        }
        return last;
    }

    void clickSpeakerTest(KivoSettingsContainer* container) {
        if (!settings_steps::choosePage(container, QStringLiteral("audio")))
            return;
        m_audio = container->pageOf(QStringLiteral("audio"));
        QAbstractButton* test = speakerButton(m_audio);
        if (test == nullptr || !test->isVisible())
            return;
        test->click();
        m_out->write("speaker_clicked");
        m_step = kIdle;
    }

    void watchSpeaker() {
        if (m_audio == nullptr || speakerButton(m_audio) == nullptr)
            return;
        const QString text = speakerButton(m_audio)->text();
        if (text == room_watch::roomText("speaker_test"))
            m_speakerButton.set(QStringLiteral("start"));
        else if (text == room_watch::roomText("test_stop"))
            m_speakerButton.set(QStringLiteral("stop"));
        if (QProgressBar* meter = speakerMeter(m_audio))
            m_speakerMeter.set(QString::number(meter->value()));
    }

    void watchNotices() {
        static const QSet<QString> notices{room_watch::roomText("device_camera_empty_tip"),
                                           room_watch::roomText("device_microphone_empty_tip"),
                                           room_watch::roomText("device_speaker_empty_tip")};
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* label = qobject_cast<QLabel*>(widget);
            if (label == nullptr || !label->isVisible() || !notices.contains(label->text()) ||
                m_noticesTold.contains(label->text()))
                continue;
            m_noticesTold.insert(label->text());
            m_out->write("device_notice " + label->text());
        }
    }

    ResultFile* m_out;
    ChangeLine m_meter;
    ChangeLine m_speakerButton;
    ChangeLine m_speakerMeter;
    QPointer<QWidget> m_audio;
    Step m_step = kIdle;
    bool m_windowAsked = false;
    QImage m_previewBefore;
    int m_moves = 0;
    QSet<QString> m_noticesTold;
};

}  // namespace device_settings_steps
