/*
 * Drives the demo from sign-in to a class and back, as a chain of requests whose callbacks
 * continue the work. A login fetches a token, derives a user ID and replaces the login dialog with
 * the class list; a quick join fetches a token too, but asks about the class and goes straight to
 * the room service. Requests start the one shared spinner, and their result handlers stop it.
 * Entry points call servicesMissing() first, because the code after it uses the service pointers
 * without testing them. Results of a join come back through the room service's notifications,
 * which hide or show the windows.
 */
#include "premeeting/kivo_pre_meeting_mgr.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>

#include "app/kivo_memory_policy.h"
#include "kivo_halla/kivo_halla.h"
#include "premeeting/kivo_join_choice.h"
#include "settings/kivo_deployment_settings.h"
#include "settings/kivo_settings.h"
#include "widgets/kivo_spinner.h"
#include "widgets/kivo_tip_item.h"
#include "windows/kivo_meeting_list.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_widget.h"
#include "wordings/kivo_wordings.h"

using kivo_halla::KivoHalla;
using kivo_halla::KivoHallaError;
using kivo_halla_demo::KivoWordings;

namespace ErrorTips {
const char kServiceError[] = "服务未起来";
}

namespace {

// Shared by the whole program, not kept per manager; a change through setTipDurations reaches the
// tips shown after it.
int g_tipMs = 3000;
int g_shortTipMs = 500;
constexpr int kTipTop = 16;
// Used twice: as the page size asked of the service and as the cap on the rows taken from its
// answer.
constexpr int kListLimit = 20;
// A class's status bit while members are in it.
constexpr int kStatusUnderWay = 2;

void tip(QWidget* parent, const QString& text) {
    KivoTipItem::showTopTip(parent, text, g_tipMs, kTipTop);
}

// Why a join was refused, where the room says so.
QString joinRefusalText(kivo_halla::KivoHallaError error) {
    // An error without a sentence of its own falls to the general failure text, so the user is
    // told something for an error added later too.
    switch (error) {
        case kivo_halla::kKivoHallaError4010004:
            return KivoWordings::m_room_ended;
        case kivo_halla::kKivoHallaError4010005:
            return KivoWordings::m_room_kickout;
        case kivo_halla::kKivoHallaError4020003:
            return KivoWordings::m_room_join_locked;
        // The services refuse a join the role it asks for only where the
        // class has its teacher already: its owner.
        case kivo_halla::kKivoHallaError4000007:
            return KivoWordings::m_room_join_teacher_taken;
        case kivo_halla::kKivoHallaErrorNetwork:
            return KivoWordings::m_room_join_network_failed;
        default:
            return KivoWordings::m_room_join_failed;
    }
}

KString toKString(const QString& text) {
    return KString(text.toUtf8().toStdString().c_str());
}

// A class's local clock time, "HH:mm"; empty for no time.
QString clockTime(quint64 msSinceEpoch) {
    if (msSinceEpoch == 0)
        return QString();
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msSinceEpoch))
        .toLocalTime()
        .toString(QStringLiteral("HH:mm"));
}

// The left column shows when the class begins and, below, when it ends
// (its duration is in minutes).
KivoMeetingListItem::ItemDetailInfo rowOf(const kivo_halla::schedule_params::ConferenceInfo& room) {
    KivoMeetingListItem::ItemDetailInfo item;
    item.leftTopText = clockTime(room.beginTimestamp);
    // The end is shown only for a known start and a positive duration. A class from 09:00 lasting
    // 30 minutes adds 30 * 60 * 1000 = 1800000 ms and shows 09:30. The duration is widened before
    // it is multiplied: as a 32-bit int the product would overflow from 35792 minutes on.
    if (room.beginTimestamp != 0 && room.duration > 0)
        item.leftBottomText =
            clockTime(room.beginTimestamp + static_cast<quint64>(room.duration) * 60 * 1000);
    item.subject = room.subject;
    item.meetingNumber = room.roomId;
    item.roomType = room.roomType;
    return item;
}

QString appIdText() {
    return QString::number(kivo_halla::deploymentSettings().appId);
}

}  // namespace

