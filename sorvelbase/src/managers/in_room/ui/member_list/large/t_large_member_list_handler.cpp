/*
 * Feeds the member list model of a large room and carries out the actions on the member under the
 * hover bar. Service signals reach the private part, which reads the whole list again and passes a
 * shortened copy to the model. A search takes the list over: while `searchActive` is set, count
 * and list updates are held back and the search result is displayed instead. An empty keyword ends
 * the search and reloads the full list. The hover actions read the member's present state and
 * request the opposite.
 */
#include "managers/in_room/ui/member_list/large/t_large_member_list_handler.h"

#include <QStringList>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_list.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_large_member_list_ui_mgr.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_handler_p.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr int kNamesPerLogLine = 50;

// Members who never take one of the ordinary places.
bool isExempt(const TMemberModel& member) {
    // One matching condition is enough, and a member who meets several, such as a host on stage,
    // still counts once.
    return member.isCurrentMember() || member.role() == kMemberRoleHost ||
           member.largeAttributes().onStageStatus() == kOnStageStatusOn;
}

// The member under the list's hover bar; null (and a log line) without one.
TMemberModelSharedPointer hoverMember() {
    auto* list = context_helper::inMeetingInstance<ITLargeMemberListUIMgr>();
    TMemberModelSharedPointer member =
        list != nullptr ? list->getHoverMember() : TMemberModelSharedPointer();
    if (member.isNull())
        HALLA_INFO << "user is null";
    return member;
}

}  // namespace

// ---- private part ----

TLargeMemberListHandlerPrivate::TLargeMemberListHandlerPrivate(TLargeMemberListHandler* handler)
    : model(new KivoLargeMemberListModel(this)), q_ptr(handler) {}

void TLargeMemberListHandlerPrivate::updateMemberList() {
    auto* large = context_helper::servicesInstance<ITLargeMemberListService>();
    TMemberList* list = large != nullptr ? large->memberlist() : nullptr;
    // Without the service or its list an empty vector goes on, so the model is emptied rather than
    // left with old rows.
    updateMemberList(list != nullptr ? list->members() : QVector<TMemberModelSharedPointer>());
}

// Used both for the full list and for search results, so a search result is shortened by the same
// rule. dataChanged follows every call, even if nothing differs.
void TLargeMemberListHandlerPrivate::updateMemberList(
    const QVector<TMemberModelSharedPointer>& targetMembers) {
    int limit = TLargeMemberListHandler::kOrdinaryRowLimit;
    bool truncated = false;
    QVector<TMemberModelSharedPointer> shown;
    QStringList logLines;
    QString names;
    int namesInLine = 0;
    for (const TMemberModelSharedPointer& member : targetMembers) {
        if (member.isNull())
            continue;
        // Logged before the limit is checked, so the member at which the loop stops is named in
        // the log although it gets no row.
        names += member->name() + QStringLiteral("; ");
        // Cuts the log into lines of 50 names: 120 members give lines of 50, 50 and 20. With
        // exactly 100 the rest is empty and no third line is written.
        if (++namesInLine == kNamesPerLogLine) {
            logLines << names;
            names.clear();
            namesInLine = 0;
        }
        // The limit must grow before the comparison below, so that an exempt member always gets a
        // row. With a limit of 2 and the order A, B, host, C: A and B fill the two places, the
        // host raises the limit to 3 and is added, and C finds 3 rows against a limit of 3 and is
        // cut.
        if (isExempt(*member))
            ++limit;
        if (shown.size() >= limit) {
            // Set only when a member was really left out; a list that exactly fills its places is
            // not marked as truncated.
            truncated = true;
            break;
        }
        shown.push_back(member);
    }
    if (!names.isEmpty())
        logLines << names;
    for (const QString& line : logLines)
        HALLA_INFO << "all member name:" << line;
    if (!model.isNull()) {
        HALLA_INFO << "size: " << shown.size();
        model->updateMemberList(shown, truncated);
    }
    emit q_ptr->dataChanged();
}

void TLargeMemberListHandlerPrivate::onServiceInitFinished(bool, bool) {
    updateMemberList();
}

void TLargeMemberListHandlerPrivate::onMemberCountChanged(unsigned int) {
    refreshUnlessSearching();
}

void TLargeMemberListHandlerPrivate::onServiceListUpdated() {
    refreshUnlessSearching();
}

// Skipped updates are not queued. None is lost by that, because ending the search reads the whole
// list afresh.
void TLargeMemberListHandlerPrivate::refreshUnlessSearching() {
    if (searchActive) {
        HALLA_INFO << "list updated blocked";
        return;
    }
    updateMemberList();
}

