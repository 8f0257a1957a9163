/*
 * Builds the floating tool bar of a local screen share and keeps it in step with the room until it
 * is dropped. A bar is filled from a named tool list, borrows painters from the bottom toolbar, is
 * wired to room signals and is then cut down to the user's rights; setupToolBar runs these steps
 * in an order they depend on. Later changes arrive in slots that look a button up by tool name and
 * set its check state without a trigger, so a state update is not relayed as a user's click.
 * Visibility wishes live in the manager, not in the bar.
 */
#include "old_controllers/room_scene/sharing/desktop_windows/t_screen_share_tool_bar_mgr.h"

#include <QAction>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "common/utils/kivo_edu_interpreter.h"
#include "common/utils/kivo_eval_argument_wrapper.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_bottom_toolbar_ui_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/ui/toolbar/bottom_toolbar_lookups.h"
#include "old_controllers/room_scene/sharing/desktop_windows/screen_share_window_filter.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "services/room_service_texts.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using bottom_toolbar::can;
using bottom_toolbar::currentMember;

namespace {

// Tool list names: buildElementList takes the first for a meeting bar and the second for any other
// bar type.
const QString kConferenceList = QStringLiteral("conference_desktop_tool");
const QString kLiveList = QStringLiteral("live_desktop_tool");
const QString kRecordSeparator = QStringLiteral("record_separator");
const QString kRecordId = QStringLiteral("Sorvel.ITRecordMgr");

// The record state is registered under the exact spelling used in the SIGNAL and SLOT strings,
// because a string-based connection that has to queue its argument finds the type by that name.
void registerType() {
    qRegisterMetaType<TScreenShareToolBarMgr*>();
    qRegisterMetaType<ITRecordMgr::RecordState>("ITRecordMgr::RecordState");
}

// Without an entrance service the caller gets a default-built RoomConfig instead of a null to
// check for.
RoomConfig roomConfig() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr ? entrance->roomConfig() : RoomConfig();
}

// Sets the check state of a button's action without a trigger: the tool
// list relays only the action's triggers, and the button, which follows the
// action, has its own signals blocked meanwhile.
void setCheckedSilently(KivoToolButton* button, bool checked) {
    QAction* action = button->attachedAction();
    // A button without an action has no state to set here and is left as it is.
    if (action == nullptr)
        return;
    const QSignalBlocker blocker(button);
    action->setChecked(checked);
}

}  // namespace

// Runs the registration when the QCoreApplication is constructed, so before any room exists.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TScreenShareToolBarMgr::TScreenShareToolBarMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    // The handlers keep a plain `this`; the capture is a child of the manager, which ties its life
    // to the manager's.
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    m_capture->leaveRoomHandler = [this](TInRoomEvent* event) { onLeaveRoomEvent(event); };
}

// The bar is created without a parent, so no parent deletes it; the manager has to let it go
// itself.
TScreenShareToolBarMgr::~TScreenShareToolBarMgr() {
    dropBar();
}

// A failed enter leaves the flag as it was. While it is false, setupToolBar builds nothing and
// applyRights changes nothing.
void TScreenShareToolBarMgr::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() == 0)
        m_inRoom = true;
}

// A failed leave keeps the user in the room, so the flag stays set. A successful one does not drop
// the bar; that is left to closeToolBar, the next setupToolBar or the destructor.
void TScreenShareToolBarMgr::onLeaveRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() == 0)
        m_inRoom = false;
}

void TScreenShareToolBarMgr::dropBar() {
    if (m_bar.isNull())
        return;
    ui::TScreenShareToolBar* bar = m_bar;
    // The member is cleared before the bar is hidden, so a call that comes back into the manager
    // meanwhile finds no bar and returns. Disconnecting next keeps late signals of the old bar
    // from being taken for those of its successor.
    m_bar = nullptr;
    disconnect(bar, nullptr, this, nullptr);
    bar->hide();
    bar->deleteLater();
}

