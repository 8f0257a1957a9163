/*
 * Starts and closes whiteboard and file shares, and keeps the view on the current one. update()
 * stores the share, asks for the library ID behind its sync ID and hands that to the view;
 * loadFileFinished then restores the saved sheet, zoom and scroll bars. Until that restore,
 * viewStateApplied keeps the view's scale signals out of zoomTable. Sheet changes travel both
 * ways: from the view to the room by request, and from the share model to the view. The view model
 * is looked up on each use and may be absent.
 */
#include "managers/in_room/logic/share/courseware/t_share_courseware_mgr.h"

#include <functional>

#include <QFontMetrics>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_share_courseware_ui_mgr.h"
#include "interfaces/managers/t_whiteboard_view_model.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "manager/kivo_whiteboard_manager.h"
#include "managers/in_room/logic/share/courseware/courseware_room.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_mgr_p.h"
#include "managers/in_room/logic/share/share_shown_name.h"
#include "managers/in_room/logic/share/share_state_tip.h"
#include "model/kivo_file_model.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/share/kivo_share_notifications.h"
#include "platform/sdk_engine/share/kivo_share_requests.h"
#include "settings/kivo_whiteboard_settings.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using KIVOWHITEBOARDVIEW::KivoWhiteboardSettings;
using ResponsePtr = QSharedPointer<KivoGateway::IKivoGatewayResponse>;

namespace {

// Shared by the question and closeDialog, so an open close question can be taken down from
// elsewhere.
const QString kCloseDialogId = QStringLiteral("CloseSharingModelDialogID");
constexpr double kMinScale = 1.0;
constexpr double kMaxScale = 3.0;
constexpr int kMaxTitleWidth = 300;
constexpr int kSpreadsheetType = 4;
const QColor kDefaultToolColor(QStringLiteral("#f54326"));
constexpr unsigned kDefaultPenWidth = 4;
constexpr unsigned kDefaultTextSize = 24;

// Null while the in-meeting page does not exist, so each caller tests it.
TWhiteboardViewModel* viewModel() {
    auto* page = context_helper::inMeetingInstance<ITShareCoursewareUIMgr>();
    return page ? page->getWhiteboardViewModel() : nullptr;
}

// Page turning answers true whether or not there is a view to turn.
bool turn(bool (TWhiteboardViewModel::*step)()) {
    if (TWhiteboardViewModel* model = viewModel())
        (model->*step)();
    return true;
}

void onCanvas(void (TWhiteboardViewModel::*operation)()) {
    if (TWhiteboardViewModel* model = viewModel())
        (model->*operation)();
}

ITShareService* shareService() {
    return context_helper::servicesInstance<ITShareService>();
}

RoomConfig roomConfig() {
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig() : RoomConfig();
}

// Null counts as neither kind.
bool isCoursewareKind(const TShareModelSharedPointer& model) {
    return model && (model->getContentType() == kShareContentWhiteboard ||
                     model->getContentType() == kShareContentFile);
}

// Shares are compared by ID, not by pointer. Two nulls are not the same share, so update() and the
// sheet handlers never match on "nothing shown".
bool sameShare(const TShareModelSharedPointer& a, const TShareModelSharedPointer& b) {
    return a && b && a->getID() == b->getID();
}

// Gives for example "Failed:7". Both arguments go in with one call, so a "%2" inside the text
// itself is not replaced.
QString withCode(const QString& text, int code) {
    return QStringLiteral("%1:%2").arg(text, QString::number(code));
}

void closeDialog() {
    if (auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>())
        dialogs->closeDialog(kCloseDialogId);
}

// A whiteboard carries its own ID, while a file is known by the first of its whiteboard IDs. The
// text "12" gives 12; text that is not a number, a file without IDs or another kind of share gives
// 0.
quint64 syncIdOf(const TShareModelSharedPointer& model) {
    if (model->getContentType() == kShareContentWhiteboard)
        return model->getWhiteboardMetaData().whiteboardId.toULongLong();
    const QStringList& ids = model->getFileMetaData().whiteboardIdList;
    if (model->getContentType() == kShareContentFile && !ids.isEmpty())
        return ids.first().toULongLong();
    return 0;
}

}  // namespace

// Only these five tools get a remembered colour and size. Other tools have no entry, which
// setCanvasToolType and applyToolSize read as "leave the setting alone".
TShareCoursewareMgrPrivate::TShareCoursewareMgrPrivate(TShareCoursewareMgr* owner) : q(owner) {
    for (ToolType tool : {KivoWhiteboardSettings::kToolPen, KivoWhiteboardSettings::kToolText,
                          KivoWhiteboardSettings::kToolLine, KivoWhiteboardSettings::kToolEllipse,
                          KivoWhiteboardSettings::kToolRectangle}) {
        colorTable.insert(tool, kDefaultToolColor);
        sizeTable.insert(tool, tool == KivoWhiteboardSettings::kToolText ? kDefaultTextSize
                                                                          : kDefaultPenWidth);
    }
}

TShareCoursewareMgr::TShareCoursewareMgr(QObject* parent)
    : QObject(parent),
      d(new TShareCoursewareMgrPrivate(this)),
      m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { d->onEnterRoom(event); };
    m_capture->roomDisconnectHandler = [this](TInRoomEvent* event) { d->onRoomDisconnect(event); };
    m_capture->waitingChangedHandler = [this](TInRoomEvent* event) { d->onWaitingChanged(event); };
}

