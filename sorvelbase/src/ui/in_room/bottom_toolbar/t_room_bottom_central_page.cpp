/*
 * Draws the state marks on the central tool buttons and keeps the buttons' checked state in step
 * with the local member and the speaker. attachCentralToolbarModel() comes first: it fills the bar
 * from the list, looks up the device buttons and installs the painters. The painters read the
 * page's count, flags and colours at paint time, so a setter has only to store its value before
 * the button is drawn again. Present member and speaker values are pushed by
 * onRoomAvStatusInited(), which then subscribes to their changes. Lambdas handed to the tool bar
 * hold the page through a QPointer and do nothing once it is gone.
 */
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

#include <QPainter>
#include <QPainterPath>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_bar_widget_action.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "services/room_service_texts.h"
#include "ui/in_room/bottom_toolbar/member_badge_text.h"

namespace sorvel::inroom::ui {

namespace {

constexpr char kLogTag[] = "Central Toolbar";
constexpr int kLargeClassType = 5;

// Picks the badge's box by the number of characters in its text; top and height stay the same
// while the left edge moves out as the text grows. "7" gets 14 wide from x 30, "42" gets 18 from x
// 27, "999" gets 22 from x 25, and "999+", "1.2k" or the five characters of "12.0w" share the 30
// wide box from x 21.
QRectF badgeRect(int textLength) {
    switch (textLength) {
        case 1:
            return QRectF(30, 21, 14, 10);
        case 2:
            return QRectF(27, 21, 18, 10);
        case 3:
            return QRectF(25, 21, 22, 10);
        default:
            return QRectF(21, 21, 30, 10);
    }
}

QColor themeColor(const char* item) {
    return QColor(KivoThemer::instance()->themeItem(QString::fromLatin1(item)));
}

}  // namespace

TRoomBottomCentralPage::TRoomBottomCentralPage(QWidget* parent) : KivoToolBar(parent) {
    setFixedHeight(kPageHeight);
    // Signal and slot are matched by their text at run time, so renaming onRoomAvStatusInited() or
    // changing its parameters without changing this string still compiles but loses the
    // connection.
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITSelfAVMgr"), SIGNAL(avStatusInited()), this,
                             SLOT(onRoomAvStatusInited()), Qt::UniqueConnection);
    QPointer<TRoomBottomCentralPage> guard(this);
    for (const QString& type :
         {RoomService::kToolMenuTypeTableView, RoomService::kToolMenuTypeMore,
          RoomService::kToolMenuTypeDeviceConsole, RoomService::kToolMenuTypeToolbox}) {
        // The type is captured by value because the list the loop runs over is gone by the time a
        // menu is asked for. Registration happens in the constructor, hence before an element list
        // can be attached.
        registerCustomMenuWidgetFunc(type, [guard, type](QAction* action, QAction*, const QSize&) {
            return guard ? guard->createMenuFor(type, action) : nullptr;
        });
    }
}

TRoomBottomCentralPage::~TRoomBottomCentralPage() = default;