// Makes a fresh bar each time instead of reusing the old one. The list must be attached before
// painters, rights and check states, since those steps find their buttons through it.
void TScreenShareToolBarMgr::setupToolBar(QAction* stopScreenShareAction) {
    if (!m_inRoom)
        return;
    m_toolBarType = ui::TScreenShareToolBar::kToolBarMeeting;
    dropBar();
    m_bar = new ui::TScreenShareToolBar(ui::TScreenShareToolBar::kToolBarMeeting);
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->addWindow(QPointer<QWidget>(m_bar.data()),
                            ITTooltipUIMgr::kWindowScreenShareToolbar);
    buildElementList();
    lendBottomPainters();
    wire();
    showRoomId();
    applyRights();
    m_bar->attachStopShareScreenAction(stopScreenShareAction);
    m_bar->enableInactiveWindowMouseResponse(true);
    followCurrentMember();
}

// Called with the new bar, in a room.
void TScreenShareToolBarMgr::buildElementList() {
    auto* list = new KivoToolElementList(
        m_toolBarType == ui::TScreenShareToolBar::kToolBarMeeting ? kConferenceList : kLiveList,
        m_bar);
    bottom_toolbar::markAllowUse(list);
    QPointer<TScreenShareToolBarMgr> self(this);
    // The list keeps this function and may call it after the manager is gone, hence the guarded
    // pointer: with no manager left, the answer for any tool is false.
    list->attachEvalInterpreter([self](const QString& name, const QString& condition) {
        return !self.isNull() && self->evaluate(name, condition);
    });
    // Evaluated once before the bar receives the list, so the bar starts from elements that have
    // already been judged.
    list->updateByEvalInterpreter();
    m_bar->attachToolBarElementList(list);
    // The wishes are laid on last, over the outcome of the evaluation, and include those made
    // while there was no bar.
    for (auto it = m_rememberedVisible.constBegin(); it != m_rememberedVisible.constEnd(); ++it)
        m_bar->setToolVisible(it.key(), it.value());
}

// The room's own rules come before the list's condition and can only refuse: in a large room the
// invite tool is false even where its condition would hold. The room configuration is read anew on
// each call, so a later evaluation sees a changed record switch.
bool TScreenShareToolBarMgr::evaluate(const QString& name, const QString& condition) const {
    const RoomConfig config = roomConfig();
    if (name == RoomService::kToolNameRecord && !config.recordToolEnabled)
        return false;
    if (name == RoomService::kToolNameInvite && config.isLargeRoom())
        return false;
    const eval_arguments arguments = KivoEvalArgumentWrapper::getEvalArguments(QString(), false);
    // The UTF-8 copy is a temporary that lives until the end of this expression, so its pointer is
    // valid for the call and no longer. Any result other than zero counts as true.
    return kivo_edu_interpreter_eval(condition.toUtf8().constData(), &arguments) != 0;
}

// Gives four tools the painter of the button with the same name in the bottom toolbar for sharing.
// A tool missing on either side is skipped and keeps its own look.
void TScreenShareToolBarMgr::lendBottomPainters() {
    auto* bottom = context_helper::inMeetingInstance<ITBottomToolbarUIMgr>();
    if (bottom == nullptr || m_bar.isNull())
        return;
    for (const QString& tool : {RoomService::kToolNameCameraDevice,
                                RoomService::kToolNameMicrophoneDevice, RoomService::kToolNameMember,
                                RoomService::kToolNameRecord}) {
        auto* twin = qobject_cast<KivoToolButton*>(
            bottom->getBottomButton(ITBottomToolbarUIMgr::kBottomToolbarSharing, tool));
        KivoToolButton* own = button(tool);
        if (twin == nullptr || own == nullptr)
            continue;
        // The painter function belongs to the other toolbar, so that toolbar is registered along
        // with it as its guard; the twin button stands in when there is no toolbar object.
        QPointer<QObject> guard(bottom->getToolbar(ITBottomToolbarUIMgr::kBottomToolbarSharing));
        own->registerPainterFunc(guard.isNull() ? twin : guard.data(), twin->painterFunc());
    }
}

