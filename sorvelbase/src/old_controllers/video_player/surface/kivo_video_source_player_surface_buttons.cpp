// The overlay's round buttons: binding the member's actions, the layout
// rules of large modes, the hover row of seat style, clicks and styling.
#include <QAction>
#include <QLabel>
#include <QStyle>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/models/stage_offers.h"
#include "interfaces/managers/it_self_av_mgr.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "old_controllers/video_player/video_room_lookups.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr char kTag[] = "VideoSurface";

// Tells "not set" from "set to false": a null object or a missing property returns false and
// leaves *value as it was, so callers can keep a button's visibility untouched.
bool boolProperty(const QObject* object, const char* name, bool* value) {
    const QVariant found = object ? object->property(name) : QVariant();
    if (!found.isValid())
        return false;
    *value = found.toBool();
    return true;
}

// "isSelf" true with "allow_use" false: the member may not use the device.
bool selfUseForbidden(const QObject* action) {
    // A missing "allow_use" does not forbid. With "isSelf" true and "allow_use" unset the result
    // is false; only an explicit false there gives true. A null action also gives false.
    return action && action->property("isSelf").toBool() &&
           action->property("allow_use").isValid() && !action->property("allow_use").toBool();
}

}  // namespace

void KivoVideoSourcePlayerSurface::setPermissionAction(QAction* action) {
    // Held through a QPointer, so it turns null by itself once the action is deleted;
    // addMenuPermission() relies on that to leave its entry out.
    m_permissionAction = action;
}

// This and the four setters below act on the button at once and ask no rule, so a later action
// change or layout update can overrule them. The buttons must have been built before.
void KivoVideoSourcePlayerSurface::showMicButton(bool show) {
    m_micButton->setVisible(show);
}

void KivoVideoSourcePlayerSurface::showCameraBtn(bool show) {
    m_cameraButton->setVisible(show);
}

void KivoVideoSourcePlayerSurface::showMoreBtn(bool show) {
    m_moreButton->setVisible(show);
}

void KivoVideoSourcePlayerSurface::enableMicButton(bool enable) {
    m_micButton->setEnabled(enable);
}

void KivoVideoSourcePlayerSurface::enableCameraButton(bool enable) {
    m_cameraButton->setEnabled(enable);
}

bool KivoVideoSourcePlayerSurface::isOwnTile() const {
    return video_room::isCurrentUser(nameId());
}

void KivoVideoSourcePlayerSurface::setMicAction(QAction* action) {
    m_micButton->attachAction(action, nullptr);
    // Cleared after the attach, not before, so the button ends up without text whatever the attach
    // has set.
    m_micButton->setText(QString());
    if (!action)
        return;
    // Starts from hidden. Only a large mode with "add_to_menu" true shows the button again; in
    // seat style, or without the property, it stays hidden here.
    m_micButton->hide();
    bool inMenu = false;
    if (isLargeMode() && boolProperty(action, "add_to_menu", &inMenu))
        m_micButton->setVisible(inMenu);
    // Binding the same action twice would otherwise leave two connections and run the slot twice
    // for each change.
    disconnect(m_micChanged);
    m_micChanged =
        connect(action, &QAction::changed, this, &KivoVideoSourcePlayerSurface::onMicActionChanged);
    if (m_waveButton) {
        m_waveButton->attachAction(action, nullptr);
        m_waveButton->setText(QString());
    }
    // Comes last so that a forbidden device wins over "add_to_menu".
    if (selfUseForbidden(action))
        m_micButton->hide();
}

void KivoVideoSourcePlayerSurface::onMicActionChanged() {
    if (!isLargeMode())
        return;
    // Works only as a slot, since the action is taken from sender(). Without a sender both
    // property checks fail and the visibility is kept.
    const QObject* action = sender();
    bool inMenu = false;
    if (selfUseForbidden(action))
        m_micButton->hide();
    else if (boolProperty(action, "add_to_menu", &inMenu))
        m_micButton->setVisible(inMenu);
    // Checked after the action's own properties because layout mode 4 shows no microphone button,
    // whatever the action says.
    if (video_room::currentLayoutMode() == 4)
        m_micButton->hide();
}

