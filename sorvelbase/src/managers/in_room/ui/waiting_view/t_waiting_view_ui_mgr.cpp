/*
 * Keeps the waiting views in a hash by type and shows or hides them all together from the current
 * member's wait state. Entering the room connects to that member and to the member service, then
 * refresh() reads the state once; later changes arrive through onSelfNeedEntryWaitState(), which
 * checks the authorities before setViewsVisible() acts. A room disconnect hides the views without
 * asking for authority. createView() also ends in refresh(), so a view made late takes the state
 * that already holds.
 */
#include "managers/in_room/ui/waiting_view/t_waiting_view_ui_mgr.h"

#include <QCoreApplication>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "entry/in_room_event_capture.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_room_dialog_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/widgets/it_room_waiting_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TWaitingViewUIMgr*>();
}

// Null when the service is absent or knows no current member yet; callers have to test it.
TMemberModelSharedPointer currentMember() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    return members ? members->currentMember() : TMemberModelSharedPointer();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TWaitingViewUIMgr::TWaitingViewUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoom(event); };
    m_capture->roomDisconnectHandler = [this](TInRoomEvent*) { setViewsVisible(false); };
}

TWaitingViewUIMgr::~TWaitingViewUIMgr() {
    for (const QPointer<QWidget>& view : m_views) {
        // Deleted later, not here: a direct delete would run the destroyed handler of
        // createView(), which removes from m_views while this loop walks it.
        if (!view.isNull())
            view->deleteLater();
    }
}

void TWaitingViewUIMgr::onEnterRoom(TInRoomEvent*) {
    // The member may not exist yet at this point; the initFinished connection below then brings
    // the first refresh(). The unique connection keeps a second entry with the same member from
    // doubling the calls.
    if (const TMemberModelSharedPointer member = currentMember())
        connect(member.data(), &TMemberModel::isWaitChanged, this,
                &TWaitingViewUIMgr::onSelfNeedEntryWaitState, Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(initFinished(bool, bool)), this,
                             SLOT(onMemberServiceInitFinished(bool, bool)), Qt::UniqueConnection);
    refresh();
}

// Without a member the views keep the visibility they have.
void TWaitingViewUIMgr::refresh() {
    const TMemberModelSharedPointer member = currentMember();
    if (member)
        onSelfNeedEntryWaitState(member, member->meetingAttributes().isWait());
}

void TWaitingViewUIMgr::onSelfNeedEntryWaitState(TMemberModelSharedPointer user, bool isWait) {
    if (user)
        HALLA_INFO.nospace() << "user:" << int(user->role()) << " isWait:" << isWait;
    auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    // Both authorities are needed. If one is missing, the views are left as they are, neither
    // shown nor hidden, whatever isWait says.
    if (authority == nullptr || !authority->can(ITAuthorityMgr::kAuthorityHandleWait) ||
        !authority->can(ITAuthorityMgr::kAuthorityIsMember))
        return;
    setViewsVisible(isWait);
}

void TWaitingViewUIMgr::setViewsVisible(bool visible) {
    for (const QPointer<QWidget>& view : m_views) {
        if (!view.isNull())
            view->setVisible(visible);
    }
}

void TWaitingViewUIMgr::onMemberServiceInitFinished(bool success, bool) {
    if (success)
        refresh();
}

QWidget* TWaitingViewUIMgr::createView(ITWaitingViewUIMgr::WaitViewType type) {
    // A missing entry and a destroyed view both read as null, so either leads to a new view.
    if (m_views.value(type).isNull()) {
        ui::ITRoomWaitingView* made =
            installed_neighbours::current()->createRoomWaitingView(nullptr);
        QWidget* view = made ? made->asWidget() : nullptr;
        if (view == nullptr) {
            HALLA_WARNING << "no waiting view: its component is absent";
            return nullptr;
        }
        // Connected by name because only a QWidget pointer is at hand, and that class does not
        // declare leaveRoomRequest().
        connect(view, SIGNAL(leaveRoomRequest()), this, SLOT(onLeaveRoomRequest()));
        QPointer<TWaitingViewUIMgr> guard(this);
        // Drops the entry of a view that dies elsewhere, for instance with its parent widget.
        connect(view, &QObject::destroyed, this, [guard, type] {
            if (!guard.isNull())
                guard->m_views.remove(type);
        });
        // Hidden explicitly, so that showing a parent later does not bring the view up; only
        // setViewsVisible() shows it.
        view->hide();
        m_views.insert(type, view);
    }
    refresh();
    return m_views.value(type);
}

// The view's window decides where the leave dialog shows.
void TWaitingViewUIMgr::onLeaveRoomRequest() {
    for (auto it = m_views.constBegin(); it != m_views.constEnd(); ++it) {
        // sender() is valid only while a signal is being delivered, so this slot finds no view
        // when called directly. A match on kWaitViewSecondary opens the dialog on the sharing
        // window, a match on another type on the video window.
        if (it.value().data() != sender())
            continue;
        const TRoomWindowNames::WindowName window = it.key() == kWaitViewSecondary
                                                        ? TRoomWindowNames::kWindowSharingMain
                                                        : TRoomWindowNames::kWindowVideoMain;
        if (auto* dialogs = context_helper::inMeetingInstance<ITRoomDialogUIMgr>())
            dialogs->showLeaveRoomDialog(window, {});
        return;
    }
}

QWidget* TWaitingViewUIMgr::getView(ITWaitingViewUIMgr::WaitViewType type) const {
    return m_views.value(type);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
