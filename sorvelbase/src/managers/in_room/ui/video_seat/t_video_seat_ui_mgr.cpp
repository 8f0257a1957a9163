/*
 * Keeps one video seat page and rearranges its seats when the layout mode, the speech cell, the
 * video sources or the crop setting change. setLayoutMode picks the surface and a fresh layout for
 * the mode, and relayout then hands the page the current sources without the speech cell. In the
 * other direction the page reports which sources are visible, and these are filtered by camera
 * state and passed to the visible source manager. m_mode and m_speechCellId are the state these
 * steps share. The page may be absent from the start or be destroyed later, so page calls are
 * guarded by hasPage.
 */
#include "managers/in_room/ui/video_seat/t_video_seat_ui_mgr.h"

#include <QCoreApplication>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/managers/it_visible_video_source_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/widgets/it_room_video_seat_page.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_gallery_layout.h"
#include "platform/widget_toolkit/kivo_grid_layout.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// setLayoutMode switches on these numbers, so they must match the LayoutMode values callers pass.
// Modes 1 to 3 seat the videos in a layout; 4 to 6 take the layout off the page.
enum SeatMode : int {
    kGallery = 1,
    kSpeech = 2,
    kSideBySide = 3,
    kEmbedVideo = 4,
    kOnlyData = 5,
    kSharingScreen = 6,
};
// The gallery uses the grid; speech and side-by-side use the strip.
enum SurfaceMode : int { kSurfaceStrip = 0, kSurfaceGrid = 1 };
constexpr int kLargeClass = 5;

void registerType() {
    qRegisterMetaType<TVideoSeatUIMgr*>();
}

// The pointer leads into the entrance service's own configuration and is not a copy. Use it at
// once and do not store it beyond the service's life.
const RoomConfig* roomConfig() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? &entrance->roomConfig() : nullptr;
}

KivoSettingsModel* settingsModel() {
    // The cast gives null when the object is absent or of another class, so callers must check the
    // result.
    return qobject_cast<KivoSettingsModel*>(installed_neighbours::current()->settingsModelObject());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TVideoSeatUIMgr::TVideoSeatUIMgr(QObject* parent) : QObject(parent) {
    // The page's visible sources arrive queued.
    qRegisterMetaType<QList<QSharedPointer<KivoVideoSourceModel>>>(
        "QList<QSharedPointer<KivoVideoSourceModel> >");
    m_page = installed_neighbours::current()->createRoomVideoSeatPage(kSurfaceGrid, Qt::Vertical,
                                                                      nullptr);
    m_pageWidget = m_page != nullptr ? m_page->asWidget() : nullptr;
    if (m_pageWidget.isNull()) {
        m_page = nullptr;
        HALLA_WARNING << "no video seat page: its component is absent";
    }
    const RoomConfig* config = roomConfig();
    if (hasPage()) {
        // Rows travel as the width of the QSize and columns as its height: 4 rows and 5 columns
        // give QSize(4, 5).
        if (config != nullptr)
            m_page->setGridLayoutMaxPageCount(QSize(config->maxSeatRows, config->maxSeatColumns));
        // The page is known here only as a QWidget, hence the connection by signature text.
        // Because it is queued, the slot runs from the event loop after the page's own work has
        // returned, not in the middle of a relayout.
        connect(m_pageWidget,
                SIGNAL(visibleVideoSourcesChanged(QList<QSharedPointer<KivoVideoSourceModel>>)),
                this,
                SLOT(onVisibleVideoSourcesChanged(QList<QSharedPointer<KivoVideoSourceModel>>)),
                Qt::QueuedConnection);
    }
    // The video sources manager is looked up only once the in-meeting context reports that its
    // interfaces are added. The unique connection keeps a repeated report from doubling the
    // relayouts.
    if (TApplicationContext* meeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting)) {
        connect(meeting, &TApplicationContext::moduleAddInterfacesFinished, this, [this] {
            context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                                     QStringLiteral("Sorvel.ITVideoSourcesMgr"),
                                     SIGNAL(videoSourcesChanged()), this,
                                     SLOT(onVideoSourceChanged()), Qt::UniqueConnection);
        });
    }
    if (KivoSettingsModel* model = settingsModel()) {
        // The signal tells only of later changes, so the present setting is applied here first.
        if (hasPage())
            m_page->setCropMode(model->isCameraFillEnabled());
        connect(model, &KivoSettingsModel::currentCameraFillModeChanged, this,
                &TVideoSeatUIMgr::onCameraCropModeChanged);
    }
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITShareService"),
        SIGNAL(listItemUpdated(TShareModelSharedPointer, bool, quint64)), this,
        SLOT(onShareModelListItemUpdated(TShareModelSharedPointer, bool, quint64)),
        Qt::UniqueConnection);
    if (hasPage()) {
        connect(m_pageWidget, SIGNAL(selfNetworkQualityBad()), this,
                SIGNAL(selfNetworkQualityBad()));
        connect(m_pageWidget, SIGNAL(remoteNetworkQualityBad()), this,
                SIGNAL(remoteNetworkQualityBad()));
        connect(m_pageWidget, &QObject::destroyed, this, [this](QObject* gone) {
            // The tracked pointer is normally null already when destroyed arrives, which is why
            // the null test is needed beside the comparison. Clearing m_page keeps the interface
            // pointer from outliving its widget.
            if (gone == m_pageWidget.data() || m_pageWidget.isNull())
                m_page = nullptr;
        });
    }
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(memberAttributeUpdated(ITMemberListService::MemberBaseAttribute,
                                                           TMemberModelSharedPointer)),
                             this,
                             SLOT(onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute,
                                                           TMemberModelSharedPointer)),
                             Qt::UniqueConnection);
}

