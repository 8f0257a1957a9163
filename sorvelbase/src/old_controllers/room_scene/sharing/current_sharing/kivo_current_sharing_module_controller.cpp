/*
 * Shows the open shares in a drop-down list and turns a chosen row into a request to the share
 * service. Set-up runs in order: onInitView builds the view, loadView binds the model to it, and
 * viewDidLoad fills the model and subscribes to later changes. The list widget reports input
 * through signals of the model, and the handlers here check the share right before they act. The
 * view and the model sit behind guarded pointers, because either can already be gone when a late
 * signal arrives.
 */
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_controller.h"

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/models/share_model.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_delegate.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_view.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_window.h"

namespace {

constexpr char kTag[] = "CurrentSharingList";

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

}  // namespace

KivoCurrentSharingModuleController::KivoCurrentSharingModuleController(QObject* parent)
    : KivoRoomController(QStringLiteral("current_sharing_module_list"), parent) {
    HALLA_LINE(kTag, "[new controller] current sharing module list");
    // Made before any view and as a child of the controller, so its rows stay when viewWillUninit
    // deletes the view.
    m_model = new KivoCurrentSharingModuleListModel(this);
    m_model->enableHoverClose(false);
}

KivoCurrentSharingModuleController::~KivoCurrentSharingModuleController() {
    HALLA_LINE(kTag, "[delete controller] open list");
    if (!m_view.isNull()) {
        // The model is a child of this object and is deleted after this body has run. Detaching it
        // first keeps the closing list from reading it.
        m_view->list()->setModel(nullptr);
        m_view->close();
    }
    if (mainView(false) != nullptr) {
        HALLA_LINE(kTag, "close openlist main view");
        closeMainView();
    }
}

QSharedPointer<TMemberModel> KivoCurrentSharingModuleController::currentMember() const {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    return members ? members->currentMember() : QSharedPointer<TMemberModel>();
}

// Asks the member at each call instead of trusting the read-only flag kept in the model, so a
// click that comes before that flag is updated is still judged by the present right.
bool KivoCurrentSharingModuleController::mayShare() const {
    const QSharedPointer<TMemberModel> self = currentMember();
    return self && self->shareEnabled();
}

void KivoCurrentSharingModuleController::shrinkView() {
    if (!m_view.isNull())
        m_view->showDropList(false);
}

void KivoCurrentSharingModuleController::onInitView() {
    KivoRoomController::onInitView();
    HALLA_LINE(kTag, "entry");
    m_view = new KivoCurrentSharingModuleView;
    m_view->installEventFilter(this);
    // Null when there is no main view and also when it is not a KivoWindow. The view is then still
    // built and connected, but not placed in a window.
    auto* window = qobject_cast<KivoWindow*>(mainView(false));
    if (window != nullptr)
        window->setFixedHeight(kHeaderHeight);
    // Connected before the view is placed, so a mode or width change emitted during placement
    // reaches the handlers.
    connect(m_view, &KivoCurrentSharingModuleView::viewModeChanged, this,
            &KivoCurrentSharingModuleController::onViewModeChanged);
    connect(m_view, &KivoCurrentSharingModuleView::customSizeChanged, this,
            &KivoCurrentSharingModuleController::onViewWidthChanged);
    if (window != nullptr)
        window->setupCentralWidget(m_view, true);
    if (!m_model.isNull())
        m_model->setFont(m_view->list()->font());
}

// Told by the view itself: 0 closed, 1 open.
void KivoCurrentSharingModuleController::onViewModeChanged(int mode) {
    // Closing shrinks the window to the header height. Opening sizes only the view here; the
    // window takes over the view's height in onListRefreshRequested.
    if (mode == 0) {
        if (QWidget* window = mainView(false))
            window->setFixedHeight(kHeaderHeight);
    } else if (!m_model.isNull()) {
        m_view->adjustSizeByModelRowCount(m_model->rowCount());
    }
}

// Gives the view and its window the same width before passing it on. With a media file as current
// share and a width of 300 the signal carries (true, 300); without a share manager or a current
// share the flag is false.
void KivoCurrentSharingModuleController::onViewWidthChanged(int width) {
    if (!m_view.isNull())
        m_view->setFixedWidth(width);
    if (QWidget* window = mainView(false))
        window->setFixedWidth(width);
    const auto* shareMgr = context_helper::inMeetingInstance<ITShareMgr>();
    const QSharedPointer<TShareModel> current =
        shareMgr ? shareMgr->currentShareModel() : QSharedPointer<TShareModel>();
    emit customSizeChanged(current && current->getContentType() == kShareContentMediaFile, width);
}