void KivoPreMeetingMgr::setTipDurations(int ms, int shortMs) {
    g_tipMs = ms;
    g_shortTipMs = shortMs;
}

KivoPreMeetingMgr::KivoPreMeetingMgr() = default;

KivoPreMeetingMgr::~KivoPreMeetingMgr() {
    // startLoading makes the spinner a child of a window, and Qt deletes children with their
    // parent. The QPointer is null in that case, so the spinner is not deleted a second time.
    if (m_spinner)
        m_spinner->deleteLater();
    if (m_loginDialog)
        m_loginDialog->deleteLater();
    m_loginDialog.clear();
}

kivo_halla_demo::KivoSpinner* KivoPreMeetingMgr::spinner() const {
    return m_spinner.data();
}

// The order matters. The last step may sign in at once, which needs the services from the first
// step and a visible login dialog for the spinner to sit on.
void KivoPreMeetingMgr::init() {
    initService();
    initResource();
    showPreMeetingPage();
    initSettingConnect();
    keepSignInAcrossLanguageRestart();
}

// A new language restarts the program; a signed-in user comes back signed in,
// on the class list, as before it.
void KivoPreMeetingMgr::keepSignInAcrossLanguageRestart() {
    // The list window exists only between a login that succeeded and the logout, so its presence
    // serves as the signed-in flag. The mark is stored only when the quit is a restart for a new
    // language; an ordinary quit leaves nothing behind.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!m_meetingList.isNull() && KivoHalla::instance()->restartsForNewLanguage())
            KivoSettings::instance()->keepSignedIn();
    });
    if (KivoSettings::instance()->takeSignedIn())
        tryLogin();
}

void KivoPreMeetingMgr::initService() {
    m_roomSettings = KivoHalla::instance()->roomSettings();
    // Without room settings the scheduling client is not created either. The program still starts,
    // and servicesMissing() then reports the failure on the first request.
    if (m_roomSettings == nullptr)
        return;
    m_scheduleService = new kivo_halla::KivoScheduleService;
    m_inRoomService = KivoHalla::instance()->inRoomService();
    // From here on the room service reports joins, leaves and room events to this object; without
    // it a join would never stop the spinner or hide the windows.
    if (m_inRoomService)
        m_inRoomService->installNotify(this);
}