TVideoSeatUIMgr::~TVideoSeatUIMgr() = default;

QWidget* TVideoSeatUIMgr::getVideoSeatPage(const LayoutMode& mode) {
    // The mode is applied before the page is handed out, so the caller embeds it with the right
    // layout. The result is null when there is no page.
    setLayoutMode(mode);
    return m_pageWidget;
}

void TVideoSeatUIMgr::setLayoutMode(const LayoutMode& mode) {
    switch (mode) {
        case kGallery:
            // Leaving speech mode drops the speech cell, which puts that member's source back
            // among the seats. Speech mode keeps the id, since it is the one that shows this cell
            // apart.
            setSpeechCellId(QString());
            switchToGalleryMode();
            break;
        case kSpeech:
            switchToSpeechMode();
            break;
        case kSideBySide:
            setSpeechCellId(QString());
            switchToSideBySideMode();
            break;
        case kEmbedVideo:
        case kOnlyData:
        case kSharingScreen:
            switchToSharingMode(mode);
            break;
        default:
            break;
    }
    // Must stay after the switch: the methods called there compare m_mode with the new mode to see
    // whether a new layout is needed. Set earlier, it would make them all return before building
    // one.
    m_mode = mode;
}

void TVideoSeatUIMgr::switchToGalleryMode() {
    if (!hasPage())
        return;
    m_page->setSurfaceMode(kSurfaceGrid);
    // Asking for the gallery again only renews the surface mode; the existing layout and seats
    // stay.
    if (m_mode == kGallery)
        return;
    m_page->setOrientation(Qt::Vertical);
    m_page->setSeatLayout(createGallerLayout());
    relayout();
    m_page->setSurfaceMode(kSurfaceGrid);
}

void TVideoSeatUIMgr::switchToSpeechMode() {
    switchToStripMode(kSpeech);
}

void TVideoSeatUIMgr::switchToSideBySideMode() {
    switchToStripMode(kSideBySide);
}

// Shared by speech (2) and side-by-side (3). Going from 2 to 3 finds different numbers and builds
// a new layout, while 2 to 2 stops after the surface mode.
void TVideoSeatUIMgr::switchToStripMode(int stopMode) {
    if (!hasPage())
        return;
    m_page->setSurfaceMode(kSurfaceStrip);
    if (m_mode == stopMode)
        return;
    m_page->setOrientation(Qt::Horizontal);
    m_page->setSeatLayout(stopMode == kSpeech ? createSpeechLayout() : createSideBySideLayout());
    relayout();
    m_page->setSurfaceMode(kSurfaceStrip);
}

void TVideoSeatUIMgr::switchToSharingMode(int mode) {
    // No seats are laid out in the sharing modes. Returning to modes 1 to 3 always builds a layout
    // again, because m_mode then holds 4, 5 or 6.
    if (m_mode != mode && hasPage())
        m_page->setSeatLayout(nullptr);
}

