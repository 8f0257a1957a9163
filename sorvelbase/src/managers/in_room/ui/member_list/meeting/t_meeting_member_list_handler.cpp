/*
 * Copies the meeting service's members into the table model, and turns hover-bar clicks and
 * room-wide microphone requests into service calls. The private part does the copying: init()
 * fills the model once and then subscribes, after which both service signals run the same full
 * refill, ending in dataChanged. The toggles keep no state of their own. They read the member's
 * present value when the slot runs and ask for its opposite.
 */
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_handler.h"

#include <QByteArray>
#include <QVector>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_list.h"
#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_meeting_member_list_ui_mgr.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_zizizuv_azer_status_service.h"
#include "managers/in_room/ui/member_list/meeting/meeting_member_list_lookups.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using meeting_member_list::showOnMainWindows;

namespace {

constexpr char kTag[] = "MemberList";
// Names per notice line: a large room's names stay readable in the log.
constexpr int kNamesPerLine = 50;

// Asked anew for each click, through the manager's interface, so the handler needs no pointer to
// the view. Null when no meeting manager exists or no row is hovered.
TMemberModelSharedPointer hoverMember() {
    auto* manager = context_helper::inMeetingInstance<ITMeetingMemberListUIMgr>();
    return manager != nullptr ? manager->getHoverMember() : TMemberModelSharedPointer();
}

void logNames(const QString& names) {
    HALLA_LINE(kTag, "all member name: %s", names.toUtf8().constData());
}

}  // namespace

TMeetingMemberListHandlerPrivate::TMeetingMemberListHandlerPrivate(TMeetingMemberListHandler* q)
    : model(new KivoMemberListModel(this)), q_ptr(q) {}

// Replaces the whole list instead of patching it. With no service or no list the source stays
// empty, so the model is emptied too and dataChanged is still emitted.
void TMeetingMemberListHandlerPrivate::updateMemberList() {
    QVector<TMemberModelSharedPointer> source;
    auto* service = context_helper::servicesInstance<ITMeetingMemberListService>();
    if (service != nullptr && service->memberlist() != nullptr)
        source = service->memberlist()->members();
    QVector<TMemberModelSharedPointer> members;
    members.reserve(source.size());
    QString names;
    int namesInLine = 0;
    for (const TMemberModelSharedPointer& member : source) {
        // Null entries are dropped here because the name is read just below, and so that the model
        // receives non-null members only.
        if (!member)
            continue;
        members.append(member);
        names += member->name() + QStringLiteral("; ");
        // Counts names, not characters. 120 members give lines of 50, 50 and 20 names, the last
        // one written after the loop.
        if (++namesInLine == kNamesPerLine) {
            logNames(names);
            names.clear();
            namesInLine = 0;
        }
    }
    // Empty when the member count is a multiple of 50: 100 members end with the second full line
    // and add no blank third one.
    if (!names.isEmpty())
        logNames(names);
    if (!model.isNull())
        model->updateMemberList(members);
    // Emitted after the model has its new rows, because the receiver looks up the hovered member
    // in that model.
    emit q_ptr->dataChanged();
}

TMeetingMemberListHandler::TMeetingMemberListHandler(QObject* parent)
    : QObject(parent), d_ptr(new TMeetingMemberListHandlerPrivate(this)) {}

TMeetingMemberListHandler::~TMeetingMemberListHandler() = default;

void TMeetingMemberListHandler::init() {
    // Filled first, as the list may already be loaded and no signal would then announce it.
    d_ptr->updateMemberList();
    const QString id = QStringLiteral("Sorvel.ITMemberListService");
    // init() runs on every successful room entry. The unique connections keep a second entry from
    // causing two refills per signal.
    context_helper::tconnect(TContextEngine::kContextTypeServices, id,
                             SIGNAL(initFinished(bool, bool)), d_ptr.data(),
                             SLOT(onServiceInitFinished(bool, bool)), Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices, id,
                             SIGNAL(memberCountChanged(unsigned int)), d_ptr.data(),
                             SLOT(onMemberCountChanged(unsigned int)), Qt::UniqueConnection);
}