void KivoPreMeetingMgr::initResource() {
    QFile sheet(QStringLiteral(":/resource/HallaDemo.qss"));
    QString text;
    // If the sheet cannot be opened, the text stays empty and the application runs with Qt's
    // default look.
    if (sheet.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(sheet.readAll());
    qApp->setStyleSheet(text);
}

void KivoPreMeetingMgr::showPreMeetingPage() {
    // The dialog is built and connected once, then only hidden and shown. Connecting again on a
    // later call would run the login or the quick join twice for one click.
    if (m_loginDialog.isNull()) {
        m_loginDialog = new KivoLoginDialog(nullptr);
        connect(m_loginDialog, &KivoLoginDialog::quickJoinMeeting, this,
                &KivoPreMeetingMgr::joinMeetingQuickly);
        connect(m_loginDialog, &KivoLoginDialog::loginClicked, this, &KivoPreMeetingMgr::tryLogin);
    }
    m_loginDialog->show();
}

void KivoPreMeetingMgr::initSettingConnect() {
    KivoSettingMgr* settings = KivoSettingMgr::instance();
    // The stored values go in before the signals are connected, so filling them in cannot reach
    // the handler below that quits the program.
    settings->setEnvType(KivoSettings::instance()->envType());
    settings->setLinkEnvType(KivoSettings::instance()->linkEnvType());
    KivoSettingWidget* window = settings->getSettingWidget();
    connect(window, &KivoSettingWidget::uploadLog, this, [this] { uploadLogs(QString()); });
    // The choice is stored before the quit, so the next start reads it back in this method. The
    // link type below is stored as well, but the program runs on.
    connect(window, &KivoSettingWidget::envTypeChanged, this, [](KivoSettings::EnvType type) {
        KivoSettings::instance()->setEnvType(type);
        QCoreApplication::quit();
    });
    connect(window, &KivoSettingWidget::linkEnvTypeChanged, this,
            [](KivoSettings::LinkEnvType type) { KivoSettings::instance()->setLinkEnvType(type); });
    connect(window, &KivoSettingWidget::uploadLogByFeedback, this,
            [this](const QString& fileName) { uploadLogs(fileName); });
    settings->setVersion(QString::fromUtf8(KivoHalla::instance()->version().constData()));
}

// Uploading is switched off here and switched on again in onUploadLog, whatever the result, so a
// second upload cannot be started from the settings window while one is running.
void KivoPreMeetingMgr::uploadLogs(const QString& description) {
    KivoHalla::instance()->uploadLog(toKString(description));
    KivoSettingMgr::instance()->setEnableUploadLog(false);
}

QWidget* KivoPreMeetingMgr::visibleWindow() const {
    if (m_meetingList && m_meetingList->isVisible())
        return m_meetingList;
    if (m_loginDialog && m_loginDialog->isVisible())
        return m_loginDialog;
    return nullptr;
}

// Tests and cleans up in one step: when a service is missing it also ends the spinner, shows the
// tip and enables the dialog's buttons, so a caller has only to return on true. Call it before
// touching m_scheduleService, m_roomSettings or m_inRoomService.
bool KivoPreMeetingMgr::servicesMissing() {
    if (m_scheduleService && m_roomSettings && m_inRoomService)
        return false;
    stopLoading();
    tip(visibleWindow(), QString::fromUtf8(ErrorTips::kServiceError));
    if (m_loginDialog)
        m_loginDialog->setEnableBtns(true);
    return true;
}

// Starts are not counted: several calls in a row share one spinner, and a single stopLoading ends
// it. That is why a chain of requests, such as tryLogin and doLogin, may start it again at each
// step. With neither window visible the spinner keeps the parent it had.
void KivoPreMeetingMgr::startLoading() {
    if (m_spinner.isNull())
        m_spinner = new kivo_halla_demo::KivoSpinner(nullptr, true, true);
    if (m_meetingList && m_meetingList->isVisible())
        m_spinner->setParent(m_meetingList);
    else if (m_loginDialog && m_loginDialog->isVisible())
        m_spinner->setParent(m_loginDialog);
    // Starting comes after the parent is set, because QWidget::setParent hides the widget it
    // moves.
    m_spinner->start();
}

void KivoPreMeetingMgr::stopLoading() {
    if (m_spinner)
        m_spinner->stop();
}

// First half of a login; doLogin continues when the token arrives. If the scheduling client still
// holds a token, doLogin runs before this call returns, so the spinner and the cleared ID must be
// in place before the fetch.
void KivoPreMeetingMgr::tryLogin() {
    if (servicesMissing())
        return;
    startLoading();
    m_userId.clear();
    m_scheduleService->fetchSDKToken(this, [this](const QString& token) { doLogin(token); });
}

void KivoPreMeetingMgr::doLogin(const QString& token) {
    startLoading();
    // An empty token is how fetchSDKToken reports failure, so it becomes an error for onLogin,
    // which stops the spinner and shows the tip.
    if (token.isEmpty()) {
        // Nothing can be scheduled or joined without a token.
        onLogin(kivo_halla::kKivoHallaErrorGeneral, KString());
        return;
    }
    // tryLogin cleared the ID, so it is derived from the device again and the same device gets the
    // same ID. It must be set before onLogin, which asks for the class list, a request that
    // carries the user ID.
    if (m_userId.isEmpty()) {
        const QString deviceId = QString::fromUtf8(KivoHalla::instance()->deviceID().constData());
        updateCurrentUserId(generateUserId(deviceId));
    }
    onLogin(kivo_halla::kKivoHallaSuccess, toKString(loginName()));
}

// The name others see: the one typed in the join window, else the
// account's, and the account number only where neither exists.
QString KivoPreMeetingMgr::loginName() const {
    // Trimmed, so a nickname of blanks counts as none: with three spaces typed and no account
    // name, the result is the user ID.
    const QString typed = m_loginDialog ? m_loginDialog->nicknameEdit()->text().trimmed() : QString();
    if (!typed.isEmpty())
        return typed;
    const QString account = m_scheduleService->accountName();
    return account.isEmpty() ? m_userId : account;
}

// The ID is held here, in the scheduling client and in the settings window's manager. Change it
// through this method only, or they disagree. The client takes a number, so the text must be
// decimal digits, as generateUserId returns; toULongLong gives 0 for other text.
void KivoPreMeetingMgr::updateCurrentUserId(const QString& userId) {
    m_userId = userId;
    m_scheduleService->setCurrentUserID(userId.toULongLong());
    KivoSettingMgr::instance()->setCurrentUserID(userId);
}

// Ends a login either way. A failure leaves the dialog as it is, with a tip on it. A success swaps
// it for the class list, and the list is shown before it is refreshed so that the spinner finds it
// visible and sits on it.
void KivoPreMeetingMgr::onLogin(KivoHallaError error, const KString& userName) {
    stopLoading();
    if (error != kivo_halla::kKivoHallaSuccess) {
        tip(m_loginDialog, KivoWordings::m_login_failed);
        return;
    }
    m_userName = QString::fromUtf8(userName.constData());
    // A list window that exists is kept, since connecting it again would run every action twice.
    // The user's name reaches it only through the constructor; onLogout drops the window, so the
    // next login builds one with the new name.
    if (m_meetingList.isNull()) {
        m_meetingList = new KivoArrangeMeetingWidget(m_userName, nullptr);
        connect(m_meetingList, &KivoArrangeMeetingWidget::scheduleMeeting, this,
                &KivoPreMeetingMgr::scheduleMeeting);
        connect(m_meetingList, &KivoArrangeMeetingWidget::joinMeeting, this,
                &KivoPreMeetingMgr::joinMeeting);
        connect(m_meetingList, &KivoArrangeMeetingWidget::requestDeleteMeeting, this,
                &KivoPreMeetingMgr::deleteMeeting);
        connect(m_meetingList, &KivoArrangeMeetingWidget::deleteWithMembersConfirmed, this,
                &KivoPreMeetingMgr::cancelMeeting);
        connect(m_meetingList, &KivoArrangeMeetingWidget::refreshMeetingList, this,
                &KivoPreMeetingMgr::refreshMeetingList);
        connect(m_meetingList, &KivoArrangeMeetingWidget::exitLogin, this, [this] { onLogout(); });
    }
    // Taken while the dialog is still on screen, so the list opens where the dialog stood.
    const QPoint corner = m_loginDialog ? m_loginDialog->mapToGlobal(QPoint(0, 0)) : QPoint();
    if (m_loginDialog)
        m_loginDialog->setVisible(false);
    m_meetingList->move(corner);
    m_meetingList->show();
    refreshMeetingList();
}

void KivoPreMeetingMgr::onLogout() {
    if (m_loginDialog)
        m_loginDialog->setVisible(true);
    if (m_meetingList) {
        m_meetingList->deleteLater();
        // deleteLater leaves the object alive until the event loop runs. Clearing the pointer now
        // makes the manager signed out at once, so a list answer that arrives in between is
        // dropped and a new login builds a new window.
        m_meetingList.clear();
    }
    // The next login fetches a token of its own.
    if (m_scheduleService)
        m_scheduleService->clearSdkToken();
}

// Shifts the digest bytes in from the highest to the lowest. Digest bytes 00 00 00 00 01 02 give 1
// * 256 + 2 = 258, returned as "258". The cast to quint8 keeps bytes of 0x80 and above from being
// sign-extended over the bits already set. Zero is moved to 1 because queryRoomInfo reads a user
// of 0 as none given.
QString KivoPreMeetingMgr::generateUserId(const QString& seed) {
    const QByteArray digest = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5);
    quint64 value = 0;
    for (int i = 0; i < 6; ++i)
        value = (value << 8) | static_cast<quint8>(digest[i]);
    return QString::number(value == 0 ? 1 : value);
}

