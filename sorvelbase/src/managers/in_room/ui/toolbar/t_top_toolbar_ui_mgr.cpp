/*
 * Creates the top toolbars on request, pushes room state into them and turns their signals into
 * dialogs, tooltips or signals of its own. Each toolbar sits in m_toolbars under its type behind a
 * QPointer, because its window may delete it at any time, so the loops skip null entries. Entering
 * the room successfully starts the pagination model and makes the connections to other components;
 * from then on their signals refresh the living toolbars. One pagination model, created in the
 * constructor, is handed to each toolbar, and the page and canvas calls at the end go straight to
 * it.
 */
#include "managers/in_room/ui/toolbar/t_top_toolbar_ui_mgr.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/managers/it_room_dialog_ui_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/entrance/room_config.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "managers/in_room/ui/toolbar/bottom_toolbar_lookups.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model.h"
#include "ui/in_room/top_toolbar/t_top_toolbar.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TTopToolbarUIMgr*>();
}

// The window that shows a toolbar type's content.
TRoomWindowNames::WindowName windowOf(int type) {
    switch (type) {
        case ITTopToolbarUIMgr::kTopToolbarVideo:
            return TRoomWindowNames::kWindowVideoMain;
        case ITTopToolbarUIMgr::kTopToolbarSharing:
            return TRoomWindowNames::kWindowSharingMain;
        // Any other type maps to kWindowNone; onLeaveRoomRequest still asks for the dialog then,
        // with that value as its window.
        default:
            return TRoomWindowNames::kWindowNone;
    }
}

// Used when a role change arrives: the answer comes from the role in the signal, whereas
// updateUiData asks the authority manager. The two have to agree on who may synchronise the
// layout, or the toolbar's state would depend on which ran last.
bool maySyncLayout(TMemberRole role) {
    return role == kMemberRoleAssistantHost || role == kMemberRoleHost || role == kMemberRoleAdmin;
}

void showTooltip(ITTooltipUIMgr::TooltipParam param) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showTooltip(param);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TTopToolbarUIMgr::TTopToolbarUIMgr(QObject* parent)
    : QObject(parent),
      m_capture(new TInRoomEventCapture(this)),
      m_pagination(new TCoursewarePaginationModel(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    connect(m_pagination, &TCoursewarePaginationModel::canvasToolVisibleRequested, this,
            &TTopToolbarUIMgr::canvasToolVisibleRequested);
}

TTopToolbarUIMgr::~TTopToolbarUIMgr() {
    // A window may already have deleted its toolbar, which leaves a null QPointer here. The
    // deletion is deferred to the event loop, and by then the connections that have this manager
    // as context are gone, so the destroyed handler does not run for these toolbars.
    for (const QPointer<ui::TTopToolbar>& toolbar : m_toolbars) {
        if (!toolbar.isNull())
            toolbar->deleteLater();
    }
}

void TTopToolbarUIMgr::onEnterRoomEvent(TInRoomEvent* event) {
    // A failed entry changes nothing: the pagination model stays uninitialised and no connection
    // is made.
    if (event->errorCode() != 0)
        return;
    m_pagination->init();
    context_helper::tconnect(TContextEngine::kContextTypeGlobal,
                             QStringLiteral("Sorvel.ITMainWindowUIMgr"),
                             SIGNAL(multiScreenChanged(bool)), this,
                             SLOT(onMultiScreenChanged(bool)), Qt::UniqueConnection);
    // The connection is tied to the member object that is current at this moment, so it has to be
    // made after entry. Qt::UniqueConnection, here and in the lookups around it, keeps a repeated
    // entry from running a slot twice for one signal; it works because the targets are slots and
    // not lambdas.
    if (const TMemberModelSharedPointer member = bottom_toolbar::currentMember())
        connect(member.data(), &TMemberModel::roleChanged, this,
                &TTopToolbarUIMgr::onCurrentUserRoleChanged, Qt::UniqueConnection);
    // The signal carries two flags and the slot takes the first only, which Qt allows for trailing
    // arguments.
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(initFinished(bool, bool)), this,
                             SLOT(onMemberServiceInitFinished(bool)), Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITRoomEntranceService"),
                             SIGNAL(waitingStateChanged(bool)), this,
                             SLOT(onWaitingStateChanged(bool)), Qt::UniqueConnection);
    updateUiData();
}

