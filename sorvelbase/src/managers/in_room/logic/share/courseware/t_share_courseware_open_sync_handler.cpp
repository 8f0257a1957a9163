/*
 * Counts, per share ID, who is expected to open a document and who has reported opening it, and
 * puts both numbers in one floating tip. updateShareModel selects the share whose numbers may
 * reach the tip. Two paths change the counts: updateOpenSyncState adds a single report, and
 * updateSyncList rebuilds from the member list. Both keep opened a duplicate-free subset of
 * expected, which is why comparing sizes is enough to detect the finish, and both end in
 * showCounts and updateTipsGeometry. The tip sits either in the sharing area's view or in a
 * graphics scene, and the geometry code handles both.
 */
#include "managers/in_room/logic/share/courseware/t_share_courseware_open_sync_handler.h"

#include <algorithm>

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_list.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_normal_sharing_ui_mgr.h"
#include "interfaces/services/entrance/room_config.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "managers/global/ui/tooltip/notice_column.h"
#include "managers/in_room/logic/share/courseware/courseware_room.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_open_sync_handler_p.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Between the sharing area's content top and the tip.
constexpr int kTipTopMargin = 22;

// Looked up on each use and possibly null; callers check before using it.
ITNormalSharingUIMgr* sharingArea() {
    return context_helper::inMeetingInstance<ITNormalSharingUIMgr>();
}

// A member who left the list or waits outside the room is not expected.
bool isStillCounted(const QString& userId) {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer member =
        members ? members->getMemberWithUserID(userId) : TMemberModelSharedPointer();
    // A missing service also ends here as a null member, so nobody is counted then.
    return member && !member->meetingAttributes().isWait();
}

// Keeps the order of the remaining IDs: a, b, c with a and c allowed becomes a, c.
void keepOnly(QVector<QString>* ids, const QStringList& allowed) {
    ids->erase(std::remove_if(ids->begin(), ids->end(),
                              [&](const QString& id) { return !allowed.contains(id); }),
               ids->end());
}

void dropUncounted(QVector<QString>* ids) {
    ids->erase(std::remove_if(ids->begin(), ids->end(),
                              [](const QString& id) { return !isStillCounted(id); }),
               ids->end());
}

// Moves the tip into the sharing area's view unless a scene holds it.
void adoptIntoView(QWidget* tip) {
    ITNormalSharingUIMgr* area = sharingArea();
    QWidget* view = area ? area->getView() : nullptr;
    // An embedded widget has to stay top-level, so a tip with a proxy is never given a parent
    // here.
    if (view == nullptr || tip->graphicsProxyWidget() != nullptr || tip->parentWidget() == view)
        return;
    // setParent hides a widget, so the state is read first and restored after. isHidden, unlike
    // isVisible, does not depend on whether the ancestors are on screen.
    const bool shown = !tip->isHidden();
    tip->setParent(view);
    if (shown)
        tip->show();
}

// The tip's top `y`, in the frame it moves in (its parent or its scene),
// lowered out of its window's notice column.
int clearOfNotices(QWidget* tip, int y) {
    QGraphicsProxyWidget* proxy = tip->graphicsProxyWidget();
    QGraphicsScene* scene = proxy ? proxy->scene() : nullptr;
    if (scene != nullptr) {
        const QList<QGraphicsView*> views = scene->views();
        QWidget* viewport = views.isEmpty() ? nullptr : views.first()->viewport();
        // A scene without a view has no window to compare with, so y stays as it is.
        if (viewport == nullptr)
            return y;
        QGraphicsView* view = views.first();
        QWidget* window = viewport->window();
        // The notice column is measured in window coordinates, so y goes from scene to viewport to
        // window, and the result goes back the same way. Only the scene's first view is
        // considered.
        const QPoint at = viewport->mapTo(window, view->mapFromScene(QPointF(0, y)));
        const int top = global::mgr::topClearOfNotices(window, at.y(), tip->height());
        return qRound(view->mapToScene(viewport->mapFrom(window, QPoint(at.x(), top))).y());
    }
    QWidget* parent = tip->parentWidget();
    if (parent == nullptr)
        return y;
    QWidget* window = parent->window();
    const int top = parent->mapTo(window, QPoint(0, y)).y();
    // Only the shift found in window coordinates is applied. With y 30 in a parent whose top is at
    // 100, top is 130; if the notices push that to 170, the result is 30 + 170 - 130 = 70.
    return y + global::mgr::topClearOfNotices(window, top, tip->height()) - top;
}

}  // namespace