void KivoPreMeetingMgr::refreshMeetingList() {
    if (servicesMissing())
        return;
    startLoading();
    kivo_halla::KivoListRoomCommand command;
    // The range is the local calendar day, from 00:00:00 to 23:59:59, worked out afresh on each
    // refresh, so a list refreshed after midnight shows the new day.
    QDateTime day = QDateTime::currentDateTime();
    day.setTime(QTime(0, 0, 0, 0));
    command.beginTimestamp = static_cast<quint64>(day.toMSecsSinceEpoch());
    day.setTime(QTime(23, 59, 59, 0));
    command.endTimestamp = static_cast<quint64>(day.toMSecsSinceEpoch());
    // Only the first page is asked for, so the list shows at most kListLimit classes of the day.
    command.page = 1;
    command.count = kListLimit;
    command.status = 3;
    m_scheduleService->listRoom(
        command, this, [this](KivoHallaError error, const ConferenceInfo* rooms, int count) {
            onListRoom(error, rooms, count);
        });
}

void KivoPreMeetingMgr::onListRoom(KivoHallaError error, const ConferenceInfo* rooms, int count) {
    stopLoading();
    // The user may have logged out while the request ran. The spinner is stopped before this test,
    // so it does not keep turning over the login dialog.
    if (m_meetingList.isNull())
        return;
    if (error != kivo_halla::kKivoHallaSuccess) {
        // The rows shown stay; the user hears the list failed.
        tip(m_meetingList, KivoWordings::m_room_list_failed);
        return;
    }
    QList<KivoMeetingListItem::ItemDetailInfo> items;
    // The cap holds even if the service sends more rows than asked for. The array belongs to the
    // caller and ends with this call, so rowOf copies what a row needs.
    for (int i = 0; i < std::min(count, kListLimit); ++i)
        items << rowOf(rooms[i]);
    m_meetingList->setListItem(items);
}

