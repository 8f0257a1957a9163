// Answers about the application that the build or the server fixes: the
// data folder, the default application identity (stored enciphered), fixed
// defaults, build-control tests, server configuration values with their
// defaults, the product's web links and the advertisements.
//
// One per process, owned by the application service; main thread only.
#pragma once

#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include "core_service/kivo_advertisement.h"

class KivoPreferencePrivate;

class KivoPreference : public QObject {
    Q_OBJECT
    Q_DECLARE_PRIVATE(KivoPreference)

  public:
    enum ConfigKey : int {
        ShowCompanyCellPhone = 1,
        AllowUseCamera = 2,
        AllowUseMic = 4,
        EnableEmployeeDownloadCompanyFile = 8,
        EnableAnalyticsDataUpload = 16,
        ConferenceBeginTimeThreshold = 32,
        MaxLiveAttendeeCount = 48,
    };
    enum CorvaneBuildControlBit : quint32 {
        kBuildControlFeedback = 8,
        kBuildControlAdvertisement = 128,
    };

    KivoPreference(QString name, QObject* parent);
    ~KivoPreference() override;

    QString appFolder() const;
    quint32 defaultAppId() const;
    void setDefaultAppId(quint32 id);
    QString defaultAppSignature() const;
    void setDefaultAppSignature(const QString& signature);
    QString defaultUserId() const { return QStringLiteral("0"); }
    int defaultRole() const { return 2; }
    bool isFinalRelease() const { return true; }
    bool isFollowSharing() const { return true; }

    void initialize() {}
    void uninitialize() {}
    void update() {}
    void updateServerConfig() {}

    // Sends the test (its answer is dropped) and answers true.
    bool testBuildControl(CorvaneBuildControlBit bit);
    // The configured value or the key's default; invalid for no key.
    QVariant getServerConfig(ConfigKey key);
    QString inviteDomain() const { return QString(); }

    QString appOfficialWebsite() const;
    QString appProtocol() const;
    QString appPrivacy() const;
    QString pricingLink() const;
    QString questionLink() const;
    // The values are encoded into the query: they arrive as given.
    QString questionnaireLink(const QString& title,
                              const QString& userId,
                              const QString& host,
                              const QString& liveId) const;
    QString reportLink(const QString& conferenceId,
                       const QString& userId,
                       const QString& userName,
                       const QString& meetingType) const;
    QString appCopyright() const;

    QVector<KivoAdvertisementConfig> advertisements(Advertisement::KivoAdvertisementType type);
    int advertisementRoundSecond() { return 3; }
    bool homeAdvertisementsShouldShow() const;
    bool weakDayAdvertisementsShouldShow() const;
    bool accountAdvertisementsShouldShow() const;

    // Whether the web links are the Chinese ones (the settings' link language).
    static bool linkLanguageIsChinese();

  signals:
    void updated(bool success);

  private:
    QScopedPointer<KivoPreferencePrivate> d_ptr;
};
