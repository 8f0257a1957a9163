/*
 * Keeps the open teaching-tool panels and carries messages between their pages and the client. A
 * panel is a record in m_plugins and a page host in m_hosts under one view ID; it comes from the
 * plug-in service through openFromService or from the local user through showView. Both fill the
 * record, add the view ID to its address, mark it by showPlugin and load the page, and
 * onPageLoaded then shows it. Page requests enter at onWebViewCallback and are answered through
 * sendToPage. Changes of the share move panels between the sharing view and windows of their own.
 */
#include "managers/in_room/ui/teaching_tool_plugin/t_teaching_tool_web_view_plugin_ui_mgr.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResizeEvent>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_normal_sharing_ui_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/base/it_base_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/share/it_teaching_tool_web_plugin_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"
#include "managers/in_room/ui/teaching_tool_plugin/teaching_tool_placement.h"
#include "platform/desktop/screen_info.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Run by the macro below when the application object is created. The text-based connections in
// onEnterRoomEvent name these types, and a queued delivery can copy an argument only if its type
// is registered.
void registerType() {
    qRegisterMetaType<TTeachingToolWebViewPluginUIMgr*>();
    qRegisterMetaType<TeachingToolWebPluginModel>();
    qRegisterMetaType<QList<quint64>>();
}

Q_COREAPP_STARTUP_FUNCTION(registerType)

// Never reused in the process, also across rooms.
quint64 g_nextViewId = 1;

constexpr char kLogTag[] = "TeachingTool";
// Lies outside the PageRequest values 1 to 7, so an envelope without a readable type ends in the
// default case of onWebViewCallback and does nothing.
constexpr int kTypeMissing = 8;

// The envelope types of the pages.
enum PageRequest : int {
    kRequestServer = 1,
    kRequestClose = 2,
    kRequestTip = 3,
    kRequestConfirm = 4,
    kRequestLocalInfo = 5,
    kRequestResize = 6,
    kRequestLog = 7,
};

const QString kPushCallback = QStringLiteral("/pushCallback");
const QString kJsCallback = QStringLiteral("/jsCallback");
const QString kNetworkReconnection = QStringLiteral("/networkReconnection");

bool isScreenShare(const TShareModelSharedPointer& share) {
    return share && share->getContentType() == kShareContentScreen;
}

// Used for a panel at its creation; later changes reach onCurrentShareModelUpdated with the share
// model. Without a share manager the answer is no, and the panel is hosted in the sharing view.
bool screenShareNow() {
    auto* shares = context_helper::inMeetingInstance<ITShareMgr>();
    return shares && isScreenShare(shares->currentShareModel());
}

QRect screenOf(const QWidget* view) {
    int screen = ScreenInfo::screenFor(view->frameGeometry());
    // A negative index means that no screen was found for the frame; the primary one stands in, so
    // that there is still a host area to reckon with.
    if (screen < 0)
        screen = ScreenInfo::primaryScreen();
    return ScreenInfo::geometry(screen);
}

// The host area: the parent, or the screen that holds a floating panel.
QSize hostSize(const QWidget* view) {
    if (const QWidget* parent = view->parentWidget())
        return parent->size();
    return screenOf(view).size();
}

// An unsigned ID of an envelope: a JSON number that is a whole number and
// not negative; anything else reads as 0, which names no panel.
quint64 idOf(const QVariantMap& envelope, const QString& key) {
    const QVariant value = envelope.value(key);
    const int kind = value.userType();
    // Returned without passing through a double, which holds whole numbers exactly only up to
    // 2^53: 9007199254740993 would come back as 9007199254740992.
    if (kind == QMetaType::ULongLong)
        return value.toULongLong();
    // Text, booleans and a missing key all end here.
    if (kind != QMetaType::Double && kind != QMetaType::LongLong && kind != QMetaType::Int)
        return 0;
    const double number = value.toDouble();
    // The last bound is 2^64, the first value that no longer fits a quint64; casting such a double
    // is undefined. So 7.0 gives 7, while -1, 2.5 and NaN give 0.
    if (!std::isfinite(number) || number < 0 || number != std::floor(number) || number >= 18446744073709551616.0)
        return 0;
    // The double served only the checks above; a signed integer is taken from the variant itself
    // and keeps all its digits.
    return kind == QMetaType::LongLong ? quint64(value.toLongLong()) : quint64(number);
}