void TTopToolbarUIMgr::updateUiData() {
    // A manager that cannot be found leaves the toolbar's previous value in place instead of
    // resetting it to false.
    const auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>();
    const auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    for (const QPointer<ui::TTopToolbar>& toolbar : m_toolbars) {
        if (toolbar.isNull())
            continue;
        if (windows != nullptr)
            toolbar->setIsMultiScreen(windows->isMultiScreen());
        if (authority != nullptr)
            toolbar->setCanSyncLayout(authority->can(ITAuthorityMgr::kAuthoritySyncLayout));
    }
}

QWidget* TTopToolbarUIMgr::createToolbar(ITTopToolbarUIMgr::TopToolbarType type) {
    // A second call for a type returns the living toolbar. Only an empty entry, or one whose
    // toolbar has been deleted, leads to a new one.
    if (m_toolbars.value(type).isNull()) {
        // The cast needs TopToolBarMode to number its values as TopToolbarType does, 0 for video
        // and 1 for sharing.
        const auto mode = static_cast<ui::TTopToolbar::TopToolBarMode>(int(type));
        auto* toolbar = new ui::TTopToolbar(mode);
        toolbar->setFixedHeight(kToolbarHeight);
        toolbar->init();
        toolbar->setToolbarSharingModel(m_pagination);
        toolbar->setCurrentToolBarType(mode);
        if (const auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>())
            toolbar->setIsMultiScreen(windows->isMultiScreen());
        connectToolbar(toolbar, type);
        m_toolbars.insert(type, toolbar);
    }
    // Runs for an existing toolbar too, so the caller gets one with current multi-screen and
    // layout rights.
    updateUiData();
    return m_toolbars.value(type);
}

void TTopToolbarUIMgr::connectToolbar(ui::TTopToolbar* toolbar,
                                      ITTopToolbarUIMgr::TopToolbarType type) {
    // The handlers capture the type because the toolbar's signals do not carry it.
    QPointer<TTopToolbarUIMgr> guard(this);
    connect(toolbar, &ui::TTopToolbar::startRoomRequest, this,
            &TTopToolbarUIMgr::onStartRoomRequest);
    connect(toolbar, &ui::TTopToolbar::leaveRoomRequest, this, [guard, type] {
        if (!guard.isNull())
            guard->onLeaveRoomRequest(type);
    });
    connect(toolbar, &ui::TTopToolbar::toggleFullScreenRequest, this, [guard, type](bool full) {
        if (!guard.isNull())
            guard->onToggleFullScreen(type, full);
    });
    // A later toolbar of the type may already stand in the entry.
    connect(toolbar, &QObject::destroyed, this, [guard, type](QObject* gone) {
        if (guard.isNull())
            return;
        // Qt clears QPointers before it emits destroyed, so an entry still naming the dying
        // toolbar reads as null and is removed. If toolbar A dies while the entry already holds B,
        // current is B and differs from A, and the entry stays.
        const QPointer<ui::TTopToolbar> current = guard->m_toolbars.value(type);
        if (current.isNull() || current.data() == gone)
            guard->m_toolbars.remove(type);
    });
}

// The tip shows on the room's first request, whichever way it asks.
void TTopToolbarUIMgr::onToggleFullScreen(ITTopToolbarUIMgr::TopToolbarType type, bool fullScreen) {
    // One flag serves both types: after a first request from the video toolbar, a later one from
    // the sharing toolbar shows no tip.
    if (!m_fullScreenTipShown) {
        ITTooltipUIMgr::TooltipParam param;
        param.windowName = type == kTopToolbarVideo ? TRoomWindowNames::kWindowVideoMain
                                                    : TRoomWindowNames::kWindowSharingMain;
        param.position = 1;
        param.offset = kFullScreenTipOffset;
        param.type = ITTooltipUIMgr::kTooltipNormal;
        param.text = KivoWordings::m_press_esc_key_exit_full_screen;
        showTooltip(param);
        m_fullScreenTipShown = true;
    }
    // The window state is not changed here. Whoever handles the signal reports the result back
    // through setFullScreen, which only updates the toolbar and emits nothing, so no loop arises.
    emit toggleFullScreenRequest(type, fullScreen);
}

