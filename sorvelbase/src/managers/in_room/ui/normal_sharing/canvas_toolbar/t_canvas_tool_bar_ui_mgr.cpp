/*
 * Connects the bar window and its view model to the courseware manager. User choices arrive as
 * view model signals and leave as tool, colour, size and text-style calls; hot keys and share
 * updates go into the view model and come back through the same signals unless marked silent.
 * createView() has to run first, because without a bar the tool setters and getCanvasNeedShow()
 * return at once. The courseware manager is looked up afresh for each use and never kept. Showing
 * or closing the bar writes or clears a time in the cache, which getCanvasNeedShow() later reads
 * to choose the visibility.
 */
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/t_canvas_tool_bar_ui_mgr.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QShortcut>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/utils/kivo_cache_manager.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_share_courseware_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/canvas_hot_keys.h"
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/t_canvas_tool_bar_view_model.h"
#include "ui/in_room/normal_sharing/canvas_toolbar/t_canvas_tool_bar.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

using Settings = KIVOWHITEBOARDVIEW::KivoWhiteboardSettings;
using ToolType = ITShareCoursewareMgr::ToolType;

// Makes both types known to Qt's meta-type system, which needs ToolIndex registered before a
// queued connection can carry it.
void registerType() {
    qRegisterMetaType<TCanvasToolBarUIMgr*>();
    qRegisterMetaType<ITCanvasToolBarUIMgr::ToolIndex>();
}

// One function object for the whole process, shared by all instances. It starts empty, and now()
// takes empty to mean the system clock.
TCanvasToolBarUIMgr::Clock& clock() {
    static TCanvasToolBarUIMgr::Clock installed;
    return installed;
}

qint64 now() {
    return clock() ? clock()() : QDateTime::currentSecsSinceEpoch();
}

ITShareCoursewareMgr* courseware() {
    return context_helper::inMeetingInstance<ITShareCoursewareMgr>();
}

// False without the room-entrance service: no room, no memory.
bool roomId(QString* id) {
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr)
        return false;
    *id = entrance->roomConfig().roomId;
    return true;
}

// The three-argument arg() fills all places in one pass, so a percent sign in the room ID is not
// expanded again. Room 42 gives "<name>_42_0" for a whiteboard and "<name>_42_1" for any other
// share, which keeps the two memories apart.
QString cacheKey(const QString& name, const QString& room, bool whiteboard) {
    return QStringLiteral("%1_%2_%3").arg(name, room, whiteboard ? QStringLiteral("0")
                                                                 : QStringLiteral("1"));
}

// Whether a departure stored at `since` (decimal seconds) still counts.
bool departureStands(const QString& since) {
    // Text that is not a number converts to 0, that is 1970, and so fails the age test below
    // instead of needing a check of its own.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(since.toLongLong(), Qt::UTC);
    if (!at.isValid()) {
        HALLA_INFO << "date time is unvalid";
        return false;
    }
    const qint64 offset = now() - at.toSecsSinceEpoch();
    HALLA_INFO.nospace().noquote() << "canvas uninit time is:" << since
                                   << ", format is :" << at.toString(Qt::ISODate)
                                   << " offset:" << offset;
    // Whole seconds, limit included: with a stored time of 1000, a clock at 1299 gives 299 and
    // still counts, while 1300 gives 300 and does not.
    return offset <= TCanvasToolBarUIMgr::kMemorySeconds;
}

}  // namespace

// Runs registerType() when the application object is constructed, so no caller has to register the
// types first.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TCanvasToolBarUIMgr::TCanvasToolBarUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    // Entering a room is what subscribes to share updates; until then onCurrentShareModelUpdated()
    // is not connected.
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    // Lost the room: the bar counts as shown again.
    m_capture->roomDisconnectHandler = [this](TInRoomEvent*) { onToolBarShow(); };
}

// Delegates so that an instance made without a parent gets the same room handlers.
TCanvasToolBarUIMgr::TCanvasToolBarUIMgr() : TCanvasToolBarUIMgr(nullptr) {}

// Does not delete the bar: the QPointer only watches it, and its lifetime belongs to whoever
// places it.
TCanvasToolBarUIMgr::~TCanvasToolBarUIMgr() = default;

void TCanvasToolBarUIMgr::setClock(Clock installed) {
    clock() = std::move(installed);
}

