// The "video_quality" page: a list of quality levels and three sliders for
// the published resolution, bitrate and frame rate. It keeps no value of its
// own: the controller sets the slider scales and feeds the current values
// from the settings model; the user's moves go out as requests.
//
// Pushed values are applied with the control's signals blocked, so only the
// user's own input leaves the page. Main thread only.
#pragma once

#include <QSize>

#include "old_controllers/settings/kivo_settings_page.h"

class QComboBox;
class QLabel;
class QSlider;
class QStringListModel;

class KivoSettingsVideoQualityPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    explicit KivoSettingsVideoQualityPage(QWidget* parent);
    ~KivoSettingsVideoQualityPage() override;

    void setupUi() override;
    void retranslateUi() override;

    // Invokable: the controller finds what a page offers by signature.
    // Row n stands for the model's quality level at position n.
    Q_INVOKABLE void setQualityLevelListModel(QStringListModel* model);
    Q_INVOKABLE void initResolutionSlider(int minimum, int maximum, int step);
    Q_INVOKABLE void initBitrateSlider(int minimum, int maximum, int step);
    Q_INVOKABLE void initFramerateSlider(int minimum, int maximum, int step);

    QComboBox* qualityList() const { return m_qualityCombo; }
    QSlider* resolutionSlider() const { return m_resolutionSlider; }
    QSlider* bitrateSlider() const { return m_bitrateSlider; }
    QSlider* framerateSlider() const { return m_framerateSlider; }
    QLabel* resolutionValue() const { return m_resolutionValue; }
    QLabel* bitrateValue() const { return m_bitrateValue; }
    QLabel* framerateValue() const { return m_framerateValue; }

  signals:
    void qualityLevelChangedRequested(int index);
    void resolutionChangedRequested(int index);
    void bitrateChangedRequested(int bitrate);
    void framerateChangedRequested(int framerate);

  public slots:
    // Negative levels are ignored.
    void setCurrentQualityLevel(int level);
    // The slider goes to `index`; the label shows "<width>*<height>".
    void setCurrentResolution(QSize resolution, int index);
    // The label shows the bitrate in whole kilo (1024) units.
    void setCurrentBitrate(int index, int bitrate);
    void setCurrentFramerate(int index, int framerate);

  private:
    QLabel* m_qualityLabel = nullptr;
    QComboBox* m_qualityCombo = nullptr;
    QLabel* m_resolutionLabel = nullptr;
    QLabel* m_resolutionValue = nullptr;
    QSlider* m_resolutionSlider = nullptr;
    QLabel* m_bitrateLabel = nullptr;
    QLabel* m_bitrateValue = nullptr;
    QSlider* m_bitrateSlider = nullptr;
    QLabel* m_framerateLabel = nullptr;
    QLabel* m_framerateValue = nullptr;
    QSlider* m_framerateSlider = nullptr;
};
