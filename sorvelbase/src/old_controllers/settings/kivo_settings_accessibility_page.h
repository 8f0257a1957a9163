// The "accessibility" page: general matters of the application. Four rows
// are always there (shortcuts, cache, start-up, logs); the language row
// (outside a room) and the screen-mode row (multi-screen builds) are built
// and removed on request, above them, and show the last values they were
// given when built again. It reports the user's actions as signals that the
// wiring ties to the settings model and the controller. Main thread only.
#pragma once

#include <QPointer>

#include "old_controllers/settings/kivo_settings_page.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QStringListModel;
class KivoToolButton;

class KivoAccessibilityPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    explicit KivoAccessibilityPage(QWidget* parent);
    ~KivoAccessibilityPage() override;

    void setupUi() override;
    void retranslateUi() override;

    // The per-user data folder's "logs" folder.
    static QString logFolder();

  signals:
    void currentLanguageChanged(int index);
    void modeChanged(int index);
    void autoDetectedChanged(bool enabled);
    void hotkeyWindowShowRequested();
    void cacheClearRequest();
    void uploadLogRequested();
    void autoRunClicked(bool enabled);

  public slots:
    void enableLanguageRow(bool enable);
    void enableMultiScreen(bool enable);
    void enableAutoDetect(bool enable);
    void setScreenListModel(QStringListModel* model, int index);
    void setLanguageListModel(QStringListModel* model);
    void setLanguageListIndex(int index);
    void setCacheSize(QString size);
    void setAppName(QString name);

  private slots:
    void onAutoDetectClicked(bool checked);
    void onOpenLogFolderClicked();

  private:
    void tieLanguageList(QComboBox* list);

    QString m_appName;
    bool m_autoDetect = false;
    QPointer<QStringListModel> m_screenModel;
    int m_screenIndex = 0;
    QPointer<QComboBox> m_languageList;
    QPointer<QLabel> m_languageLabel;
    int m_languageIndex = -1;
    QPointer<QStringListModel> m_languageModel;
    QPointer<QLabel> m_modeLabel;
    QPointer<QWidget> m_modeGroup;
    QFormLayout* m_form = nullptr;

    QLabel* m_shortcutLabel = nullptr;
    KivoToolButton* m_shortcutButton = nullptr;
    QLabel* m_cacheLabel = nullptr;
    QLabel* m_cacheSize = nullptr;
    KivoToolButton* m_clearCacheButton = nullptr;
    QLabel* m_runLabel = nullptr;
    QCheckBox* m_autoRunCheck = nullptr;
    QLabel* m_logLabel = nullptr;
    KivoToolButton* m_uploadButton = nullptr;
    KivoToolButton* m_openLogButton = nullptr;
};