// Defined here, where the private class is complete, as deleting it through the smart pointer
// requires.
TShareCoursewareMgr::~TShareCoursewareMgr() = default;

// Room events.

void TShareCoursewareMgrPrivate::onEnterRoom(TInRoomEvent* event) {
    // A failed entry sets up nothing, so idQueryHandler may still be null when updateWhiteboard
    // runs.
    if (event->errorCode() != 0)
        return;
    // Created at the first successful entry and reused at later ones; this object is its parent
    // and deletes it.
    if (idQueryHandler.isNull())
        idQueryHandler = new services::TWhiteboardIDQueryHandler(this);
    openSyncHandler.init();
    // The unique connections here let a repeated entry run the same lines without a slot being
    // called twice.
    connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, this,
            &TShareCoursewareMgrPrivate::onGatewayNotify, Qt::UniqueConnection);
    if (const TMemberModelSharedPointer me = courseware_room::currentMember()) {
        // The signal reports only later changes, so the present right is applied by hand first.
        oCurrentMemberShareEnabledChanged(me, me->shareEnabled());
        connect(me.data(), &TMemberModel::shareEnabledChanged, this,
                &TShareCoursewareMgrPrivate::oCurrentMemberShareEnabledChanged,
                Qt::UniqueConnection);
    }
    // The leading "2" and "1" are the codes Qt's SIGNAL and SLOT macros put before a signature.
    // Without them a string-based connection is refused.
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITShareService"),
        "2listItemUpdated(TShareModelSharedPointer, bool, quint64)", this,
        "1onShareModelListItemUpdated(TShareModelSharedPointer, bool, quint64)",
        Qt::UniqueConnection);
    connectViewModel();
}

// Only being put into waiting counts. The close question goes too, since its answer would be
// turned down for a waiting member anyway.
void TShareCoursewareMgrPrivate::onWaitingChanged(TInRoomEvent* event) {
    if (event->errorCode() != 0 || !event->queryParam(TInRoomEvent::kParamWaiting).toBool())
        return;
    closeDialog();
    forgetCurrentShare();
}

// A temporary loss keeps the share and its applied view state; only a final one forgets them.
void TShareCoursewareMgrPrivate::onRoomDisconnect(TInRoomEvent* event) {
    if (!event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool())
        forgetCurrentShare();
}

void TShareCoursewareMgrPrivate::connectViewModel() {
    TWhiteboardViewModel* model = viewModel();
    // Called at room entry and again from each update() with a new share, because the view may not
    // exist at entry. A view already connected is skipped.
    if (model == nullptr || model == connectedViewModel)
        return;
    connectedViewModel = model;
    const auto unique = Qt::UniqueConnection;
    connect(model, &TWhiteboardViewModel::currentPageChanged, this,
            &TShareCoursewareMgrPrivate::onCurrentPageChanged, unique);
    connect(model, &TWhiteboardViewModel::currentSheetChanged, this,
            &TShareCoursewareMgrPrivate::onCurrentSheetChanged, unique);
    connect(model, &TWhiteboardViewModel::scaleChanged, this,
            &TShareCoursewareMgrPrivate::onScaleChanged, unique);
    connect(model, &TWhiteboardViewModel::scaleXOffsetChanged, this,
            &TShareCoursewareMgrPrivate::onScaleXOffsetChanged, unique);
    connect(model, &TWhiteboardViewModel::scaleYOffsetChanged, this,
            &TShareCoursewareMgrPrivate::onScaleYOffsetChanged, unique);
    // The handler reports the open before this manager re-applies the view.
    connect(model, &TWhiteboardViewModel::loadFileFinished, &openSyncHandler,
            &TShareCoursewareOpenSyncHandler::onFileLoadFinished, unique);
    connect(model, &TWhiteboardViewModel::loadFileFinished, this,
            &TShareCoursewareMgrPrivate::onFileLoadFinished, unique);
}

// Starting and closing.

bool TShareCoursewareMgrPrivate::hasShareRight() const {
    // Without a local member there is no right to share.
    const TMemberModelSharedPointer me = courseware_room::currentMember();
    return me && me->shareEnabled();
}

