// The "network" page: a fixed sheet of four rows (frame rate, bitrate,
// round-trip time, packet loss) for the user's own main stream. Its values
// stay empty: the only report the settings model sends carries no figures.
// Main thread only.
#pragma once

#include <QVariantMap>

#include "old_controllers/settings/kivo_settings_page.h"

class QLabel;

class KivoSettingsNetworkQualityPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    explicit KivoSettingsNetworkQualityPage(QWidget* parent);
    ~KivoSettingsNetworkQualityPage() override;

    void setupUi() override;
    void retranslateUi() override;

  public slots:
    // Accepted and left unshown: no sender fixes what the map holds.
    void setDetail(QVariantMap qualities);

  private:
    QLabel* m_framerateName = nullptr;
    QLabel* m_framerateValue = nullptr;
    QLabel* m_bitrateName = nullptr;
    QLabel* m_bitrateValue = nullptr;
    QLabel* m_rttName = nullptr;
    QLabel* m_rttValue = nullptr;
    QLabel* m_lossName = nullptr;
    QLabel* m_lossValue = nullptr;
};
