/*
 * Builds the cloud-disk window on the first createView() and then steers the lists shown in it.
 * createView() makes the mask, the refresh button and the tab bar, and addTabs() asks the list
 * manager for a view per area and keeps each tab's text under its id. After that the list manager
 * does the loading: showing the window, the refresh button and a reconnect with the window visible
 * lead to refreshList(), while a newly checked tab opens its area's root folder. The plain widget
 * pointers are nulled when the window is destroyed, so methods test them or m_window before use.
 */
#include "managers/in_room/ui/cloud_disk/t_cloud_disk_ui_mgr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStyle>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/export/it_export_customized_disk_controller.h"
#include "interfaces/managers/it_courseware_list_ui_mgr.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/cloud_disk/t_courseware_disk_page.h"
#include "ui/in_room/cloud_disk/t_courseware_disk_tab_bar.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr KivoWindow::Flags kDiskWindowFlags = 0x25;
constexpr int kDiskWindowAspectRatioFlag = 1;
constexpr int kTitleHeight = 30;
constexpr int kRefreshButtonSide = 30;
using ui::TCoursewareListPage;
constexpr auto kAreaPersonal = static_cast<CloudDiskZoomType>(TCoursewareListPage::kAreaPersonal);
constexpr auto kAreaEnterprise =
    static_cast<CloudDiskZoomType>(TCoursewareListPage::kAreaEnterprise);
constexpr auto kAreaGuest = static_cast<CloudDiskZoomType>(TCoursewareListPage::kAreaGuest);
constexpr auto kAreaLinked = static_cast<CloudDiskZoomType>(TCoursewareListPage::kAreaLinked);

void registerType() {
    qRegisterMetaType<TCloudDiskUIMgr*>();
}

ITCoursewareListUIMgr* lists() {
    return context_helper::inMeetingInstance<ITCoursewareListUIMgr>();
}

// Without the entrance service the user counts as logged out, which sends refreshList() to the
// guest area.
bool userIsLoggedIn() {
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr && entrance->currentUserIsLoggedIn();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TCloudDiskUIMgr::TCloudDiskUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    HALLA_INFO << "[new controller] disk";
    m_capture->roomDisconnectHandler = [this](TInRoomEvent* event) { onRoomDisconnect(event); };
    m_capture->roomReconnectHandler = [this](TInRoomEvent*) { onRoomReconnect(); };
}

// The window is made without a parent, so the manager has to delete it; deleteLater() lets an
// event still being handled in it finish first.
TCloudDiskUIMgr::~TCloudDiskUIMgr() {
    if (!m_window.isNull())
        m_window->deleteLater();
}

QWidget* TCloudDiskUIMgr::createView() {
    if (!m_window.isNull())
        return m_window;
    m_window = new KivoWindow(QStringLiteral("courseware_disk"), kDiskWindowFlags, nullptr,
                              kDiskWindowAspectRatioFlag);
    m_page = new ui::TCoursewareDiskPage(nullptr);
    m_window->setupCentralWidget(m_page, true);
    sorvel_style::applyThemeSheet(m_window, QStringLiteral("courseware_disk"));

    // Sized now; its users fit it to the window before showing it.
    auto* mask = new QWidget(m_window);
    mask->setVisible(false);
    mask->setObjectName(QStringLiteral("cloud_disk_mask"));
    mask->setStyleSheet(QStringLiteral("#cloud_disk_mask {background-color: rgba(0, 0, 0, 0.5);}"));
    mask->resize(m_window->size());
    if (auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>())
        dialogs->addWindow(QPointer<QWidget>(mask), ITDialogUIMgr::kWindowCloudDisk);
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->addWindow(QPointer<QWidget>(m_page), ITTooltipUIMgr::kWindowCloudDisk);

    m_window->setContentsMargins(0, 0, 0, 0);
    m_window->setMovable(false);
    m_window->setFixedSize(540, 490);
    m_window->setTitleHeight(kTitleHeight);
    m_window->setCloseAction(KivoWindow::kCloseActionHide);
    m_window->hide();

    QWidget* titleBar = m_window->titleBar();
    // Installed before the bar's children exist; eventFilter() only passes events on until
    // m_tabBar is set.
    titleBar->installEventFilter(this);
    titleBar->setVisible(true);
    // Made before the tab bar, because eventFilter() tests m_tabBar alone and then places both.
    m_refreshButton =
        new KivoToolButton(QString::fromLatin1(Theme::Icon::kCloudDiskRefresh), titleBar);
    m_refreshButton->setIconName(QString::fromLatin1(Theme::Icon::kCloudDiskRefresh));
    m_refreshButton->setFixedSize(kRefreshButtonSide, kRefreshButtonSide);
    m_tabBar = new ui::TCoursewareDiskTabBar(titleBar);
    m_tabBar->setAttribute(Qt::WA_TranslucentBackground);
    m_tabBar->setTextHMargin(12);

    addTabs(mask);
    m_tabBar->setTabChecked(0);
    nameAfterTab(m_tabBar->checkedTab());

    // Connected after the first check: building the window opens no folder.
    QPointer<TCloudDiskUIMgr> self(this);
    connect(m_refreshButton, &KivoToolButton::clicked, this, [self] {
        if (!self.isNull())
            self->refreshList();
    });
    connect(m_window, &KivoWindow::showRequest, this, &TCloudDiskUIMgr::refreshList);
    connect(m_tabBar, &ui::TCoursewareDiskTabBar::tabChecked, this, &TCloudDiskUIMgr::onTabChanged);
    // m_window is a QPointer and clears itself, but these plain pointers do not. Once all are
    // null, the next createView() builds a new window.
    connect(m_window, &QObject::destroyed, this, [this] {
        m_page = nullptr;
        m_tabBar = nullptr;
        m_refreshButton = nullptr;
    });
    return m_window;
}

