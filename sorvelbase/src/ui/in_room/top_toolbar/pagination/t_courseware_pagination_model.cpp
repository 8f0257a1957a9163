/*
 * Keeps the state behind the paging controls of an in-room share: a mask of the features on offer,
 * the current page and page count, and the canvas-tool toggle. Share, page and member signals
 * enter the private object, which recomputes the mask, stores the numbers in QActions and emits
 * signals asking the view to refresh or resize. User input runs the other way, from the actions or
 * the public calls to the courseware manager, whose page signal brings the new number back. Both
 * directions share the page action, so writes made by code block its signals. No share, page or
 * member signal arrives before init() connects them.
 */
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model.h"

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "interfaces/managers/it_share_courseware_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model_p.h"

namespace {

constexpr char kLogTag[] = "CoursewarePaginationModel";

// Looked up on each call instead of being kept. The result can be null, so callers test it before
// use.
ITShareCoursewareMgr* coursewareMgr() {
    return context_helper::inMeetingInstance<ITShareCoursewareMgr>();
}

bool isPaged(const TShareModel* share) {
    return share && (share->getContentType() == kShareContentWhiteboard ||
                     share->getContentType() == kShareContentFile);
}

// A file without sheet names counts as an ordinary paged file, and a whiteboard is never a
// spreadsheet.
bool isSpreadsheet(const TShareModel* share) {
    return share && share->getContentType() == kShareContentFile &&
           !share->getFileMetaData().sheetNameList.isEmpty();
}

}  // namespace

TCoursewarePaginationModelPrivate::TCoursewarePaginationModelPrivate(
    TCoursewarePaginationModel* model)
    : QObject(model),
      m_prevPageAction(new QAction),
      m_nextPageAction(new QAction),
      m_currentPageAction(new QAction),
      m_pageCountAction(new QAction),
      m_canvasToolAction(new QAction),
      q_ptr(model) {
    // The placeholders are set before changed() is connected below, so they don't reach the page
    // entry check. No data is stored yet, so both numbers read as 0 until the first update.
    m_currentPageAction->setText(QStringLiteral("-"));
    m_pageCountAction->setText(QStringLiteral("-"));
    m_canvasToolAction->setCheckable(true);
    m_canvasToolAction->setText(KivoWordings::m_marker);

    connect(m_prevPageAction.data(), &QAction::triggered, this,
            &TCoursewarePaginationModelPrivate::onPrevPageActionTriggered);
    connect(m_nextPageAction.data(), &QAction::triggered, this,
            &TCoursewarePaginationModelPrivate::onNextPageActionTriggered);
    // changed() fires for any property of the action, not just for typed text. That is why code
    // that writes to this action has to block its signals.
    connect(m_currentPageAction.data(), &QAction::changed, this,
            &TCoursewarePaginationModelPrivate::onCoursewareEditCurrentPageRequested);
    connect(m_canvasToolAction.data(), &QAction::toggled, model,
            &TCoursewarePaginationModel::canvasToolVisibleRequested);
}

// Stores the number both as data, for calculations, and as text, for display. Either setter would
// emit changed(), and on the current page action that would be taken for a user's entry and flip
// the page again. Putting back the earlier block state, not plain false, keeps an outer block
// intact. Views aren't told of the change either, so callers follow up with a signal of their own.
void TCoursewarePaginationModelPrivate::setNumberSilently(QAction* action, int value) {
    const bool blocked = action->blockSignals(true);
    action->setData(value);
    action->setText(QString::number(value));
    action->blockSignals(blocked);
}

bool TCoursewarePaginationModelPrivate::canOperate() const {
    return (m_features & TCoursewarePaginationModel::kPaginationFeaturePageOperate) != 0;
}

// The trigger runs the previous or next handler before the width signal goes out. Testing
// isEnabled() first matters because trigger() does nothing on a disabled action, yet the width
// signal would still be sent.
void TCoursewarePaginationModelPrivate::flipBy(QAction* action) {
    if (!canOperate() || !action->isEnabled())
        return;
    action->trigger();
    emitAdjustWidth();
}

// Reads the stored numbers, not the texts, so a "-" placeholder is sent as 0.
void TCoursewarePaginationModelPrivate::emitAdjustWidth() {
    emit adjustPageToolbarWidth(m_pageCountAction->data().toInt(),
                                m_currentPageAction->data().toInt(), canOperate());
}