// Returns the existing bar while it lives and builds a new one once the old has been destroyed,
// since the QPointer then reads null. The signals are wired anew for each bar and its model.
QWidget* TCanvasToolBarUIMgr::createView() {
    if (!m_toolBar.isNull())
        return m_toolBar;
    auto* bar = new ui::TCanvasToolBar(nullptr);
    bar->setDragable(true);
    // A child of the bar, so bar and model are destroyed together and the connections between them
    // end with them.
    auto* model = new TCanvasToolBarViewModel(bar);
    bindHotKeys(bar);
    connect(model, &TCanvasToolBarViewModel::tooIndexChanged, this,
            &TCanvasToolBarUIMgr::onToolIndexChanged, Qt::UniqueConnection);
    connect(model, &TCanvasToolBarViewModel::toolColorChanged, this,
            &TCanvasToolBarUIMgr::onToolColorChanged, Qt::UniqueConnection);
    connect(model, &TCanvasToolBarViewModel::toolSizeChanged, this,
            &TCanvasToolBarUIMgr::onToolSizeChanged, Qt::UniqueConnection);
    connect(model, &TCanvasToolBarViewModel::toolShapeChanged, this,
            &TCanvasToolBarUIMgr::onToolShapeChanged, Qt::UniqueConnection);
    connect(model, &TCanvasToolBarViewModel::toolTextStyleChanged, this,
            &TCanvasToolBarUIMgr::onToolTextStyleChanged, Qt::UniqueConnection);
    // These two feed the visibility memory. The connections after them go from the bar straight to
    // the model, without passing through this class.
    connect(bar, &ui::TCanvasToolBar::handClose, this, &TCanvasToolBarUIMgr::onToolBarHandClose);
    connect(bar, &KivoWindow::showRequest, this, &TCanvasToolBarUIMgr::onToolBarShow);
    connect(bar, &ui::TCanvasToolBar::handCollapse, model,
            &TCanvasToolBarViewModel::onToolBarHandCollapse);
    connect(bar, &ui::TCanvasToolBar::handExpand, model, &TCanvasToolBarViewModel::onToolBarHandExpand);
    connect(bar, &ui::TCanvasToolBar::handRedo, model, &TCanvasToolBarViewModel::onToolBarHandRedo);
    connect(bar, &ui::TCanvasToolBar::handUndo, model, &TCanvasToolBarViewModel::onToolBarHandUndo);
    connect(bar, &ui::TCanvasToolBar::handClear, model, &TCanvasToolBarViewModel::onToolBarHandClear);
    connect(bar, &ui::TCanvasToolBar::changeMoreChecked, model,
            &TCanvasToolBarViewModel::onChangeMoreChecked);
    bar->attachViewMode(model);
    m_toolBar = bar;
    return bar;
}

QWidget* TCanvasToolBarUIMgr::getView() const {
    return m_toolBar.data();
}

// Bound to the bar: they act while it is shown, that is while the user may
// draw on the share.
void TCanvasToolBarUIMgr::bindHotKeys(QWidget* bar) {
    for (const canvas_hot_keys::HotKey& hotKey : canvas_hot_keys::all()) {
        // Owned by the bar, so a rebuilt bar gets its own set and the old shortcuts do not linger.
        auto* shortcut = new QShortcut(QKeySequence(hotKey.key), bar);
        shortcut->setContext(Qt::WindowShortcut);
        const QString tool = hotKey.tool;
        connect(shortcut, &QShortcut::activated, this, [this, tool] {
            // Looks the bar up when the key is pressed, not when it is bound: createView() binds
            // the keys before it stores m_toolBar.
            if (m_toolBar.isNull() || m_toolBar->viewModel() == nullptr)
                return;
            // Refreshes the bar's buttons only when the model knew the tool name.
            if (m_toolBar->viewModel()->pickTool(tool))
                m_toolBar->setToolBarChangeVisibleBtn();
        });
    }
}

void TCanvasToolBarUIMgr::setToolChecked(ToolIndex index, bool checked) {
    setToolChecked(index, checked, false);
}

// The model changes the checked action first, then the bar updates its visible button from it.
// Without a bar or model the request is dropped, not kept for later.
void TCanvasToolBarUIMgr::setToolChecked(ToolIndex index, bool checked, bool silent) {
    if (m_toolBar.isNull() || m_toolBar->viewModel() == nullptr)
        return;
    m_toolBar->viewModel()->setToolChecked(index, checked, silent);
    m_toolBar->setToolBarChangeVisibleBtn();
}

void TCanvasToolBarUIMgr::resetToDefaultStatus() {
    if (!m_toolBar.isNull() && m_toolBar->viewModel() != nullptr)
        m_toolBar->viewModel()->resetToDefaultChecked();
}

// Moves the area by the bar's own offset and keeps its size: a rectangle at (100, 50) with an
// offset of (10, -5) ends up at (110, 45).
void TCanvasToolBarUIMgr::setCanvasToolBoundingRect(const QRect& rect) {
    if (m_toolBar.isNull())
        return;
    const QRect offset = m_toolBar->boundingRectOffset();
    m_toolBar->setBoundingRect(rect.translated(offset.x(), offset.y()));
}

