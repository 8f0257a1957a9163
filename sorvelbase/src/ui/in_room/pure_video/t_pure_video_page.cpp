/*
 * Switches a stack of four pages according to the layout mode, the list of video sources and the
 * singled-out member. Slots receive user IDs or change notices, look the sources up in the sources
 * manager and attach them to one of two large cells, while the seat manager supplies the page for
 * the gallery and the strip. Three pieces of state steer this: m_layoutMode, m_seeHimOnly with its
 * source, and m_speaker. A singled-out member outranks the layout mode, which is still remembered
 * and applied again when the singling-out ends. Several methods call back into setLayoutMode(), so
 * the flags have to be updated before such a call.
 */
#include "ui/in_room/pure_video/t_pure_video_page.h"

#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/managers/it_video_seat_ui_mgr.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/managers/it_visible_video_source_mgr.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "interfaces/services/status/it_room_layout_service.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "old_controllers/video_player/video_room_lookups.h"
#include "ui/in_room/video_seats/seat_overlay_fill.h"
#include "ui/in_room/video_seats/t_room_video_empty_page.h"
#include "ui/in_room/video_seats/t_room_video_seat_cell.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

constexpr char kTag[] = "PureVideoPage";
// Height of the strip until the first resize; from then on kStripShare of the page height applies.
constexpr int kStripHeight = 89;
constexpr double kStripShare = 0.1125;

// A null source gives an empty array, so the log lines can use the result without a check.
QByteArray idOf(const QSharedPointer<KivoVideoSourceModel>& source) {
    return source ? source->id().toUtf8() : QByteArray();
}

// Gives null when the service, the controller or the model is not there; joinRoom() then leaves
// the crop mode as it is.
KivoSettingsModel* settingsModel() {
    KivoAppMiscService* misc = KivoCoreService::instance()->appMiscService();
    KivoSettingsController* settings = misc ? misc->settings() : nullptr;
    return settings ? settings->model() : nullptr;
}

QVBoxLayout* plainColumn(QWidget* widget) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

TPureVideoPage::TPureVideoPage(QWidget* parent)
    : KivoWidget(QStringLiteral("video_seats_view"), parent) {
    // The widgets must exist before joining: joinRoom() can call updateCropMode() at once, which
    // goes through both large cells.
    build();
    joinRoom();
}

TPureVideoPage::~TPureVideoPage() = default;

void TPureVideoPage::build() {
    // The order of the addWidget() calls on the stack must match the View enum, whose values are
    // used as stack indexes: empty 0, singled-out 1, gallery 2, speaker 3. The first page added
    // becomes the current one, so the empty page shows at the start.
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_emptyPage = new TRoomVideoEmptyPage(true, this);
    m_emptyPage->setObjectName(QStringLiteral("pure_video_empty_page"));
    m_stack->addWidget(m_emptyPage);
    m_seeHimOnlyCell = new TRoomVideoSeatCell(TRoomVideoSeatCell::kSurfaceModePureVideo, this);
    m_stack->addWidget(m_seeHimOnlyCell);
    auto* gallery = new QWidget(this);
    m_galleryLayout = plainColumn(gallery);
    m_stack->addWidget(gallery);
    auto* speakerView = new QWidget(this);
    QVBoxLayout* speakerLayout = plainColumn(speakerView);
    m_strip = new QWidget(speakerView);
    m_stripLayout = plainColumn(m_strip);
    // The two pixels at the bottom separate the strip from the speaker cell. They count towards
    // its fixed height, so 89 leaves 87 for the seat page.
    m_stripLayout->setContentsMargins(0, 0, 0, 2);
    m_strip->setFixedHeight(kStripHeight);
    speakerLayout->addWidget(m_strip);
    m_speakerCell = new TRoomVideoSeatCell(TRoomVideoSeatCell::kSurfaceModePureVideo, speakerView);
    speakerLayout->addWidget(m_speakerCell);
    m_stack->addWidget(speakerView);
}