QPointer<KivoMemberListModel> TMeetingMemberListHandler::model() const {
    return d_ptr->model;
}

void TMeetingMemberListHandler::setSpeakerMute(TMemberModelSharedPointer member) {
    if (!member) {
        HALLA_LINE(kTag, "user is null");
        return;
    }
    HALLA_LINE(kTag, "user id:%s, name:%s, mute state before:%s", member->id().toUtf8().constData(),
               member->name().toUtf8().constData(), member->isSpeakerMute() ? "true" : "false");
    // Checked after the log line, so a request on the local user leaves a trace though nothing is
    // sent.
    if (member->isCurrentMember())
        return;
    // Only a request: the member object is not changed here. A member now muted is sent false, an
    // audible one true.
    if (auto* service = context_helper::servicesInstance<ITMemberListService>())
        service->updateAttribute(member->id(), ITMemberListService::kAttributeSpeakerMute,
                                 QVariant(!member->isSpeakerMute()), nullptr, {}, {});
}

// Acts on the member hovered when the slot runs. If sharing is on, the withdrawal notice appears
// and false is requested; if it is off, the grant notice appears and true is requested.
void TMeetingMemberListHandler::onPermissionTrigger(bool) {
    const TMemberModelSharedPointer member = hoverMember();
    if (!member) {
        HALLA_LINE(kTag, "user is null");
        return;
    }
    // Shown before the request, whatever becomes of it.
    showOnMainWindows(
        member->shareEnabled()
            ? KivoWordings::m_share_authorization_withdraw_placeholder_p.arg(member->name())
            : KivoWordings::m_share_authorization_grant_placeholder_p.arg(member->name()));
    if (auto* shares = context_helper::inMeetingInstance<ITShareAuthorityMgr>())
        shares->setEnabledShare(member->id(), !member->shareEnabled());
}

// The same toggle for the microphone, but without a notice to the local user.
void TMeetingMemberListHandler::onMicrophoneTrigger(bool) {
    const TMemberModelSharedPointer member = hoverMember();
    if (!member) {
        HALLA_LINE(kTag, "user is null");
        return;
    }
    if (auto* service = context_helper::servicesInstance<ITMemberListService>())
        service->updateAttribute(member->id(), ITMemberListService::kAttributeMicrophoneEnabled,
                                 QVariant(!member->microphoneEnabled()), nullptr, {}, {});
}

void TMeetingMemberListHandler::onCloseAllMicrophoneRequest(bool allowControl) {
    requestAllMicrophones(false, allowControl);
}

void TMeetingMemberListHandler::onOpenAllMicrophoneRequest(bool allowControl) {
    requestAllMicrophones(true, allowControl);
}

// Shared by the open and close slots. Without the status service neither callback runs, so the
// user sees no failure notice either.
void TMeetingMemberListHandler::requestAllMicrophones(bool open, bool allowControl) {
    auto* status = context_helper::servicesInstance<ITZizizuvAzerStatusService>();
    if (status == nullptr)
        return;
    // Points to a string literal, which lives as long as the program, so the callbacks may keep
    // the bare pointer after this method returns.
    const char* verb = open ? "open" : "close";
    // Both callbacks capture plain values and no pointer to the handler. A late answer therefore
    // reads nothing from this object.
    status->updateMic(
        open, allowControl, QPointer<QObject>(this),
        [verb, allowControl] {
            HALLA_INFO.nospace() << verb << " room microphone status success, is allow control:"
                                 << allowControl;
        },
        [verb, open, allowControl](int code) {
            HALLA_INFO.nospace() << "fail to " << verb
                                 << " room microphone status , is allow control:" << allowControl
                                 << ", error code:" << code;
            // Success is only logged; a failure is also shown, in the wording that matches the
            // direction requested.
            showOnMainWindows(open ? KivoWordings::m_control_all_mic_on_failed
                                   : KivoWordings::m_control_all_mic_off_failed);
        });
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