void KivoPreMeetingMgr::scheduleMeeting(kivo_halla::KivoRoomType roomType) {
    if (servicesMissing())
        return;
    startLoading();
    // Room type 5 is the large class. It gets up to 500 attendees, chat, sharing and drawing, and
    // no automatic start. Type 3 is small but shares and draws too: it gets a maximum of 0, no
    // chat and an automatic start. Other types differ from type 3 only in leaving the share and
    // draw settings at their defaults.
    const bool large = static_cast<int>(roomType) == 5;
    const bool shareAndDraw = large || static_cast<int>(roomType) == 3;
    ConferenceInfo info;
    info.roomType = static_cast<int>(roomType);
    info.subject = (large ? KivoWordings::m_schedule_large_classdefault_title_placeholder_p
                          : KivoWordings::m_room_schedule_default_title_placeholder_p)
                       .arg(m_userName, 0, QChar(' '));
    // The user who schedules is both the host and the only attendee on the list sent.
    info.host.uid = m_userId.toULongLong();
    info.host.name = m_userName;
    info.attendees = {info.host};
    info.maxAttendeeCount = large ? 500 : 0;
    info.settings.enableHostCam = true;
    info.settings.enableHostMic = true;
    info.settings.enableAttendeeCam = true;
    info.settings.enableAttendeeMic = true;
    if (shareAndDraw) {
        info.settings.enableAttendeeShare = true;
        info.settings.enableAttendeeDraw = true;
    }
    info.settings.enableChat = large;
    info.settings.isAutoStart = !large;
    m_scheduleService->createRoom(
        info, this,
        [this](KivoHallaError error, const ConferenceInfo& room) { onCreateRoom(error, room); });
}

void KivoPreMeetingMgr::onCreateRoom(KivoHallaError error, const ConferenceInfo& room) {
    stopLoading();
    if (error != kivo_halla::kKivoHallaSuccess || m_meetingList.isNull()) {
        tip(m_meetingList, KivoWordings::m_room_schedule_failed);
        return;
    }
    KivoTipItem::showTopTip(m_meetingList, KivoWordings::m_room_schedule_room_succeeded,
                            g_shortTipMs, kTipTop);
    // The new class is added from the answer, without fetching the whole list again.
    m_meetingList->addListItem(rowOf(room));
}

// Deleting takes two or three steps: this query, then onRoomToDelete, which either cancels at once
// or has the list window ask the user, whose consent comes back as a signal to cancelMeeting.
void KivoPreMeetingMgr::deleteMeeting(const QString& meetingId) {
    if (servicesMissing())
        return;
    startLoading();
    // The list may be older than who is in the class now.
    m_scheduleService->queryRoomInfo(
        toKString(meetingId), this,
        [this, meetingId](KivoHallaError error, const ConferenceInfo& room) {
            onRoomToDelete(error, room, meetingId);
        });
}