// Answers through the callback after up to two cache lookups: first the departure time, then the
// time the canvas was taken down. Without a bar the callback is not called at all. For a
// whiteboard closed by hand at 1000, with no later time stored, the answer at 1200 is false; at
// 1400 it is the default, true.
void TCanvasToolBarUIMgr::getCanvasNeedShow(bool isWhiteboard,
                                            bool isDynamicSlides,
                                            std::function<void(bool)> callback) const {
    if (m_toolBar.isNull() || !callback)
        return;
    // A dynamic slide show starts with the bar, like a whiteboard.
    const bool byDefault = isWhiteboard || isDynamicSlides;
    QString room;
    if (!roomId(&room)) {
        callback(byDefault);
        return;
    }
    const QString unitKey = cacheKey(kCacheKeyCanvasToolUnitTime, room, isWhiteboard);
    // The lambdas capture values and not this, so they stay valid even if the manager is gone when
    // an answer arrives.
    KivoCacheManager::instance()->getKeyValue(
        cacheKey(kCacheKeyCanvasToolOperateTime, room, isWhiteboard),
        [unitKey, isWhiteboard, byDefault, callback](const QString& departedAt) {
            // No departure stored means the user left the bar at its default, so the second lookup
            // is not needed.
            if (departedAt.isEmpty()) {
                callback(byDefault);
                return;
            }
            KivoCacheManager::instance()->getKeyValue(
                unitKey,
                [departedAt, isWhiteboard, byDefault, callback](const QString& takenDownAt) {
                    // Without the time the canvas was taken down, the
                    // departure's own time starts the memory's 300 s.
                    const QString since = takenDownAt.isEmpty() ? departedAt : takenDownAt;
                    // A departure is by definition the opposite of the usual state: hidden on a
                    // whiteboard, shown on any other share.
                    callback(departureStands(since) ? !isWhiteboard : byDefault);
                },
                false);
        },
        false);
}

// Fixed for each tool except the shape tool, whose answer depends on the shape selected in the
// model at the time of the call. Without a model the shape tool falls back to the pen.
int TCanvasToolBarUIMgr::toolIndexToWhiteboardViewType(ToolIndex index) const {
    switch (index) {
    case kClick:
        return Settings::kToolClick;
    case kSelection:
        return Settings::kToolSelection;
    case kDrag:
        return Settings::kToolDrag;
    case kPath:
        return Settings::kToolPen;
    case kShape:
        return m_toolBar.isNull() || m_toolBar->viewModel() == nullptr
                   ? Settings::kToolPen
                   : m_toolBar->viewModel()->shape();
    case kText:
        return Settings::kToolText;
    case kEraser:
        return Settings::kToolEraser;
    default:
        return Settings::kToolPen;
    }
}

// Passes the picked tool to the whiteboard. The "more" entry is announced like a tool but draws
// nothing, so the range check drops it and the current drawing tool stays.
void TCanvasToolBarUIMgr::onToolIndexChanged(ITCanvasToolBarUIMgr::ToolIndex toolIndex) {
    ITShareCoursewareMgr* manager = courseware();
    if (manager == nullptr || toolIndex < kClick || toolIndex >= kMore)
        return;
    const auto type = ToolType(toolIndexToWhiteboardViewType(toolIndex));
    if (toolIndex != kShape) {
        manager->setCanvasToolType(type);
        return;
    }
    // The courseware manager applies what it keeps for the type; the shape
    // tool takes its option's current colour and size instead.
    TCanvasToolBarViewModel* model = m_toolBar.isNull() ? nullptr : m_toolBar->viewModel();
    if (model == nullptr)
        return;
    // Colour and size are set after the type so that they replace whatever the type switch has
    // just applied.
    const QColor color = model->color(kShape);
    const int size = model->size(kShape);
    manager->setCanvasToolType(type);
    manager->setCanvasToolColor(type, color);
    manager->setCanvasToolSize(type, unsigned(size));
}

// For the shape tool the colour goes to the type of the shape selected now, so a new shape has to
// be selected before its colour is sent.
void TCanvasToolBarUIMgr::onToolColorChanged(ITCanvasToolBarUIMgr::ToolIndex index,
                                             const QColor& color) {
    if (ITShareCoursewareMgr* manager = courseware())
        manager->setCanvasToolColor(ToolType(toolIndexToWhiteboardViewType(index)), color);
}