// Binds the bar to its list. The steps depend on their order: the tools are set first, the buttons
// are then looked up by name, and the painters come last because initDevicesPainter() looks up the
// share button as well.
void TRoomBottomCentralPage::attachCentralToolbarModel(KivoToolElementList* list) {
    setToolElements(list);
    // The new open-shares menu has no list yet: nothing to offer until one
    // reports shares.
    refreshSharingsVisibility(0);
    // A tool that is not in the bar leaves its pointer null, and the code below and the painters
    // skip it. The pointers also turn null by themselves when a button is deleted.
    m_cameraButton = toCentralToolButton(RoomService::kToolNameCameraDevice);
    m_speakerButton = toCentralToolButton(RoomService::kToolNameSpeakerDevice);
    m_microphoneButton = toCentralToolButton(RoomService::kToolNameMicrophoneDevice);
    // The microphone entry of the menu works by clicking the toolbar's button, so both take the
    // same path. The unique connection matters when a list is attached again: a second one would
    // turn one press into two clicks.
    if (m_menuMicButton && m_microphoneButton)
        connect(m_menuMicButton.data(), &QToolButton::clicked, m_microphoneButton.data(),
                &QToolButton::click, Qt::UniqueConnection);
    if (m_speakerButton) {
        setToolElementVisible(RoomService::kToolNameSpeakerDevice, false);
        m_speakerButton->hide();
        // Without its tool the arrow would read as a second camera arrow.
        setToolElementVisible(RoomService::kToolNameSpeakerDeviceArrow, false);
    }
    if (m_cameraButton) {
        QPointer<TRoomBottomCentralPage> guard(this);
        // A button following its action's toggle is already that action's
        // trigger; relaying it too would dispatch one click twice.
        connect(m_cameraButton.data(), &QToolButton::toggled, this, [guard](bool checked) {
            if (!guard || guard->m_cameraButton.isNull())
                return;
            // Compares the two states at the moment of the toggle. If the button turns checked
            // while its action is still unchecked, or it has no action, the list gets
            // triggered(camera, true) from here; if the action is already checked, nothing is
            // emitted.
            QAction* action = KivoToolButton::actionOf(guard->m_cameraButton);
            if (action == nullptr || action->isChecked() != checked)
                guard->emitToolTriggered(RoomService::kToolNameCameraDevice, checked);
        });
    }
    initMemberPainter();
    initDevicesPainter();
    initRecordPainter();
}

// Emits the list's own signal on its behalf, so listeners of the list hear it like a trigger from
// the list itself. Without a list the call is dropped.
void TRoomBottomCentralPage::emitToolTriggered(const QString& name, bool checked) {
    if (KivoToolElementList* list = currentToolElements())
        emit list->triggered(name, checked);
}

// Pulls the member and speaker state again; repeating it is harmless because the connections made
// on the way are unique.
void TRoomBottomCentralPage::updateData() {
    onRoomAvStatusInited();
}

QToolButton* TRoomBottomCentralPage::toCentralToolButton(const QString& name) const {
    return toToolButton(name);
}

QPoint TRoomBottomCentralPage::getCentralToolButtonPos(const QString& name) const {
    QToolButton* button = toCentralToolButton(name);
    if (!button) {
        HALLA_LINE(kLogTag, "button is no exist:%s", name.toUtf8().constData());
        return QPoint();
    }
    return pos() + mapFromGlobal(button->mapToGlobal(button->pos()));
}