// The client's language as the pages name it.
QString interfaceLanguage() {
    static const char* const kCodes[] = {"zh_CN", "zh_TW", "en", "ja", "ko"};
    // The index counts into kCodes, so the order of the codes matters: 1 gives "zh_TW", while -1
    // or 5 falls back to "en".
    const int index = installed_neighbours::current()->currentLanguage();
    return QString::fromLatin1(index >= 0 && index < 5 ? kCodes[index] : "en");
}

// A size a page asks for, kept to what a panel can sensibly be.
int sizeOf(const QVariant& value) {
    constexpr double kLargest = 8192;
    // Anything that is not a number reads as 0. The finite check has to come before the cast to
    // int, which is undefined for NaN. 9000 becomes 8192, -5 becomes 0 and 300.7 becomes 300.
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return 0;
    return int(qBound(0.0, number, kLargest));
}

}  // namespace

TTeachingToolWebViewPluginUIMgr::TTeachingToolWebViewPluginUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    // Leaving changes nothing here: the panels go with the manager.
    m_capture->leaveRoomHandler = [](TInRoomEvent*) {};
    m_capture->roomDisconnectHandler = [this](TInRoomEvent* event) { onRoomDisconnect(event); };
    m_capture->roomReconnectHandler = [this](TInRoomEvent* event) { onRoomReconnect(event); };
}

TTeachingToolWebViewPluginUIMgr::~TTeachingToolWebViewPluginUIMgr() {
    // Floating panels have no parent to take them along: every view hides
    // now and goes later, with its host (a child of this manager).
    for (const TTeachingToolWebViewPluginModelPtr& record : qAsConst(m_plugins)) {
        // The table is walked directly and not through plugins(), which would drop records on the
        // way; a view already destroyed reads as null and is passed over.
        if (TeachingToolView* view = record->view())
            view->hide();
    }
}

// Follows up only a successful entry into a room whose conferenceType is 5; after other entries no
// connection to the services is made here. The room status is read once by hand because the signal
// tells only of later changes: a room already in progress gets its open panels at once.
void TTeachingToolWebViewPluginUIMgr::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr || entrance->roomConfig().conferenceType != 5)
        return;
    if (auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>())
        onLargeRoomStatusChanged(status->roomStatus(), false);
    const auto services = TContextEngine::kContextTypeServices;
    // Entering again with the same manager would otherwise double each connection and run its slot
    // twice per signal. The signatures are matched as text at run time, so a renamed signal or a
    // changed parameter breaks the connection without a compile error.
    context_helper::tconnect(services, QStringLiteral("Sorvel.IITLargeRoomStatusService"),
                             SIGNAL(statusChanged(ITRoomStatusService::RoomStatus, bool)), this,
                             SLOT(onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus, bool)),
                             Qt::UniqueConnection);
    const QString plugins = QStringLiteral("Sorvel.ITPluginService");
    context_helper::tconnect(services, plugins, SIGNAL(pluginOpen(TeachingToolWebPluginModel)), this,
                             SLOT(onPluginOpen(TeachingToolWebPluginModel)), Qt::UniqueConnection);
    context_helper::tconnect(services, plugins, SIGNAL(pluginTranslateParam(quint64, QString)),
                             this, SLOT(onPluginTranslateParam(quint64, QString)),
                             Qt::UniqueConnection);
    context_helper::tconnect(services, plugins, SIGNAL(pluginsClosed(QList<quint64>)), this,
                             SLOT(onPluginsClosed(QList<quint64>)), Qt::UniqueConnection);
    context_helper::tconnect(services, QStringLiteral("Sorvel.ITShareService"),
                             SIGNAL(currentShareModelUpdated(TShareModelSharedPointer)), this,
                             SLOT(onCurrentShareModelUpdated(TShareModelSharedPointer)),
                             Qt::UniqueConnection);
}