void KivoPreMeetingMgr::onRoomToDelete(KivoHallaError error,
                                       const ConferenceInfo& room,
                                       const QString& meetingId) {
    // The spinner stops before the question is put, as nothing is running while the user decides.
    // If the user logged out meanwhile, the deletion is dropped and the class stays.
    stopLoading();
    if (m_meetingList.isNull())
        return;
    if (error != kivo_halla::kKivoHallaSuccess) {
        tip(m_meetingList, KivoWordings::m_room_delete_failed);
        return;
    }
    if (room.status == kStatusUnderWay)
        m_meetingList->askToDeleteWithMembers(meetingId);
    else
        cancelMeeting(meetingId);
}

void KivoPreMeetingMgr::cancelMeeting(const QString& meetingId) {
    // Tested again although deleteMeeting has done so, because this is also reached from the
    // user's confirmation, which may come much later.
    if (servicesMissing())
        return;
    startLoading();
    m_scheduleService->deleteRoom(toKString(meetingId), this,
                                  [this](KivoHallaError error) { onDeleteRoom(error); });
}

void KivoPreMeetingMgr::onDeleteRoom(KivoHallaError error) {
    stopLoading();
    // The list is fetched again instead of removing one row, so it also takes in what others
    // changed. On failure the rows shown stay.
    if (error == kivo_halla::kKivoHallaSuccess)
        refreshMeetingList();
    else
        tip(m_meetingList, KivoWordings::m_room_delete_failed);
}

// Shared by both kinds of join, so an option added here works for each. The settings are read at
// the moment of joining; a later change in the settings window takes effect with the next join.
void KivoPreMeetingMgr::setDataToSVJoinMeetingUIConfig(kivo_halla::KivoJoinRoomUIConfig& config) {
    KivoSettingMgr* settings = KivoSettingMgr::instance();
    config.topBarHiddenMode = settings->isHideTopBarHideMode() ? kivo_halla::kToolBarAlwaysHidden
                                                               : kivo_halla::kToolBarAutoHide;
    config.bottomBarHiddenMode = settings->isHideBottomBarHideMode()
                                     ? kivo_halla::kToolBarAlwaysHidden
                                     : kivo_halla::kToolBarAutoHide;
    config.isChatBoxHidden = settings->isChatBoxHidden();
    config.isMoreButtonHidden = settings->isMoreButtonHidden();
    config.isRecordButtonHidden = settings->isRecordButtonHidden();
    config.isAttendeesButtonHidden = settings->isAttendeesButtonHidden();
    config.isShareButtonHidden = settings->isShareButtonHidden();
    config.isCameraButtonHidden = settings->isCameraButtonHidden();
    config.isMicrophoneButtonHidden = settings->isMicrophoneButtonHidden();
    config.isSpeakerButtonHidden = settings->isSpeakerButtonHidden();
    config.isUploadFileButtonHidden = settings->isUploadFileButtonHidden();
    config.isCompanyFilesDisabled = false;
}

// Joins a class of the list as its host, with the name and ID of the login. The device, picture
// and bar settings are handed over before joinRoom so that they hold when the room opens. The
// spinner is left running on purpose: onJoinRoom stops it.
void KivoPreMeetingMgr::joinMeeting(kivo_halla::KivoRoomType roomType,
                                    const QString& meetingNumber) {
    if (servicesMissing())
        return;
    startLoading();
    kivo_halla::KivoJoinRoomConfig join;
    join.productID =
        toKString(QString::number(kivo_halla::KivoCommonHelper::getProductID(roomType)));
    join.appID = toKString(appIdText());
    // Only a signed-in user gets here, so the token is the one the login left in the scheduling
    // client.
    join.token = toKString(m_scheduleService->sdkToken());
    join.roomID = toKString(meetingNumber);
    join.userID = toKString(m_userId);
    join.userName = toKString(m_userName);
    join.role = kivo_halla::kRoleHost;
    KivoSettingMgr* settings = KivoSettingMgr::instance();
    m_roomSettings->setIsCameraOnWhenJoiningRoom(!settings->isJoinCloseCamera());
    m_roomSettings->setIsMicrophoneOnWhenJoiningRoom(!settings->isJoinMuteMic());
    applyPictureSettings(*settings);
    kivo_halla::KivoJoinRoomUIConfig ui;
    setDataToSVJoinMeetingUIConfig(ui);
    m_inRoomService->setUIConfig(ui);
    m_inRoomService->joinRoom(join);
}

