// TBottomToolbarUIMgr: builds one bottom toolbar per toolbar type (chat box,
// central page, right tool bar) from the tool element lists of the room
// type, lets the feature-condition language decide each tool's visibility,
// dispatches every click by tool name, and keeps the pages laid out and
// refreshed with the room. A host application's visibility requests for the
// customisable buttons become control flags of the central list.
//
// The containers belong to the windows that embed them; the manager gives
// the living ones deleteLater at its end. Lookups of other components may
// fail at any time: the step needing one is skipped. Main thread.
#pragma once

#include <functional>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "common/models/member_model.h"
#include "common/models/share_model.h"
#include "interfaces/managers/it_bottom_toolbar_ui_mgr.h"
#include "interfaces/managers/it_record_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_room_status_service.h"

class KivoToolBar;
class KivoToolElementList;
class QAction;
class TInRoomEvent;
class TInRoomEventCapture;
class QToolButton;

namespace sorvel {
namespace inroom {
namespace ui {
class TRoomBottomCentralPage;
}  // namespace ui

namespace mgr {

class TBottomToolbarUIMgr : public QObject, public ITBottomToolbarUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITBottomToolbarUIMgr)

  public:
    struct ViewPage {
        QPointer<QWidget> container;
        QPointer<QWidget> chatView;
        QPointer<KivoToolBar> rightToolBar;
        QPointer<KivoToolElementList> rightToolList;
        QPointer<ui::TRoomBottomCentralPage> centralPage;
        QPointer<KivoToolElementList> centralToolList;
        BottomToolbarType toolbarType = kBottomToolbarVideo;
    };

    static constexpr char kShareAndRecordCondition[] =
        "!(current_scene:purevideo and multi_screen_mode:true)";

    Q_INVOKABLE explicit TBottomToolbarUIMgr(QObject* parent = nullptr);
    ~TBottomToolbarUIMgr() override;

    QWidget* createToolbar(BottomToolbarType type) override;
    QWidget* getToolbar(BottomToolbarType type) const override;
    void setButtonChecked(BottomToolbarType type, ButtonType button, bool checked) override;
    void setButtonVisible(BottomToolbarType type, ButtonType button, bool visible) override;
    QToolButton* getBottomButton(BottomToolbarType type, const QString& toolName) const override;
    void setChatViewInBottomType(BottomToolbarType type) override;
    bool triggerTool(BottomToolbarType type, const QString& toolName) override;
    void showChatEditor(BottomToolbarType type, bool show);

    // The tools of a customisable button; none outside 0 to 10.
    static QStringList getButtonTypeName(ButtonType button);

    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    void showSubWindowRequest(ITBottomToolbarUIMgr::BottomToolbarType type,
                              ITBottomToolbarUIMgr::SubWindowType subWindowType,
                              bool show);
    void toggleFullScreenRequest(ITBottomToolbarUIMgr::BottomToolbarType type, bool fullScreen);

  public slots:
    void onRoleChanged(QSharedPointer<TMemberModel> member, TMemberRole role);
    void onCenterToolTriggered(const QString& toolName, bool checked);
    void onRightToolTriggered(const QString& toolName, bool checked);
    void onMemberServiceInitFinished(bool success, bool isFromReconnect);
    void onInviteVisibleChanged(bool visible);
    void onMemberWindowClose();
    void onSeparateChatWindowVisibleChanged(bool) {}
    void onSetBottomToolbarButtonVisible(int button, bool visible);

    // Devices and privacy dialogs.
    void onDeviceError(const QString& deviceName, int errorCode);
    void onDeviceErrorStateReset(const QString& deviceName);
    void onCurrentCameraChanged(QString id);
    void onCurrentMicrophoneChanged(QString id);
    void onCameraStateChanged(const QString& deviceId, const QString& name, int state);
    void onMicrophoneStateChanged(const QString& deviceId, const QString& name, int state);
    void onSpeakerStateChanged(const QString& deviceId, const QString& name, int state);
    void onSelfSoundLevelChanged(int soundLevel, bool aboveThreshold);
    void onCurrentMicrophoneVolumeChanged(const QString& id, int volume);
    void onCurrentSpeakerVolumeChanged(const QString& id, int volume);
    void onCmicrophoneAGCStateChanged(bool enabled);
    void onScreenSharingPrivacyRequest(bool isScreenSharing);