namespace {

// How a share of one kind is started and what a refusal tells the user.
struct StartRule {
    ShareContentType kind;
    int limit;
    QString atLimit;  // "%1": the limit
    QString refused;
    QString failed;  // followed by ":<code>"
};

using StartCall = std::function<bool(ITShareService*, ShareSuccessCallBack, ShareFailCallBack)>;

// Checks the right, the service and the limit in that order, and each refusal shows its own
// tooltip. True means the request was accepted; success or failure arrives later through the
// callbacks.
bool startShare(bool hasShareRight, const StartRule& rule, const StartCall& start) {
    if (!hasShareRight) {
        courseware_room::showTooltip(KivoWordings::m_zizizuvAzer_no_permission_tips);
        return false;
    }
    ITShareService* shares = shareService();
    if (shares == nullptr) {
        courseware_room::showTooltip(rule.refused);
        return false;
    }
    // The limit is the number of shares of this kind allowed at once. With a limit of 3, two open
    // shares let a third start, while three refuse a fourth; a limit of 0 refuses the first.
    if (shares->shareModelListOfContent(rule.kind).size() >= rule.limit) {
        HALLA_INFO << "already arrive max count";
        courseware_room::showTooltip(rule.atLimit.arg(rule.limit));
        return false;
    }
    // Shown before the request goes out, so each way out from here has to end it: success, failure
    // and a refused start.
    share_state_tip::show(KivoWordings::m_starting_share);
    // Copied because the rule is a local variable of the caller and is gone when the failure
    // callback runs.
    const QString failed = rule.failed;
    const bool started = start(
        shares, [] { share_state_tip::end(KivoWordings::m_starting_share); },
        [failed](int code) {
            HALLA_WARNING << "fail to share file, error code:" << code;
            share_state_tip::end(KivoWordings::m_starting_share);
            courseware_room::showTooltip(withCode(failed, code));
        });
    // The request was not accepted, so the state tip is ended here and the user gets the text
    // without an error code.
    if (!started) {
        share_state_tip::end(KivoWordings::m_starting_share);
        courseware_room::showTooltip(rule.refused);
    }
    return started;
}

}  // namespace

bool TShareCoursewareMgr::shareFile(const TFileInfo& fileInfo) {
    const StartRule rule{kShareContentFile, roomConfig().maxFileShareCount,
                         KivoWordings::m_file_opened_count_limit_warning_p,
                         KivoWordings::m_start_share_failed, KivoWordings::m_start_share_failed};
    // Capturing by reference works because startShare calls this function before it returns. The
    // two callbacks handed on outlive that call and hold no reference to it.
    return startShare(d->hasShareRight(), rule,
                      [&](ITShareService* shares, ShareSuccessCallBack done, ShareFailCallBack fail) {
                          return shares->shareFile(fileInfo, done, fail);
                      });
}

bool TShareCoursewareMgr::shareWhiteboard() {
    const StartRule rule{kShareContentWhiteboard, roomConfig().maxWhiteboardCount,
                         KivoWordings::m_file_opened_whiteboard_count_limit_warning_p,
                         KivoWordings::m_whiteboard_create_failed,
                         KivoWordings::m_whiteboard_create_failed_pc};
    return startShare(d->hasShareRight(), rule,
                      [](ITShareService* shares, ShareSuccessCallBack done, ShareFailCallBack fail) {
                          return shares->shareWhiteboard(done, fail);
                      });
}

namespace {

// The share service's signals after which the one whiteboard may be decided.
const char* const kReadySignals[] = {"2whiteboardSDKInitFinished(bool)", "2initFinished(bool)"};
// Must spell the slot's signature exactly, since string-based connections are matched by text at
// run time.
const char kReadySlot[] = "1onShareUniqueWBAfterWBSDKInitFinished(bool)";

// Whether the room has a whiteboard share can only be told once the room's
// shares were read: after a room's loss the list is empty until then, and a
// board made meanwhile would become current over the one the class was on.
bool mayDecideOneWhiteboard(const ITShareService* shares) {
    return shares->isWhiteboardSDKInitFinished() && shares->areRoomSharesRead();
}

}  // namespace

// Ensures that the room has a whiteboard, creating one only if none exists. True means the
// decision was taken now, even if no board was needed; false means the limit was reached, there is
// no service, or the decision is put off until the service is ready.
bool TShareCoursewareMgr::shareUniqueWhiteboard() {
    HALLA_INFO << "ENTRY";
    ITShareService* shares = shareService();
    if (shares == nullptr)
        return false;
    if (shares->shareModelListOfContent(kShareContentWhiteboard).size() >=
        roomConfig().maxWhiteboardCount) {
        HALLA_INFO << "already arrive max count";
        return false;
    }
    if (mayDecideOneWhiteboard(shares)) {
        // The argument is not read; the slot checks readiness itself.
        d->onShareUniqueWBAfterWBSDKInitFinished(true);
        return true;
    }
    HALLA_INFO << "whiteboard handler is not inited, waiting...";
    // Both signals are connected because either condition may be met last. The slot runs on each
    // one and acts only when both hold.
    for (const char* ready : kReadySignals)
        context_helper::tconnect(TContextEngine::kContextTypeServices,
                                 QStringLiteral("Sorvel.ITShareService"), ready, d.get(),
                                 kReadySlot, Qt::UniqueConnection);
    return false;
}

void TShareCoursewareMgrPrivate::onShareUniqueWBAfterWBSDKInitFinished(bool) {
    HALLA_INFO << "ENTRY";
    ITShareService* shares = shareService();
    // The first signal usually finds the other condition still open. Returning before the
    // disconnect keeps the slot waiting for the second.
    if (shares == nullptr || !mayDecideOneWhiteboard(shares))
        return;
    // Disconnected before anything is sent, so a later ready signal cannot start a second board.
    for (const char* ready : kReadySignals)
        context_helper::tdisconnect(TContextEngine::kContextTypeServices,
                                    QStringLiteral("Sorvel.ITShareService"), ready, this,
                                    kReadySlot);
    // The list may have filled while waiting: a board made by another member, or one read back
    // from the room, is enough.
    if (!shares->shareModelListOfContent(kShareContentWhiteboard).isEmpty()) {
        HALLA_INFO << "already create unique whiteboard";
        return;
    }
    share_state_tip::show(KivoWordings::m_starting_share);
    // This start was not asked for by the user, so a failure is logged and ends the state tip,
    // without an error tooltip.
    const bool sent = shares->shareWhiteboard(
        [] { share_state_tip::end(KivoWordings::m_starting_share); },
        [](int code) {
            HALLA_WARNING << "fail to share unique whiteboard file, error code:" << code;
            share_state_tip::end(KivoWordings::m_starting_share);
        });
    if (!sent)
        share_state_tip::end(KivoWordings::m_starting_share);
}