// Login (1) binds nothing; a repeated login (2) and a prepared room (3) go on to bind the model. A
// nonzero code still binds it, but skips the member and the refresh and leaves the view disabled.
void KivoCurrentSharingModuleController::loadView(RoomService::LoadReason reason, int code) {
    if (reason == RoomService::kLoadReasonRoomLogin) {
        if (code == 0)
            HALLA_LINE(kTag, "entry");
        return;
    }
    if (m_view.isNull())
        return;
    if (code != 0) {
        HALLA_LINE(kTag, "room prepared failed");
    } else {
        const QSharedPointer<TMemberModel> self = currentMember();
        m_view->attachSelfModel(self);
        // Applies the present right by hand, since the signal connected below tells only of later
        // changes. A null member makes the list read-only.
        onSelfPermissionChanged(self, self && self->shareEnabled());
        // Unique because this runs again on a repeated login with what may be the same member
        // object.
        if (self)
            connect(self.data(), &TMemberModel::shareEnabledChanged, this,
                    &KivoCurrentSharingModuleController::onSelfPermissionChanged,
                    Qt::UniqueConnection);
    }
    KivoCurrentSharingModuleList* list = m_view->list();
    list->setModel(m_model);
    list->setColumnWidth(0, kListColumnWidth);
    if (auto* delegate = qobject_cast<KivoCurrentSharingModuleListDelegate*>(list->itemDelegate()))
        delegate->setViewModel(m_model);
    if (!m_model.isNull()) {
        // Drops the connections of an earlier load first. Without this a repeated login would add
        // a second set, and one click would send two requests. The lambda below could not be
        // guarded by Qt::UniqueConnection, which does not work for functors.
        disconnect(m_model, nullptr, this, nullptr);
        connect(m_model, &QObject::destroyed, this, [this](QObject* gone) {
            if (gone == m_model.data())
                m_model = nullptr;
        });
        connect(m_model, &KivoCurrentSharingModuleListModel::activateTriggered, this,
                &KivoCurrentSharingModuleController::onCurrentSharingListClicked);
        connect(m_model, &KivoCurrentSharingModuleListModel::mediaFilePauseTriggered, this,
                &KivoCurrentSharingModuleController::onMediaFilePauseTriggered);
        connect(m_model, &KivoCurrentSharingModuleListModel::refreshRequest, this,
                &KivoCurrentSharingModuleController::onListRefreshRequested);
        // Emitted on the model's behalf to run onListRefreshRequested at once, so it has to come
        // after the connect just above.
        if (code == 0)
            emit m_model->refreshRequest();
    }
    m_view->setEnabled(code == 0);
}

void KivoCurrentSharingModuleController::viewDidLoad(RoomService::LoadReason reason, int) {
    // The list follows the service once the room is prepared or entered again.
    if (reason == RoomService::kLoadReasonRoomLogin)
        return;
    // Pulls the present list once, because the subscription below brings only later changes.
    onShareModelListUpdated();
    // The signal and slot are matched by their text at run time, so renaming the slot or changing
    // its parameters still compiles but breaks the updates.
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITShareService"),
                             SIGNAL(shareModelListUpdated()), this,
                             SLOT(onShareModelListUpdated()), Qt::UniqueConnection);
}

void KivoCurrentSharingModuleController::onListRefreshRequested() {
    if (m_view.isNull())
        return;
    // The size follows the row count only while the list is visible; a folded list keeps the
    // header height.
    if (m_view->list()->isVisible()) {
        // The view must be resized first, because the window then copies its height.
        m_view->adjustSizeByModelRowCount(m_model ? m_model->rowCount() : 0);
        if (QWidget* window = mainView(false))
            window->setFixedHeight(m_view->height());
    }
    m_view->onListRefresh(m_model);
}

void KivoCurrentSharingModuleController::onShareModelListUpdated() {
    if (m_model.isNull())
        return;
    const auto* shares = context_helper::servicesInstance<ITShareService>();
    // Without the share service the model gets an empty list instead of keeping stale rows.
    m_model->updateModules(shares ? shares->shareModelList()
                                  : QVector<QSharedPointer<TShareModel>>());
}