// Each report of a room in progress fetches the opened plug-ins again. One that already has a
// panel keeps it, since openFromService finds it by plug-in ID, but its page is loaded anew.
void TTeachingToolWebViewPluginUIMgr::onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status,
                                                               bool) {
    if (status != ITRoomStatusService::kRoomStatusInProgress)
        return;
    auto* service = context_helper::servicesInstance<ITTeachingToolWebPluginService>();
    if (service == nullptr)
        return;
    // The answer may arrive when this manager is gone; the guarded pointer is then null and the
    // list is ignored.
    QPointer<TTeachingToolWebViewPluginUIMgr> self(this);
    service->getOpenedPlugins(this, [self](const QList<TeachingToolWebPluginModel>& opened) {
        if (self.isNull())
            return;
        for (const TeachingToolWebPluginModel& model : opened)
            self->openFromService(model, false);
    });
}

void TTeachingToolWebViewPluginUIMgr::onPluginOpen(const TeachingToolWebPluginModel& model) {
    openFromService(model, true);
}

void TTeachingToolWebViewPluginUIMgr::openFromService(const TeachingToolWebPluginModel& model,
                                                      bool loadFirst) {
    // The lookup also drops panels whose view has been destroyed, so such a plug-in counts as new
    // and gets a fresh panel.
    TTeachingToolWebViewPluginModelPtr record = getModelFromPluginId(model.pluginId());
    const bool created = record.isNull();
    if (created)
        record = createView();
    // Puts the service's bare address back into the record, so it has to run before
    // urlAddWebViewId. In this order a reopened panel carries webViewID once; reversed, the ID
    // would be lost.
    copyToWebViewPluginModel(record, model);
    // Not part of the copy above. Without it getModelFromPluginId could not find the panel for
    // later pushes, closings or reopenings.
    record->setPluginId(model.pluginId());
    urlAddWebViewId(record);
    // Only a new panel is sized and placed after its load.
    if (loadFirst) {
        // onPageLoaded reads the flags that showPlugin sets, so this order relies on loadEnd being
        // signalled only after loadPage has returned.
        loadPage(record);
        showPlugin(record, created);
    } else {
        showPlugin(record, created);
        loadPage(record);
    }
}

// Opens a tool for the local user, or raises the panel of that type if one is visible. Outside a
// room in progress the user gets an error tip instead, and without a status service nothing
// happens.
void TTeachingToolWebViewPluginUIMgr::showView(ITTeachingToolWebViewPluginUIMgr::PluginType type) {
    auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
    if (status == nullptr)
        return;
    if (status->roomStatus() != ITRoomStatusService::kRoomStatusInProgress) {
        showTip(true, KivoWordings::m_large_room_tips_tool_failed);
        return;
    }
    const auto kind = TeachingToolWebPluginModel::PluginType(int(type));
    TTeachingToolWebViewPluginModelPtr record;
    // plugins() is ordered by view ID, so among several panels of one type the oldest is taken.
    for (const TTeachingToolWebViewPluginModelPtr& candidate : plugins()) {
        if (candidate->type() == kind) {
            record = candidate;
            break;
        }
    }
    if (record.isNull()) {
        auto* service = context_helper::servicesInstance<ITTeachingToolWebPluginService>();
        if (service == nullptr) {
            HALLA_WARN_LINE(kLogTag, "no plug-in service: no page for tool %d", int(type));
            return;
        }
        const TeachingToolWebPluginModel preset = service->getPluginInitConfig(kind);
        // Checked before createView, so that a tool without a page leaves no empty panel in the
        // tables.
        if (preset.url().isEmpty()) {
            HALLA_WARN_LINE(kLogTag, "no page for tool %d", int(type));
            return;
        }
        record = createView();
        copyToWebViewPluginModel(record, preset);
        urlAddWebViewId(record);
    }
    // Not null here: plugins() returns only records with a living view, and createView has just
    // set one.
    TeachingToolView* view = record->view();
    // A visible panel is only brought to the front. Loading it again would throw away what the
    // user has done in the page.
    if (view->isVisible()) {
        view->raise();
        return;
    }
    // A hidden panel found in the table comes here too. Its address already holds webViewID, which
    // is why the ID is added only in the branch that creates a record.
    showPlugin(record, true);
    loadPage(record);
}