// Answers true in each case, so the result does not tell whether a question was shown or the share
// closed. A question already open is replaced by the new one.
bool TShareCoursewareMgr::closeSharingModel(TShareModelSharedPointer model) {
    closeDialog();
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (!model || dialogs == nullptr) {
        HALLA_WARNING << "nothing to close or no dialogs";
        return true;
    }
    QString title = shareShownName(model);
    const QFontMetrics metrics{QFont()};
    if (metrics.horizontalAdvance(title) > kMaxTitleWidth)
        title = metrics.elidedText(title, Qt::ElideMiddle, kMaxTitleWidth);
    // The manager may be gone when the user answers, and the pointer is then null. The share model
    // is held by the callback itself and stays alive.
    const QPointer<TShareCoursewareMgr> self(this);
    // One question, naming what it closes: a board is not a file.
    const bool board = model->getContentType() == kShareContentWhiteboard;
    ITDialogUIMgr::DialogParam question;
    question.id = kCloseDialogId;
    question.title = board ? KivoWordings::m_make_sure_to_end_sharing_current_module
                           : KivoWordings::m_close_file_tip;
    question.windowTitle =
        board ? KivoWordings::m_finish_share : KivoWordings::m_confirm_to_close_file_title;
    question.message = title;
    dialogs->showSimpleConfirmDialog(
        question, [self, model](bool confirmed) {
            // Right and waiting state are read again at the answer, as both can change while the
            // question is open. The hasShareRight test must stay before me is read: it fails when
            // there is no local member, so me is not null after it.
            const TMemberModelSharedPointer me = courseware_room::currentMember();
            if (self.isNull() || !confirmed || !self->d->hasShareRight() ||
                me->meetingAttributes().isWait())
                return;
            ITShareService* shares = shareService();
            if (shares == nullptr)
                return;
            // Another member may have ended the share while the question was open. The user is
            // then told that closing failed and no request is sent.
            if (!shares->queryShareModel(model->getID())) {
                courseware_room::showTooltip(KivoWordings::m_end_sharing_current_module_failure);
                return;
            }
            // Taken before closing and copied into the callback, which runs after the share has
            // ended. It is the full name, not the shortened title from the question.
            const QString ended = shareShownName(model);
            shares->closeShare(
                model,
                [ended] {
                    courseware_room::showTooltip(QStringLiteral("%1%2").arg(
                        KivoWordings::m_you_have_ended_sharing_module, ended));
                },
                [](int code) {
                    HALLA_WARNING << "fail to close share courseware, error code:" << code;
                    courseware_room::showTooltip(
                        withCode(KivoWordings::m_end_sharing_current_module_failure, code));
                });
        });
    return true;
}

// Following the current share.

bool TShareCoursewareMgr::update(TShareModelSharedPointer model) {
    // Null clears the view and answers true, and so does a share that is already current. For a
    // new share the result is that of updateWhiteboard: false while the whiteboard library is not
    // ready, although the share is stored and loaded later.
    if (!model) {
        d->reset();
        return true;
    }
    if (sameShare(model, d->currentShareModel))
        return true;
    // The old share's sheet signal is cut and viewStateApplied is cleared before the pointer
    // moves. Otherwise scale signals from the new board's loading could be stored as its zoom.
    d->forgetCurrentShare();
    d->currentShareModel = model;
    // Open counts are not followed in large-class rooms; reset() makes the same exception and has
    // to stay in step.
    if (courseware_room::conferenceType() != RoomConfig::kConferenceTypeLarge)
        d->openSyncHandler.updateShareModel(model);
    connect(model.data(), &TShareModel::sheetIndexChanged, d.get(),
            &TShareCoursewareMgrPrivate::onSheetIndexChanged, Qt::UniqueConnection);
    // Must come before the load is asked for, or loadFileFinished could pass unheard.
    d->connectViewModel();
    return d->updateWhiteboard(model);
}

// Leaves zoomTable alone, so a share that becomes current again gets its former zoom and offsets
// back. The view keeps its board, which only reset() clears.
void TShareCoursewareMgrPrivate::forgetCurrentShare() {
    viewStateApplied = false;
    if (currentShareModel)
        disconnect(currentShareModel.data(), &TShareModel::sheetIndexChanged, this,
                   &TShareCoursewareMgrPrivate::onSheetIndexChanged);
    currentShareModel.reset();
}

void TShareCoursewareMgrPrivate::reset() {
    // Forgetting comes first, so signals the view sends while its ID is set to 0 find no share to
    // write to.
    forgetCurrentShare();
    if (courseware_room::conferenceType() != RoomConfig::kConferenceTypeLarge)
        openSyncHandler.updateShareModel(TShareModelSharedPointer());
    if (TWhiteboardViewModel* model = viewModel())
        model->setWhiteboardId(0);
}