// Builds the mask from the kind of share and the user's rights. On a whiteboard, a user who may
// draw but not share gets page display, canvas tool and zoom, but no page operation. A screen
// share gives zoom alone, and no share gives 0.
int TCoursewarePaginationModelPrivate::computeFeatures() const {
    if (!m_currentShare)
        return 0;
    const ShareContentType kind = m_currentShare->getContentType();
    const auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    const auto* shareAuthority = context_helper::inMeetingInstance<ITShareAuthorityMgr>();
    // A missing manager counts as a missing right.
    const bool mayShare = authority && authority->can(ITAuthorityMgr::kAuthorityShare);
    const bool mayDraw = shareAuthority && shareAuthority->canDraw();

    int bits = 0;
    if (isPaged(m_currentShare.data())) {
        bits |= TCoursewarePaginationModel::kPaginationFeaturePageDisplay;
        if (mayShare)
            bits |= TCoursewarePaginationModel::kPaginationFeaturePageOperate;
        if (mayShare || mayDraw)
            bits |= TCoursewarePaginationModel::kPaginationFeatureCanvasTool;
    }
    if (isPaged(m_currentShare.data()) || kind == kShareContentScreen ||
        kind == kShareContentAuxiliaryCamera)
        bits |= TCoursewarePaginationModel::kPaginationFeatureZoom;
    return bits;
}

void TCoursewarePaginationModelPrivate::updateFeatures() {
    q_ptr->setFeatures(computeFeatures());
}

void TCoursewarePaginationModelPrivate::onCurrentShareModelChanged(
    TShareModelSharedPointer shareModel,
    int currentPage,
    int pageCount) {
    // The old share must be let go before the pointer is replaced, or its later sheet changes
    // would still be passed on as if they came from the current share.
    if (m_currentShare)
        disconnect(m_currentShare.data(), &TShareModel::sheetIndexChanged, this,
                   &TCoursewarePaginationModelPrivate::excelSheetSwitchFromRemote);
    m_currentShare = shareModel;
    if (isSpreadsheet(m_currentShare.data())) {
        // The signal reports only later changes, so the sheet already open is announced by hand.
        emit excelSheetSwitchFromRemote(m_currentShare, m_currentShare->getSheetIndex());
        connect(m_currentShare.data(), &TShareModel::sheetIndexChanged, this,
                &TCoursewarePaginationModelPrivate::excelSheetSwitchFromRemote,
                Qt::UniqueConnection);
    }
    // This can already emit refreshUI() while the old numbers are still stored. The emit at the
    // end is needed for the new numbers, and also because setFeatures() stays silent when the mask
    // is unchanged.
    updateFeatures();
    setNumberSilently(m_currentPageAction.data(), currentPage);
    setNumberSilently(m_pageCountAction.data(), pageCount);
    emit endCurrentPageEditUI();
    emit refreshUI();
}

// The pointer passed in is ignored and the state is read afresh, which lets init() call this with
// an empty one. Without a service or manager the share is empty and both numbers become 0.
void TCoursewarePaginationModelPrivate::onCurrentShareModelUpdated(TShareModelSharedPointer) {
    const auto* shares = context_helper::servicesInstance<ITShareService>();
    const ITShareCoursewareMgr* courseware = coursewareMgr();
    onCurrentShareModelChanged(shares ? shares->currentShareModel() : TShareModelSharedPointer(),
                               courseware ? courseware->getCurrentPage() : 0,
                               courseware ? courseware->getPageCount() : 0);
}

// Closes any page edit in progress, since the number under it has changed. The features don't
// depend on the page, so they aren't recomputed.
void TCoursewarePaginationModelPrivate::onCurrentPageChanged(int currentPage) {
    setNumberSilently(m_currentPageAction.data(), currentPage);
    emit endCurrentPageEditUI();
    emitAdjustWidth();
}

// Serves both the share and the draw signal of the member. The arguments are unused because
// computeFeatures() asks the authority managers itself.
void TCoursewarePaginationModelPrivate::onCurrentMemberShareEnabledChanged(
    TMemberModelSharedPointer,
    bool) {
    updateFeatures();
    emit endCurrentPageEditUI();
    emit refreshUI();
}