// Builds a panel that has a view and an ID but no address yet. The caller has to fill the record,
// call urlAddWebViewId and then loadPage; until the page has loaded, showing is left to
// onPageLoaded.
TTeachingToolWebViewPluginModelPtr TTeachingToolWebViewPluginUIMgr::createView() {
    // The page's address is known once the record has its view ID.
    auto* host = new TPluginPageHost(kLogTag, QUrl(), this);
    TeachingToolView* view = host->createView(this);
    hostView(view, screenShareNow());
    const quint64 viewId = g_nextViewId++;
    // The handler keeps the view ID and not the record. IDs are not reused, so a late signal for a
    // dropped panel finds nothing and cannot hit a newer one.
    connect(host, &TPluginPageHost::loadEnd, this, [this, viewId] { onPageLoaded(viewId); });
    auto record = TTeachingToolWebViewPluginModelPtr::create();
    record->setView(view);
    record->setViewId(viewId);
    // Read after hostView, which decides the parent. It gives the first resize event an old size
    // to fall back on; a floating panel keeps 0 by 0 for now.
    if (QWidget* parent = view->parentWidget())
        record->setRecordParentSize(parent->size());
    // Both tables take the same key, and dropPanel clears both; a record without its host could
    // never load a page.
    m_plugins.insert(viewId, record);
    m_hosts.insert(viewId, host);
    return record;
}

// Puts a view into a window of its own during a screen share, otherwise into the sharing view. Qt
// hides a widget whose parent or window flags change, so someone has to show it afterwards:
// onPageLoaded for a new panel, onCurrentShareModelUpdated for an open one.
void TTeachingToolWebViewPluginUIMgr::hostView(TeachingToolView* view, bool screenShare) {
    if (screenShare) {
        HALLA_LINE(kLogTag, "set parent is nullptr");
        view->setParent(nullptr);
        view->setWindowFlags(Qt::WindowStaysOnTopHint | Qt::Tool | Qt::FramelessWindowHint);
        // macOS hides tool windows while their application is inactive. During a screen share
        // another application is often in front, and the panel would vanish.
        view->setAttribute(Qt::WA_MacAlwaysShowToolWindow, true);
        HALLA_LINE(kLogTag, "set parent is nullptr end");
        return;
    }
    if (auto* sharing = context_helper::inMeetingInstance<ITNormalSharingUIMgr>())
        sharing->addPluginView(view);
    // The parent is read back after addPluginView, because eventFilter must hear the resizes of
    // the widget that really holds the view. It may be null, which watchParent accepts.
    watchParent(view->parentWidget());
}

void TTeachingToolWebViewPluginUIMgr::watchParent(QWidget* parent) {
    // Installing again only moves the filter to the front: it stays once.
    if (parent != nullptr)
        parent->installEventFilter(this);
}

// Takes over type, address, position and size only. View ID, view and load flags belong to the
// panel and outlive a reopening; the plug-in ID is left to openFromService.
void TTeachingToolWebViewPluginUIMgr::copyToWebViewPluginModel(
    const TTeachingToolWebViewPluginModelPtr& record,
    const TeachingToolWebPluginModel& model) {
    record->setType(model.type());
    record->setUrl(model.url());
    record->setPos(model.pos());
    record->setWidth(model.width());
    record->setHeight(model.height());
}

// With view ID 3, "page" becomes "page?webViewID=3" and "page?a=1" becomes "page?a=1&webViewID=3".
// It appends on every call, so it may run only once for each address copied into the record.
void TTeachingToolWebViewPluginUIMgr::urlAddWebViewId(const TTeachingToolWebViewPluginModelPtr& record) {
    const QString url = record->url();
    const QChar glue = url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    record->setUrl(url + glue + QStringLiteral("webViewID=%1").arg(record->viewId()));
}

void TTeachingToolWebViewPluginUIMgr::loadPage(const TTeachingToolWebViewPluginModelPtr& record) {
    TPluginPageHost* host = m_hosts.value(record->viewId());
    if (host == nullptr || record->view() == nullptr)
        return;
    // Set right before each load, since the host was created with an empty address and a reopened
    // record may carry a new one.
    host->setUrl(QUrl(record->url()));
    host->load();
}