void KivoVideoSourcePlayerSurface::setCameraAction(QAction* action) {
    // Both connections go before the null check below, so a replaced or removed action can no
    // longer reach this button through them.
    disconnect(m_cameraDestroyed);
    disconnect(m_cameraChanged);
    m_cameraButton->attachAction(action, nullptr);
    m_cameraButton->setText(QString());
    // Final for a null action, which hides the button. With an action the steps below decide anew,
    // starting from hidden.
    m_cameraButton->setVisible(isLargeMode() && action);
    if (!action)
        return;
    m_cameraDestroyed = connect(action, &QObject::destroyed, this,
                                &KivoVideoSourcePlayerSurface::onCameraActionDestroyed);
    m_cameraButton->hide();
    bool inMenu = false;
    if (isLargeMode() && boolProperty(action, "add_to_menu", &inMenu))
        m_cameraButton->setVisible(inMenu);
    m_cameraChanged = connect(action, &QAction::changed, this,
                              &KivoVideoSourcePlayerSurface::onCameraActionChanged);
    if (selfUseForbidden(action))
        m_cameraButton->hide();
}

void KivoVideoSourcePlayerSurface::onCameraActionChanged() {
    if (!isLargeMode())
        return;
    // An action without "add_to_menu" leaves the button as it is. Seat style has returned already,
    // as its buttons belong to the hover row.
    bool inMenu = false;
    if (boolProperty(sender(), "add_to_menu", &inMenu))
        m_cameraButton->setVisible(inMenu);
}

void KivoVideoSourcePlayerSurface::onCameraActionDestroyed(QObject* action) {
    // The button's default action is already gone from its action list;
    // compare addresses only.
    if (static_cast<QObject*>(m_cameraButton->attachedAction()) == action ||
        !m_cameraButton->attachedAction())
        m_cameraButton->attachAction(nullptr, nullptr);
}

void KivoVideoSourcePlayerSurface::updateOperationViewGeometry() {
    if (!m_operationsView)
        return;
    m_operationsView->setFixedHeight(sizes().button);
    // In aspect-fit the picture may start below the tile's top, so the row follows it: a frame at
    // y 45.7 gives 8 + 45 = 53, the fraction being cut off. In aspect-fill the row stays at 8.
    const int y0 = m_fitMode == kFitModeAspectFit ? 8 + static_cast<int>(m_frameRect.y()) : 8;
    if (isLargeMode()) {
        place(m_operationsView, QPoint(0, y0));
        return;
    }
    // In seat style the row has a place only while hovered; showHoverRow() sets the flag.
    if (!m_rowShown)
        return;
    int n = 0;
    for (const QWidget* button :
         {static_cast<QWidget*>(m_cameraButton), static_cast<QWidget*>(m_micButton),
          static_cast<QWidget*>(m_moreButton)}) {
        // isHidden() reports the button's own hide flag. isVisible() would also be false while a
        // parent is hidden, and the count would then drop to 0.
        if (!button->isHidden())
            ++n;
    }
    const int w = width();
    // Takes 28 per button, 4 between neighbours and 16 for the margins: three buttons give 84 + 8
    // + 16 = 108. In a tile 300 wide, (300 - 108) / 2 = 96 stays free to the right of the view, so
    // a view 300 wide is placed at x = -96 and ends at 204.
    const int rowWidth = 28 * n + 4 * (n - 1) + 16;
    place(m_operationsView, QPoint(w - m_operationsView->width() - (w - rowWidth) / 2,
                                   (height() - m_operationsView->height()) / 2));
}