TShareCoursewareOpenSyncHandler::TShareCoursewareOpenSyncHandler(QObject* parent)
    : QObject(parent), d(new TShareCoursewareOpenSyncHandlerPrivate(this)) {}

TShareCoursewareOpenSyncHandler::~TShareCoursewareOpenSyncHandler() {
    // The view or the scene's proxy may already have deleted the tip; the QPointer is null then,
    // which prevents a second delete.
    if (d->tip)
        d->tip->deleteLater();
}

QWidget* TShareCoursewareOpenSyncHandler::tip() const {
    return d->tip.data();
}

void TShareCoursewareOpenSyncHandler::init() {
    // A repeated enter-room keeps the tip it made.
    if (d->tip.isNull()) {
        d->tip = new KivoCoursewareSyncTip();
        d->tip->hide();
    }
    // In a large room the tip exists but neither connection below is made, so member changes do
    // not rebuild the counts by themselves.
    if (courseware_room::conferenceType() == RoomConfig::kConferenceTypeLarge)
        return;
    // The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros prepend. The signatures are
    // matched at run time, so renaming the slot breaks this without a compile error. The unique
    // connection keeps a repeated init from doubling the calls.
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITMemberListService"),
                             "2memberCountChanged(uint)", d.get(),
                             "1onMemberCountChanged(unsigned int)", Qt::UniqueConnection);
    connect(d->tip.data(), &KivoCoursewareSyncTip::stopSyncOpenStateRequest, d.get(),
            &TShareCoursewareOpenSyncHandlerPrivate::onStopSyncOpenState, Qt::UniqueConnection);
}

bool TShareCoursewareOpenSyncHandler::updateShareModel(TShareModelSharedPointer model) {
    // Must be set before isTracked, which reads it.
    d->current = model;
    if (!model) {
        hide();
        return true;
    }
    if (!d->isTracked() || d->states[model->getID()].allOpened) {
        hide();
        return false;
    }
    // Comes before updateSyncList because that call may close the tip at once, for instance when
    // nobody else is in the room; a show after it would bring the tip back.
    show();
    const QStringList members = d->getMemberIds();
    d->states[model->getID()].expected = QVector<QString>(members.begin(), members.end());
    d->updateSyncList(members);
    return true;
}

void TShareCoursewareOpenSyncHandler::hide() {
    if (d->tip)
        d->tip->hide();
}

void TShareCoursewareOpenSyncHandler::show() {
    if (d->tip.isNull())
        return;
    // updateTipsGeometry returns before its own adoption while the area has no valid geometry;
    // without this call a parentless tip would then open as a window of its own.
    adoptIntoView(d->tip);
    d->updateTipsGeometry();
    d->tip->show();
    d->tip->raise();
}

void TShareCoursewareOpenSyncHandler::updateScene(QGraphicsScene* scene) {
    if (d->tip.isNull())
        return;
    // A tip that already has a proxy stays in its scene; a null scene only leads to repositioning.
    if (scene != nullptr && d->tip->graphicsProxyWidget() == nullptr) {
        // Only a widget without a parent can be embedded.
        const bool shown = !d->tip->isHidden();
        d->tip->setParent(nullptr);
        scene->addWidget(d->tip, Qt::WindowFlags());
        d->tip->setVisible(shown);
    }
    d->updateTipsGeometry();
}

void TShareCoursewareOpenSyncHandler::updateViewGeometry(const QRectF&) {
    d->updateTipsGeometry();
}

void TShareCoursewareOpenSyncHandler::updateOpenSyncState(const QString& shareID,
                                                          const QString& userID) {
    if (!d->current)
        return;
    KivoCoursewareOpenSyncState& state = d->states[shareID];
    if (state.allOpened)
        return;
    bool changed = false;
    // A reporter missing from the list is added, so opened cannot outgrow expected. With a and b
    // expected and a opened, a report from c gives 2 of 3, not 2 of 2.
    if (!state.expected.contains(userID)) {
        state.expected.append(userID);
        changed = true;
    }
    if (!state.opened.contains(userID)) {
        state.opened.append(userID);
        changed = true;
    }
    if (state.opened.size() == state.expected.size())
        state.allOpened = true;
    // Reports for other shares are stored but leave the tip alone, as does a repeated report from
    // the same member.
    if (!changed || shareID != d->current->getID())
        return;
    if (!state.tipStopped)
        d->showCounts(state, state.allOpened);
    d->updateTipsGeometry();
}