void TTeachingToolWebViewPluginUIMgr::onPageLoaded(quint64 viewId) {
    const TTeachingToolWebViewPluginModelPtr record = plugin(viewId);
    if (record.isNull())
        return;
    TeachingToolView* view = record->view();
    if (record->isNeedShow()) {
        HALLA_LINE(kLogTag, "cef view loadend");
        // Cleared so that a later load in the same panel does not bring it to the front again. The
        // adjust flag stays set until showPlugin changes it, so a later load sizes and places the
        // panel again.
        record->setNeedShow(false);
        view->raise();
        view->show();
    }
    if (record->isNeedAdjust())
        adjustView(record);
}

// Gives the records with a living view, oldest first, as view IDs only rise. The keys are copied
// beforehand because plugin() may remove entries during the loop. Callers hold a list of their own
// and may close panels while walking it.
QList<TTeachingToolWebViewPluginModelPtr> TTeachingToolWebViewPluginUIMgr::plugins() {
    QList<quint64> ids = m_plugins.keys();
    std::sort(ids.begin(), ids.end());
    QList<TTeachingToolWebViewPluginModelPtr> live;
    for (quint64 id : qAsConst(ids)) {
        if (TTeachingToolWebViewPluginModelPtr record = plugin(id))
            live << record;
    }
    return live;
}

// The lookup behind most other methods: a record it returns has a living view at that moment, so
// callers use view() without a check. As it can remove an entry, it must not be called while
// iterating over m_plugins itself.
TTeachingToolWebViewPluginModelPtr TTeachingToolWebViewPluginUIMgr::plugin(quint64 viewId) {
    const auto it = m_plugins.constFind(viewId);
    if (it == m_plugins.constEnd())
        return {};
    if ((*it)->view() == nullptr) {
        // Destroyed from outside (with its parent): a new panel takes its place.
        HALLA_WARN_LINE(kLogTag, "panel %llu lost its view; dropped", viewId);
        dropPanel(viewId);
        return {};
    }
    return *it;
}

TTeachingToolWebViewPluginModelPtr TTeachingToolWebViewPluginUIMgr::getModelFromPluginId(quint64 pluginId) {
    for (const TTeachingToolWebViewPluginModelPtr& record : plugins()) {
        if (record->pluginId() == pluginId)
            return record;
    }
    return {};
}

void TTeachingToolWebViewPluginUIMgr::closeWebView(quint64 viewId) {
    const TTeachingToolWebViewPluginModelPtr record = m_plugins.value(viewId);
    if (record.isNull())
        return;
    // Hidden at once, because the view is deleted only later and would stay on the screen until
    // then.
    if (TeachingToolView* view = record->view())
        view->hide();
    dropPanel(viewId);
}

void TTeachingToolWebViewPluginUIMgr::dropPanel(quint64 viewId) {
    m_plugins.remove(viewId);
    // The host lets a living view delete itself later.
    delete m_hosts.take(viewId);
}

void TTeachingToolWebViewPluginUIMgr::onPluginTranslateParam(quint64 pluginId, const QString& param) {
    const TTeachingToolWebViewPluginModelPtr record = getModelFromPluginId(pluginId);
    if (!record.isNull())
        sendToPage(record->viewId(), kPushCallback, param);
}

void TTeachingToolWebViewPluginUIMgr::onPluginsClosed(const QList<quint64>& pluginIds) {
    for (quint64 pluginId : pluginIds) {
        if (const TTeachingToolWebViewPluginModelPtr record = getModelFromPluginId(pluginId))
            closeWebView(record->viewId());
    }
}

// A temporary loss only covers the panels until onRoomReconnect; any other closes them. An event
// without the parameter reads as false and so closes them too.
void TTeachingToolWebViewPluginUIMgr::onRoomDisconnect(TInRoomEvent* event) {
    if (!event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool()) {
        // closeWebView removes entries from the table, so the loop runs over a copy of the keys.
        const QList<quint64> ids = m_plugins.keys();
        for (quint64 viewId : ids)
            closeWebView(viewId);
        return;
    }
    for (const TTeachingToolWebViewPluginModelPtr& record : plugins())
        record->view()->setMaskVisible(true);
}

