/*
 * Reads share and draw rights from the member list and turns each change into attribute requests
 * to that list. A request changes no right here: the list later reports the attribute, and that
 * report becomes the signals listeners hear. The one state kept is what each large-room grant
 * found of the member's draw right, which the later withdrawal depends on. Services are looked up
 * at each call, and a missing one reads as no right or drops the request.
 */
#include "managers/in_room/logic/share_authority/t_share_authority_mgr.h"

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

ITMemberListService* memberList() {
    return context_helper::servicesInstance<ITMemberListService>();
}

TMemberModelSharedPointer memberWithId(const QString& userId) {
    const ITMemberListService* members = memberList();
    return members ? members->getMemberWithUserID(userId) : TMemberModelSharedPointer();
}

TMemberModelSharedPointer currentMember() {
    const ITMemberListService* members = memberList();
    return members ? members->currentMember() : TMemberModelSharedPointer();
}

// Without an entrance service the room counts as not large, so both rights then change together.
bool isLargeRoom() {
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance && entrance->roomConfig().isLargeRoom();
}

// The share right carries the draw right: share on with draw off still gives true. A null member
// has neither.
bool drawRightOf(const TMemberModelSharedPointer& member) {
    return member && (member->shareEnabled() || member->drawEnabled());
}

// No caller and no answers: a refused change leaves the member's flags as
// they were, which is all the menus show.
void request(const QString& userId, ITMemberListService::MemberBaseAttribute attribute, bool on) {
    if (ITMemberListService* members = memberList())
        members->updateAttribute(userId, attribute, QVariant(on), QPointer<QObject>(), {}, {});
}

void showOnMainWindows(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, false);
}

}  // namespace

TShareAuthorityMgr::TShareAuthorityMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    // Registered under the qualified spelling the signal uses, which Qt needs to find the type by
    // name, for example to queue the signal.
    qRegisterMetaType<ITShareAuthorityMgr::ShareAuthorityError>(
        "ITShareAuthorityMgr::ShareAuthorityError");
    m_capture->enterRoomHandler = [this](TInRoomEvent*) { onEnterRoomEvent(); };
    // Leaving needs no cleanup: the remembered grants go with this object.
    m_capture->leaveRoomHandler = [](TInRoomEvent*) {};
}

TShareAuthorityMgr::~TShareAuthorityMgr() = default;

bool TShareAuthorityMgr::canShare(const QString& userId) const {
    const TMemberModelSharedPointer member = memberWithId(userId);
    return member && member->shareEnabled();
}

bool TShareAuthorityMgr::canDraw(const QString& userId) const {
    return drawRightOf(memberWithId(userId));
}

bool TShareAuthorityMgr::canShare() const {
    const TMemberModelSharedPointer member = currentMember();
    return member && member->shareEnabled();
}

bool TShareAuthorityMgr::canDraw() const {
    return drawRightOf(currentMember());
}

void TShareAuthorityMgr::setEnabledShare(const QString& userId, bool enable) {
    const TMemberModelSharedPointer member = memberWithId(userId);
    if (!member)
        return;
    // A repeated grant must stop here. Let through, it would find drawing already on, overwrite
    // kDrawStateGrantedWithShare, and the later withdrawal would leave drawing on.
    if (member->shareEnabled() == enable) {
        HALLA_WARNING.nospace() << "setEnabledShare is same " << enable;
        return;
    }
    if (!isLargeRoom()) {
        request(userId, ITMemberListService::kAttributeShareEnabled, enable);
        request(userId, ITMemberListService::kAttributeDrawEnabled, enable);
        return;
    }
    // Read before the list applies the share change.
    const bool couldDraw = member->drawEnabled();
    request(userId, ITMemberListService::kAttributeShareEnabled, enable);
    if (enable) {
        // Per member: another member's grant must not decide what this
        // member's withdrawal takes away.
        const DrawStateOnShareGrant state =
            couldDraw ? kDrawStateAlreadyAllowed : kDrawStateGrantedWithShare;
        m_drawStateOnShareGrant.insert(userId, state);
        if (state == kDrawStateGrantedWithShare)
            request(userId, ITMemberListService::kAttributeDrawEnabled, true);
    } else if (drawStateOnShareGrant(userId) == kDrawStateGrantedWithShare) {
        // Drawing off before the grant records 2, so the withdrawal ends drawing too. Drawing on
        // before it records 1 and stays on. Without a recorded grant the value is 0 and drawing
        // also stays.
        request(userId, ITMemberListService::kAttributeDrawEnabled, false);
    }
}

void TShareAuthorityMgr::setEnabledDraw(const QString& userId, bool enable) {
    const TMemberModelSharedPointer member = memberWithId(userId);
    if (!member)
        return;
    // Sharing implies drawing, so the draw right stays while the member may share; the share right
    // has to go first. The refusal reaches listeners as a signal and the user as a tooltip, and no
    // request is sent.
    if (member->shareEnabled() && !enable) {
        emit setEnabledShareResponse(kShareAuthorityErrorDrawWhileSharing);
        HALLA_WARNING << "can not forbiden draw because share is ing";
        showOnMainWindows(KivoWordings::m_can_not_disallow_to_use_brush_tips);
        return;
    }
    ITMemberListService* members = memberList();
    if (!members)
        return;
    // Made before the request, so the success callback carries its own copy and needs neither the
    // member nor this object.
    const QString text = (enable ? KivoWordings::m_pen_authorization_open_p
                                 : KivoWordings::m_pen_authorization_recycle_p)
                             .arg(member->name());
    members->updateAttribute(userId, ITMemberListService::kAttributeDrawEnabled, QVariant(enable),
                             QPointer<QObject>(this), [text] { showOnMainWindows(text); }, {});
}

TShareAuthorityMgr::DrawStateOnShareGrant TShareAuthorityMgr::drawStateOnShareGrant(
    const QString& userId) const {
    return m_drawStateOnShareGrant.value(userId, kDrawStateUnknown);
}

void TShareAuthorityMgr::onMemberBaseAttributeUpdated(
    ITMemberListService::MemberBaseAttribute attribute,
    TMemberModelSharedPointer member) {
    if (!member)
        return;
    const bool isSelf = member == currentMember();
    if (attribute == ITMemberListService::kAttributeShareEnabled) {
        emit shareEnabledChanged(member->id(), member->shareEnabled(), isSelf);
        // canDraw() now answers true whatever the draw attribute says, so listeners for drawing
        // are told as well.
        if (member->shareEnabled())
            emit drawEnabledChanged(member->id(), true, isSelf);
    } else if (attribute == ITMemberListService::kAttributeDrawEnabled) {
        emit drawEnabledChanged(member->id(), member->drawEnabled(), isSelf);
    }
}

void TShareAuthorityMgr::onEnterRoomEvent() {
    // Connected by interface ID and signature text, so a mismatch shows at run time, not at build
    // time. UniqueConnection keeps a second enter event from doubling each report.
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITMemberListService"),
        SIGNAL(memberAttributeUpdated(ITMemberListService::MemberBaseAttribute,
                                      TMemberModelSharedPointer)),
        this,
        SLOT(onMemberBaseAttributeUpdated(ITMemberListService::MemberBaseAttribute,
                                          TMemberModelSharedPointer)),
        Qt::UniqueConnection);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