// Called with the new bar, in a room.
void TScreenShareToolBarMgr::wire() {
    // A lambda cannot be a unique connection. None is needed here, as wire runs once for a bar and
    // dropBar cuts the bar's connections to the manager.
    connect(m_bar.data(), &ui::TScreenShareToolBar::toolBarButtonMaskClicked, this, [this] {
        if (!m_bar.isNull())
            m_bar->showTip(KivoWordings::m_operator_failure);
    });
    connect(m_bar.data(), &ui::TScreenShareToolBar::toolBarTriggered, this,
            &TScreenShareToolBarMgr::toolbarTriggered);
    // The receiver is the bar itself, so this connection ends with the bar and each new bar needs
    // its own.
    context_helper::tconnect(TContextEngine::kContextTypeGlobal,
                             QStringLiteral("Sorvel.ITTooltipUIMgr"),
                             SIGNAL(showTipToScreenShareWindow(const QString&)), m_bar.data(),
                             SLOT(showTip(const QString&)), Qt::UniqueConnection);
    if (TContextEngine::context(TContextEngine::kContextTypeInMeeting) != nullptr)
        context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                                 QStringLiteral("Sorvel.ITMeetingMemberListUIMgr"),
                                 SIGNAL(closeButtonClicked()), this,
                                 SLOT(onMemberCloseButtonClicked()), Qt::UniqueConnection);
    // The member and the manager both outlast a single bar, and dropBar does not cut this
    // connection. Without the unique flag, a second bar would make applyRights run twice for one
    // change.
    if (TMemberModelSharedPointer self = currentMember())
        connect(self.data(), &TMemberModel::shareEnabledChanged, this,
                &TScreenShareToolBarMgr::onCurrentMemberShareEnabledChanged, Qt::UniqueConnection);
}

// Called with the new meeting bar, in a room.
void TScreenShareToolBarMgr::showRoomId() {
    const RoomConfig config = roomConfig();
    m_bar->setMeetingId(config.roomId, config.isLargeRoom());
}

// Runs for a new bar and again whenever the member's share permission changes, so each step must
// bear being repeated.
void TScreenShareToolBarMgr::applyRights() {
    if (m_bar.isNull() || !m_inRoom)
        return;
    // One of the two ways out is taken off the menu: a user who may end the room loses the leave
    // entry, another user loses the stop entry.
    m_bar->removeToolElementMenuAction(can(ITAuthorityMgr::kAuthorityEndUpRoom)
                                           ? RoomService::kToolNameLeaveConference
                                           : RoomService::kToolNameStopConference);
    if (can(ITAuthorityMgr::kAuthorityRecord)) {
        if (auto* record = context_helper::inMeetingInstance<ITRecordMgr>()) {
            // The signal reports changes only, so the present state is applied by hand first. The
            // disconnect before the connect keeps a repeated run at one connection.
            onRecordStateChanged(record->state());
            context_helper::tdisconnect(TContextEngine::kContextTypeInMeeting, kRecordId, this);
            context_helper::tconnect(TContextEngine::kContextTypeInMeeting, kRecordId,
                                     SIGNAL(recordStateChanged(ITRecordMgr::RecordState)), this,
                                     SLOT(onRecordStateChanged(ITRecordMgr::RecordState)));
        }
    } else {
        m_bar->setToolButtonVisible(RoomService::kToolNameRecord, false);
        m_bar->removeToolElementMenuAction(kRecordSeparator);
    }
    m_bar->enableStartLiveToLiveNavigationBar(can(ITAuthorityMgr::kAuthorityIsHost));
    m_bar->enablePauseResumeLiveToLiveNavigationBar(
        can(ITAuthorityMgr::kAuthorityLargeHostOrAdmin));
}