void TTeachingToolWebViewPluginUIMgr::onRoomReconnect(TInRoomEvent*) {
    for (const TTeachingToolWebViewPluginModelPtr& record : plugins()) {
        record->view()->setMaskVisible(false);
        // The page may have missed pushes while the mask was up; the path alone is the message,
        // and the object carries no data.
        sendToPage(record->viewId(), kNetworkReconnection, QStringLiteral("{}"));
    }
}

// Only marks the record; the view appears in onPageLoaded. Passing false for needAdjust, as for a
// reopened plug-in, leaves the panel where the user has dragged it.
void TTeachingToolWebViewPluginUIMgr::showPlugin(const TTeachingToolWebViewPluginModelPtr& model,
                                                 bool needAdjust) {
    if (model.isNull())
        return;
    model->setNeedAdjust(needAdjust);
    model->setNeedShow(true);
    if (TeachingToolView* view = model->view())
        view->setMovableRegion(model->getViewMovableRegion());
}

void TTeachingToolWebViewPluginUIMgr::adjustView(const TTeachingToolWebViewPluginModelPtr& model) {
    TeachingToolView* view = model.isNull() ? nullptr : model->view();
    if (view == nullptr)
        return;
    const QSize size(model->width(), model->height());
    view->setFixedSize(size);
    QPoint pos = model->pos();
    // A -1 on either axis centres the panel on both: with (-1, 40) the 40 is not used.
    if (pos.x() == -1 || pos.y() == -1) {
        if (const QWidget* parent = view->parentWidget()) {
            pos = teaching_tool_placement::centred(parent->size(), size);
        } else {
            const QRect screen = ScreenInfo::geometry(ScreenInfo::primaryScreen());
            // A window without a parent is placed in global coordinates, so the screen's corner is
            // added; within a parent the centred point is already relative.
            pos = screen.topLeft() + teaching_tool_placement::centred(screen.size(), size);
        }
    }
    view->move(pos);
    // The strip can depend on the panel's size, as for the timer of a member who is not the host,
    // so it is set again after each resize.
    view->setMovableRegion(model->getViewMovableRegion());
}

// The point is relative to the parent, or global for a floating panel; a panel that is gone gives
// (0, 0).
QPoint TTeachingToolWebViewPluginUIMgr::getPluginPos(quint64 viewId) {
    const TTeachingToolWebViewPluginModelPtr record = plugin(viewId);
    return record.isNull() ? QPoint(0, 0) : record->view()->pos();
}

QPoint TTeachingToolWebViewPluginUIMgr::getPluginViewPosAfterResize(const QSize& newSize,
                                                                    const QSize& oldSize,
                                                                    const QPoint& pos,
                                                                    const QSize& size) {
    return teaching_tool_placement::posAfterResize(newSize, oldSize, pos, size);
}

bool TTeachingToolWebViewPluginUIMgr::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        auto* resize = static_cast<QResizeEvent*>(event);
        for (const TTeachingToolWebViewPluginModelPtr& record : plugins()) {
            TeachingToolView* view = record->view();
            // The filter stays on earlier parents too, so only panels that now sit in the resized
            // widget are moved.
            if (view->parentWidget() != watched)
                continue;
            // Qt reports (-1, -1) when there was no earlier size. The recorded one then stands in:
            // recorded 800 by 600 and resized to 1000 by 600, the panel is moved as for a growth
            // from 800. It has to be read before the next step overwrites it.
            QSize old = resize->oldSize();
            if (old == QSize(-1, -1))
                old = record->getRecordParentSize();
            record->setRecordParentSize(resize->size());
            view->move(getPluginViewPosAfterResize(resize->size(), old, view->pos(), view->size()));
        }
    }
    // Passed on, so that the watched widget still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void TTeachingToolWebViewPluginUIMgr::onCurrentShareModelUpdated(TShareModelSharedPointer sharingModel) {
    if (sharingModel.isNull())
        return;
    HALLA_LINE(kLogTag, "%s", plugin_bridge::loggable(sharingModel->toString()).constData());
    const bool screenShare = isScreenShare(sharingModel);
    for (const TTeachingToolWebViewPluginModelPtr& record : plugins()) {
        TeachingToolView* view = record->view();
        // Position and host size have to be taken before hostView, which can change the parent and
        // with it both values.
        const QPoint oldPos = view->pos();
        const QSize oldSize = hostSize(view);
        hostView(view, screenShare);
        const QSize newSize = hostSize(view);
        // A floating panel keeps the size of its last parent instead of recording the screen's.
        if (view->parentWidget() != nullptr)
            record->setRecordParentSize(newSize);
        const QPoint newPos = getPluginViewPosAfterResize(newSize, oldSize, oldPos, view->size());
        view->show();
        view->raise();
        view->move(newPos);
    }
}