// Starts a quick join, which needs no login: token first, then a query for the class in
// quickLogin, then the join in quickJoinClass. Empty fields are refused before any request is
// made.
void KivoPreMeetingMgr::joinMeetingQuickly(const KivoLoginDialog::SvQuickJoinRoomInfo& info) {
    if (info.roomId.isEmpty() || info.userName.isEmpty()) {
        tip(m_loginDialog, KivoWordings::m_quick_join_failed_id_nickname_empty);
        return;
    }
    if (servicesMissing())
        return;
    startLoading();
    // The later steps read the join from this member, not from an argument. It holds one join at a
    // time, and a second call would replace the first one's data.
    m_pendingQuickJoin = info;
    m_scheduleService->fetchSDKToken(this, [this](const QString& token) { quickLogin(token); });
}

// Failing here, or in quickJoinClass before joinRoom, must stop the spinner and enable the
// dialog's buttons on the spot: onJoinRoom, which does both, is not called when no join was
// started.
void KivoPreMeetingMgr::quickLogin(const QString& token) {
    if (token.isEmpty()) {
        // A join without a token could only fail in the room service.
        stopLoading();
        tip(m_loginDialog, KivoWordings::m_room_join_failed);
        if (m_loginDialog)
            m_loginDialog->setEnableBtns(true);
        return;
    }
    startLoading();
    // A class the scheduling service does not tell of is left to the room
    // service, which refuses an ID it does not hold.
    m_scheduleService->queryRoomInfo(
        toKString(m_pendingQuickJoin.roomId), this,
        [this, token](KivoHallaError error, const ConferenceInfo& room) {
            quickJoinClass(token, error == kivo_halla::kKivoHallaSuccess ? room.roomType : 0);
        },
        generateUserId(m_pendingQuickJoin.userName).toULongLong());
}

// The switch reads "video filled": on fills the tile (cropping), off shows the whole picture.
void KivoPreMeetingMgr::applyPictureSettings(const KivoSettingMgr& settings) {
    m_roomSettings->setPreviewVideoMirrorMode(
        settings.isVideoMirror() ? kivo_halla::kPreviewMirrorOn : kivo_halla::kPreviewMirrorOff);
    m_roomSettings->setVideoFitMode(settings.isVideoFit() ? kivo_halla::kVideoFill
                                                          : kivo_halla::kVideoFit);
}

// Last step of a quick join. With a class type of 0 the choice is passed on unchecked and the room
// service decides.
void KivoPreMeetingMgr::quickJoinClass(const QString& token, int classType) {
    const QString refused = kivo_join_choice::refusal(m_pendingQuickJoin.roomType,
                                                      m_pendingQuickJoin.role, classType);
    if (!refused.isEmpty()) {
        stopLoading();
        tip(m_loginDialog, refused);
        if (m_loginDialog)
            m_loginDialog->setEnableBtns(true);
        return;
    }
    KivoSettingMgr* settings = KivoSettingMgr::instance();
    applyPictureSettings(*settings);
    kivo_halla::KivoJoinRoomConfig join;
    join.roomID = toKString(m_pendingQuickJoin.roomId);
    join.userName = toKString(m_pendingQuickJoin.userName);
    join.userID = toKString(generateUserId(m_pendingQuickJoin.userName));
    join.token = toKString(token);
    join.role = static_cast<kivo_halla::KivoHallaRole>(m_pendingQuickJoin.role);
    // The product follows the type the user chose, not classType, which may be 0 for unknown; a
    // choice that does not fit a known class was refused above.
    join.productID = toKString(QString::number(kivo_halla::KivoCommonHelper::getProductID(
        static_cast<kivo_halla::KivoRoomType>(m_pendingQuickJoin.roomType))));
    join.appID = toKString(appIdText());
    kivo_halla::KivoJoinRoomUIConfig ui;
    setDataToSVJoinMeetingUIConfig(ui);
    m_inRoomService->setUIConfig(ui);
    m_inRoomService->joinRoom(join);
}

