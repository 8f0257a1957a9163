// The "about" page: logo, version, an update-check button with a
// new-version badge that follows the upgrade-pending action, the terms and
// privacy links and the copyright line. Links come from the preference
// document (outside input): only web links are opened. Main thread only.
#pragma once

#include <memory>

#include "old_controllers/settings/kivo_settings_page.h"

class QAction;
class QLabel;
class QPushButton;
class KivoToolButton;

class KivoSettingsAboutPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    explicit KivoSettingsAboutPage(QWidget* parent);
    ~KivoSettingsAboutPage() override;

    void setupUi() override;
    void retranslateUi() override;

    // Opens `link` in the browser when it is an http or https URL; anything
    // else is logged and dropped. False when nothing was opened.
    static bool openWebLink(const QString& link);

  signals:
    void upgradeCheckRequest();
    void settingsResetRequested();

  public slots:
    void setPrivacyUrl(const QString& url);
    void setProtocolUrl(const QString& url);
    void setVersionAndCopyright(const QString& version, const QString& copyright,
                                const QString& distribution);
    void attachUpgradePendingAction(std::shared_ptr<QAction> action);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void followBadge();

    QString m_privacyUrl;
    QString m_protocolUrl;
    QString m_version;
    QString m_copyright;
    std::shared_ptr<QAction> m_upgradePending;

    QLabel* m_versionLabel = nullptr;
    KivoToolButton* m_upgradeButton = nullptr;
    QLabel* m_badge = nullptr;
    QPushButton* m_termsLink = nullptr;
    QPushButton* m_privacyLink = nullptr;
    QLabel* m_copyrightLabel = nullptr;
};