void TShareCoursewareOpenSyncHandler::onFileLoadFinished(
    quint64, KIVOWHITEBOARDVIEW::KivoWhiteboardError error) {
    if (!d->current || !d->current->isNewCreated())
        return;
    // A client that could not open the share has not opened it; a later
    // successful load still reports.
    if (error != KIVOWHITEBOARDVIEW::kWhiteboardNoError) {
        HALLA_WARNING << "load failed, open not reported, error:" << int(error);
        return;
    }
    // Cleared before reporting, so a second load of the same model does not report again.
    d->current->setIsNewCreated(false);
    if (auto* shares = context_helper::servicesInstance<ITShareService>())
        shares->updateCoursewareOpenCount(d->current);
}

// True only for a file share created by the current user; false while either is unknown.
bool TShareCoursewareOpenSyncHandlerPrivate::isTracked() const {
    const TMemberModelSharedPointer me = courseware_room::currentMember();
    return current && me && current->getContentType() == kShareContentFile &&
           current->getCreatorID() == me->id();
}

// The IDs that should open the share: the whole list in a meeting, only the on-stage list in a
// large room, and none for other room types. The current user is left out, having nothing to wait
// for from themselves.
QStringList TShareCoursewareOpenSyncHandlerPrivate::getMemberIds() const {
    const int type = courseware_room::conferenceType();
    TMemberList* list = nullptr;
    if (type == RoomConfig::kConferenceTypeMeeting) {
        if (auto* meeting = context_helper::servicesInstance<ITMeetingMemberListService>())
            list = meeting->memberlist();
    } else if (type == RoomConfig::kConferenceTypeLarge) {
        if (auto* large = context_helper::servicesInstance<ITLargeMemberListService>())
            list = large->onStagelist();
    }
    QStringList ids;
    if (list == nullptr)
        return ids;
    const TMemberModelSharedPointer me = courseware_room::currentMember();
    for (const TMemberModelSharedPointer& member : list->members()) {
        if (member && !(me && member->id() == me->id()))
            ids << member->id();
    }
    return ids;
}

// Recounts after a membership change. With b, c, d expected and b, c opened, d leaving gives 2 of
// 2 and finishes; c leaving instead gives 1 of 2.
void TShareCoursewareOpenSyncHandlerPrivate::updateSyncList(const QStringList& members) {
    if (!current || !isTracked())
        return;
    KivoCoursewareOpenSyncState& state = states[current->getID()];
    if (state.allOpened)
        return;
    QStringList expected = members;
    expected.sort();
    expected.removeDuplicates();
    state.expected = QVector<QString>(expected.begin(), expected.end());
    // Opened must lose the same IDs as expected, or someone who left would still fill a place and
    // the sizes could match too early.
    keepOnly(&state.opened, members);
    dropUncounted(&state.opened);
    dropUncounted(&state.expected);
    std::sort(state.opened.begin(), state.opened.end());
    // A finish found here does not set allOpened, so later membership changes are still counted.
    if (!state.tipStopped)
        showCounts(state, state.opened.size() == state.expected.size());
    updateTipsGeometry();
}

void TShareCoursewareOpenSyncHandlerPrivate::showCounts(const KivoCoursewareOpenSyncState& state,
                                                        bool finished) {
    if (tip.isNull())
        return;
    tip->onOpenSyncChanged(state.opened.size(), state.expected.size());
    if (!finished)
        return;
    tip->closeTip();
    // Zero of zero also counts as finished; the tip then closes without announcing that a file was
    // opened.
    if (!state.opened.isEmpty())
        courseware_room::showTooltip(KivoWordings::m_file_opened_finish_tips);
}

void TShareCoursewareOpenSyncHandlerPrivate::updateTipsGeometry() {
    ITNormalSharingUIMgr* area = sharingArea();
    if (tip.isNull() || area == nullptr)
        return;
    const QRect valid = area->getValidViewGeometry();
    if (valid.isNull())
        return;
    // move is relative to the parent, so the parent has to be settled first.
    adoptIntoView(tip);
    QWidget* view = area->getView();
    const int width = view ? view->width() : 0;
    // Centred on the whole view, but placed below the top of the valid area. A view 1000 wide and
    // a tip 200 wide give x 400; a valid top of 40 gives y 62 before notices are avoided.
    tip->move((width - tip->width()) / 2, clearOfNotices(tip, valid.top() + kTipTopMargin));
}

void TShareCoursewareOpenSyncHandlerPrivate::onStopSyncOpenState() {
    // Stored per share ID, so closing the tip for one share does not silence the next.
    if (current)
        states[current->getID()].tipStopped = true;
}

void TShareCoursewareOpenSyncHandlerPrivate::onMemberCountChanged(unsigned int) {
    // The number alone does not tell who came or went, so the list is read again.
    updateSyncList(getMemberIds());
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
