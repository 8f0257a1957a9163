// The demo's settings window: four join switches, ten switches hiding parts
// of the room window, a hidden access-environment page, the version, and
// the log upload and feedback actions (carried out by the pre-meeting
// manager through the signals). Nothing is stored: every switch starts off.
// GUI thread.
#pragma once

#include <QFrame>
#include <QMap>
#include <QPointer>

#include "settings/kivo_settings.h"

class KivoSettingFeedbackView;
class KivoSliderButton;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedLayout;

class KivoSettingWidget : public QFrame {
    Q_OBJECT

  public:
    explicit KivoSettingWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    KivoSliderButton* createSliderBtn(const QString& caption, const QString& name, QWidget* parent);
    KivoSliderButton* getSliderBtn(const QString& name) const;
    // Whether the switch of that name is on (false for an unknown name).
    bool isButtonHidden(const QString& name) const;
    // Without animation or signal.
    void setMicStatus(bool on);
    void setCameraStatus(bool on);
    void setEnableUploadLog(bool enable);
    void setLinkEnvType(KivoSettings::LinkEnvType type);
    void setEnvType(KivoSettings::EnvType) {}
    void setVersion(const QString& version);
    void setCurrentUserID(QString userId) { m_userId = userId; }
    void setDeviceID(const QString& deviceId) { m_deviceId = deviceId; }

    QPushButton* uploadLogButton() const { return m_uploadLog; }
    QPushButton* feedbackButton() const { return m_feedback; }
    QPushButton* generalSettingsButton() const { return m_generalSettings; }
    KivoSettingFeedbackView* feedbackView() const;
    QStackedLayout* pages() const { return m_pages; }

  signals:
    void uploadLog();
    void uploadLogByFeedback(QString fileName);
    void linkEnvTypeChanged(KivoSettings::LinkEnvType type);
    void micChanged(bool on);
    void cameraChanged(bool on);
    void envTypeChanged(KivoSettings::EnvType type);

  public slots:
    void onFeedbackClicked();

  private:
    QWidget* initTopBarWidget();
    QWidget* initMeetingSettingWidget();
    QWidget* initCustomizedUIWidget();
    QWidget* initLinkEnvSettingWidget();
    QWidget* initLeftBarWidget();

    QWidget* m_topBar = nullptr;
    QWidget* m_leftBar = nullptr;
    QWidget* m_meetingPage = nullptr;
    QWidget* m_customPage = nullptr;
    QWidget* m_linkEnvPage = nullptr;
    QStackedLayout* m_pages = nullptr;
    QPushButton* m_uploadLog = nullptr;
    QPushButton* m_feedback = nullptr;
    QPushButton* m_generalSettings = nullptr;
    QLabel* m_version = nullptr;
    // The number the version label shows, which the feedback page is told.
    QString m_versionNumber = QStringLiteral("1.0.0");
    QMap<KivoSettings::LinkEnvType, QRadioButton*> m_linkEnvButtons;
    QMap<QString, KivoSliderButton*> m_switches;
    QString m_deviceId;
    QString m_userId;
    QPointer<KivoSettingFeedbackView> m_feedbackView;
};