void KivoCurrentSharingModuleController::onCurrentSharingListClicked(int row) {
    if (m_model.isNull())
        return;
    // Folds before any check, so the drop-down closes even when the choice is refused or changes
    // nothing.
    shrinkView();
    if (!mayShare()) {
        HALLA_WARN_LINE(kTag, "no permissions for set courseware active");
        emit showSharingTip(KivoWordings::m_zizizuvAzer_no_permission_tips, false, false);
        return;
    }
    // Null when the model has no share for this row, for instance when the list changed after the
    // input.
    const QSharedPointer<TShareModel> share = m_model->at(row);
    if (share.isNull())
        return;
    // The current row is skipped only in share mode. With row 2 current, choosing row 2 does
    // nothing in that mode, but in another mode it still sends the request.
    const auto* status = context_helper::servicesInstance<ITRoomStatusService>();
    if (status != nullptr && status->roomMode() == ITRoomStatusService::kRoomModeShare &&
        row == m_model->currentSharingModuleRow())
        return;
    HALLA_LINE(kTag, "try update current sharing module: %s title: %s at row: %d",
               utf8(share->getID()).constData(), utf8(share->getTitle()).constData(), row);
    // Both callbacks are empty, so neither result is handled here, and the model is not touched:
    // it is refilled when the service signals a new list.
    if (auto* shares = context_helper::servicesInstance<ITShareService>())
        shares->updateCurrentShareModel(share->getID(), [] {}, [](int) {});
}

void KivoCurrentSharingModuleController::onHotKeyNextActiveRequested() {
    // An empty list has to stop here, as the wrap below would otherwise choose row 0 of nothing.
    if (m_model.isNull() || m_model->rowCount() < 1 || !m_model->isCloseable())
        return;
    // Wraps after the last row: with 3 rows and row 2 current, 3 becomes 0. With a single row the
    // result is that row again, which the click handler drops in share mode.
    int next = m_model->currentSharingModuleRow() + 1;
    if (next >= m_model->rowCount())
        next = 0;
    onCurrentSharingListClicked(next);
}

// Only pauses: a media file that is not playing is left as it is. A missing right is ignored
// without a tip, unlike in onCurrentSharingListClicked.
void KivoCurrentSharingModuleController::onMediaFilePauseTriggered(int row) {
    shrinkView();
    if (!mayShare() || m_model.isNull())
        return;
    const QSharedPointer<TShareModel> share = m_model->at(row);
    if (share && share->getContentType() == kShareContentMediaFile &&
        share->getVideoPlayState() == TShareModel::kVideoPlayStatePlaying)
        share->setVideoPlayState(TShareModel::kVideoPlayStatePaused);
}

void KivoCurrentSharingModuleController::onMediaVideoSourceChanged(
    QVector<QSharedPointer<KivoVideoSourceModel>> mediaList) {
    if (m_model.isNull())
        return;
    const auto* shares = context_helper::servicesInstance<ITShareService>();
    // Collects the shares in the order of the sources and leaves out sources without a matching
    // share, so 3 sources with 2 matches are logged as 3 and 2. Without the service the result is
    // empty, and the model is still given it.
    QVector<QSharedPointer<TShareModel>> found;
    for (const QSharedPointer<KivoVideoSourceModel>& source : mediaList) {
        if (source.isNull() || shares == nullptr)
            continue;
        if (QSharedPointer<TShareModel> share =
                shares->queryShareModelByCreatorID(source->id(), kShareContentMediaFile))
            found << share;
    }
    HALLA_LINE(kTag, "media sharing count: %u, module count: %u, try replace it",
               unsigned(mediaList.size()), unsigned(found.size()));
    m_model->replaceMediaFileSharingModules(found);
}

void KivoCurrentSharingModuleController::onSwitchCurrentSharingToCourseware(QString documentId) {
    if (mayShare())
        return;
    HALLA_WARN_LINE(kTag, "no permissions for sharing document! id: %s",
                    utf8(documentId).constData());
    emit showSharingTip(KivoWordings::m_zizizuvAzer_no_permission_tips, false, false);
}

void KivoCurrentSharingModuleController::onSelfPermissionChanged(QSharedPointer<TMemberModel>,
                                                                 bool shareEnabled) {
    if (m_model.isNull())
        return;
    // The list widget reads this flag before it passes on a click or the Return key, so setting it
    // blocks both.
    m_model->setReadOnly(!shareEnabled);
    if (!m_view.isNull())
        m_view->setReadOnly(!shareEnabled);
}

// Only disables the view. Rows and connections stay, and the next loadView with code 0 enables it
// again.
void KivoCurrentSharingModuleController::unloadView(RoomService::UnloadReason reason, int error) {
    HALLA_LINE(kTag, "reason: %d, error: %d", int(reason), error);
    if (!m_view.isNull())
        m_view->setEnabled(false);
}

void KivoCurrentSharingModuleController::viewWillUninit() {
    KivoRoomController::viewWillUninit();
    HALLA_LINE(kTag, "entry");
    // The window has to let go of the view before it is deleted below, or it could keep a dangling
    // central widget.
    if (auto* window = qobject_cast<KivoWindow*>(mainView(false)))
        window->setupCentralWidget(nullptr, false);
    // Deleting the view breaks its connections and clears the guarded pointer.
    delete m_view.data();
}