void TTeachingToolWebViewPluginUIMgr::onWebViewCallback(const QString& webJson) {
    QVariantMap envelope;
    if (!plugin_bridge::readEnvelope(kLogTag, webJson, &envelope))
        return;
    int type = kTypeMissing;
    if (!plugin_bridge::envelopeType(envelope, &type))
        type = kTypeMissing;
    // A missing or malformed ID reads as 0. View IDs start at 1, so the lookup below finds no
    // panel and the request is dropped.
    const quint64 viewId = idOf(envelope, QStringLiteral("webview_id"));
    HALLA_WARN_LINE(kLogTag, "webViewId:%llu", viewId);
    const TTeachingToolWebViewPluginModelPtr record = plugin(viewId);
    if (record.isNull()) {
        HALLA_WARN_LINE(kLogTag, "no panel %llu for a page callback; dropped", viewId);
        return;
    }
    // Another page in the panel's view (or one naming another panel's ID)
    // is not heard.
    if (!plugin_bridge::isSamePage(record->view()->url(), QUrl(record->url()))) {
        HALLA_WARN_LINE(kLogTag, "panel %llu does not show its page; callback dropped", viewId);
        return;
    }
    // Handed back with the answer, so that the page can match it to its request.
    const quint64 callbackId = idOf(envelope, QStringLiteral("callback_id"));
    const QVariantMap data = envelope.value(QStringLiteral("data")).toMap();
    switch (type) {
        case kRequestServer:
            sendHttpRequest(viewId, envelope);
            break;
        case kRequestClose:
            closeWebView(viewId);
            break;
        case kRequestTip:
            // Only a tips_type of 1 gives a normal tip; a missing one reads as 0 and shows as an
            // error.
            showTip(data.value(QStringLiteral("tips_type")).toInt() != 1,
                    data.value(QStringLiteral("message")).toString());
            break;
        case kRequestConfirm:
            showSelectPopup(viewId, callbackId, data.value(QStringLiteral("message")).toString(),
                            data.value(QStringLiteral("title")).toString());
            break;
        case kRequestLocalInfo:
            getLocalInfo(viewId, callbackId, envelope.value(QStringLiteral("url")).toString());
            break;
        case kRequestResize:
            adjustView(viewId, callbackId, data);
            break;
        case kRequestLog:
            HALLA_LINE(kLogTag, "%s",
                       plugin_bridge::loggable(envelope.value(QStringLiteral("log")).toString()).constData());
            break;
        default:
            break;
    }
}

void TTeachingToolWebViewPluginUIMgr::showTip(bool isError, const QString& text) {
    auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>();
    if (tooltips == nullptr)
        return;
    ITTooltipUIMgr::TooltipParam param;
    param.windowName = ITTooltipUIMgr::kWindowSharingView;
    param.type = isError ? ITTooltipUIMgr::kTooltipError : ITTooltipUIMgr::kTooltipNormal;
    param.level = 0;
    param.text = text;
    tooltips->showTooltip(param);
}

void TTeachingToolWebViewPluginUIMgr::sendHttpRequest(quint64 viewId, const QVariantMap& envelope) {
    auto* service = context_helper::servicesInstance<ITTeachingToolWebPluginService>();
    if (service == nullptr) {
        HALLA_WARN_LINE(kLogTag, "no plug-in service for a page request");
        return;
    }
    QPointer<TTeachingToolWebViewPluginUIMgr> self(this);
    // The reply comes later and looks the panel up again by ID, so it is dropped if the panel has
    // closed meanwhile. The result goes to the page as the service gives it; no callback_id is
    // added here.
    service->sendPluginRequest(envelope, this, [self, viewId](const QString&, const QVariantMap& result) {
        if (!self.isNull())
            self->answer(viewId, result);
    });
}