// Room type and theme colours are read once, here, and not at each paint: a later change of either
// shows only after this runs again. Without an entrance service the room counts as not large, so
// 1200 members read "999+".
void TRoomBottomCentralPage::initMemberPainter() {
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    m_largeClass = entrance && entrance->roomConfig().conferenceType == kLargeClassType;
    m_badgeOutlineColor = QColor(QStringLiteral("#242424"));
    m_badgeNormalColor = themeColor(Theme::Color::kNormal);
    m_badgeHighlightColor = themeColor(Theme::Color::kHighlight);
    m_badgeCheckedColor = themeColor(Theme::Color::kToolbarTextChecked);

    QPointer<TRoomBottomCentralPage> guard(this);
    registerPainterFunc(
        RoomService::kToolNameMember, QPointer<QObject>(this),
        [guard](QPainter* painter, const QSize& iconSize, QIcon::Mode mode) {
            if (!guard)
                return;
            TRoomBottomCentralPage* page = guard.data();
            // A count of 0 is corrected in the field itself, so the page holds 1 from the first
            // paint on.
            if (page->m_memberCount == 0)
                page->m_memberCount = 1;
            const QString text = memberBadgeText(page->m_memberCount, page->m_largeClass);
            const QRectF rect = badgeRect(text.size());
            QPen pen(page->m_badgeOutlineColor, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            QFont font = page->font();
            font.setPixelSize(9);
            font.setBold(true);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(pen);
            painter->setFont(font);
            // Normal is the fallback, so a disabled icon gets the normal colour too.
            QColor fill = page->m_badgeNormalColor;
            if (mode == QIcon::Active)
                fill = page->m_badgeHighlightColor;
            else if (mode == QIcon::Selected)
                fill = page->m_badgeCheckedColor;
            QPainterPath path;
            path.addRoundedRect(rect, 5, 5, Qt::AbsoluteSize);
            // The outline goes first and the fill over it. The pen is 3 wide and centred on the
            // edge, so the fill covers its inner half and about 1.5 stays visible around the
            // badge. Swapping the two calls would let the outline eat into the badge. The text
            // then uses the same pen, hence the outline's dark colour.
            painter->drawPath(path);
            painter->fillPath(path, fill);
            painter->drawText(rect, Qt::AlignCenter, text);
            if (page->m_memberRedPoint) {
                painter->save();
                painter->setPen(QColor(QStringLiteral("#ff4c4e")));
                painter->setBrush(QColor(QStringLiteral("#ff4c4e")));
                // The dot hangs from the icon's right edge, not from the badge: with an icon 50
                // wide its centre is at x 38, y 7. The save and restore around it keep the red pen
                // and brush from whatever is painted next.
                painter->drawEllipse(QPointF(iconSize.width() - 12, 7), 3.5, 3.5);
                painter->restore();
            }
        });
}

// Draws the error disc with the theme's icon scaled into it. The button serves only as a check
// that the tool exists. Pen, brush and render hints are left changed, so callers wrap the call in
// save() and restore().
void TRoomBottomCentralPage::paintDeviceError(QPainter* painter,
                                              QToolButton* button,
                                              bool error) const {
    if (!button || !error)
        return;
    const QRectF rect(28, 20, 12, 12);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter->setPen(QPen(QColor(36, 36, 36), 2));
    painter->setBrush(QColor(235, 46, 31));
    painter->drawEllipse(rect);
    const QPixmap icon = KivoThemer::instance()->truncateIcon(
        QString::fromLatin1(Theme::Icon::kDeviceErrorIcon), QIcon::Normal);
    // With no icon in the theme the plain red disc still marks the error.
    if (!icon.isNull()) {
        QRectF iconRect(0, 0, 12, 12);
        iconRect.moveCenter(rect.center());
        painter->drawPixmap(iconRect, icon, QRectF(icon.rect()));
    }
}

// Installs the error badges and sets up the share button. Flags are read at paint time, so an
// error reported before the button is drawn still shows.
void TRoomBottomCentralPage::initDevicesPainter() {
    QPointer<TRoomBottomCentralPage> guard(this);
    registerPainterFunc(
        RoomService::kToolNameCameraDevice, QPointer<QObject>(this),
        [guard](QPainter* painter, const QSize&, QIcon::Mode) {
            // The camera badge needs a checked button as well as the error flag: while the camera
            // button is unchecked the flag stays stored but nothing is drawn. The microphone
            // follows the same rule.
            if (!guard || !guard->m_cameraButton || !guard->m_cameraButton->isChecked())
                return;
            painter->save();
            guard->paintDeviceError(painter, guard->m_cameraButton, guard->m_cameraError);
            painter->restore();
        });
    registerPainterFunc(
        RoomService::kToolNameMicrophoneDevice, QPointer<QObject>(this),
        [guard](QPainter* painter, const QSize&, QIcon::Mode) {
            if (!guard || !guard->m_microphoneButton || !guard->m_microphoneButton->isChecked())
                return;
            painter->save();
            guard->paintDeviceError(painter, guard->m_microphoneButton, guard->m_microphoneError);
            painter->restore();
        });
    registerPainterFunc(RoomService::kToolNameSpeakerDevice, QPointer<QObject>(this),
                        [guard](QPainter* painter, const QSize&, QIcon::Mode mode) {
                            // The speaker goes by icon mode instead of checked state, since its
                            // button is checked when the speaker is muted. Hovered, selected and
                            // disabled icons carry no badge.
                            if (!guard || mode != QIcon::Normal)
                                return;
                            painter->save();
                            guard->paintDeviceError(painter, guard->m_speakerButton,
                                                    guard->m_speakerError);
                            painter->restore();
                        });
    // Needs the tools to be in the bar already; without a share tool, or without an action on it,
    // the matching part is skipped.
    if (KivoToolButton* share = toToolButton(RoomService::kToolNameRoomShareScreenShare)) {
        if (QAction* action = KivoToolButton::actionOf(share))
            action->setProperty("enable_menu_click", true);
        share->enableHoverDetected(false);
        share->enableMenuArrow(false);
        share->enableMenu(false);
    }
}

void TRoomBottomCentralPage::initRecordPainter() {
    QPointer<TRoomBottomCentralPage> guard(this);
    registerPainterFunc(RoomService::kToolNameRecord, QPointer<QObject>(this),
                        [guard](QPainter* painter, const QSize&, QIcon::Mode) {
                            if (!guard)
                                return;
                            painter->save();
                            painter->setRenderHint(QPainter::Antialiasing);
                            painter->setPen(Qt::NoPen);
                            painter->setBrush(QColor(QStringLiteral("#ff0101")));
                            // Both signs are 8 across and sit around the same spot: the square
                            // spans x 23.5 to 31.5, the circle x 23.6 to 31.6, both y 13 to 21.
                            // Move them together, or the sign jumps when recording starts.
                            if (guard->m_recording)
                                painter->drawRect(QRectF(23.5, 13, 8, 8));
                            else
                                painter->drawEllipse(QPointF(27.6, 17), 4, 4);
                            painter->restore();
                        });
}

// Runs on the engine's signal and from updateData(), possibly many times. Current values are
// applied before subscribing, because the signals report only later changes. A missing service or
// member is skipped, and a later call can still pick it up.
void TRoomBottomCentralPage::onRoomAvStatusInited() {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer member =
        members ? members->currentMember() : TMemberModelSharedPointer();
    if (member) {
        onCurrentMemberCameraEnableChanged(member, member->cameraEnabled());
        onCurrentMemberMicrophoneEnableChanged(member, member->microphoneEnabled());
        // Qt::UniqueConnection works with named member functions but not with lambdas, so turning
        // these slots into lambdas would break the guard against double connections on the next
        // run.
        connect(member.data(), &TMemberModel::cameraEnabledChanged, this,
                &TRoomBottomCentralPage::onCurrentMemberCameraEnableChanged, Qt::UniqueConnection);
        connect(member.data(), &TMemberModel::microphoneEnabledChanged, this,
                &TRoomBottomCentralPage::onCurrentMemberMicrophoneEnableChanged,
                Qt::UniqueConnection);
    }
    if (auto* devices = context_helper::servicesInstance<ITDeviceService>())
        onSpakerMuteChanged(devices->isSpeakerMuted());
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITDeviceService"),
                             SIGNAL(speakerMuteChanged(bool)), this,
                             SLOT(onSpakerMuteChanged(bool)), Qt::UniqueConnection);
}

