// The settings window's controller, as far as the application services need
// it: it owns the application's one settings model, loads the settings
// configuration and takes the room's enter and leave hooks. (The window,
// its pages and actions are built elsewhere.)
//
// A child of the application service; main thread only.
#pragma once

#include <QObject>
#include <QVariantList>

class KivoSettingsModel;

class KivoSettingsController : public QObject {
    Q_OBJECT
  public:
    explicit KivoSettingsController(QObject* parent);
    ~KivoSettingsController() override;

    // Registers the INI path, loads the configuration, follows the preference.
    void initialize();
    // Safe to call twice.
    void uninitialize();
    // Created on first call with the application name and the configuration's
    // "video_quality" presets (loaded first when initialize has not run yet).
    KivoSettingsModel* model();
    QVariantList configuration() const { return m_configuration; }

    void onRoomLogin();
    void onRoomLogout();

  public slots:
    void checkCameraMirrorMode();
    void onPreferenceUpdated(bool);

  private:
    void loadConfig();

    QVariantList m_configuration;
    KivoSettingsModel* m_model = nullptr;
};