    // Room state, recording and sharing.
    void onRoomMemberCountChanged(unsigned int count);
    void updateToolBarMemberCount(unsigned int count);
    void showMemberRedPoint(bool show);
    void updateMicButtonText();
    void onCurrentMemberPermissionsChanged(TMemberModelSharedPointer user, bool shareEnabled);
    void onMemberBaseAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                      TMemberModelSharedPointer member);
    void onCurrentMemberRoleChanged(TMemberModelSharedPointer member, int role);
    void onMemberLargeMeetingAttributeUpdated(ITMemberListService::LargeMemberAttribute attribute,
                                              TMemberModelSharedPointer member);
    void onCurrentMemberOnStageStatusChanged(TMemberModelSharedPointer member,
                                             TOnStageStatus status);
    void onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool isChangedByRemote);
    void onRecordStateChanged(ITRecordMgr::RecordState state);
    void updateToolbarRecordButton(int state);
    void updateToolBarRecordStatus(bool recording);
    void onListItemUpdated(TShareModelSharedPointer shareModel, bool isAdded, quint64 operatorID);
    void onScreenSharingStateChanged(bool isSharing);

  private:
    using ToolHandler = void (TBottomToolbarUIMgr::*)(BottomToolbarType, bool);

    void initBtnFunctions();
    void initGlobalConnect();
    void initConnect(const ViewPage& page);
    void updateBottomCenterModel(BottomToolbarType type, const ViewPage& page);
    void updateUiData();
    void updateGeometry(const ViewPage& page);
    void onEnterRoomEvent(TInRoomEvent* event);
    void onRoomDisconnect(TInRoomEvent* event);
    void initDeviceConnect();
    void initRoomStateConnect();
    void bindVolumeActions(const ViewPage& page);
    void followCameraMenu(BottomToolbarType type);
    void layoutAllPages();
    // `done` gets true when the user chose the settings button; never
    // called while the settings window shows or the key's dialog is open.
    void showDevicePrivacyDialog(const QString& key,
                                 const QString& message,
                                 const QString& tip,
                                 std::function<void(bool)> done);
    QString getCentralToolConfigFileName() const;
    QString getRightToolConfigFileName() const;
    QString getViewModeName(BottomToolbarType type) const;
    QWidget* getCurrentMainWindow(BottomToolbarType type) const;
    bool evaluate(BottomToolbarType type, const QString& condition) const;
    bool validateCentralTrigger(const QString& toolName);
    void markAllowUse(const ViewPage& page);
    void dispatch(const QHash<QString, ToolHandler>& handlers,
                  bool central,
                  const QString& toolName,
                  bool checked);

    // Tool handlers.
    void memberBtnClicked(BottomToolbarType type, bool checked);
    void inviteBtnClicked(BottomToolbarType type, bool checked);
    void coursewareDiskBtnClicked(BottomToolbarType type, bool checked);
    // Hides a shown member list and unchecks its tools, as its close button.
    void closeMemberWindow();
    void moreSettingsBtnClicked(BottomToolbarType type, bool checked);
    void toolboxTimerBtnClicked(BottomToolbarType type, bool checked);
    void toolboxAnswerBtnClicked(BottomToolbarType type, bool checked);
    void audioOnlyBtnClicked(BottomToolbarType, bool) {}
    void leaveStageBtnClicked(BottomToolbarType type, bool checked);
    void questionnaireBtnClicked(BottomToolbarType, bool) {}
    void backToPureVideoBtnClicked(BottomToolbarType type, bool checked);
    void continueToSharingBtnClicked(BottomToolbarType type, bool checked);
    void windowsSwitchBtnClicked(BottomToolbarType type, bool checked);
    void cameraDeviceBtnClicked(BottomToolbarType type, bool checked);
    void microphoneDeviceBtnClicked(BottomToolbarType type, bool checked);
    void speakerDeviceBtnClicked(BottomToolbarType type, bool checked);
    void cameraDeviceArrowBtnClicked(BottomToolbarType type, bool checked);
    void recordBtnClicked(BottomToolbarType type, bool checked);
    void mediaShareBtnClicked(BottomToolbarType type, bool checked);
    void whiteboardShareBtnClicked(BottomToolbarType type, bool checked);
    void screenShareBtnClicked(BottomToolbarType type, bool checked);

    TInRoomEventCapture* m_capture = nullptr;
    QHash<int, ViewPage> m_pages;
    QHash<QString, ToolHandler> m_centralToolHandlers;
    QHash<QString, ToolHandler> m_rightToolHandlers;
    QHash<QString, bool> m_shownPrivacyDialogs;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
