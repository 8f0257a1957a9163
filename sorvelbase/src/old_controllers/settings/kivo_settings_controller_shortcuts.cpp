// The room shortcuts that the settings controller owns from entering a room
// to leaving it.
#include <QAbstractButton>
#include <QApplication>
#include <QToolButton>

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "interfaces/managers/it_bottom_toolbar_ui_mgr.h"
#include "interfaces/managers/it_self_av_mgr.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "old_controllers/settings/kivo_room_shortcuts.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "services/room_service_texts.h"

namespace {

// Gives the room's keys their actions while the user is in a room. bindRoomShortcuts makes a new
// KivoRoomShortcuts and ties each key to a lambda, and the helper functions look up the managers
// at each press, so they hold no pointer to them between presses. Two signals of the share manager
// decide when some keys also act over other programs. releaseRoomShortcuts ends both connections
// and then deletes the object; m_roomShortcuts is null from then until the next binding.
constexpr char kTag[] = "Settings";

// Switches the user's own microphone or camera to the other state.
void toggleOwnDevice(bool camera) {
    auto* av = context_helper::inMeetingInstance<ITSelfAVMgr>();
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const QSharedPointer<TMemberModel> self = members != nullptr ? members->currentMember() : nullptr;
    // Without the manager or the current member there is no state to invert, so the key does
    // nothing.
    if (av == nullptr || !self)
        return;
    // The new state is the opposite of what the member model reports now: with cameraEnabled()
    // true the call is enableCamera(false). No state is kept here that could drift from the model.
    const bool accepted = camera ? av->enableCamera(!self->cameraEnabled())
                                 : av->enableMicrophone(!self->microphoneEnabled());
    if (!accepted)
        HALLA_WARN_LINE(kTag, "%s could not be switched", camera ? "camera" : "microphone");
}

// The member button of the bottom toolbar that is shown, as if clicked.
void toggleMemberList() {
    auto* bottom = context_helper::inMeetingInstance<ITBottomToolbarUIMgr>();
    if (bottom == nullptr)
        return;
    QToolButton* target = nullptr;
    for (auto type : {ITBottomToolbarUIMgr::kBottomToolbarSharing, ITBottomToolbarUIMgr::kBottomToolbarVideo}) {
        QToolButton* button = bottom->getBottomButton(type, RoomService::kToolNameMember);
        // The first button found is kept as a fallback and gives way only to a visible one. With a
        // hidden sharing button and a visible video button the video one is clicked; with both
        // hidden it is the sharing one.
        if (button != nullptr && (target == nullptr || button->isVisible()))
            target = button;
        if (target != nullptr && target->isVisible())
            break;
    }
    if (target != nullptr)
        target->click();
}

// A tool of the bottom toolbar the room window shows, as if picked there.
void pickOnShownBottomToolbar(const QString& tool) {
    auto* bottom = context_helper::inMeetingInstance<ITBottomToolbarUIMgr>();
    if (bottom == nullptr)
        return;
    for (auto type : {ITBottomToolbarUIMgr::kBottomToolbarSharing, ITBottomToolbarUIMgr::kBottomToolbarVideo}) {
        const QWidget* bar = bottom->getToolbar(type);
        if (bar != nullptr && bar->isVisible()) {
            // The first visible bar decides. A refusal is logged and the search still ends, so the
            // other bar is not tried, and unlike toggleMemberList there is no fallback to a hidden
            // one.
            if (!bottom->triggerTool(type, tool))
                HALLA_LINE(kTag, "%s is not to be picked now", qPrintable(tool));
            return;
        }
    }
}

// The annotation button of the shared document's page bar that the room
// shows, as if clicked: there is none while no document offers it.
void toggleAnnotation() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const auto buttons = window->findChildren<QAbstractButton*>(QStringLiteral("canvas_tool_button"));
        for (QAbstractButton* button : buttons) {
            if (button->isVisible() && button->isEnabled()) {
                button->click();
                // One press must click one button; going on could click a second one in another
                // window.
                return;
            }
        }
    }
}

}  // namespace

// The keys that still act over other programs while the user shares the
// screen.
const QStringList kKeysOverOtherPrograms = {QStringLiteral("Ctrl+."), QStringLiteral("Ctrl+,")};

// A repeated call starts afresh: the old object goes with its bindings, and deleting a null
// pointer does nothing.
void KivoSettingsController::bindRoomShortcuts() {
    delete m_roomShortcuts;
    m_roomShortcuts = new KivoRoomShortcuts(this);
    // The texts of this key and the next recur in kKeysOverOtherPrograms, so a changed key has to
    // be changed in both places.
    m_roomShortcuts->bind(QStringLiteral("Ctrl+."), [] { toggleOwnDevice(false); });
    m_roomShortcuts->bind(QStringLiteral("Ctrl+,"), [] { toggleOwnDevice(true); });
    m_roomShortcuts->bind(QStringLiteral("Ctrl+2"), [] {
        if (auto* share = context_helper::inMeetingInstance<ITShareScreenMgr>())
            share->startScreenShare();
    });
    m_roomShortcuts->bind(QStringLiteral("Q"), [this] { showMainView(true); });
    m_roomShortcuts->bind(QStringLiteral("P"), [] { toggleMemberList(); });
    m_roomShortcuts->bind(RoomService::kHotKeyB, [] {
        pickOnShownBottomToolbar(RoomService::kToolNameRoomShareCanvas);
    });
    m_roomShortcuts->bind(RoomService::kHotKeyF, [] {
        pickOnShownBottomToolbar(RoomService::kToolNameRoomShareCoursewaresDisk);
    });
    m_roomShortcuts->bind(RoomService::kHotKeyM, [] { toggleAnnotation(); });
    m_roomShortcuts->bind(QStringLiteral("Ctrl+M"), [this] { showHotKeyWindow(); });
    // The room windows hide while the user's own screen is shared.
    const QString share = QStringLiteral("Sorvel.ITShareScreenMgr");
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting, share,
                             SIGNAL(mainWindowVisibleRequest(bool)), this,
                             SLOT(onRoomWindowsShownForShare(bool)), Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting, share, SIGNAL(stopScreenShare()),
                             this, SLOT(onOwnScreenShareStopped()), Qt::UniqueConnection);
}

// The flag is inverted: false, for hidden room windows, takes the keys from other programs, and
// true gives them back.
void KivoSettingsController::onRoomWindowsShownForShare(bool shown) {
    if (m_roomShortcuts != nullptr)
        m_roomShortcuts->takeFromOtherPrograms(kKeysOverOtherPrograms, !shown);
}

// The end of the share gives the keys back by itself, without waiting for a
// mainWindowVisibleRequest(true).
void KivoSettingsController::onOwnScreenShareStopped() {
    onRoomWindowsShownForShare(true);
}

void KivoSettingsController::releaseRoomShortcuts() {
    const QString share = QStringLiteral("Sorvel.ITShareScreenMgr");
    // The signal and slot texts must stay the same as in bindRoomShortcuts, or the connection made
    // there is not found.
    context_helper::tdisconnect(TContextEngine::kContextTypeInMeeting, share,
                                SIGNAL(mainWindowVisibleRequest(bool)), this,
                                SLOT(onRoomWindowsShownForShare(bool)));
    context_helper::tdisconnect(TContextEngine::kContextTypeInMeeting, share, SIGNAL(stopScreenShare()),
                                this, SLOT(onOwnScreenShareStopped()));
    delete m_roomShortcuts;
    // onRoomWindowsShownForShare tests this pointer, and the next bindRoomShortcuts deletes it, so
    // it must not keep the old address.
    m_roomShortcuts = nullptr;
}