// Pushes the present camera, microphone and speaker states into the new bar, then follows their
// signals. Both halves are needed: the signals tell nothing about a state that was already set
// when the bar was made.
void TScreenShareToolBarMgr::followCurrentMember() {
    if (TMemberModelSharedPointer self = currentMember()) {
        onCurrentMemberCameraEnableChanged(self, self->cameraEnabled(), {});
        onCurrentMemberMicrophoneEnableChanged(self, self->microphoneEnabled(), {});
        connect(self.data(), &TMemberModel::cameraEnabledChanged, this,
                &TScreenShareToolBarMgr::onCurrentMemberCameraEnableChanged, Qt::UniqueConnection);
        connect(self.data(), &TMemberModel::microphoneEnabledChanged, this,
                &TScreenShareToolBarMgr::onCurrentMemberMicrophoneEnableChanged,
                Qt::UniqueConnection);
    }
    if (auto* device = context_helper::servicesInstance<ITDeviceService>())
        onSpakerMuteChanged(device->isSpeakerMuted());
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITDeviceService"),
                             SIGNAL(speakerMuteChanged(bool)), this,
                             SLOT(onSpakerMuteChanged(bool)), Qt::UniqueConnection);
}

// Null without a bar, for a tool the bar lacks, and for a button of another class; callers check
// for null instead of asking first.
KivoToolButton* TScreenShareToolBarMgr::button(const QString& tool) const {
    return m_bar.isNull() ? nullptr : qobject_cast<KivoToolButton*>(m_bar->toCentralToolButton(tool));
}

void TScreenShareToolBarMgr::showToolBar(QScreen* screen) {
    if (m_bar.isNull())
        return;
    // The screen is set before the bar is shown, so that it does not first appear elsewhere.
    m_bar->setScreen(screen);
    m_bar->show();
    screen_share_window_filter::keepOutOfSharing(m_bar);
}

void TScreenShareToolBarMgr::closeToolBar() {
    dropBar();
}

// Brings a visible bar back to the top and repaints it. A hidden bar stays hidden, so callers may
// use this without knowing whether one is shown.
void TScreenShareToolBarMgr::updateToolBar() {
    if (m_bar.isNull() || !m_bar->isVisible())
        return;
    m_bar->raise();
    m_bar->update();
}

void TScreenShareToolBarMgr::updateTooBarElement() {
    if (m_bar.isNull())
        return;
    const TMemberModelSharedPointer self = currentMember();
    const bool onStage =
        self != nullptr && self->largeAttributes().onStageStatus() == kOnStageStatusOn;
    // For a member on stage, painting stops before the tools are evaluated again and resumes after
    // the delay, 800 ms unless set otherwise, so the steps in between are not drawn.
    if (onStage)
        m_bar->setUpdatesEnabled(false);
    m_bar->updateToolBarElementByEvalInterpreter();
    if (!onStage)
        return;
    // The manager is the timer's context: the call never outlives it.
    QPointer<ui::TScreenShareToolBar> bar(m_bar);
    // The timer holds the bar whose painting it stopped, not the member: if setupToolBar replaces
    // the bar within the delay, the new one is not touched.
    QTimer::singleShot(m_resumePaintMs, this, [bar] {
        if (bar.isNull())
            return;
        bar->setUpdatesEnabled(true);
        bar->update();
    });
}

// The wish is stored even when there is no bar, and a later wish for the same tool replaces the
// earlier one.
void TScreenShareToolBarMgr::setToolVisible(const QString& tool, bool visible) {
    m_rememberedVisible.insert(tool, visible);
    if (!m_bar.isNull())
        m_bar->setToolVisible(tool, visible);
}

