/*
 * Builds the guide page once, keeps its waiting or sharing mode current and routes its buttons to
 * the managers that start a share. createView picks the buttons and a first mode and connects the
 * page's triggers; updateMode later sets the mode again from the share right. The page is held by
 * a guarded pointer, so its deletion elsewhere leaves null here and the next createView builds
 * another. A button whose manager is not found does nothing.
 */
#include "managers/in_room/ui/normal_sharing/guide_page/t_sharing_guide_page_ui_mgr.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_cloud_disk_ui_mgr.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/managers/it_share_courseware_mgr.h"
#include "interfaces/managers/it_share_media_mgr.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/ui/cloud_disk/cloud_disk_panel_place.h"
#include "ui/in_room/normal_sharing/t_sharing_guide_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TSharingGuidePageUIMgr*>();
}

using Page = ui::TSharingGuidePage;

// At the right edge of `area`, 10 pixels in, vertically centred.
QPoint rightEdgeOf(const QRect& area, const QSize& size) {
    // An area at (0, 0) of 1920 by 1040 and a window of 400 by 600 give x = 1920 - 400 - 10 = 1510
    // and y = (1040 - 600) / 2 = 220. A window taller than the area gets a negative offset, so its
    // top lies above the area.
    return QPoint(area.x() + area.width() - size.width() - 10,
                  area.y() + (area.height() - size.height()) / 2);
}

}  // namespace

// Runs registerType once the application object is constructed, so the class is known to Qt's type
// system by name before a room is entered.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TSharingGuidePageUIMgr::TSharingGuidePageUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    // The lambda holds a bare this; the capture object is this manager's child and is deleted with
    // it.
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TSharingGuidePageUIMgr::~TSharingGuidePageUIMgr() = default;

QWidget* TSharingGuidePageUIMgr::createView() {
    // Repeated calls return the same page and do not connect its signals a second time.
    if (!m_page.isNull())
        return m_page;
    // Made without a parent, so whoever places the page takes over its lifetime.
    auto* page = new Page(nullptr);
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    // A missing entrance service counts as a room that is not large.
    const bool large = entrance != nullptr && entrance->roomConfig().isLargeRoom();
    // A large room offers the screen button alone; other rooms get the four lowest feature bits.
    page->setFeaturesSupport(large ? Page::FeatureSupport(Page::kFeatureScreen)
                                   : Page::FeatureSupport(0xf));
    const QSharedPointer<TMemberModel> me = currentMember();
    // A starting value from the member's own flag; updateMode replaces it with what the authority
    // manager says.
    page->switchMode(!me.isNull() && me->shareEnabled() ? Page::kModeSharing : Page::kModeWaiting);
    connect(page, &Page::openCoursewareTrigger, this,
            &TSharingGuidePageUIMgr::onGuidePageFileSharingRequested);
    connect(page, &Page::openWhiteboardTrigger, this,
            &TSharingGuidePageUIMgr::onGuidePageOpenCanvasRequested);
    connect(page, &Page::screenSharingTrigger, this,
            &TSharingGuidePageUIMgr::onGuidePageScreenSharingRequested);
    connect(page, &Page::mediaPlayerTrigger, this,
            &TSharingGuidePageUIMgr::onGuidePageMediaSharingRequested);
    m_page = page;
    return page;
}

// Never builds the page: null before createView and after the page's deletion.
QWidget* TSharingGuidePageUIMgr::getView() const {
    return m_page.data();
}

void TSharingGuidePageUIMgr::updateMode() {
    if (m_page.isNull())
        return;
    const auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    // Without an authority manager the right counts as missing and the page waits.
    const bool may = authority != nullptr && authority->can(ITAuthorityMgr::kAuthorityShare);
    m_page->switchMode(may ? Page::kModeSharing : Page::kModeWaiting);
}

QSharedPointer<TMemberModel> TSharingGuidePageUIMgr::currentMember() const {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    return members == nullptr ? QSharedPointer<TMemberModel>() : members->currentMember();
}

// Opens the cloud disk panel, inside the sharing main window when there is one and otherwise as a
// separate window.
void TSharingGuidePageUIMgr::onGuidePageFileSharingRequested() {
    HALLA_INFO << "ENTRY";
    auto* disk = context_helper::inMeetingInstance<ITCloudDiskUIMgr>();
    if (disk == nullptr)
        return;
    const auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>();
    QWidget* main =
        windows == nullptr ? nullptr : windows->getMainWindow(ITMainWindowUIMgr::kMainWindowSharing);
    QWidget* window = disk->createView();
    if (window == nullptr)
        return;
    // showIn takes over placing the panel here, so the steps for a separate window below must not
    // run as well.
    if (main != nullptr) {
        cloud_disk_panel_place::showIn(window, main);
        return;
    }
    // No room window to hold it: a window of its own on the primary screen.
    window->setParent(nullptr);
    // Moved before it is shown, so the window does not jump; without a primary screen it keeps its
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(rightEdgeOf(screen->availableGeometry(), window->size()));
    // setParent hides a widget, so the window has to be shown explicitly even if it was visible
    // before.
    window->show();
}

void TSharingGuidePageUIMgr::onGuidePageOpenCanvasRequested() {
    HALLA_INFO << "ENTRY";
    if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>())
        courseware->shareWhiteboard();
}

void TSharingGuidePageUIMgr::onGuidePageScreenSharingRequested() {
    HALLA_INFO << "ENTRY";
    if (auto* screen = context_helper::inMeetingInstance<ITShareScreenMgr>())
        screen->startScreenShare();
}

void TSharingGuidePageUIMgr::onGuidePageMediaSharingRequested() {
    HALLA_INFO << "ENTRY";
    if (auto* media = context_helper::inMeetingInstance<ITShareMediaMgr>())
        media->openLocalMedia();
}

void TSharingGuidePageUIMgr::onEnterRoomEvent(TInRoomEvent*) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