void TCanvasToolBarUIMgr::onToolSizeChanged(ITCanvasToolBarUIMgr::ToolIndex index, unsigned int size) {
    if (ITShareCoursewareMgr* manager = courseware())
        manager->setCanvasToolSize(ToolType(toolIndexToWhiteboardViewType(index)), size);
}

// Sets only the type. The model announces the shape tool right after a shape change, and
// onToolIndexChanged() then adds colour and size.
void TCanvasToolBarUIMgr::onToolShapeChanged(ITCanvasToolBarUIMgr::ToolIndex, unsigned int type) {
    // Only the shapes draw as a shape tool: a number outside them is no tool type.
    if (type < unsigned(Settings::kToolLine) || type > unsigned(Settings::kToolRectangle))
        return;
    if (ITShareCoursewareMgr* manager = courseware())
        manager->setCanvasToolType(ToolType(type));
}

// Bold and italic are independent switches, each sent with its new state; any other style name is
// ignored.
void TCanvasToolBarUIMgr::onToolTextStyleChanged(ITCanvasToolBarUIMgr::ToolIndex,
                                                 QString style,
                                                 bool bstyle) {
    ITShareCoursewareMgr* manager = courseware();
    if (manager == nullptr)
        return;
    if (style == QLatin1String("bold"))
        manager->setCanVasTextBold(bstyle);
    else if (style == QLatin1String("italic"))
        manager->setCanvasTextItalic(bstyle);
}

// Also runs when the room connection is lost. On a whiteboard, being shown is the default, so this
// clears the memory; on any other share it stores the time.
void TCanvasToolBarUIMgr::onToolBarShow() {
    HALLA_INFO << "ENTRY";
    if (const ITShareCoursewareMgr* manager = courseware())
        recordDeparture(!manager->isWhiteboardSharing());
    HALLA_INFO << "EXIT";
}

// The mirror of onToolBarShow(): closing stores the time on a whiteboard and clears the memory
// elsewhere, where a hidden bar is the default.
void TCanvasToolBarUIMgr::onToolBarHandClose() {
    if (const ITShareCoursewareMgr* manager = courseware())
        recordDeparture(manager->isWhiteboardSharing());
}

// Does nothing without a courseware manager or a room, because the key needs both the room ID and
// the kind of share.
void TCanvasToolBarUIMgr::recordDeparture(bool departed) {
    const ITShareCoursewareMgr* manager = courseware();
    QString room;
    if (manager == nullptr || !roomId(&room))
        return;
    const bool whiteboard = manager->isWhiteboardSharing();
    const QString operateKey = cacheKey(kCacheKeyCanvasToolOperateTime, room, whiteboard);
    KivoCacheManager* cache = KivoCacheManager::instance();
    if (departed) {
        const qint64 at = now();
        HALLA_INFO.nospace() << "time:" << at;
        cache->addKeyValue(operateKey, QString::number(at));
        return;
    }
    // Both times go together: getCanvasNeedShow() prefers the taken-down time, so one left behind
    // would date the next departure wrongly.
    cache->removeKeyValue(operateKey);
    cache->removeKeyValue(cacheKey(kCacheKeyCanvasToolUnitTime, room, whiteboard));
}

// Each update with a model sets the tool again, replacing what the user had picked. A null model
// changes nothing.
void TCanvasToolBarUIMgr::onCurrentShareModelUpdated(TShareModelSharedPointer sharingModel) {
    if (sharingModel.isNull() || m_toolBar.isNull())
        return;
    const bool dynamicSlides =
        sharingModel->getContentType() == kShareContentFile &&
        sharingModel->getFileMetaData().fileType == ITShareCoursewareMgr::kDocsTypeDynamicPresentation;
    if (dynamicSlides) {
        HALLA_INFO << "dynamic ppt ";
        // The click tool is enabled before it is checked. The check is silent, so the whiteboard
        // is not told to switch tools.
        m_toolBar->setToolBarEnabled(QStringLiteral("click"), true);
        setToolChecked(kClick, true, true);
        return;
    }
    // Click is offered for dynamic slides only; the pen is then checked and announced, so the
    // whiteboard switches to it.
    m_toolBar->setToolBarEnabled(QStringLiteral("click"), false);
    setToolChecked(kPath, true);
}

void TCanvasToolBarUIMgr::onEnterRoomEvent(TInRoomEvent*) {
    // Connected by signature text, so renaming the slot or its parameter type fails at run time
    // and not at compile time. The unique flag is there because this runs again on each room
    // entry.
    context_helper::tconnect(TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITShareService"),
                             SIGNAL(currentShareModelUpdated(TShareModelSharedPointer)), this,
                             SLOT(onCurrentShareModelUpdated(TShareModelSharedPointer)),
                             Qt::UniqueConnection);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