QWidget* TTopToolbarUIMgr::getToolbar(ITTopToolbarUIMgr::TopToolbarType type) const {
    return m_toolbars.value(type);
}

void TTopToolbarUIMgr::setFullScreen(ITTopToolbarUIMgr::TopToolbarType type, bool fullScreen) {
    if (ui::TTopToolbar* toolbar = m_toolbars.value(type))
        toolbar->setIsFullScreen(fullScreen);
}

void TTopToolbarUIMgr::onStartRoomRequest() {
    if (bottom_toolbar::conferenceType() != RoomConfig::kConferenceTypeLarge) {
        HALLA_WARNING << "start request outside a large class ignored";
        return;
    }
    auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
    if (status == nullptr) {
        HALLA_WARNING << "start request without the large room status";
        return;
    }
    // Both callbacks capture nothing and reach the tooltip manager by a fresh lookup, so they do
    // not depend on this object's members. The failure text has the code attached directly: code
    // 12 gives the wording followed by 12.
    status->beginClass(
        this,
        [] {
            ITTooltipUIMgr::TooltipParam param;
            param.text = KivoWordings::m_large_room_tips_start_succeeded;
            showTooltip(param);
        },
        [](int code) {
            ITTooltipUIMgr::TooltipParam param;
            param.type = ITTooltipUIMgr::kTooltipError;
            param.text =
                QStringLiteral("%1%2").arg(KivoWordings::m_large_room_tips_start_failed).arg(code);
            showTooltip(param);
        });
}

void TTopToolbarUIMgr::onMultiScreenChanged(bool isMultiScreen) {
    for (const QPointer<ui::TTopToolbar>& toolbar : m_toolbars) {
        if (!toolbar.isNull())
            toolbar->setIsMultiScreen(isMultiScreen);
    }
}

void TTopToolbarUIMgr::onCurrentUserRoleChanged(TMemberModelSharedPointer, TMemberRole role) {
    for (const QPointer<ui::TTopToolbar>& toolbar : m_toolbars) {
        if (!toolbar.isNull())
            toolbar->setCanSyncLayout(maySyncLayout(role));
    }
}

// The flag is ignored; a failed initialisation refreshes the toolbars as well.
void TTopToolbarUIMgr::onMemberServiceInitFinished(bool) {
    updateUiData();
}

void TTopToolbarUIMgr::onLeaveRoomRequest(ITTopToolbarUIMgr::TopToolbarType type) {
    if (auto* dialogs = context_helper::inMeetingInstance<ITRoomDialogUIMgr>())
        dialogs->showLeaveRoomDialog(windowOf(type), {});
}

void TTopToolbarUIMgr::onWaitingStateChanged(bool isWait) {
    if (isWait)
        return;
    if (auto* dialogs = context_helper::inMeetingInstance<ITRoomDialogUIMgr>())
        dialogs->closeLeaveRoomDialog();
}

// With notify the model decides whether to ask for the change through canvasToolVisibleRequested,
// which the constructor relays as this manager's own signal.
void TTopToolbarUIMgr::setCanvasToolVisible(bool visible, bool notify) {
    m_pagination->setCanvasToolVisible(visible, notify);
}

bool TTopToolbarUIMgr::isCanvasToolVisible() const {
    return m_pagination->isCanvasToolVisible();
}

void TTopToolbarUIMgr::setCurrentPageText(const QString& text) {
    m_pagination->setCurrentPageText(text);
}

void TTopToolbarUIMgr::flipNext() {
    m_pagination->flipNext();
}

void TTopToolbarUIMgr::flipPrevious() {
    m_pagination->flipPrevious();
}

void TTopToolbarUIMgr::flipFirst() {
    m_pagination->flipFirst();
}

void TTopToolbarUIMgr::flipLast() {
    m_pagination->flipLast();
}

void TTopToolbarUIMgr::skipPage(int page) {
    m_pagination->skipPage(page);
}

void TTopToolbarUIMgr::switchExcelSheet(const QString& sheet) {
    m_pagination->switchExcelSheet(sheet);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
