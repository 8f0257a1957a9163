// A developer page for the server environment: internal test, public alpha
// or custom hosts, the room backend's alpha switch, the most streams to
// play, a debug-log button and a help text. It stores and applies nothing:
// a host creates and mounts it (only where `mountable()` holds: custom hosts
// redirect every token), answers `requestInit` with `initParams` and keeps
// what `envParamsChanged` carries for the next start. The preset addresses
// are the host's settings, empty unless it sets them. Main thread only.
#pragma once

#include <QMap>
#include <QVariant>

#include "old_controllers/settings/kivo_settings_page.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class KivoSettingsEnvPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    // The placeholders the presets show.
    struct PresetHosts {
        QString testMain;
        QString testFeedback;
        QString localDocs;
        QString alphaMain;
        QString alphaDocs;
    };

    explicit KivoSettingsEnvPage(QWidget* parent);
    ~KivoSettingsEnvPage() override;

    // Only developer builds offer the page.
    static bool mountable();

    void setupUi() override;
    void setPresetHosts(const PresetHosts& hosts) { m_hosts = hosts; }
    void initParams(const QMap<QString, QVariant>& params);

  signals:
    void envParamsChanged(const QMap<QString, QVariant>& params);
    void requestInit();
    void openLoggerOutputer();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void applyPreset(bool readOnly, const QString& main, const QString& feedback, const QString& docs);
    void onSaveClicked();
    void onHelpClicked();

    PresetHosts m_hosts;
    QRadioButton* m_testRadio = nullptr;
    QRadioButton* m_alphaRadio = nullptr;
    QRadioButton* m_customRadio = nullptr;
    QLineEdit* m_mainHost = nullptr;
    QLineEdit* m_feedbackHost = nullptr;
    QLineEdit* m_docsHost = nullptr;
    QCheckBox* m_roomAlpha = nullptr;
    QLineEdit* m_maxChannels = nullptr;
};