bool TShareCoursewareMgrPrivate::updateWhiteboard(TShareModelSharedPointer model) {
    // Reached with null when the library becomes ready after the share was dropped.
    if (!model) {
        HALLA_WARNING << "share model is null";
        return false;
    }
    if (viewModel() == nullptr) {
        HALLA_WARNING << "courseware is null";
        return false;
    }
    ITShareService* shares = shareService();
    // Not ready yet: the retry is left to onWhiteboardSDKInitFinished. Several updates may wait
    // here, but the unique connection leads to one retry.
    if (shares == nullptr || !shares->isWhiteboardSDKInitFinished()) {
        HALLA_INFO << "whiteboard handler is not inited, waiting...";
        context_helper::tconnect(TContextEngine::kContextTypeServices,
                                 QStringLiteral("Sorvel.ITShareService"),
                                 "2whiteboardSDKInitFinished(bool)", this,
                                 "1onWhiteboardSDKInitFinished(bool)", Qt::UniqueConnection);
        return false;
    }
    // The share knows its board by sync ID, whereas the view needs the library's own ID, so one is
    // looked up from the other first.
    const quint64 syncId = syncIdOf(model);
    const bool asked =
        idQueryHandler &&
        idQueryHandler->querySDKIdFromSyncId(
            syncId, this, [model](quint64 whiteboardId, const QString&) {
                HALLA_INFO << "whiteboard id:" << whiteboardId;
                // Read, changed and written back whole, so the other metadata fields keep their
                // values.
                TWhiteboardMetaData metaData = model->getWhiteboardMetaData();
                metaData.whiteboardLibraryId = whiteboardId;
                model->setWhiteboardMetaData(metaData);
                // Looked up again because the answer can arrive after the page has gone. The ID is
                // still kept in the share's metadata.
                if (TWhiteboardViewModel* view = viewModel())
                    view->setWhiteboardId(whiteboardId);
            });
    HALLA_INFO << "model:" << model->toString() << ", sync id:" << syncId
               << ", query sdk id result:" << asked;
    return asked;
}

void TShareCoursewareMgrPrivate::onWhiteboardSDKInitFinished(bool) {
    HALLA_INFO << "ENTRY";
    // One signal is enough. Cutting the connection first lets updateWhiteboard wait again if the
    // service is still not ready.
    context_helper::tdisconnect(TContextEngine::kContextTypeServices,
                                QStringLiteral("Sorvel.ITShareService"),
                                "2whiteboardSDKInitFinished(bool)", this,
                                "1onWhiteboardSDKInitFinished(bool)");
    // Uses the share that is current now, not the one that began the wait; if the user moved from
    // A to B meanwhile, B is loaded.
    updateWhiteboard(currentShareModel);
}

void TShareCoursewareMgrPrivate::onShareModelListItemUpdated(TShareModelSharedPointer model,
                                                             bool isAdded, quint64) {
    // Only the removal of the current share matters here. Additions and other shares leave the
    // view state as it is.
    if (isAdded || !isCoursewareKind(model) || !sameShare(model, currentShareModel))
        return;
    forgetCurrentShare();
}

// A close question asked with the right to share goes with that right.
void TShareCoursewareMgrPrivate::oCurrentMemberShareEnabledChanged(TMemberModelSharedPointer,
                                                                   bool enabled) {
    closeDialog();
    applyShareRightToView(enabled);
}

// Does not touch the close question, which is why the load path calls this and not the member's
// slot.
void TShareCoursewareMgrPrivate::applyShareRightToView(bool enabled) {
    if (TWhiteboardViewModel* model = viewModel()) {
        model->setScrollBarEnabled(Qt::Horizontal, enabled);
        model->setScrollBarEnabled(Qt::Vertical, enabled);
    }
}

void TShareCoursewareMgrPrivate::onGatewayNotify(KivoGateway::NotifyCommandKey key,
                                                 const QString& json) {
    // The gateway sends all its notifications through one signal, so other keys are dropped before
    // any parsing.
    if (key != KivoGateway::kNotifyShareOpenSuccess)
        return;
    KivoGateway::Share::OpenShareSuccessNotify notify;
    if (!notify.fromNotify(json))
        return;
    // The user ID is passed on as text, the form the open-count handler takes.
    openSyncHandler.updateOpenSyncState(notify.shareID(), QString::number(notify.fromUserID()));
}

// A whiteboard loaded.