KivoLayout* TVideoSeatUIMgr::createGallerLayout() const {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    // Without the entrance service the room counts as not large and the row and column limits are
    // left at the layout's defaults.
    const bool large = entrance != nullptr && entrance->roomConfig().conferenceType == kLargeClass;
    auto* layout = new KivoGridLayout(large ? 2 : 1);
    if (const RoomConfig* config = roomConfig())
        layout->setMaxRowColumnDisplayCountOfEqualMode(config->maxSeatRows, config->maxSeatColumns);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    return layout;
}

KivoLayout* TVideoSeatUIMgr::createSpeechLayout() const {
    auto* layout = new KivoGalleryLayout;
    layout->setAspectRatio(QSize(1280, 83), QSize(140, 79), 9);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setAlignment(Qt::AlignCenter);
    return layout;
}

void TVideoSeatUIMgr::setSpeechCellId(const QString& id) {
    // An unchanged id costs no relayout.
    if (id == m_speechCellId)
        return;
    m_speechCellId = id;
    if (hasPage())
        relayout();
}

QList<QSharedPointer<KivoVideoSourceModel>> TVideoSeatUIMgr::seatList() const {
    auto* sources = context_helper::inMeetingInstance<ITVideoSourcesMgr>();
    if (sources == nullptr)
        return {};
    // The local list can be altered without touching the manager's own: QList copies on write.
    // With sources A, B and C and speech cell B, the seats are A and C.
    QList<QSharedPointer<KivoVideoSourceModel>> seats = sources->videoSources();
    for (const auto& source : seats) {
        if (source && source->id() == m_speechCellId) {
            seats.removeAll(source);
            // Leaving the loop at once is required, since the removal changes the list being
            // walked.
            break;
        }
    }
    return seats;
}

void TVideoSeatUIMgr::relayout() {
    if (hasPage())
        m_page->relayoutSeats(seatList(), {}, true);
}

void TVideoSeatUIMgr::onVideoSourceChanged() {
    relayout();
}

void TVideoSeatUIMgr::onCameraCropModeChanged(bool isCrop) {
    if (!hasPage())
        return;
    m_page->setCropMode(isCrop);
    relayout();
}

void TVideoSeatUIMgr::onShareModelListItemUpdated(TShareModelSharedPointer shareModel,
                                                  bool added,
                                                  quint64) {
    // Only the end of a screen share needs the seats laid out again; added shares and other
    // content types are ignored.
    if (shareModel && shareModel->getContentType() == kShareContentScreen && !added)
        relayout();
}

void TVideoSeatUIMgr::onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                               TMemberModelSharedPointer member) {
    if (attribute == ITMemberListService::kAttributeShareEnabled && member && hasPage())
        m_page->setShareEnable(member->id(), member->shareEnabled());
}

void TVideoSeatUIMgr::onVisibleVideoSourcesChanged(
    QList<QSharedPointer<KivoVideoSourceModel>> visibleSource) {
    HALLA_INFO << "visibleInfos:" << visibleSource.size();
    // The slot is queued, so this tests the mode at delivery, not the one in force when the page
    // emitted. In the sharing modes the visible source manager keeps its earlier list, but the
    // signal below is still emitted.
    if (m_mode == kGallery || m_mode == kSpeech || m_mode == kSideBySide) {
        QList<TViewCellInfo> cells;
        auto* members = context_helper::servicesInstance<ITMemberListService>();
        for (const auto& source : visibleSource) {
            if (!source || members == nullptr)
                continue;
            const TMemberModelSharedPointer member = members->getMemberWithUserID(source->id());
            // Sources without a known member or with the camera off are left out: three visible
            // sources with one camera off give two cells. If all drop out, an empty list is still
            // passed on and replaces the old one.
            if (!member || !member->cameraEnabled())
                continue;
            // The second value is true unless all players of the source are in small view.
            cells.append({source->id(), !source->isAllPlayerInSmallView()});
        }
        if (auto* visible = context_helper::inMeetingInstance<ITVisibleVideoSourceMgr>())
            visible->setVisibleVideoSourceList(cells);
    }
    emit updateVisibleVideoSources();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