// ---- handler ----

TLargeMemberListHandler::TLargeMemberListHandler(QObject* parent)
    : QObject(parent), d_ptr(new TLargeMemberListHandlerPrivate(this)) {}

TLargeMemberListHandler::~TLargeMemberListHandler() = default;

// Fills the model at once, then keeps it current. Unique connections allow a second call without
// doubling the updates.
void TLargeMemberListHandler::init() {
    TLargeMemberListHandlerPrivate* d = d_ptr.data();
    d->updateMemberList();
    const auto services = TContextEngine::kContextTypeServices;
    // SIGNAL and SLOT signatures are compared as text at run time, so a renamed slot or changed
    // parameter still compiles but no longer connects. The private part is the receiver.
    context_helper::tconnect(services, QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(initFinished(bool, bool)), d,
                             SLOT(onServiceInitFinished(bool, bool)), Qt::UniqueConnection);
    context_helper::tconnect(services, QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(memberCountChanged(uint)), d,
                             SLOT(onMemberCountChanged(uint)), Qt::UniqueConnection);
    context_helper::tconnect(services, QStringLiteral("Sorvel.ITLargeMemberListService"),
                             SIGNAL(listUpdated()), d, SLOT(onServiceListUpdated()),
                             Qt::UniqueConnection);
}

void TLargeMemberListHandler::enableListSort(bool enable) {
    auto* large = context_helper::servicesInstance<ITLargeMemberListService>();
    TMemberList* list = large != nullptr ? large->memberlistForWrite() : nullptr;
    // Without a list the request is dropped, not remembered for later.
    if (list == nullptr)
        return;
    if (enable)
        list->resumeSort();
    else
        list->suspendSort();
}

void TLargeMemberListHandler::searchMember(const QString& keyword) {
    TLargeMemberListHandlerPrivate* d = d_ptr.data();
    // Set before the request goes out, so that a list update arriving ahead of the answer cannot
    // put the full list back.
    d->searchActive = !keyword.isEmpty();
    if (keyword.isEmpty()) {
        d->updateMemberList();
        return;
    }
    auto* large = context_helper::servicesInstance<ITLargeMemberListService>();
    if (large == nullptr)
        return;
    // The answer may come after the handler is gone, so the callback holds a guarded pointer and
    // checks it before touching anything.
    QPointer<TLargeMemberListHandler> self(this);
    const bool sent = large->searchMember(
        keyword, this, [self](const QVector<TMemberModelSharedPointer>& found) {
            if (self.isNull())
                return;
            self->d_ptr->updateMemberList(found);
            // Sent after the model has its new rows, so a receiver can already read them. The
            // argument is false when nobody was found.
            emit self->searchFinished(!found.isEmpty());
        });
    HALLA_INFO.nospace() << "result " << sent;
}

bool TLargeMemberListHandler::isSearching() const {
    return d_ptr->searchActive;
}

// A guarded pointer, which turns null if the model is destroyed while the caller still holds it.
QPointer<KivoLargeMemberListModel> TLargeMemberListHandler::model() const {
    return d_ptr->model;
}

// The button's own state is ignored; the member's attribute decides.
void TLargeMemberListHandler::onPermissionTrigger(bool) {
    const TMemberModelSharedPointer member = hoverMember();
    if (member.isNull())
        return;
    // Read once, so that the tip and the request agree: a member who may share gets the withdraw
    // wording, and setEnabledShare is called with false.
    const bool enabled = member->shareEnabled();
    const QString tip = (enabled ? KivoWordings::m_share_authorization_withdraw_placeholder_p
                                 : KivoWordings::m_share_authorization_grant_placeholder_p)
                            .arg(member->name(), 0, QLatin1Char(' '));
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(tip, false);
    if (auto* share = context_helper::inMeetingInstance<ITShareAuthorityMgr>())
        share->setEnabledShare(member->id(), !enabled);
}

void TLargeMemberListHandler::onMicrophoneTrigger(bool) {
    const TMemberModelSharedPointer member = hoverMember();
    if (member.isNull())
        return;
    // Sends the negated current value: an enabled microphone gives false, a disabled one true. The
    // request goes by member ID and passes no callback.
    if (auto* members = context_helper::servicesInstance<ITMemberListService>())
        members->updateAttribute(member->id(), ITMemberListService::kAttributeMicrophoneEnabled,
                                 QVariant(!member->microphoneEnabled()), nullptr, {}, {});
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
