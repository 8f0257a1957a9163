// The demo's controller between the facade's start and a room: login (SDK
// token and a user ID derived from the device), the meeting list,
// scheduling and cancelling through the scheduling client, joins from the
// list and quick joins with the settings window's options, the reactions
// to room events and results, and log-upload results. Keeps one spinner
// over whichever of its windows is visible while a request runs. Its
// windows are parentless top-level widgets. Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "kivo_halla/kivo_in_room_service.h"
#include "kivo_halla/kivo_room_settings.h"
#include "schedule/kivo_schedule_service.h"
#include "settings/kivo_common_helper.h"
#include "windows/kivo_login_dialog.h"

class KivoArrangeMeetingWidget;
class KivoSettingMgr;
namespace kivo_halla_demo {
class KivoSpinner;
}

namespace ErrorTips {
extern const char kServiceError[];
}

class KivoPreMeetingMgr : public QObject, public kivo_halla::KivoInRoomServiceNotify {
    Q_OBJECT

  public:
    using ConferenceInfo = kivo_halla::schedule_params::ConferenceInfo;

    KivoPreMeetingMgr();
    ~KivoPreMeetingMgr() override;

    void init();
    void onUploadLog(kivo_halla::KivoHallaError error);

    void onInRoomEventNotify(kivo_halla::KivoRoomEvent event, const KString& roomId) override;
    void onMemberJoinRoom(const KString& roomId, long long userId) override;
    void onMemberLeaveRoom(const KString& roomId, long long userId) override;
    void onJoinRoom(kivo_halla::KivoHallaError error) override;
    void onLeaveRoom(kivo_halla::KivoHallaError error) override;

    // The user ID of a seed: the first 6 bytes of its MD5 as an unsigned
    // 48-bit number (0 gives 1). Equal seeds, equal IDs.
    static QString generateUserId(const QString& seed);
    // How long its tips show (3000 ms; 500 ms for a scheduled meeting).
    static void setTipDurations(int ms, int shortMs);

    KivoLoginDialog* loginDialog() const { return m_loginDialog; }
    KivoArrangeMeetingWidget* meetingList() const;
    kivo_halla::KivoScheduleService* scheduleService() const { return m_scheduleService; }
    kivo_halla_demo::KivoSpinner* spinner() const;
    QString userId() const { return m_userId; }
    QString userName() const { return m_userName; }

  public slots:
    void scheduleMeeting(kivo_halla::KivoRoomType roomType);
    void joinMeetingQuickly(const KivoLoginDialog::SvQuickJoinRoomInfo& info);
    void joinMeeting(kivo_halla::KivoRoomType roomType, const QString& meetingNumber);
    void deleteMeeting(const QString& meetingId);
    void refreshMeetingList();
    void startLoading();
    void stopLoading();

  private:
    void initService();
    void initResource();
    void showPreMeetingPage();
    void initSettingConnect();
    void keepSignInAcrossLanguageRestart();
    void tryLogin();
    void doLogin(const QString& token);
    void onLogin(kivo_halla::KivoHallaError error, const KString& userName);
    void onLogout();
    void updateCurrentUserId(const QString& userId);
    QString loginName() const;
    void quickLogin(const QString& token);
    // The join of m_pendingQuickJoin once its class was asked about: a class
    // type or role the class does not take is refused with its sentence.
    void quickJoinClass(const QString& token, int classType);
    void setDataToSVJoinMeetingUIConfig(kivo_halla::KivoJoinRoomUIConfig& config);
    void applyPictureSettings(const KivoSettingMgr& settings);
    void showDlg();
    void onListRoom(kivo_halla::KivoHallaError error, const ConferenceInfo* rooms, int count);
    void onCreateRoom(kivo_halla::KivoHallaError error, const ConferenceInfo& room);
    // The class as the services hold it now: one with members in it is
    // deleted only once the user confirms.
    void onRoomToDelete(kivo_halla::KivoHallaError error,
                        const ConferenceInfo& room,
                        const QString& meetingId);
    void cancelMeeting(const QString& meetingId);
    void onDeleteRoom(kivo_halla::KivoHallaError error);

    // The visible window for a tip: the list when shown, else the dialog.
    QWidget* visibleWindow() const;
    // Without the scheduling client or the facade's services: stop, say so.
    bool servicesMissing();
    void uploadLogs(const QString& description);

    QPointer<KivoLoginDialog> m_loginDialog;
    QPointer<KivoArrangeMeetingWidget> m_meetingList;
    QPointer<kivo_halla_demo::KivoSpinner> m_spinner;
    QPointer<kivo_halla::KivoScheduleService> m_scheduleService;
    kivo_halla::KivoInRoomService* m_inRoomService = nullptr;
    kivo_halla::KivoRoomSettings* m_roomSettings = nullptr;
    QString m_userId;
    QString m_userName;
    KivoLoginDialog::SvQuickJoinRoomInfo m_pendingQuickJoin;
};