// Dynamic presentations move by step, other files by page. No number is written here; it follows
// when the manager reports the page through onCurrentPageChanged().
void TCoursewarePaginationModelPrivate::onPrevPageActionTriggered(bool) {
    ITShareCoursewareMgr* courseware = coursewareMgr();
    if (!courseware)
        return;
    if (courseware->getWhiteboardFileType() == ITShareCoursewareMgr::kDocsTypeDynamicPresentation)
        courseware->previousStep();
    else
        courseware->previousPage();
}

void TCoursewarePaginationModelPrivate::onNextPageActionTriggered(bool) {
    ITShareCoursewareMgr* courseware = coursewareMgr();
    if (!courseware)
        return;
    if (courseware->getWhiteboardFileType() == ITShareCoursewareMgr::kDocsTypeDynamicPresentation)
        courseware->nextStep();
    else
        courseware->nextPage();
}

// Handles a change of the page action as a page request. It relies on sender(), so it works only
// when run by a signal; a direct call finds no action and returns.
void TCoursewarePaginationModelPrivate::onCoursewareEditCurrentPageRequested() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const auto* shareMgr = context_helper::inMeetingInstance<ITShareMgr>();
    const TShareModelSharedPointer share =
        shareMgr ? shareMgr->currentShareModel() : TShareModelSharedPointer();
    if (!isPaged(share.data()))
        return;
    ITShareCoursewareMgr* courseware = coursewareMgr();
    bool parsed = false;
    int target = action->text().toInt(&parsed, 10);
    if (!parsed)
        target = 0;
    // With 12 pages, "12" is flipped to, while "13", "0" and "abc" (parsed as 0) fall through to
    // the warning. The lower bound also keeps a negative number from turning into a huge unsigned
    // page.
    if (courseware && target > 0 && target <= courseware->getPageCount() && canOperate()) {
        courseware->flipPage(static_cast<unsigned>(target));
        return;
    }
    const QString text = action->text();
    HALLA_WARN_LINE(kLogTag, "courseware: %s, target page: %d is invalid, orignal text: %s",
                    share->toString().toUtf8().constData(), target, text.toUtf8().constData());
    q_ptr->setCurrentPageText(text);
}

TCoursewarePaginationModel::TCoursewarePaginationModel(QObject* parent)
    : QObject(parent), d_ptr(new TCoursewarePaginationModelPrivate(this)) {}

TCoursewarePaginationModel::~TCoursewarePaginationModel() = default;

void TCoursewarePaginationModel::init() {
    TCoursewarePaginationModelPrivate* d = d_func();
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITShareService"),
        SIGNAL(currentShareModelUpdated(TShareModelSharedPointer)), d,
        SLOT(onCurrentShareModelUpdated(TShareModelSharedPointer)), Qt::UniqueConnection);
    context_helper::tconnect(
        TContextEngine::kContextTypeInMeeting, QStringLiteral("Sorvel.ITShareCoursewareMgr"),
        SIGNAL(currentShareModelChanged(TShareModelSharedPointer, int, int)), d,
        SLOT(onCurrentShareModelChanged(TShareModelSharedPointer, int, int)), Qt::UniqueConnection);
    // Fills in the present state, as the connections report only later changes.
    d->onCurrentShareModelUpdated(TShareModelSharedPointer());
    context_helper::tconnect(
        TContextEngine::kContextTypeInMeeting, QStringLiteral("Sorvel.ITShareCoursewareMgr"),
        SIGNAL(currentPageChanged(int)), d, SLOT(onCurrentPageChanged(int)), Qt::UniqueConnection);

    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer member =
        members ? members->currentMember() : TMemberModelSharedPointer();
    // Without a current member the share state above is still set up, but changes of the member's
    // rights aren't followed.
    if (!member)
        return;
    d->onCurrentMemberShareEnabledChanged(member, member->shareEnabled());
    connect(member.data(), &TMemberModel::shareEnabledChanged, d,
            &TCoursewarePaginationModelPrivate::onCurrentMemberShareEnabledChanged,
            Qt::UniqueConnection);
    connect(member.data(), &TMemberModel::drawEnabledChanged, d,
            &TCoursewarePaginationModelPrivate::onCurrentMemberShareEnabledChanged,
            Qt::UniqueConnection);
}

