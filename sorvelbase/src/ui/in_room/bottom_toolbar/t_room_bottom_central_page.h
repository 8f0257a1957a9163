// The middle section of the room's bottom toolbar: the central tool buttons
// built by the toolkit's tool bar from the element list the bottom toolbar
// manager hands in, with what the page adds on top: painters over four
// buttons (member badge and red dot, device error badges, the recording
// sign), the drop-down menus of the central buttons (built by the four menu
// factories it registers: toolbox, open shares, room more, microphone and
// speaker more menus and device consoles), and keeping the camera,
// microphone and speaker buttons in step with the local member and the
// device service. State set here never travels back as a user request
// (signals blocked). Menu widgets are found by object name, so every
// operation reaches the newest menu and does nothing before one exists.
// Main thread; owned by its parent widget.
#pragma once

#include <functional>

#include <QColor>
#include <QPointer>
#include <QSharedPointer>
#include <QTableView>

#include "common/models/member_model.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"

class KivoDeviceStringListModel;
class KivoToolBarWidgetAction;
class QAbstractItemModel;
class QToolButton;

namespace sorvel::inroom::ui {

class TRoomBottomCentralPage : public KivoToolBar {
    Q_OBJECT

  public:
    static constexpr int kPageHeight = 54;
    static constexpr int kSharingRowHeight = 36;
    static constexpr int kSharingListMaxHeight = 300;

    explicit TRoomBottomCentralPage(QWidget* parent = nullptr);
    ~TRoomBottomCentralPage() override;

    void attachCentralToolbarModel(KivoToolElementList* list);
    void updateData();

    void showCameraErrorStyle(bool on);
    void showMicrophoneErrorStyle(bool on);
    void showSpeakerErrorStyle(bool on);
    bool cameraError() const { return m_cameraError; }
    bool microphoneError() const { return m_microphoneError; }
    bool speakerError() const { return m_speakerError; }

    void updateMemberCount(unsigned count);
    void showMemberRedPoint(bool show);
    void updateRecordStatus(bool recording);
    void syncInviteCheckStatus(bool checked);

    QToolButton* toCentralToolButton(const QString& name) const;
    // The null point, with a log line, for a tool without a button.
    QPoint getCentralToolButtonPos(const QString& name) const;
    KivoToolButton* toolBarMenuMicButton() const { return m_menuMicButton; }

    void initMemberPainter();
    void initDevicesPainter();
    void initRecordPainter();

    // Menus and their bindings.
    // The model's refreshRequest() (when it has one) and its row changes
    // refresh the menu.
    void attachCurrentSharingListForCentralToolbar(QAbstractItemModel* model);
    void attachRoomLockVisibleFunc(std::function<bool()> visible);
    // The room more menu offers the chat (its pop-up window) while the bar
    // has no room for the chat box.
    void setChatEntryShown(bool shown);
    void attachMicrophoneListModel(KivoDeviceStringListModel* model);
    void attachSpeakerListModel(KivoDeviceStringListModel* model);
    void enableMicrophoneAGC(bool on);
    void enableMicrophoneVolumeSlider(bool on);
    void attachMenuSpeakerAction(QSharedPointer<QAction> action);
    void attachMenuMicrophoneAction(QSharedPointer<QAction> action);
    void attachStreamEconomizeAction(QSharedPointer<QAction> action);
    QTableView* sharingListView() const { return m_sharingListView; }

  signals:
    void microphoneVolumeChangedRequested(int volume);
    void micSettingPageRequest();
    void speakerSettingPageRequest();
    void cameraSettingPageRequest();
    void speakerVolumeChangedRequested(int volume);
    void customDeviceError(const QString& deviceName, int errorCode);