void TShareCoursewareMgrPrivate::onFileLoadFinished(quint64,
                                                    KIVOWHITEBOARDVIEW::KivoWhiteboardError error) {
    // After a load error nothing is restored and viewStateApplied stays as it was. For a newly
    // chosen share that is false, so its saved zoom is not overwritten.
    if (error != KIVOWHITEBOARDVIEW::kWhiteboardNoError) {
        HALLA_WARNING << "file load error:" << int(error);
        return;
    }
    const TShareModelSharedPointer share = currentShareModel;
    if (!share) {
        HALLA_INFO << "share model is null";
        return;
    }
    // The sheet names come from the loaded document, so they can be filled in only now. For other
    // file types the list is empty.
    TFileMetaData metaData = share->getFileMetaData();
    metaData.sheetNameList = getCurrentSheetList();
    share->setFileMetaData(metaData);
    const QStringList& sheets = share->getFileMetaData().sheetNameList;
    const int sheetIndex = share->getSheetIndex();
    TWhiteboardViewModel* model = viewModel();
    // The room counts sheets from 1 and the list from 0: index 2 of A, B, C picks B. Index 0 or
    // one past the end leaves the document's own sheet showing.
    if (model != nullptr && sheetIndex >= 1 && sheetIndex <= sheets.size())
        model->switchExcelSheet(sheets.at(sheetIndex - 1));
    updateWhiteboardViewInfoOnLoadFinished();
    // Sent last, so that listeners read the page and page count of the loaded board with its view
    // state already restored.
    emit q->currentShareModelChanged(share, q->getCurrentPage(), q->getPageCount());
}

void TShareCoursewareMgrPrivate::updateWhiteboardViewInfoOnLoadFinished() {
    TWhiteboardViewModel* model = viewModel();
    if (model == nullptr)
        return;
    // The canvas choice is kept outside the view, so one made before this board loaded takes
    // effect here.
    model->enableCanvas(canvasEnabled);
    // The board that finished loading leaves a close question the user is
    // answering open: a slow load must not take it away.
    const TMemberModelSharedPointer me = courseware_room::currentMember();
    applyShareRightToView(me && me->shareEnabled());
    // A copy, not a reference: if the view reports a change while it is being set, the stored
    // entry may change but the values applied below do not. A share seen for the first time gets
    // the defaults.
    const CourewareInfo info =
        zoomTable.value(currentShareModel ? currentShareModel->getID() : QString());
    model->setScaleXOffset(info.scaleXOffset);
    model->setScaleYOffset(info.scaleYOffset);
    // Goes through the public setter, so the range check applies. Without a current share that
    // setter does nothing.
    q->setScaleFactor(info.scaleFactor);
    // Set last: from here on, scale and offset changes reported by the view are the user's and are
    // stored.
    viewStateApplied = currentShareModel != nullptr;
}

// Null for any missing link: no view, no board under the view's ID, or a board without a file. The
// two texts are the caller's log messages, each followed by the ID.
const KIVOWHITEBOARDVIEW::KivoFileModel* TShareCoursewareMgrPrivate::shownFileModel(
    const char* noModel, const char* noFile) const {
    TWhiteboardViewModel* view = viewModel();
    if (view == nullptr)
        return nullptr;
    const quint64 id = view->whiteboardId();
    KIVOWHITEBOARDVIEW::KivoWhiteboardModel* model =
        KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->whiteboardMananger()
            ->whiteboardModel(id);
    if (model == nullptr) {
        HALLA_INFO << noModel << id;
        return nullptr;
    }
    if (model->fileModel() == nullptr)
        HALLA_INFO << noFile << id;
    return model->fileModel();
}

QStringList TShareCoursewareMgrPrivate::getCurrentSheetList() const {
    const KIVOWHITEBOARDVIEW::KivoFileModel* file =
        shownFileModel("whiteboard model is null, whiteboard id:",
                       "whiteboard file model is null, whiteboard id:");
    if (file == nullptr)
        return {};
    // Only spreadsheets have sheets to offer; for other documents the empty list makes the sheet
    // switch after loading fall away.
    if (file->docsType() != kSpreadsheetType) {
        HALLA_INFO << "whiteobard is not excel";
        return {};
    }
    return file->sheetList();
}

// 0 means that no file is shown.
int TShareCoursewareMgr::getWhiteboardFileType() const {
    const KIVOWHITEBOARDVIEW::KivoFileModel* file =
        d->shownFileModel("whiteboard model is null, whiteboard id is:",
                          "whiteboard file model is null, whiteboard id is:");
    return file ? file->docsType() : 0;
}

// Spreadsheet sheets.

bool TShareCoursewareMgrPrivate::shownSheetNames(QStringList* sheets) const {
    // Tells "no file" from "a file without sheets": the first returns false and leaves the output
    // untouched, the second returns true with whatever list the file gives.
    const KIVOWHITEBOARDVIEW::KivoFileModel* file =
        shownFileModel("whiteboard model is null, whiteboard id:",
                       "whiteboard file model is null, whiteboard id:");
    if (file == nullptr) {
        HALLA_WARNING << "whiteboard model or file model is null";
        return false;
    }
    *sheets = file->sheetList();
    return true;
}