// The list window exists only while signed in, so a user returns to the list after a login and to
// the dialog after a quick join.
void KivoPreMeetingMgr::showDlg() {
    if (m_meetingList)
        m_meetingList->show();
    else if (m_loginDialog)
        m_loginDialog->show();
}

void KivoPreMeetingMgr::onInRoomEventNotify(kivo_halla::KivoRoomEvent event, const KString&) {
    // Runs for the four events that end the user's stay, before any window is shown; other events
    // leave memory alone.
    if (event == kivo_halla::kRoomEventLeft || event == kivo_halla::kRoomEventKickedOut ||
        event == kivo_halla::kRoomEventKickedOutOther || event == kivo_halla::kRoomEventEnded)
        kivo_halla_demo::returnFreedMemorySoon();
    switch (event) {
        case kivo_halla::kRoomEventLeft:
            if (m_loginDialog)
                m_loginDialog->setEnableBtns(true);
            showDlg();
            break;
        case kivo_halla::kRoomEventKickedOut:
        case kivo_halla::kRoomEventKickedOutOther:
            tip(m_loginDialog, KivoWordings::m_room_kickout);
            showDlg();
            break;
        case kivo_halla::kRoomEventEnded:
            if (m_loginDialog)
                m_loginDialog->setEnableBtns(true);
            showDlg();
            // Picks the window showDlg has just shown. The cast is needed because the two QPointer
            // types have no common type for the conditional operator.
            tip(m_meetingList ? static_cast<QWidget*>(m_meetingList) : m_loginDialog,
                KivoWordings::m_room_ended);
            // The ended class is no longer one to join.
            if (m_meetingList)
                refreshMeetingList();
            break;
        default:
            break;
    }
}

void KivoPreMeetingMgr::onMemberJoinRoom(const KString&, long long) {}

void KivoPreMeetingMgr::onMemberLeaveRoom(const KString&, long long) {}

// Ends both kinds of join. On success the windows are only hidden, not deleted, so that showDlg
// can bring them back when the user leaves the room.
void KivoPreMeetingMgr::onJoinRoom(KivoHallaError error) {
    stopLoading();
    if (m_loginDialog)
        m_loginDialog->setEnableBtns(true);
    if (error == kivo_halla::kKivoHallaSuccess) {
        if (m_meetingList)
            m_meetingList->setVisible(false);
        if (m_loginDialog)
            m_loginDialog->setVisible(false);
        return;
    }
    // Shown first, because visibleWindow() looks for a window on screen to carry the tip.
    showDlg();
    tip(visibleWindow(), joinRefusalText(error));
}

// After a leave that failed, the windows stay as they are.
void KivoPreMeetingMgr::onLeaveRoom(KivoHallaError error) {
    if (error == kivo_halla::kKivoHallaSuccess)
        showDlg();
}

void KivoPreMeetingMgr::onUploadLog(KivoHallaError error) {
    QWidget* parent = nullptr;
    // The list is tested second so that it wins if both windows are visible, the same preference
    // as in visibleWindow().
    if (m_loginDialog && m_loginDialog->isVisible())
        parent = m_loginDialog;
    if (m_meetingList && m_meetingList->isVisible())
        parent = m_meetingList;
    if (error == kivo_halla::kKivoHallaSuccess)
        tip(parent, KivoWordings::m_setting_upload_log_succeeded);
    else if (error == kivo_halla::kKivoHallaErrorUploadLog)
        tip(parent, KivoWordings::m_setting_upload_log_too_often);
    else
        tip(parent, KivoWordings::m_setting_upload_log_failed_p.arg(static_cast<int>(error), 0, 10,
                                                                    QChar(' ')));
    KivoSettingMgr::instance()->setEnableUploadLog(true);
}

KivoArrangeMeetingWidget* KivoPreMeetingMgr::meetingList() const {
    return m_meetingList.data();
}