  public slots:
    void onCurrentSharingListRefresh();
    void onCurrentMemberPermissionsChanged(QSharedPointer<TMemberModel> member, bool allowed);
    void onAudioOnlyChanged(bool on);
    void setSpeakerListIndex(int index);
    void setMicrophoneIndex(int index);
    void setMicrophoneDeviceVolume(int volume);
    void onAutoMicVolumnCheckBoxClicked(bool checked);
    void setSpeakerDeviceVolume(int volume);
    void updateMicButtonText(QSharedPointer<TMemberModel> member, bool enabled);
    void onRoomAvStatusInited();
    void onCurrentMemberCameraEnableChanged(QSharedPointer<TMemberModel> member, bool enabled);
    void onCurrentMemberMicrophoneEnableChanged(QSharedPointer<TMemberModel> member, bool enabled);
    void onSpakerMuteChanged(bool muted);
    void onRoomLockStatusChanged(bool locked);

  private:
    KivoToolBarWidgetAction* createMenuFor(const QString& menuType, QAction* action);
    KivoToolBarWidgetAction* wrap(QWidget* container);
    QWidget* newMenuContainer(const QString& objectName);
    KivoToolBarWidgetAction* createRoomMoreToolboxMenu();
    KivoToolBarWidgetAction* createCurrentSharingListMenu();
    KivoToolBarWidgetAction* createRoomMoreMenu();
    KivoToolBarWidgetAction* createMicrophoneMoreMenu();
    KivoToolBarWidgetAction* createSpeakerMoreMenu();
    KivoToolBarWidgetAction* createMicrophoneConsoleMenu();
    KivoToolBarWidgetAction* createSpeakerConsoleMenu();
    KivoToolButton* newDeviceMoreMenu(const QString& settingsName,
                                      const QString& switchName,
                                      void (TRoomBottomCentralPage::*settingsSignal)());
    QWidget* newDeviceConsole(const QString& title,
                              const QString& comboName,
                              QWidget* volumeRow,
                              const QString& sliderName,
                              const QString& labelName,
                              void (TRoomBottomCentralPage::*volumeSignal)(int),
                              const QString& settingsName,
                              void (TRoomBottomCentralPage::*settingsSignal)());
    void attachDeviceListModel(const QString& comboName,
                               KivoDeviceStringListModel* model,
                               void (TRoomBottomCentralPage::*indexSlot)(int),
                               void (TRoomBottomCentralPage::*volumeSlot)(int),
                               bool withAgc);
    void setComboIndex(const QString& comboName, int index);
    void setDeviceVolume(const QString& sliderName, const QString& labelName, int volume);
    void setAudioOnlyLook(KivoToolButton* button, bool on);
    void paintDeviceError(QPainter* painter, QToolButton* button, bool error) const;
    void emitToolTriggered(const QString& name, bool checked);
    void showErrorStyle(QToolButton* button,
                        bool* flag,
                        bool on,
                        const QString& errorTip,
                        const QString& normalTip);
    void bindSwitchButton(const QString& name,
                          QSharedPointer<QAction> action,
                          const QString& checkedText,
                          const QString& uncheckedText);
    void refreshSharingsVisibility(int count);

    bool m_sharingListAllowed = false;
    std::function<bool()> m_lockRoomVisbileFunc = [] { return true; };
    bool m_cameraError = false;
    QPointer<QToolButton> m_cameraButton;
    bool m_microphoneError = false;
    QPointer<QToolButton> m_microphoneButton;
    bool m_speakerError = false;
    QPointer<QToolButton> m_speakerButton;
    QPointer<KivoToolButton> m_menuMicButton;
    bool m_recording = false;
    bool m_memberRedPoint = false;
    // The room more menu's chat row (the menu owns it).
    QPointer<QWidget> m_roomMoreChatRow;
    unsigned m_memberCount = 1;
    bool m_largeClass = false;
    QColor m_badgeOutlineColor;
    QColor m_badgeNormalColor;
    QColor m_badgeHighlightColor;
    QColor m_badgeCheckedColor;
    QPointer<QTableView> m_sharingListView;
};

}  // namespace sorvel::inroom::ui