void TScreenShareToolBarMgr::setToolChecked(const QString& tool, bool checked) {
    if (KivoToolButton* found = button(tool))
        setCheckedSilently(found, checked);
}

// An empty rectangle means that no bar is on view, whether it is missing or hidden.
QRect TScreenShareToolBarMgr::toolBarGeometry() const {
    return m_bar.isNull() || !m_bar->isVisible() ? QRect() : m_bar->frameGeometry();
}

void TScreenShareToolBarMgr::setNetworkDisconnect(bool disconnect) {
    if (!m_bar.isNull())
        m_bar->setNetworkDisconnect(disconnect);
}

void TScreenShareToolBarMgr::showTip(const QString& tip) {
    if (!m_bar.isNull())
        m_bar->showTip(tip);
}

// Holds for the current bar only: buildElementList gives the next one the manager's own evaluation
// again.
void TScreenShareToolBarMgr::registerElementEvalInterpreter(EvalInterpreter interpreter) {
    if (!m_bar.isNull())
        m_bar->attachToolBarElementEvalInterpreter(std::move(interpreter));
}

void TScreenShareToolBarMgr::onCurrentMemberCameraEnableChanged(QSharedPointer<TMemberModel>,
                                                                bool,
                                                                QMap<QString, QVariant>) {
    // The arguments are ignored in favour of the current member's state at this moment, so a
    // delayed signal cannot put an outdated value on the button.
    const TMemberModelSharedPointer self = currentMember();
    if (self != nullptr)
        syncCheck(RoomService::kToolNameCameraDevice, self->cameraEnabled());
}

void TScreenShareToolBarMgr::onCurrentMemberMicrophoneEnableChanged(QSharedPointer<TMemberModel>,
                                                                    bool,
                                                                    QMap<QString, QVariant>) {
    const TMemberModelSharedPointer self = currentMember();
    if (self != nullptr)
        syncCheck(RoomService::kToolNameMicrophoneDevice, self->microphoneEnabled());
}

// Acts only on a difference: with the button checked and `checked` true nothing is touched, with
// `checked` false the action is unchecked silently.
void TScreenShareToolBarMgr::syncCheck(const QString& tool, bool checked) {
    KivoToolButton* found = button(tool);
    if (found != nullptr && found->attachedAction() != nullptr &&
        found->attachedAction()->isChecked() != checked)
        setCheckedSilently(found, checked);
}

// The speaker tool is checked while the speaker is muted, the reverse of camera and microphone,
// which are checked while they are on.
void TScreenShareToolBarMgr::onSpakerMuteChanged(bool muted) {
    syncCheck(RoomService::kToolNameSpeakerDevice, muted);
}

void TScreenShareToolBarMgr::onRecordStateChanged(ITRecordMgr::RecordState state) {
    KivoToolButton* record = button(RoomService::kToolNameRecord);
    if (record == nullptr)
        return;
    // Only the recording state offers to stop; every other state shows the plain record text with
    // the button unchecked.
    const bool recording = state == ITRecordMgr::kRecordStateRecording;
    const QString text =
        recording ? KivoWordings::m_toolbar_stop_record : KivoWordings::m_toolbar_record;
    record->setText(text);
    if (QAction* action = record->attachedAction()) {
        // The button follows its action's text.
        action->setText(text);
        setCheckedSilently(record, recording);
    }
}

void TScreenShareToolBarMgr::onMemberCloseButtonClicked() {
    KivoToolButton* member = button(RoomService::kToolNameMember);
    if (m_bar.isNull() || !m_bar->isVisible() || member == nullptr ||
        member->attachedAction() == nullptr)
        return;
    // The list is already closed, so the tool is just unchecked. setChecked is no trigger, so no
    // request to hide the list goes out.
    member->attachedAction()->setChecked(false);
}

void TScreenShareToolBarMgr::onCurrentMemberShareEnabledChanged(TMemberModelSharedPointer, bool) {
    applyRights();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