void KivoVideoSourcePlayerSurface::updateLargSizeModeOperationsVisibleState() {
    if (m_surfaceMode == kScreenShareStyle) {
        HALLA_INFO << "screenShareMode not update";
        return;
    }
    const int layoutMode = video_room::currentLayoutMode();
    // An unknown layout mode changes nothing; the buttons keep their last state.
    if (layoutMode < 1 || layoutMode > 4)
        return;
    // Only the more button is set here. Camera and microphone keep the visibility their actions
    // gave them.
    if (layoutMode == 3) {
        m_moreButton->show();
        return;
    }
    if (layoutMode == 4) {
        m_cameraButton->hide();
        m_micButton->hide();
        m_moreButton->hide();
        return;
    }
    const TMemberModelSharedPointer member = getMemberByID(nameId());
    const bool manyVideos = videoSourceCount() > 1;
    // Applies to layout mode 1 only. A member that cannot be found is not taken as virtual and
    // falls through to the rules on rights.
    if (layoutMode == 1 && member && member->isVirtual()) {
        m_cameraButton->hide();
        m_micButton->hide();
        m_moreButton->hide();
        return;
    }
    const TMemberModelSharedPointer self = video_room::currentMember();
    if (!self) {
        HALLA_LINE(kTag, "no current member, buttons unchanged");
        return;
    }
    // On the own tile the user's rights decide for each device; on another member's tile the
    // manager role decides for both.
    if (isOwnTile()) {
        m_cameraButton->setVisible(video_room::can(ITAuthorityMgr::kAuthorityOpenSelfCamera));
        m_micButton->setVisible(video_room::can(ITAuthorityMgr::kAuthorityOpenSelfMicrophone));
    } else {
        const bool manager = video_room::isManagerRole(self->role());
        m_cameraButton->setVisible(manager);
        m_micButton->setVisible(manager);
    }
    // With a single source, layout mode 1 would have nothing to offer: its one menu entry, see
    // only him, also needs more than one.
    m_moreButton->setVisible(manyVideos);
}

void KivoVideoSourcePlayerSurface::showHoverRow(const TMemberModelSharedPointer& member) {
    // updateOperationViewGeometry() places the seat-style row only after this is set.
    m_rowShown = true;
    m_mask->setGeometry(rect());
    m_mask->show();
    // Puts the mask right below the buttons; above them it would cover them and take their clicks.
    m_mask->stackUnder(m_operationsView);
    // Here a name away from the bottom right counts as hidden too and goes into the tooltip, while
    // the labels are really hidden only when the camera is off.
    const bool nameHidden = (member && !member->cameraEnabled()) || !m_bottomRight;
    if (member && !member->cameraEnabled()) {
        m_nameLabel->hide();
        m_roleLabel->hide();
        m_waveButton->hide();
    }
    // The buttons take the name's place: the tile itself tells whose it is.
    setToolTip(nameHidden ? memberName() + nameSuffix() : QString());
}

void KivoVideoSourcePlayerSurface::hideHoverRow(const TMemberModelSharedPointer& member) {
    setToolTip(QString());
    m_mask->hide();
    m_nameLabel->show();
    // An empty role label must not come back, nor the wave of a virtual member. An unknown member
    // gets the wave. The caller clears m_rowShown, not this method.
    m_roleLabel->setVisible(!m_roleLabel->text().isEmpty());
    m_waveButton->setVisible(!(member && member->isVirtual()));
}

void KivoVideoSourcePlayerSurface::updateOperationViewHoverShow(bool hovered) {
    if (isLargeMode())
        return;
    const TMemberModelSharedPointer member = getMemberByID(nameId());
    // Handled before the member lookup, so the mask goes away even when the member has left the
    // room while hovered.
    if (!hovered) {
        m_rowShown = false;
        m_cameraShown = false;
        m_micShown = false;
        hideHoverRow(member);
        return;
    }
    if (!member)
        return;
    const TMemberModelSharedPointer self = video_room::currentMember();
    if (!self) {
        HALLA_LINE(kTag, "no current member, hover ignored");
        return;
    }
    const bool own = isOwnTile();
    const bool manager = video_room::isManagerRole(self->role());
    const bool cameraRight = video_room::can(ITAuthorityMgr::kAuthorityOpenSelfCamera);
    const bool micRight = video_room::can(ITAuthorityMgr::kAuthorityOpenSelfMicrophone);
    const bool manyVideos = videoSourceCount() > 1;
    // In layout mode 2 each viewer gets a row: the owner by rights, a manager with all buttons,
    // anyone else with the more button only if there are several sources.
    if (video_room::currentLayoutMode() == 2) {
        if (own) {
            m_cameraShown = cameraRight;
            m_micShown = micRight;
            m_moreShown = manyVideos;
        } else if (manager) {
            m_cameraShown = m_micShown = m_moreShown = true;
        } else {
            m_cameraShown = m_micShown = false;
            m_moreShown = manyVideos;
        }
        showHoverRow(member);
        return;
    }
    if (own) {
        m_cameraShown = cameraRight;
        m_micShown = micRight;
        // A student's own menu offers leaving the stage: nothing before it.
        m_moreShown = video_room::roomType() == 5 && !manager && stage_offers::isOnStage(*self);
        if (m_moreShown)
            showHoverRow(member);
        return;
    }
    if (manager) {
        m_cameraShown = m_micShown = true;
        // A manager gets the more button only over attendees and guests; over other roles just the
        // two device buttons.
        m_moreShown = member->role() == kMemberRoleAttendee || member->role() == kMemberRoleGuest;
        showHoverRow(member);
        return;
    }
    // Neither the owner nor a manager: no button applies, so the name is shown again instead of an
    // empty row.
    m_rowShown = m_cameraShown = m_micShown = m_moreShown = false;
    hideHoverRow(member);
}