void TPureVideoPage::joinRoom() {
    // Without an in-meeting context its signals are skipped, while those of the services context
    // are still connected.
    TApplicationContext* inMeeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    if (inMeeting) {
        inMeeting->connect(QStringLiteral("sorvl.ITRoomLayoutMgr"),
                           SIGNAL(seeHimOnlyUserIdChanged(QString)), this,
                           SLOT(onSeeHimOnly(QString)));
        inMeeting->connect(QStringLiteral("sorvl.ITRoomLayoutMgr"),
                           SIGNAL(localSpeakerIdChanged(QString)), this,
                           SLOT(onLocalSpeakerIdChanged(QString)));
    }
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITRoomLayoutService"),
                             SIGNAL(layoutModeStateChanged(LayoutModeInfo, bool)), this,
                             SLOT(onLayoutModeStateChanged(LayoutModeInfo, bool)));
    if (video_room::roomType() == 5) {
        // The present status is passed to the slot by hand, since the connection below reports
        // later changes only.
        if (auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>())
            onLargeRoomStatusChanged(status->roomStatus(), false);
        context_helper::tconnect(
            TContextEngine::kContextTypeServices,
            QStringLiteral("Sorvel.IITLargeRoomStatusService"),
            SIGNAL(statusChanged(ITRoomStatusService::RoomStatus, bool)), this,
            SLOT(onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus, bool)));
    }
    if (KivoSettingsModel* model = settingsModel()) {
        // Applies the present setting first, then follows changes, so the cells do not wait for
        // the user to touch the setting.
        updateCropMode(model->isCameraFillEnabled());
        connect(model, &KivoSettingsModel::currentCameraFillModeChanged, this,
                &TPureVideoPage::updateCropMode);
    }
    if (inMeeting)
        inMeeting->connect(QStringLiteral("Sorvel.ITVideoSourcesMgr"),
                           SIGNAL(videoSourcesChanged()), this, SLOT(onVideoSourcesChanged()),
                           Qt::UniqueConnection);
}

int TPureVideoPage::currentView() const {
    return m_stack->currentIndex();
}

// Without a manager the list is empty, which the callers treat like a room with no sources.
TPureVideoPage::SourceList TPureVideoPage::sources() const {
    ITVideoSourcesMgr* manager = video_room::videoSources();
    return manager ? manager->videoSources() : SourceList();
}

void TPureVideoPage::setLayoutMode(const KivoGateway::Room::LayoutMode& mode) {
    // Stored before switching, because setHimAsSpeaker() reads it: on a change from 1 to 2 the old
    // value would make it refuse to fill the speaker cell.
    m_layoutMode = mode;
    // This runs on every mode change; the unique connection keeps the slot from being called
    // several times for one signal.
    if (TApplicationContext* inMeeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting))
        inMeeting->connect(QStringLiteral("Sorvel.ITVideoSeatUIMgr"),
                           SIGNAL(updateVisibleVideoSources()), this,
                           SLOT(onUpdateVisibleVideoSources()), Qt::UniqueConnection);
    if (mode == 1) {
        switchToGallerMode();
    } else if (mode == 2) {
        switchToSpeechMode();
    } else {
        // Any other mode empties both large cells and leaves the current stack page to the checks
        // below.
        m_seeHimOnlyCell->dettach();
        m_speakerCell->dettach();
    }
    // Comes after the switch on purpose: without sources the empty page wins over whatever page
    // the mode has chosen.
    ITVideoSourcesMgr* manager = video_room::videoSources();
    if (!manager || manager->isVideoSourcesEmpty())
        m_stack->setCurrentIndex(kViewEmpty);
    // The count rule has the last word: with exactly one source, the page just chosen gives way to
    // the large tile.
    seeHimOnlyByCountChanged();
}

// Borrows the seat page for the given mode. Adding it to the layout makes that layout's widget its
// new parent, so a page that sat in the other view moves over. Returns null if there is no manager
// or no page; the callers switch the stack all the same.
QWidget* TPureVideoPage::takeSeatPage(int mode, QVBoxLayout* into) {
    auto* seats = context_helper::inMeetingInstance<ITVideoSeatUIMgr>();
    QWidget* page = seats ? seats->getVideoSeatPage(mode) : nullptr;
    if (!page)
        return nullptr;
    page->setVisible(true);
    into->addWidget(page);
    return page;
}

void TPureVideoPage::switchToGallerMode() {
    // The singled-out member stays in front. The requested mode is already in m_layoutMode, so it
    // takes effect when seeHimOnly() is switched off.
    if (m_seeHimOnly) {
        HALLA_LINE(kTag, "Can not show galler mode page cause in see him only mode!");
        seeHimOnly(true, m_seeHimOnlySource);
        return;
    }
    takeSeatPage(1, m_galleryLayout);
    m_stack->setCurrentIndex(kViewGallery);
}

