// The "audio" page: microphone and speaker lists, their volumes, tests and
// level meters, automatic gain control, muting on joining and noise
// suppression. Nothing is kept here: lists, volumes and switches live in the
// settings model, which the controller ties to the page; values pushed in
// are shown without going back as requests. Main thread only.
#pragma once

#include "old_controllers/settings/kivo_settings_page.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QSlider;
class KivoDeviceStringListModel;
class KivoTipIcon;
class KivoToolButton;

class KivoSettingsAudioPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    // Levels 0 to 100 are shown in this many steps.
    static constexpr int kMeterSteps = 16;

    explicit KivoSettingsAudioPage(QWidget* parent);
    ~KivoSettingsAudioPage() override;

    void setupUi() override;
    void retranslateUi() override;

    // The level a meter shows for a level of 0 to 100.
    static int meterLevel(int volume);

  signals:
    void microphoneVolumeChangedRequested(int volume);
    void speakerVolumeChangedRequested(int volume);
    void enableNoiseSuppressChanged(bool enabled);

  public slots:
    void enableMicrophoneVolumeSlider(bool enabled);
    void setMicrophoneIndex(int index);
    void setMicrophoneDeviceVolume(int volume);
    void setMicrophoneCaptureVolumeWave(int volume);
    void enableMicrophoneAGC(bool enable);
    void attachAutoMutedEnterRoomAction(QAction* action);
    void setSpeakerListIndex(int index);
    void setSpeakerDeviceVolume(int volume);
    void setSpeakerCaptureVolumeWave(int volume);

    void setMicrophoneListModel(KivoDeviceStringListModel* model);
    void setSpeakerListModel(KivoDeviceStringListModel* model);
    void initMicrophoneVolumeSlider(int minimum, int maximum, int step);
    void initSpeakerVolumeSilder(int minimum, int maximum, int step);
    void attachMicrophoneTestAction(QAction* action);
    void attachSpeakerTestAction(QAction* action);
    void updateTestButtonText();
    void enableNoiseSuppress(bool enabled);
    void onAutoMicVolumnCheckBoxClicked(bool checked);

  private:
    // One device's controls.
    struct Section {
        QLabel* label = nullptr;
        QComboBox* list = nullptr;
        KivoToolButton* testButton = nullptr;
        QProgressBar* meter = nullptr;
        QLabel* volumeLabel = nullptr;
        QSlider* slider = nullptr;
        QLabel* volumeValue = nullptr;
    };
    QWidget* buildSection(Section& section, QWidget* parent, int testGap, void (KivoSettingsAudioPage::*request)(int));
    static void pushVolume(Section& section, int volume);
    static void pushLevel(Section& section, int volume);
    static void initSlider(Section& section, int minimum, int maximum, int step);
    void attachTestAction(Section& section, QAction* action, const QString* startText);
    static void showTestText(Section& section, const QString& startText);

    Section m_microphone;
    Section m_speaker;
    QCheckBox* m_agcCheck = nullptr;
    QCheckBox* m_autoMutedCheck = nullptr;
    QLabel* m_advancedLabel = nullptr;
    QCheckBox* m_noiseSuppressCheck = nullptr;
    KivoTipIcon* m_noiseSuppressTip = nullptr;
};
