// The "camera" page: a live preview with mirror and fill buttons, the list
// of cameras and two options (mirror the published video, camera off on
// joining). It only presents and forwards: lists, choices and flags live in
// the settings model; the controller attaches the preview's source.
// Main thread only.
#pragma once

#include <QSharedPointer>

#include "old_controllers/settings/kivo_settings_page.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QStringListModel;
class KivoDeviceStringListModel;
class KivoVideoSourceModel;
class KivoVideoSourcePlayer;

class KivoSettingsCameraPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    explicit KivoSettingsCameraPage(QWidget* parent);
    ~KivoSettingsCameraPage() override;

    void setupUi() override;
    void retranslateUi() override;

    KivoVideoSourcePlayer* player() const { return m_player; }
    QComboBox* cameraList() const { return m_cameraCombo; }

  signals:
    void sharpnessListIndexChanged(int index);

  public slots:
    // A list model is connected once; the one it replaces no longer hears the list.
    void setCameraListModel(KivoDeviceStringListModel* model);
    void attachPlayerSource(QSharedPointer<KivoVideoSourceModel> source);
    void setSharpnessListModel(QStringListModel* model);
    void setSharpnessListIndex(int index);
    void enableMirror(bool enabled);
    void enableVideoFillMode(bool enabled);
    void attachDisableCameraEnterRoomAction(QAction* action);

  private slots:
    void onMirrorClicked(bool clicked);
    void onFlipClicked(bool clicked);
    void onMirrorSyncClicked(bool clicked);
    void setCameraListIndex(int index);

  private:
    QLabel* m_previewLabel = nullptr;
    KivoVideoSourcePlayer* m_player = nullptr;
    QLabel* m_cameraLabel = nullptr;
    QComboBox* m_cameraCombo = nullptr;
    QLabel* m_sharpnessLabel = nullptr;
    QComboBox* m_sharpnessCombo = nullptr;
    QCheckBox* m_mirrorSyncCheck = nullptr;
    QCheckBox* m_disableCameraCheck = nullptr;
};