void TPureVideoPage::switchToSpeechMode() {
    if (m_seeHimOnly) {
        HALLA_LINE(kTag, "Can not show speech mode page cause in see him only mode!");
        seeHimOnly(true, m_seeHimOnlySource);
        return;
    }
    takeSeatPage(2, m_stripLayout);
    m_stack->setCurrentIndex(kViewSpeaker);
    // A speaker kept from earlier, perhaps chosen while the gallery was showing, is attached
    // without a new search.
    if (m_speaker) {
        attachSpeakSource(m_speaker);
        return;
    }
    const QSharedPointer<KivoVideoSourceModel> found = findSpeaker();
    if (!found) {
        HALLA_LINE(kTag, "Switch to speech mode but we can't find a speaker to show!");
        return;
    }
    HALLA_LINE(kTag, "Switch to speech mode and we find a speaker to show: %s",
               idOf(found).constData());
    // The layout manager is told the ID, and the cell is then filled by a direct call, which does
    // not depend on the manager announcing anything.
    if (ITRoomLayoutMgr* layout = video_room::layoutMgr())
        layout->setLocalSpeakerId(found->id());
    onSetHimAsSpeaker(found->id());
}

// Picks a speaker in a fixed order: the present one, the one from the synchronised layout, then
// the first source in the list. To get a replacement, m_speaker must be cleared beforehand, or the
// old one comes straight back.
QSharedPointer<KivoVideoSourceModel> TPureVideoPage::findSpeaker() const {
    if (m_speaker)
        return m_speaker;
    ITVideoSourcesMgr* manager = video_room::videoSources();
    if (auto* layout = context_helper::servicesInstance<ITRoomLayoutService>()) {
        const LayoutModeInfo& state = layout->layoutModeState();
        // Sources are looked up by the decimal text of the user ID, so speaker 42 is queried as
        // "42". If that member has no source, the search goes on to the first in the list.
        if (state.syncEnabled && state.layoutMode == 2 && manager) {
            if (QSharedPointer<KivoVideoSourceModel> synced =
                    manager->query(QString::number(state.speakerUserId, 10)))
                return synced;
        }
    }
    if (manager && !manager->isVideoSourcesEmpty())
        return manager->videoSources().first();
    return nullptr;
}

// An empty ID, or a missing manager, becomes a null source, which setHimAsSpeaker() takes as the
// loss of the speaker.
void TPureVideoPage::onSetHimAsSpeaker(const QString& id) {
    ITVideoSourcesMgr* manager = video_room::videoSources();
    setHimAsSpeaker(id.isEmpty() || !manager ? QSharedPointer<KivoVideoSourceModel>()
                                             : manager->query(id));
}

void TPureVideoPage::onLocalSpeakerIdChanged(const QString& userId) {
    onSetHimAsSpeaker(userId);
}

// Records the choice with the layout manager and leaves m_speaker and the cell untouched.
void TPureVideoPage::setLocalSpeaker(const QString& id) {
    if (ITRoomLayoutMgr* layout = video_room::layoutMgr())
        layout->setLocalSpeakerId(id);
}

void TPureVideoPage::setHimAsSpeaker(const QSharedPointer<KivoVideoSourceModel>& source) {
    // Kept even when the gallery stops the method below, so that the speaker view can start with
    // this source later.
    m_speaker = source;
    if (m_layoutMode == 1) {
        HALLA_LINE(kTag, "Can not set sepaker to cell cause in eco mode or gallery layout: %d",
                   static_cast<int>(m_layoutMode));
        return;
    }
    if (source) {
        attachSpeakSource(source);
        return;
    }
    HALLA_LINE(kTag,
               "Set him as speaker failed cause target user is invalid, we try to find anthor...");
    // m_speaker is null at this point, so the search begins with the synchronised layout.
    const QSharedPointer<KivoVideoSourceModel> found = findSpeaker();
    if (!found) {
        HALLA_LINE(kTag, "Try to set speaker failed! dettach the old source!");
        m_speakerCell->dettach();
    } else {
        HALLA_LINE(kTag, "Find anthor speaker to show: %s", idOf(found).constData());
        setLocalSpeaker(found->id());
    }
    // The hint appears whether or not another speaker was found.
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(KivoWordings::m_sync_layout_embed_speaker_camera_off,
                                              false);
}