// The personal or guest tab is added first, since createView() and resetToPersonalDisk() check tab
// 0. A logged-in user in a one-to-one room without company files gets two tabs, personal and
// linked. Without a list manager there are none.
void TCloudDiskUIMgr::addTabs(QWidget* mask) {
    ITCoursewareListUIMgr* list = lists();
    if (list == nullptr)
        return;
    bool loggedIn = false;
    bool oneToOne = false;
    if (const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>()) {
        loggedIn = entrance->currentUserIsLoggedIn();
        oneToOne = entrance->roomConfig().conferenceType == RoomConfig::kConferenceTypeOneToOne;
    }
    // The id from attachTabView() ties the page's view, the tab and its text together. A negative
    // id adds no tab, and the text is kept only when the tab bar took the tab.
    auto add = [this, list](CloudDiskZoomType area, const QString& text) {
        const int id = m_page->attachTabView(list->createView(area));
        if (id >= 0 && m_tabBar->addTab(text, id))
            m_tabTexts.insert(id, text);
    };
    add(loggedIn ? kAreaPersonal : kAreaGuest, KivoWordings::m_file_my_cloud_disk);
    auto* disk = context_helper::exportImplInstance<ITExportCustomizedDiskController>();
    if (disk != nullptr && disk->companyFilesEnabled())
        add(kAreaEnterprise, KivoWordings::m_file_enterprise_cloud_disk);
    if (oneToOne)
        add(kAreaLinked, KivoWordings::m_file_linked_courseware);
    // Has to follow the add calls: the list manager hands the mask only to controllers that exist,
    // and createView(area) is what makes them.
    list->attachTopLevelWidget(mask);
}

QWidget* TCloudDiskUIMgr::getView() {
    return m_window;
}

void TCloudDiskUIMgr::resetToPersonalDisk() {
    if (m_tabBar != nullptr)
        m_tabBar->setTabChecked(0);
}

// A break the room comes back from leaves the window as the user had it;
// only a room that is gone takes it away.
void TCloudDiskUIMgr::onRoomDisconnect(TInRoomEvent* event) {
    if (event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool())
        return;
    if (!m_window.isNull())
        m_window->hide();
}

// What the lists showed may have changed during the break.
void TCloudDiskUIMgr::onRoomReconnect() {
    // A hidden window can wait, because its next showRequest refreshes the lists anyway.
    if (!m_window.isNull() && m_window->isVisible())
        refreshList();
}

void TCloudDiskUIMgr::refreshList() {
    ITCoursewareListUIMgr* list = lists();
    if (list == nullptr)
        return;
    if (userIsLoggedIn()) {
        // An area that got no tab has no controller, and the list manager ignores a refresh for
        // it.
        for (CloudDiskZoomType area : {kAreaPersonal, kAreaLinked, kAreaEnterprise})
            list->refreshCurrentFolder(area);
    } else {
        list->refreshCurrentFolder(kAreaGuest);
    }
}

// An id without a stored text gives an empty title.
void TCloudDiskUIMgr::nameAfterTab(int tabId) {
    if (!m_window.isNull())
        m_window->setWindowTitle(m_tabTexts.value(tabId));
}

void TCloudDiskUIMgr::onTabChanged(int tabIndex) {
    nameAfterTab(tabIndex);
    ITCoursewareListUIMgr* list = lists();
    if (list == nullptr || m_page == nullptr)
        return;
    list->openRootFolder(getTypeFromTabIndex(tabIndex));
    m_page->onTabChanged(tabIndex);
}

// Finds the area by comparing views, because a tab's position depends on which tabs were added:
// the linked tab comes second without company files and third with them.
CloudDiskZoomType TCloudDiskUIMgr::getTypeFromTabIndex(int tabIndex) const {
    ITCoursewareListUIMgr* list = lists();
    if (list == nullptr || m_page == nullptr)
        return kAreaPersonal;
    KivoWindow* view = m_page->tabView(tabIndex);
    for (CloudDiskZoomType area : {kAreaPersonal, kAreaEnterprise, kAreaGuest, kAreaLinked}) {
        // The null test matters: getView() returns null for an area without a controller, so a
        // missing view would otherwise match the first such area.
        if (view != nullptr && view == list->getView(area))
            return area;
    }
    return kAreaPersonal;
}

bool TCloudDiskUIMgr::eventFilter(QObject* watched, QEvent* event) {
    if (m_tabBar == nullptr || m_window.isNull() || watched != m_window->titleBar() ||
        (event->type() != QEvent::Resize && event->type() != QEvent::Show))
        return QObject::eventFilter(watched, event);
    const QRect bar = m_window->titleBar()->rect();
    // The tab bar is 50 narrower than the title bar and centred: in a bar 540 wide it covers x
    // from 25 to 514.
    m_tabBar->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                              QSize(bar.width() - 50, bar.height()), bar));
    m_tabBar->raise();
    // Right-aligned, then moved 30 left: in the same bar the button starts at 480, on top of the
    // tab bar, so it must be raised after it.
    m_refreshButton->setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignRight | Qt::AlignVCenter,
                            QSize(kRefreshButtonSide, kRefreshButtonSide), bar)
            .adjusted(-30, 0, -30, 0));
    m_refreshButton->raise();
    return QObject::eventFilter(watched, event);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