void KivoVideoSourcePlayerSurface::onMicrophoneButtonClicked() {
    toggleDevice(false);
}

void KivoVideoSourcePlayerSurface::onCameraButtonClicked() {
    toggleDevice(true);
}

// Asks for the opposite of the state in the member model and changes nothing locally. Own devices
// go through the audio/video manager, those of others through the member list.
void KivoVideoSourcePlayerSurface::toggleDevice(bool camera) {
    const TMemberModelSharedPointer self = video_room::currentMember();
    if (!self) {
        HALLA_LINE(kTag, "no current member, %s click ignored", camera ? "camera" : "microphone");
        return;
    }
    if (isOwnTile()) {
        // Managers switch their own devices from the tool bar only; the
        // camera rule also covers assistants.
        const int role = self->role();
        // An assistant host's own microphone click gets past this check; the same user's camera
        // click ends here.
        if (role == kMemberRoleAdmin || role == kMemberRoleHost ||
            (camera && role == kMemberRoleAssistantHost))
            return;
        ITSelfAVMgr* av = context_helper::inMeetingInstance<ITSelfAVMgr>();
        if (!av)
            HALLA_LINE(kTag, "no self audio/video manager");
        else if (camera)
            av->enableCamera(!self->cameraEnabled());
        else
            av->enableMicrophone(!self->microphoneEnabled());
        return;
    }
    const TMemberModelSharedPointer member = getMemberByID(nameId());
    ITMemberListService* members = video_room::memberList();
    if (!member || !members) {
        HALLA_LINE(kTag, "member of %s not found", nameId().toUtf8().constData());
        return;
    }
    if (camera)
        members->updateAttribute(member->id(), ITMemberListService::kAttributeCameraEnabled,
                                 !member->cameraEnabled(), nullptr, nullptr, nullptr);
    else
        members->updateAttribute(member->id(), ITMemberListService::kAttributeMicrophoneEnabled,
                                 !member->microphoneEnabled(), nullptr, nullptr, nullptr);
}

QString KivoVideoSourcePlayerSurface::buttonSheet() const {
    const Sizes& s = sizes();
    // Half the button size as radius makes a circle: size 28 gives 14. A plain %1 ignores the
    // locale, so the alpha keeps its decimal point, as a style sheet needs.
    return QStringLiteral(
               "KivoToolButton { background-color: rgba(0,0,0,%1); border: none; "
               "border-radius: %2px; } ")
        .arg(s.alpha, 0, 'g')
        .arg(s.button / 2);
}

void KivoVideoSourcePlayerSurface::setButtonHovered(QToolButton* button, bool hovered) {
    const int radius = sizes().button / 2;
    if (!hovered) {
        button->setCursor(Qt::ArrowCursor);
        button->setStyleSheet(buttonSheet());
    } else {
        button->setCursor(Qt::PointingHandCursor);
        // Only the more button turns blue; camera and microphone get the same dark background.
        const char* color = button == m_moreButton  ? "rgba(10,132,254,0.9)"
                            : button == m_micButton ? "rgba(0,0,0, 0.9)"
                                                    : "rgba(0,0,0,0.9)";
        button->setStyleSheet(
            QStringLiteral("KivoToolButton {  background-color: %1; border: none; "
                           "border-radius: %2px;} ")
                .arg(QLatin1String(color))
                .arg(radius));
    }
    // Makes the style work out the button's look again under the new sheet before the repaint.
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}