// The source must not be null, as its ID is read at once; callers check this first. The fit mode
// is left out of the overlay fill, since updateCropMode() sets it for both large cells.
void TPureVideoPage::attachSpeakSource(const QSharedPointer<KivoVideoSourceModel>& source) {
    if (auto* seats = context_helper::inMeetingInstance<ITVideoSeatUIMgr>())
        seats->setSpeechCellId(source->id());
    m_speakerCell->attach(source);
    SeatOverlayFill fill;
    fill.setFitMode = false;
    fillSeatOverlay(m_speakerCell->videoSurface(), source, fill);
}

// Turns the large tile on or off. Switching on needs a source; a call with true and a null source
// takes the path for switching off.
void TPureVideoPage::seeHimOnly(bool on, const QSharedPointer<KivoVideoSourceModel>& source) {
    if (on && source) {
        m_seeHimOnly = true;
        m_seeHimOnlySource = source;
        m_seeHimOnlyCell->attach(source);
        if (KivoVideoSourcePlayerSurface* surface = m_seeHimOnlyCell->videoSurface()) {
            SeatOverlayFill fill;
            fill.setFitMode = false;
            fill.showMoreByCount = true;
            if (!fillSeatOverlay(surface, source, fill)) {
                HALLA_WARN_LINE(kTag, "user pointer is null...");
                return;
            }
        }
        m_stack->setCurrentIndex(kViewSeeHimOnly);
        return;
    }
    // The flag has to be down before setLayoutMode() runs, otherwise switchToGallerMode() and
    // switchToSpeechMode() would see it and bring the tile back.
    m_seeHimOnly = false;
    m_seeHimOnlySource.reset();
    m_seeHimOnlyCell->dettach();
    if (ITRoomLayoutMgr* layout = video_room::layoutMgr())
        layout->setSeeHimOnlyId(QString());
    setLayoutMode(m_layoutMode);
}

// An empty ID ends the singling-out, and so does an ID for which no source is found.
void TPureVideoPage::onSeeHimOnly(const QString& userId) {
    if (userId.isEmpty()) {
        seeHimOnly(false, nullptr);
        return;
    }
    ITVideoSourcesMgr* manager = video_room::videoSources();
    const QSharedPointer<KivoVideoSourceModel> source = manager ? manager->query(userId) : nullptr;
    seeHimOnly(!source.isNull(), source);
}

void TPureVideoPage::seeHimOnlyByCountChanged() {
    const SourceList list = sources();
    if (list.size() == 1) {
        HALLA_LINE(kTag, "See him only cause we got only one member!");
        // Marks the tile as automatic only if nobody was singled out before, so it has to be
        // tested ahead of seeHimOnly(). If A was chosen among A and B and B leaves, the flag stays
        // false, and A remains in front when C joins. If A was simply alone, the next arrival
        // brings the layout mode back.
        if (!m_seeHimOnly)
            m_autoSeeHimOnly = true;
        seeHimOnly(true, list.first());
    } else if (list.size() > 1 && m_autoSeeHimOnly) {
        // Cleared first because seeHimOnly(false) leads through setLayoutMode() back into this
        // method; with the flag still set and two sources in the list, the calls would never end.
        m_autoSeeHimOnly = false;
        seeHimOnly(false, nullptr);
    }
}

void TPureVideoPage::onVideoSourcesChanged() {
    const SourceList list = sources();
    // With no sources the singled-out member and the speaker are kept as they are; they are
    // checked once the list fills again.
    if (list.isEmpty()) {
        m_stack->setCurrentIndex(kViewEmpty);
        return;
    }
    // The mode may have been set while the empty page was showing, so it is applied afresh to
    // bring up the right page and cells.
    if (m_stack->currentIndex() == kViewEmpty) {
        HALLA_LINE(kTag, "Set layout mode by recorvery from empty page: %d",
                   static_cast<int>(m_layoutMode));
        setLayoutMode(m_layoutMode);
    }
    // Vanished sources are dropped before the count rule runs, so that it decides on the final
    // page from up-to-date state.
    checkSeeHimOnlyIsValid(list);
    checkSetHimAsSpeakerIsValid(list);
    seeHimOnlyByCountChanged();
}

void TPureVideoPage::checkSeeHimOnlyIsValid(const SourceList& list) {
    // While only audio is received, a source missing from the list does not end the singling-out.
    if (!m_seeHimOnly || video_room::isAudioOnlyReceiving())
        return;
    // The list compares shared pointers, not IDs: a member whose source was created anew counts as
    // gone.
    if (m_seeHimOnlySource && list.contains(m_seeHimOnlySource))
        return;
    seeHimOnly(false, nullptr);
}