// Takes the state from the member and not from the signal's argument, so a late signal still
// leaves the button at the member's present value.
void TRoomBottomCentralPage::onCurrentMemberCameraEnableChanged(QSharedPointer<TMemberModel> member,
                                                                bool) {
    if (!m_cameraButton || !member)
        return;
    KivoToolButton::setActionCheckedSilently(m_cameraButton, member->cameraEnabled());
}

void TRoomBottomCentralPage::onCurrentMemberMicrophoneEnableChanged(
    QSharedPointer<TMemberModel> member,
    bool enabled) {
    if (!m_microphoneButton)
        return;
    // The button follows the member, while the menu text below follows the argument. A null member
    // therefore leaves the button alone but still changes the text.
    if (member)
        KivoToolButton::setActionCheckedSilently(m_microphoneButton, member->microphoneEnabled());
    if (m_menuMicButton)
        m_menuMicButton->setText(enabled ? KivoWordings::m_close_microphone
                                         : KivoWordings::m_conference_advanced_mic_on);
}

// Checked means muted here, the opposite sense of the camera and microphone buttons. The slot's
// name is also spelled in the text-based connection above, so both must change together.
void TRoomBottomCentralPage::onSpakerMuteChanged(bool muted) {
    QToolButton* speaker = toCentralToolButton(RoomService::kToolNameSpeakerDevice);
    if (speaker)
        KivoToolButton::setActionCheckedSilently(speaker, muted);
}