// Sends a sheet change made in the view to the room. The share model is updated at once, without
// waiting for the answer, and put back if the request fails.
void TShareCoursewareMgrPrivate::onCurrentSheetChanged(quint64, const QString& sheetName) {
    const TShareModelSharedPointer share = currentShareModel;
    if (!share)
        return;
    QStringList sheets;
    if (!shownSheetNames(&sheets))
        return;
    const int index = sheets.indexOf(sheetName);
    HALLA_INFO << "sheet list: " << sheets << ", index:" << index;
    // A sheet the document does not list has no index the room could follow.
    if (index < 0)
        return;
    KivoGateway::Share::SetShareStateRequest request;
    request.setID(share->getID());
    // The room's index starts at 1: sheet B of A, B, C is found at 1 and sent as 2.
    request.setSheetIndex(index + 1);
    // Read before the new index is set below, as the failure callback needs the former value.
    const int oldIndex = share->getSheetIndex();
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        this, request, [](ResponsePtr) { HALLA_INFO << "sync sheet index success"; },
        [this, share, oldIndex](ResponsePtr response) {
            HALLA_WARNING << "fail to sync sheet index, " << (response ? response->errorCode() : -1);
            // Put back only if this share is still current; after a move to another share the late
            // answer is ignored.
            if (sameShare(share, currentShareModel))
                share->setSheetIndex(oldIndex);
        });
    // A sequence number of 0 means the request was not sent, so the model keeps its old index.
    if (seq == 0) {
        HALLA_WARNING << "fail to sync sheet index ";
        return;
    }
    share->setSheetIndex(index + 1);
}

void TShareCoursewareMgrPrivate::onSheetIndexChanged(TShareModelSharedPointer model,
                                                     int sheetIndex) {
    // A late signal from a share that is no longer current must not turn the sheet of the new one.
    if (!sameShare(model, currentShareModel))
        return;
    QStringList sheets;
    if (!shownSheetNames(&sheets))
        return;
    // Back from the room's count to the list's: 3 becomes 2. An index of 0 becomes -1 and is
    // turned away below.
    const int index = sheetIndex - 1;
    if (index < 0 || index >= sheets.size()) {
        HALLA_INFO << "index is out of range, index:" << index << ", names:" << sheets;
        return;
    }
    if (TWhiteboardViewModel* view = viewModel())
        view->switchExcelSheet(sheets.at(index));
    // Zoom is kept per share, not per sheet, so the new sheet gets the share's stored zoom and
    // offsets.
    updateWhiteboardViewInfoOnLoadFinished();
}

// Zoom.

TShareCoursewareMgrPrivate::CourewareInfo& TShareCoursewareMgrPrivate::currentInfo() {
    // Needs a current share, as the pointer is not tested here. A share without an entry gets a
    // default one, so callers may write straight away.
    return zoomTable[currentShareModel->getID()];
}

void TShareCoursewareMgr::setScaleFactor(double factor) {
    if (!d->currentShareModel) {
        HALLA_INFO << "share model is null";
        return;
    }
    // Both ends are allowed, so 1.0 and 3.0 pass. A factor outside, such as 3.5, is ignored and
    // not cut to the limit: table and view stay as they are.
    if (factor < kMinScale || factor > kMaxScale) {
        HALLA_INFO << "out of range, target factor:" << factor;
        return;
    }
    // Stored whatever viewStateApplied says, since this is a request and not a value reported by a
    // loading view.
    d->currentInfo().scaleFactor = factor;
    if (TWhiteboardViewModel* model = viewModel())
        model->setScaleFactor(factor);
}

void TShareCoursewareMgr::setScaleXOffset(double offset) {
    // Not stored here. The offset reaches zoomTable through the view's scaleXOffsetChanged signal,
    // once the view state is applied.
    if (TWhiteboardViewModel* model = viewModel())
        model->setScaleXOffset(offset);
}

void TShareCoursewareMgr::setScaleYOffset(double offset) {
    if (TWhiteboardViewModel* model = viewModel())
        model->setScaleYOffset(offset);
}

double TShareCoursewareMgr::scaleFactor() const {
    // Reads the stored factor, not the view's. value() adds no entry, so a share not zoomed yet
    // gives the same default as no share at all.
    return d->currentShareModel
               ? d->zoomTable.value(d->currentShareModel->getID()).scaleFactor
               : TShareCoursewareMgrPrivate::CourewareInfo().scaleFactor;
}

void TShareCoursewareMgrPrivate::onScaleChanged(quint64, double factor) {
    // Without the flag a saved zoom could be lost: if a share was left at 2.0 and the loading view
    // first reports 1.0, that 1.0 would be stored before the 2.0 is restored.
    if (currentShareModel && viewStateApplied)
        currentInfo().scaleFactor = factor;
    // Listeners are told even when the value is not stored, so they follow what the view shows.
    emit q->scaleChanged(factor);
}

void TShareCoursewareMgrPrivate::onScaleXOffsetChanged(quint64, double offset) {
    if (currentShareModel && viewStateApplied)
        currentInfo().scaleXOffset = offset;
}

void TShareCoursewareMgrPrivate::onScaleYOffsetChanged(quint64, double offset) {
    if (currentShareModel && viewStateApplied)
        currentInfo().scaleYOffset = offset;
}

void TShareCoursewareMgrPrivate::onCurrentPageChanged(quint64, int page) {
    emit q->currentPageChanged(page);
}

// Passed to the view.

int TShareCoursewareMgr::getCurrentPage() const {
    // 0 means that there is no view.
    const TWhiteboardViewModel* model = viewModel();
    return model ? model->getCurrentPage() : 0;
}

int TShareCoursewareMgr::getPageCount() const {
    const TWhiteboardViewModel* model = viewModel();
    return model ? model->getPageCount() : 0;
}

bool TShareCoursewareMgr::flipPage(unsigned page) {
    // The page number is handed on unchecked, and the answer is true even without a view, as with
    // the other page calls.
    if (TWhiteboardViewModel* model = viewModel())
        model->flipPage(page);
    return true;
}