int TCoursewarePaginationModel::features() const {
    return d_func()->m_features;
}

// Stores the mask before any signal goes out, so a listener that calls features() sees the new
// value. An unchanged mask emits nothing.
void TCoursewarePaginationModel::setFeatures(int features) {
    TCoursewarePaginationModelPrivate* d = d_func();
    if (d->m_features == features)
        return;
    d->m_features = features;
    const int keepsCanvas = kPaginationFeatureCanvasTool | kPaginationFeaturePageOperate;
    QAction* canvas = d->m_canvasToolAction.data();
    // The tool is switched off once neither of the two bits is left, for example when a whiteboard
    // gives way to a screen share. The action's own toggled() is blocked because it is forwarded
    // to the same signal, which would then go out twice.
    if (!(features & keepsCanvas) && canvas->isChecked()) {
        const bool blocked = canvas->blockSignals(true);
        canvas->setChecked(false);
        canvas->blockSignals(blocked);
        emit canvasToolVisibleRequested(false);
    }
    emit d->refreshUI();
}

// Changes only the shown text; the stored page number stays as it is. Text that isn't a number, or
// is zero, leaves the action untouched.
void TCoursewarePaginationModel::setCurrentPageText(const QString& text) {
    bool parsed = false;
    const int page = text.toInt(&parsed, 10);
    if (!parsed || page == 0)
        return;
    QAction* action = d_func()->m_currentPageAction.data();
    const bool blocked = action->blockSignals(true);
    action->setText(text);
    action->blockSignals(blocked);
}

void TCoursewarePaginationModel::flipNext() {
    d_func()->flipBy(d_func()->m_nextPageAction.data());
}

void TCoursewarePaginationModel::flipPrevious() {
    d_func()->flipBy(d_func()->m_prevPageAction.data());
}

void TCoursewarePaginationModel::flipFirst() {
    skipPage(1);
}

// Before a page count is known this asks for page 0, which skipPage() turns down.
void TCoursewarePaginationModel::flipLast() {
    skipPage(d_func()->m_pageCountAction->data().toInt());
}

void TCoursewarePaginationModel::skipPage(int page) {
    TCoursewarePaginationModelPrivate* d = d_func();
    ITShareCoursewareMgr* courseware = coursewareMgr();
    if (!d->canOperate() || !courseware || page <= 0)
        return;
    // The shown number changes only if the manager accepts the flip.
    if (!courseware->flipPage(static_cast<unsigned>(page)))
        return;
    QAction* action = d->m_currentPageAction.data();
    if (!action->isEnabled())
        return;
    // Shown at once; blocked so that the entry check does not ask for the
    // same page a second time.
    const bool blocked = action->blockSignals(true);
    action->setText(QString::number(page));
    action->blockSignals(blocked);
    d->emitAdjustWidth();
}

void TCoursewarePaginationModel::switchExcelSheet(const QString& sheet) {
    ITShareCoursewareMgr* courseware = coursewareMgr();
    if (d_func()->canOperate() && courseware)
        courseware->switchExcelSheet(sheet);
}

// With notify false the button changes without canvasToolVisibleRequested() being emitted. With
// notify true the present block state is kept, so the toggle is reported as a click would be.
void TCoursewarePaginationModel::setCanvasToolVisible(bool visible, bool notify) {
    QAction* canvas = d_func()->m_canvasToolAction.data();
    // Leaving early when the state already matches is what makes toggle() below end up at the
    // wanted value.
    if (!canvas->isEnabled() || !canvas->isCheckable() || canvas->isChecked() == visible)
        return;
    const bool blocked = notify ? canvas->signalsBlocked() : canvas->blockSignals(true);
    canvas->toggle();
    canvas->blockSignals(blocked);
}

// The checked state alone isn't enough: setFeatures() leaves the button checked while the
// page-operate bit remains, even if the canvas-tool bit is gone.
bool TCoursewarePaginationModel::isCanvasToolVisible() const {
    const TCoursewarePaginationModelPrivate* d = d_func();
    return (d->m_features & kPaginationFeatureCanvasTool) && d->m_canvasToolAction->isChecked();
}