// Shared by the three device setters. The flag is stored only when the button has an action, so
// the flag and the tooltip change together or not at all.
void TRoomBottomCentralPage::showErrorStyle(QToolButton* button,
                                            bool* flag,
                                            bool on,
                                            const QString& errorTip,
                                            const QString& normalTip) {
    QAction* action = KivoToolButton::actionOf(button);
    if (!action)
        return;
    *flag = on;
    action->setToolTip(on ? errorTip : normalTip);
}

void TRoomBottomCentralPage::showCameraErrorStyle(bool on) {
    showErrorStyle(m_cameraButton, &m_cameraError, on, KivoWordings::m_camera_error,
                   KivoWordings::m_open_or_close_camera);
}

void TRoomBottomCentralPage::showMicrophoneErrorStyle(bool on) {
    showErrorStyle(m_microphoneButton, &m_microphoneError, on, KivoWordings::m_microphone_error,
                   KivoWordings::m_open_or_close_microphone);
}

void TRoomBottomCentralPage::showSpeakerErrorStyle(bool on) {
    showErrorStyle(m_speakerButton, &m_speakerError, on, KivoWordings::m_speaker_error,
                   KivoWordings::m_open_or_close_speaker);
}

// The count is stored before repaint(), which paints at once and reads it. Without a member button
// the value is kept for the first paint of one.
void TRoomBottomCentralPage::updateMemberCount(unsigned count) {
    m_memberCount = count;
    if (QToolButton* member = toCentralToolButton(RoomService::kToolNameMember))
        member->repaint();
}

void TRoomBottomCentralPage::showMemberRedPoint(bool show) {
    m_memberRedPoint = show;
    if (QToolButton* member = toCentralToolButton(RoomService::kToolNameMember))
        member->repaint();
}

void TRoomBottomCentralPage::updateRecordStatus(bool recording) {
    m_recording = recording;
    // Unlike repaint(), update() only schedules the painting, so several changes in a row can end
    // in a single paint.
    if (QToolButton* record = toCentralToolButton(RoomService::kToolNameRecord))
        record->update();
}

// Brings the invite entries to one state: the two list tools with their buttons, then the
// collapsed entry's menu action and button. setChecked() on a button emits toggled() but not
// clicked(), so code listening for clicks does not take this for a user's press. Without a list
// nothing is touched, the collapsed entry included.
void TRoomBottomCentralPage::syncInviteCheckStatus(bool checked) {
    KivoToolElementList* list = currentToolElements();
    if (!list)
        return;
    for (const QString& name : {RoomService::kToolNameInvite, RoomService::kToolNameMoreInvite}) {
        list->setToolChecked(name, checked, false, true);
        if (QToolButton* button = toCentralToolButton(name))
            button->setChecked(checked);
    }
    if (KivoToolBarWidgetAction* menu = toToolElementMenuAction(RoomService::kToolNameShrinkInvite))
        menu->setChecked(checked);
    if (QToolButton* shrink = toCentralToolButton(RoomService::kToolNameShrinkInvite))
        shrink->setChecked(checked);
}

}  // namespace sorvel::inroom::ui