bool TShareCoursewareMgr::previousPage() {
    return turn(&TWhiteboardViewModel::gotoPreviousPage);
}

bool TShareCoursewareMgr::previousStep() {
    return turn(&TWhiteboardViewModel::gotoPreviousStep);
}

bool TShareCoursewareMgr::nextPage() {
    return turn(&TWhiteboardViewModel::gotoNextPage);
}

bool TShareCoursewareMgr::nextStep() {
    return turn(&TWhiteboardViewModel::gotoNextStep);
}

bool TShareCoursewareMgr::switchExcelSheet(const QString& sheet) {
    if (TWhiteboardViewModel* model = viewModel())
        model->switchExcelSheet(sheet);
    return true;
}

void TShareCoursewareMgr::enableCanvas(bool enable) {
    if (TWhiteboardViewModel* model = viewModel())
        model->enableCanvas(enable);
    // Remembered even without a view and applied when the next board has loaded.
    d->canvasEnabled = enable;
}

bool TShareCoursewareMgr::isCanvasEnabled() const {
    const TWhiteboardViewModel* model = viewModel();
    // Asks the view, not the remembered choice: without a view this is false, even if the canvas
    // was enabled before.
    return model && model->isCanvasEnabled();
}

void TShareCoursewareMgr::undoCanvas() {
    onCanvas(&TWhiteboardViewModel::undoCanvas);
}

void TShareCoursewareMgr::redoCanvas() {
    onCanvas(&TWhiteboardViewModel::redoCanvas);
}

void TShareCoursewareMgr::clearCanvas() {
    onCanvas(&TWhiteboardViewModel::clearCanvas);
}

// Drawing tools.

void TShareCoursewareMgrPrivate::applyToolSize(ToolType tool, unsigned size) {
    // Tools without a size of their own keep the last one drawn with.
    if (size == 0)
        return;
    // Text has its own size setting. The other tools share one pen width, which is why
    // setCanvasToolType applies the tool's own size again at each switch.
    if (tool == KivoWhiteboardSettings::kToolText)
        KivoWhiteboardSettings::global()->setTextSize(size);
    else
        KivoWhiteboardSettings::global()->setPenWidth(size);
}

void TShareCoursewareMgr::setCanvasToolType(ToolType tool) {
    KivoWhiteboardSettings* settings = KivoWhiteboardSettings::global();
    settings->setToolType(tool);
    // Looking up a tool without an entry adds an invalid colour, and the test below then keeps the
    // brush colour in use.
    const QColor color = d->colorTable[tool];
    if (color.isValid())
        settings->setBrushColor(color);
    // A tool without a stored size gives 0 here, which applyToolSize ignores.
    d->applyToolSize(tool, d->sizeTable[tool]);
}

ITShareCoursewareMgr::ToolType TShareCoursewareMgr::canvasToolType() const {
    return KivoWhiteboardSettings::global()->toolType();
}

void TShareCoursewareMgr::setCanvasToolColor(ToolType tool, const QColor& color) {
    // Remembered for each tool, but passed to the global settings only if that tool is in use. A
    // pen colour set while the text tool is active appears at the next switch to the pen.
    d->colorTable[tool] = color;
    if (tool == KivoWhiteboardSettings::global()->toolType())
        KivoWhiteboardSettings::global()->setBrushColor(color);
}

void TShareCoursewareMgr::setCanvasToolSize(ToolType tool, unsigned size) {
    // Stored for a later switch in the same way as the colour. A size of 0 is stored too, and then
    // leaves the setting in use unchanged.
    d->sizeTable[tool] = size;
    if (tool == KivoWhiteboardSettings::global()->toolType())
        d->applyToolSize(tool, size);
}

unsigned TShareCoursewareMgr::canvasTextSize() const {
    return KivoWhiteboardSettings::global()->textSize();
}

void TShareCoursewareMgr::setCanVasTextBold(bool bold) {
    KivoWhiteboardSettings::global()->setTextBold(bold);
}

void TShareCoursewareMgr::setCanvasTextItalic(bool italic) {
    KivoWhiteboardSettings::global()->setTextItalic(italic);
}

// The rest.

void TShareCoursewareMgr::updateScene(QGraphicsScene* scene) {
    d->openSyncHandler.updateScene(scene);
}

void TShareCoursewareMgr::updateViewGeometry(const QRectF& rect) {
    d->openSyncHandler.updateViewGeometry(rect);
}

void TShareCoursewareMgr::hide() {
    d->openSyncHandler.hide();
}

void TShareCoursewareMgr::setWatermark(const QString& text) {
    d->watermark = text;
}

bool TShareCoursewareMgr::isWhiteboardSharing() const {
    // False both for a file share and when nothing is shared.
    return d->currentShareModel &&
           d->currentShareModel->getContentType() == kShareContentWhiteboard;
}

TShareModelSharedPointer TShareCoursewareMgr::currentShare() const {
    return d->currentShareModel;
}

TShareCoursewareOpenSyncHandler* TShareCoursewareMgr::openSyncHandler() const {
    // The handler is a member of the private object and lives as long as this manager; callers
    // must not delete it.
    return &d->openSyncHandler;
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