void TPureVideoPage::checkSetHimAsSpeakerIsValid(const SourceList& list) {
    if (m_layoutMode != 2 || video_room::isAudioOnlyReceiving())
        return;
    HALLA_LINE(kTag, "Checking speaker is valid or not...");
    if (m_speaker && list.contains(m_speaker))
        return;
    // Must be cleared before the search, because findSpeaker() returns a set m_speaker without
    // looking further.
    m_speaker.reset();
    const QSharedPointer<KivoVideoSourceModel> found = findSpeaker();
    if (!found) {
        HALLA_LINE(kTag, "Current speaker is invalid but we can't find anthor speaker to replace.");
        m_speakerCell->dettach();
        return;
    }
    HALLA_LINE(kTag, "Current speaker is invalid, we find anthor and set to local record: %s",
               idOf(found).constData());
    setLocalSpeaker(found->id());
    // The manager announces only a changed ID: the same ID again would leave
    // the vanished source in the cell.
    onSetHimAsSpeaker(found->id());
}

// Follows the speaker of a synchronised speaker layout and ignores other states. The second
// argument is unused, so local and remote changes are treated alike.
void TPureVideoPage::onLayoutModeStateChanged(const LayoutModeInfo& state, bool) {
    if (!state.syncEnabled || state.layoutMode != 2)
        return;
    HALLA_LINE(kTag, "Remote layout with speaker changed and set him as speaker: %lld ",
               static_cast<long long>(state.speakerUserId));
    onSetHimAsSpeaker(QString::number(state.speakerUserId, 10));
}

void TPureVideoPage::onUpdateVisibleVideoSources() {
    // Modes other than gallery and speaker do not belong to this page, so it reports nothing for
    // them.
    if (m_layoutMode != 1 && m_layoutMode != 2) {
        HALLA_LINE(kTag, "current mode not this page:%d", static_cast<int>(m_layoutMode));
        return;
    }
    auto* visible = context_helper::inMeetingInstance<ITVisibleVideoSourceMgr>();
    if (!visible)
        return;
    // Collects the singled-out member and the speaker; the cells of the seat page are not reported
    // here. A member who is both is listed twice, which repeats the same call.
    QList<TViewCellInfo> cells;
    if (m_seeHimOnly && m_seeHimOnlySource)
        cells << TViewCellInfo{m_seeHimOnlySource->id(),
                               !m_seeHimOnlySource->isAllPlayerInSmallView()};
    if (m_speaker) {
        HALLA_LINE(kTag, "has speaker:%s", idOf(m_speaker).constData());
        cells << TViewCellInfo{m_speaker->id(), !m_speaker->isAllPlayerInSmallView()};
    }
    for (const TViewCellInfo& cell : cells) {
        HALLA_LINE(kTag, "single cell visible: %s", cell.userID.toUtf8().constData());
        visible->setVideoSourceVisible(cell, true);
    }
}

// The status is logged and changes nothing on the page.
void TPureVideoPage::onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool) {
    HALLA_LINE(kTag, "status:%d", static_cast<int>(status));
}

// Sets both large cells, shown or not, so that a page switch needs no update. Surface and player
// each have their own fit mode and must agree; either may be missing.
void TPureVideoPage::updateCropMode(bool fill) {
    for (TRoomVideoSeatCell* cell : {m_seeHimOnlyCell, m_speakerCell}) {
        if (KivoVideoSourcePlayerSurface* surface = cell->videoSurface())
            surface->setFitMode(fill ? KivoVideoSourcePlayerSurface::kFitModeAspectFill
                                     : KivoVideoSourcePlayerSurface::kFitModeAspectFit);
        if (KivoVideoSourcePlayer* player = cell->videoPlayer())
            player->setFitMode(fill ? KivoVideoSourcePlayer::kFitModeAspectFill
                                    : KivoVideoSourcePlayer::kFitModeAspectFit);
    }
}

void TPureVideoPage::resizeEvent(QResizeEvent* event) {
    KivoWidget::resizeEvent(event);
    // The fraction is cut off: a page 1000 high gives 112.5 and so a strip of 112, of which 110
    // remain for the seat page above the bottom margin.
    if (event->size() != event->oldSize())
        m_strip->setFixedHeight(static_cast<int>(kStripShare * height()));
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
