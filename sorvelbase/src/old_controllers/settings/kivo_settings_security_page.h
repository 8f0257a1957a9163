// The "security" page: a title, a tip and the table of the devices on which
// the account is signed in. The rows come from the settings model's device
// table model, which the controller attaches once. Main thread only.
#pragma once

#include "old_controllers/settings/kivo_settings_page.h"

class QLabel;
class KivoSecurityDeviceTable;
class KivoSecurityInfoModel;

class KivoSettingsSecurityPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 50;
    static constexpr int kColumnWidth = 325;
    // How many devices the tip says an account may be signed in on at once.
    static constexpr int kSignedInDeviceLimit = 5;

    explicit KivoSettingsSecurityPage(QWidget* parent);
    ~KivoSettingsSecurityPage() override;

    void setupUi() override;
    void retranslateUi() override;

    KivoSecurityDeviceTable* deviceTable() const { return m_table; }

  public slots:
    void attachTableModel(KivoSecurityInfoModel* model);

  private slots:
    void onDataUpdated();

  private:
    QLabel* m_titleLabel = nullptr;
    QLabel* m_tipLabel = nullptr;
    KivoSecurityDeviceTable* m_table = nullptr;
};
