/*
 * Pairs a view model created with the manager with a page that may be destroyed and built again.
 * createView makes a whiteboard view, gives it to both the view model and the page, and remembers
 * the page through a guarded pointer that turns null with it. A later createView then attaches a
 * new view to the same view model. Entering a room has no effect here.
 */
#include "managers/in_room/ui/normal_sharing/t_share_courseware_ui_mgr.h"

#include <QCoreApplication>

#include "common/widgets/chat_clear_area.h"
#include "entry/in_room_event_capture.h"
#include "managers/in_room/ui/normal_sharing/t_share_whiteboard_view_model.h"
#include "managers/in_room/ui/normal_sharing/t_share_whiteboard_view_model_p.h"
#include "ui/in_room/normal_sharing/t_share_courseware_page.h"
#include "view/kivo_whiteboard_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TShareCoursewareUIMgr*>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TShareCoursewareUIMgr::TShareCoursewareUIMgr(QObject* parent)
    : QObject(parent),
      m_viewModel(new TShareWhiteboardViewModel(this)),
      m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TShareCoursewareUIMgr::TShareCoursewareUIMgr() : TShareCoursewareUIMgr(nullptr) {}

TShareCoursewareUIMgr::~TShareCoursewareUIMgr() = default;

QWidget* TShareCoursewareUIMgr::createView() {
    if (!m_page.isNull())
        return m_page;
    auto* page = new ui::TShareCoursewarePage(nullptr);
    auto* view = new KIVOWHITEBOARDVIEW::KivoWhiteboardView(nullptr);
    // A shared page's text stays readable under the docked chat.
    chat_clear_area::mark(view);
    view->setScaleViewAnchor(KIVOWHITEBOARDVIEW::kScaleViewAnchorMouse);
    view->enableWheelScale(true);
    if (TWhiteboardViewModelPrivate* d = TWhiteboardViewModelPrivate::get(m_viewModel))
        d->attachWhiteboardView(view);
    page->attachWhiteboardView(view);
    m_page = page;
    return page;
}

QWidget* TShareCoursewareUIMgr::getView() const {
    return m_page.data();
}

TWhiteboardViewModel* TShareCoursewareUIMgr::getWhiteboardViewModel() {
    // Available before createView, because the constructor makes the view model; a caller need not
    // have a page first.
    return m_viewModel.data();
}

// Text that arrives while there is no page is dropped, not stored, so it must be set again after
// createView.
void TShareCoursewareUIMgr::setWatermark(const QString& text) {
    if (!m_page.isNull())
        m_page->setWaterMark(text);
}

void TShareCoursewareUIMgr::onEnterRoomEvent(TInRoomEvent*) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