void TTeachingToolWebViewPluginUIMgr::showSelectPopup(quint64 viewId,
                                                      quint64 callbackId,
                                                      const QString& message,
                                                      const QString& title) {
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    QPointer<TTeachingToolWebViewPluginUIMgr> self(this);
    dialogs->showSimpleConfirmDialog(title, message, [self, viewId, callbackId](bool confirmed) {
        if (self.isNull())
            return;
        // Confirming callback 12 sends {"callback_id":12,"data":{"selected_index":1}}; declining
        // sends 0 as the index.
        QVariantMap result{{QStringLiteral("callback_id"), callbackId}};
        result.insert(QStringLiteral("data"),
                      QVariantMap{{QStringLiteral("selected_index"), confirmed ? 1 : 0}});
        self->answer(viewId, result);
    });
}

// Answers from the client itself, without the plug-in service. An unknown url still gets an answer
// that holds only the callback_id, so the page is not left waiting.
void TTeachingToolWebViewPluginUIMgr::getLocalInfo(quint64 viewId, quint64 callbackId, const QString& url) {
    QVariantMap result;
    if (url == QLatin1String("getPluginData")) {
        const QPoint pos = getPluginPos(viewId);
        result.insert(QStringLiteral("x"), pos.x());
        result.insert(QStringLiteral("y"), pos.y());
    } else if (url == QLatin1String("getCurrentTimestamp")) {
        auto* base = context_helper::servicesInstance<ITBaseService>();
        result.insert(QStringLiteral("current_timestamp"), base ? base->getServerTimestamp() : 0);
    } else if (url == QLatin1String("getLanguage")) {
        // The page's browser always names the same language.
        result.insert(QStringLiteral("language"), interfaceLanguage());
    }
    result.insert(QStringLiteral("callback_id"), callbackId);
    answer(viewId, result);
}

void TTeachingToolWebViewPluginUIMgr::adjustView(quint64 viewId, quint64 callbackId, const QVariantMap& data) {
    const TTeachingToolWebViewPluginModelPtr record = plugin(viewId);
    if (record.isNull())
        return;
    // "x" and "y" come too; the record's position stays where it is.
    if (data.contains(QStringLiteral("width")))
        record->setWidth(sizeOf(data.value(QStringLiteral("width"))));
    if (data.contains(QStringLiteral("height")))
        record->setHeight(sizeOf(data.value(QStringLiteral("height"))));
    // Places the panel as well as sizing it, so one recorded at -1 is centred anew for its new
    // size.
    adjustView(record);
    answer(viewId, QVariantMap{{QStringLiteral("callback_id"), callbackId}});
}

void TTeachingToolWebViewPluginUIMgr::answer(quint64 viewId, const QVariantMap& result) {
    sendToPage(viewId, kJsCallback, QString::fromUtf8(plugin_bridge::compactJson(result)));
}

// The way to the page for answers, pushes and the reconnect notice alike. A panel closed in the
// meantime is passed over silently.
void TTeachingToolWebViewPluginUIMgr::sendToPage(quint64 viewId, const QString& path, const QString& payload) {
    const TTeachingToolWebViewPluginModelPtr record = plugin(viewId);
    if (record.isNull())
        return;
    TeachingToolView* view = record->view();
    const QString script = plugin_bridge::textScript(path, payload);
    HALLA_LINE(kLogTag, "%s", plugin_bridge::loggable(script).constData());
    // The same test as for incoming callbacks: if the view has moved on to another page, that page
    // must not receive data meant for the tool.
    if (!plugin_bridge::isSamePage(view->url(), QUrl(record->url()))) {
        HALLA_WARN_LINE(kLogTag, "panel %llu does not show its page; not sent", viewId);
        return;
    }
    // Not held for the load: the page asks before its load has ended, and a
    // script that comes before the page itself is lost.
    view->runJavaScript(script);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
